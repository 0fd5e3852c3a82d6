#pragma once
// CAISetOpacityBasedOnVisibility
//
// An animated entity dims as it walks into the fog of war: every update its fade factor 2 becomes
// the fog visibility (0..128) of the terrain under it over 128, so it disappears in full fog.
// Deactivation gives the factor back (1.0). Other parts are ignored. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

class CAISetOpacityBasedOnVisibility : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAISetOpacityBasedOnVisibility)

public:
    ~CAISetOpacityBasedOnVisibility() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    // Answers false to every message.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
};
