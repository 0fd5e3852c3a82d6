#pragma once
// CEntityBehaviorFireWeapon, CEntityBehaviorFirePrimary, CEntityBehaviorFireSecondary
//
// The fire behaviours that data may put on an entity's stack. This game fires through its
// characters' AIs, so these only take themselves off the stack: the primary one always, the
// secondary one only from a character (on anything else it stays and answers false).
// "Angle To Fire" is read and written with the object and used by nothing.
//
// Contract: only the top of the stack is taken, and only when it is this behaviour. Main thread
// only.

#include "rpg/world/behaviors/EntityBehavior.h"

class CEntityBehaviorFireWeapon : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorFireWeapon)

public:
    ~CEntityBehaviorFireWeapon() override { DestroyOwnFields(); }

    float GetAngleToFire() const { return m_fAngleToFire; }

private:
    float m_fAngleToFire = -1.0f;  // "Angle To Fire"
};

class CEntityBehaviorFirePrimary : public CEntityBehaviorFireWeapon {
    DECLARE_CLASS_INFO(CEntityBehaviorFirePrimary)

public:
    ~CEntityBehaviorFirePrimary() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
};

class CEntityBehaviorFireSecondary : public CEntityBehaviorFireWeapon {
    DECLARE_CLASS_INFO(CEntityBehaviorFireSecondary)

public:
    ~CEntityBehaviorFireSecondary() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
};
