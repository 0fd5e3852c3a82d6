#pragma once
// CChasePursueAIForPointClickAI: the chase-pursue AI as point-and-click movement uses it: it aims
// its walk once and does not aim again on its own (its next try lies 9e9 seconds ahead, where
// the plain chase tries every second). When a walk is over it asks the part's point-and-click
// controller to resume the pursuit; a map change stops the walk. Main thread only.

#include "rpg/ai/movement/chase/ChasePursueAI.h"

class CChasePursueAIForPointClickAI : public CChasePursueAI {
    DECLARE_CLASS_INFO(CChasePursueAIForPointClickAI)

public:
    float GetReaimInterval() const override { return 9e9f; }
    void  Update(CLayerPart* part, float timeStep) override;
    bool  HandleMessage(CLayerPart* part, CMessage* message) override;
};
