#pragma once
// CLayerPart (least form)
//
// The abstract base of every object placed on a map belongs to the world subsystem. The object
// model needs only its class descriptor (category "LayerPart"), so that containers can require
// objects derived from it, and debugging overlays ask for its map position; this least form
// offers that and nothing else (every part is at the origin until parts are placed on maps).
// The world subsystem completes this class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "rpg/graphics2d/FrameInterface.h"

class CLayerPart : public CObject {
    DECLARE_CLASS_INFO(CLayerPart)
public:
    FloatPoint GetMapPosition() const;
};
