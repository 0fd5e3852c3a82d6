#pragma once
// CLayerPartAI
//
// The base of every AI attached to a layer part and the required class of the sub-AIs that
// composite AIs hold. The drawing pass of a part asks it for its overlay, and a cut scene asks
// whether it keeps running while characters are paused.

#include "rpg/ai/base/AIBase.h"

class CFrameInterface;
class CLayerPart;

class CLayerPartAI : public CAIBase {
    DECLARE_CLASS_INFO(CLayerPartAI)
public:
    ~CLayerPartAI() override { DestroyOwnFields(); }

    // Draws the AI's overlay for the part into the frame being drawn; the base draws nothing.
    virtual void DrawOverlay(CLayerPart* part, CFrameInterface* frame);
    virtual bool RunsWhileCharactersPaused() const { return false; }
};
