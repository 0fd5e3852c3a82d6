#pragma once
// CLayerPartAI (least form)
//
// The base of the AIs attached to layer parts belongs to the AI subsystem. The drawing pass of
// a part needs only its overlay operation, which debugging AIs override; this least form offers
// the class descriptor and that operation and nothing else. The AI subsystem completes this
// class.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CFrameInterface;
class CLayerPart;

class CLayerPartAI : public CObject {
    DECLARE_CLASS_INFO(CLayerPartAI)
public:
    // Draws the AI's overlay for the part into the frame being drawn; the base draws nothing.
    virtual void DrawOverlay(CLayerPart* part, CFrameInterface* frame);
};
