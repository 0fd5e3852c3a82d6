#pragma once
// Instant behaviours: each does its one change to the entity when it begins and then takes
// itself off the entity's stack, so the behaviour below begins in the same update. Run from an
// AI's behaviour queue they only do the change.

#include "rpg/world/behaviors/EntityBehavior.h"

#include <cstdint>

// Sets the entity's play ratio to "New Play Ratio".
class CEntityBehaviorSetPlayRatio : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorSetPlayRatio)

public:
    ~CEntityBehaviorSetPlayRatio() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
    void SetNewPlayRatio(float ratio) { m_fNewPlayRatio = ratio; }

private:
    float m_fNewPlayRatio = 0.0f;  // "New Play Ratio"
};

// Flags the entity for deletion.
class CEntityBehaviorMarkForDeletion : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorMarkForDeletion)

public:
    ~CEntityBehaviorMarkForDeletion() override { DestroyOwnFields(); }

    static CEntityBehaviorMarkForDeletion* Create();

    bool Begin(CEntityAnimated* entity) override;
};

// The entity flags the two flag behaviours change: "Visible", "Collideable", "Tries To Collide",
// "Stationary" and "Active"; other bits are never touched.
class CEntityBehaviorSetFlags : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorSetFlags)

public:
    ~CEntityBehaviorSetFlags() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
    void SetFlagBits(std::uint32_t bits) { m_nFlagBits = bits; }

private:
    std::uint32_t m_nFlagBits = 0;
};

class CEntityBehaviorClearFlags : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorClearFlags)

public:
    ~CEntityBehaviorClearFlags() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
    void SetFlagBits(std::uint32_t bits) { m_nFlagBits = bits; }

private:
    std::uint32_t m_nFlagBits = 0;
};

// Puts the entity on a whole frame of its sequence and finishes.
class CEntityBehaviorSetCurFrame : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorSetCurFrame)

public:
    ~CEntityBehaviorSetCurFrame() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
    void SetFrameIndex(std::int32_t index) { m_nFrameIndex = index; }

private:
    std::int32_t m_nFrameIndex = 0;
};
