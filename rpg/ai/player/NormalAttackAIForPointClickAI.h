#pragma once
// CNormalAttackAIForCPointClickAI: the attack AI of the point-and-click controller. It never
// walks on its own (the controller's pursuit does the walking), waits no pause between shots
// (the attack animation sets the rhythm), and tells the part's controller when an attack
// animation is done (CPointClickAI::OnAttackFinished). Main thread only.

#include "rpg/ai/skeleton/NormalAttackAI.h"

class CNormalAttackAIForCPointClickAI : public CNormalAttackAI {
    DECLARE_CLASS_INFO(CNormalAttackAIForCPointClickAI)

public:
    ~CNormalAttackAIForCPointClickAI() override { DestroyOwnFields(); }

    bool  HandleMessage(CLayerPart* part, CMessage* message) override;
    float GetStateDuration() const override { return 0.0f; }
};
