#pragma once
// CLayerPart (least form)
//
// The abstract base of every object placed on a map belongs to the world subsystem. The object
// model needs only its class descriptor (category "LayerPart"), so that containers can require
// objects derived from it; this least form offers that and nothing else. The world's own class
// replaces this file when it is built.

#include "rpg/core/ClassInfo.h"
#include "rpg/core/Object.h"

class CLayerPart : public CObject {
    DECLARE_CLASS_INFO(CLayerPart)
};
