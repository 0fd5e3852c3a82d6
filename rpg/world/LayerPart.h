#pragma once
// CLayerPart (least form)
//
// The abstract base of every object placed on a map belongs to the world subsystem. The object
// model needs only its class descriptor (category "LayerPart"), so that containers can require
// objects derived from it; this least form offers that and nothing else. The world subsystem completes this
// class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CLayerPart : public CObject {
    DECLARE_CLASS_INFO(CLayerPart)
};
