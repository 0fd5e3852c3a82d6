#pragma once
// CNormalAttackAI (also read as "CStandGroundAttackAI"): the skeleton AI's default attack AI.
// While the monster attacks it fires the weapon in use at the part's target through its shoot
// behaviour, keeps turned toward it, and alternates a walking phase (1 s, or until the walk to a
// firing position that keeps "Minimum Attack Distance" ends) with a standing phase (3 s, never
// ended during a shot). A character with an upper body walks and shoots at once. A shot runs:
// requested ("Debug/Waiting To Shoot"), begun ("Debug/Firing In Progress", the entity's
// position kept), finished ("Debug/Firing Complete", the entity put back where the shot began,
// "Shoot/Shoot Completed" run); the skeleton AI lets a begun shot finish before breaking off.
//
// Ownership: embeds its shoot and turn behaviours, owns its walking behaviour and its action.
// Main thread only.

#include "rpg/ai/attack/PointWeaponAtTargetEntityBehavior.h"
#include "rpg/ai/attack/ShootEntityBehavior.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/core/properties/values/PairProperty.h"

class CAction;
class CEntityAnimated;
class CEntityBehaviorMoveToPos;

class CNormalAttackAI : public CAttackAI {
    DECLARE_CLASS_INFO(CNormalAttackAI)

public:
    ~CNormalAttackAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    void SetShootFlag(bool on) override { m_Shoot.SetShootFlag(on); }

    virtual float GetStateDuration() const { return m_bMovingState ? 1.0f : 3.0f; }
    virtual bool  AttackQuery(CLayerPart*) { return false; }
    virtual float GetShootThreshold(CLayerPart*) { return 0.0f; }

    bool HasShootSequence(CEntityAnimated* entity) const { return m_Shoot.HasShootSequence(entity); }
    void MoveToRandomPointNearTarget(CLayerPart* part);

    std::uint8_t                       m_bUsePrimaryShoot = 1;          // "Shoot/Use Primary Shoot Behavior"
    CShootEntityBehavior               m_Shoot;                         // "Shoot/Shoot Behavior"
    CAction*                           m_pShootCompleted = nullptr;     // "Shoot/Shoot Completed", owned
    CPointWeaponAtTargetEntityBehavior m_Turn;                          // "Turn/Turn Behavior"
    CEntityBehaviorMoveToPos*          m_pMove = nullptr;               // "Move/MoveBehavior", owned
    float                              m_fMinimumDistance = 100.0f;     // "Move/Minimum Attack Distance"
    float                              m_fBufferZone = 50.0f;           // "Move/Move Buffer Zone"
    std::uint8_t                       m_bWaitingForThreshold = 0;      // "Move/Waiting For Threshold"
    std::uint8_t                       m_bMovingState = 1;              // "Debug/Moving State"
    std::uint8_t                       m_bFiringComplete = 1;           // "Debug/Firing Complete"
    std::uint8_t                       m_bFiringInProgress = 0;         // "Debug/Firing In Progress"
    std::uint8_t                       m_bWaitingToShoot = 0;           // "Debug/Waiting To Shoot"
    float                              m_fTimeToNextStateChange = 0.0f; // "Debug/Time To Next State Change"
    float                              m_fTimeToNextMoveRevision = 0.0f;// "Debug/Time To Next MoveRevision"
    SFloatPair                         m_BeganShootingFrom;             // "Debug/Began Shooting From"

private:
    void Shoot(CLayerPart& part, CEntityAnimated& entity, float timeStep);
    void ChooseFiringPosition(CLayerPart& part, CEntityAnimated& entity);
};
