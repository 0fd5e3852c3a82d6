#pragma once
// Turning behaviours: an animated entity turns its moving or aiming angle towards a target
// angle by at most its model's turn speed per second, the short way round, and finishes within
// 0.1 radians of it. While turning it is not stationary; the release puts the flag back.

#include "rpg/world/behaviors/EntityBehavior.h"

#include <cstdint>

class CLayerPart;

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
    // An arrow from the entity in the direction it turns to.
    void DrawDebug(CEntityAnimated* entity, CFrameInterface* frame) override;

    void  SetAngleToTurnTo(float angle) { m_fAngleToTurnTo = angle; }
    float GetAngleToTurnTo() const { return m_fAngleToTurnTo; }

private:
    std::uint8_t m_bFacingBackwards = 0;     // "Facing Backwards", kept but not consulted
    float        m_fAngleToTurnTo   = 0.0f;  // "Angle To Turn To"
};

// Turns the aiming angle towards "Turn to Target" while the target is nearer than "Max Dist To
// Target"; it forgets the target (and finishes) when it is reached, moves out of reach, or
// leaves scope, dies or is deleted.
class CEntityBehaviorTurnToTarget : public CEntityBehaviorTurnAimingAngle {
    DECLARE_CLASS_INFO(CEntityBehaviorTurnToTarget)

public:
    ~CEntityBehaviorTurnToTarget() override;

    bool Update(float timeStep, CEntityAnimated* entity) override;
    void Notify(CObject* sender, const char* eventName) override;
    // A target read from a save is subscribed to, as SetTarget does.
    void ResolveReferences() override;

    // Subscribes to the target's notifications, so that its end is noticed.
    void        SetTarget(CLayerPart* target);
    CLayerPart* GetTarget() const { return m_pTarget; }
    void        SetMaxDistToTarget(float distance) { m_fMaxDistToTarget = distance; }

private:
    void ForgetTarget();

    std::uint8_t m_bPointWeaponAtTarget = 0;     // "Point Weapon At Target"
    CLayerPart*  m_pTarget              = nullptr;  // "Turn to Target", borrowed: subscribed
    float        m_fMaxDistToTarget     = 0.0f;  // "Max Dist To Target"
    std::int32_t m_nTargetMustBeVisible = 0;     // "Target Must Be Visible", kept but not consulted
};
