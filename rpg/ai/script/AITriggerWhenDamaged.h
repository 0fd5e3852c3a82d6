#pragma once
// CAITriggerWhenDamaged, CAIOnlyAllowCollisionWithDesignatedTarget
//
// Two shared AIs that keep no per-part state. The first runs its action when its part takes
// damage: $trigger is the damaged part, $instigator the part that did the damage. The second lets
// a moving part (a missile) collide only with destructible entities that have hit points and are
// not its current target, and ends the part on impact: moved to the point of contact, then
// destroyed by "Unavoidable" damage equal to its maximum hit points, or made to die at once when
// it has none. Its name says otherwise, but the current target is passed through. Main thread only.

#include "rpg/ai/base/FlyweightLayerPartAI.h"

class CAction;

class CAITriggerWhenDamaged : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CAITriggerWhenDamaged)

public:
    ~CAITriggerWhenDamaged() override { DestroyOwnFields(); }

    void OnDamaged(CLayerPart* instigator, CLayerPart* part, float amount) override;

    CAction* m_pAction = nullptr;  // "Action", owned
};

class CAIOnlyAllowCollisionWithDesignatedTarget : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CAIOnlyAllowCollisionWithDesignatedTarget)

public:
    ~CAIOnlyAllowCollisionWithDesignatedTarget() override { DestroyOwnFields(); }

    // True for the collision check and the collision it handles, false for every other message.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
};
