#pragma once
// Turning behaviours: an animated entity turns its moving or aiming angle towards a target
// angle by at most its model's turn speed per second, the short way round, and finishes within
// 0.1 radians of it. While turning it is not stationary; the release puts the flag back.

#include "rpg/world/EntityBehavior.h"

class CEntityBehaviorTurnToAngleBase : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorTurnToAngleBase)

public:
    ~CEntityBehaviorTurnToAngleBase() override { DestroyOwnFields(); }

    bool Begin(CEntityAnimated* entity) override;
    void Release(CEntityAnimated* entity) override;

    virtual float GetAngle(const CEntityAnimated& entity) const = 0;
    virtual void  SetAngle(CEntityAnimated& entity, float angle) = 0;

protected:
    // One step towards `target`; false once within the tolerance (the stationary flag is then
    // put back).
    bool TurnTowards(CEntityAnimated& entity, float target, float timeStep);

    std::int32_t m_nOldStationaryFlag = 0;  // "Old Stationary Flag"
};

class CEntityBehaviorTurnMovingAngle : public CEntityBehaviorTurnToAngleBase {
    DECLARE_CLASS_INFO(CEntityBehaviorTurnMovingAngle)

public:
    ~CEntityBehaviorTurnMovingAngle() override { DestroyOwnFields(); }

    float GetAngle(const CEntityAnimated& entity) const override;
    void  SetAngle(CEntityAnimated& entity, float angle) override;
};

class CEntityBehaviorTurnAimingAngle : public CEntityBehaviorTurnToAngleBase {
    DECLARE_CLASS_INFO(CEntityBehaviorTurnAimingAngle)

public:
    ~CEntityBehaviorTurnAimingAngle() override { DestroyOwnFields(); }

    float GetAngle(const CEntityAnimated& entity) const override;
    void  SetAngle(CEntityAnimated& entity, float angle) override;
};

// Turns the moving angle to "Angle To Turn To" (radians).
class CEntityBehaviorTurnToAngle : public CEntityBehaviorTurnMovingAngle {
    DECLARE_CLASS_INFO(CEntityBehaviorTurnToAngle)

public:
    ~CEntityBehaviorTurnToAngle() override { DestroyOwnFields(); }

    bool Update(float timeStep, CEntityAnimated* entity) override;

    void  SetAngleToTurnTo(float angle) { m_fAngleToTurnTo = angle; }
    float GetAngleToTurnTo() const { return m_fAngleToTurnTo; }

private:
    std::uint8_t m_bFacingBackwards = 0;     // "Facing Backwards", kept but not consulted
    float        m_fAngleToTurnTo   = 0.0f;  // "Angle To Turn To"
};
