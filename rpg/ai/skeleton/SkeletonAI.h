#pragma once
// CSkeletonBaseAI, CSkeletonAI, CQURNSkeletonAI: the monster brain.
//
// A state machine over Patrol, Pursue, Attack, Retreat, Investigate and Any. The machine decides
// when to switch; the four exchangeable sub-AIs it owns (patrol, pursue, attack, investigate)
// decide how to walk and shoot in their state. Entering and leaving a state runs its start and
// end actions, and each change (and each "Target Acquired" or "Target Lost" event) runs the
// matching transition rules. The targeting half (SkeletonTargeting.cpp): the target search
// through "Target Type", the acceptance of a candidate (filter, range, leash, sight, the
// candidate's veto), losing targets, the leash with its roam permits, sight and vision cone, the
// ignored-target list and the answers to messages (damage, shots, reinforcements, failed paths,
// collisions) and the retreat action.
//
// Ownership: owns its sub-AIs, actions and transition rules; the part's target belongs to the
// part. Ignored targets are held by checked id (a part made at a freed one's address is never
// excluded), and the map a roam permit came from is only touched while it is still loaded.
//
// Bad input: a "Debug/State" outside the state list reads as "Any"; the state passes of one
// update stop after 99 changes. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/paths/ClosestTargetBehavior.h"
#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/core/objects/links/ObjectList.h"

#include <cstdint>
#include <vector>

class CAction;
class CLayer;
class CSkeletonTransition;
struct SFloatPoint;

// Distances on the ground: the y difference is stretched by the inverse of the map's squash, so
// that a range is a circle on the ground.
constexpr float kSkeletonDistanceYScale = 1.4029851f;

class CSkeletonBaseAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CSkeletonBaseAI)
public:
    ~CSkeletonBaseAI() override { DestroyOwnFields(); }
    // The monster's sight: its range in pixels and its whole vision cone in radians.
    virtual void GetVisionRange(float& maxDistance, float& visionCone) const = 0;
};

class CSkeletonAI : public CSkeletonBaseAI {
    DECLARE_CLASS_INFO(CSkeletonAI)

public:
    ~CSkeletonAI() override;

    void Notify(CObject* sender, const char* eventName) override;
    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool RemoveWhenOwnerDies() const override { return false; }
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    void GetVisionRange(float& maxDistance, float& visionCone) const override;
    virtual void AcquireTarget(CLayerPart* part, CLayerPart* target);
    virtual bool ConsiderTarget(CLayerPart* part, CLayerPart* candidate);
    virtual void LoseTarget(CLayerPart* part, float timeStep);
    virtual bool IsAttackShotInProgress() const;
    virtual void StartAttack(CLayerPart* part);
    virtual bool CanSeeInVisionCone(CLayerPart* part, CLayerPart* target);
    virtual void AimAtTarget(CLayerPart* part);
    virtual void NotifyTargetOfTracking(CLayerPart* part);
    virtual bool HasLineOfSight(CLayerPart* part, CLayerPart* target);

    void          ChangeState(CLayerPart* part, std::uint32_t state);
    void          FireTransitions(CLayerPart* part, std::uint32_t from, std::uint32_t to, CLayerPart* instigator);
    CLayerPartAI* GetActiveSubAI() const;
    void          SetPatrolAI(CLayerPart* part, CLayerPartAI* ai);
    CLayerPartAI* TakePatrolAI(CLayerPart* part);
    void          SetPursueAI(CLayerPart* part, CLayerPartAI* ai);
    void          SetAttackAI(CLayerPart* part, CLayerPartAI* ai);
    void          SetTargetType(CLayerPart* part, std::uint32_t validTargets, const char* nameToTarget);
    std::uint32_t GetValidTargets() const { return m_TargetType.m_nValidTargets; }
    void          UpdateSubAI(CLayerPart* part, float timeStep, CLayerPartAI* ai);
    float         GetScaledDistanceSquaredToPoint(const CLayerPart& part, const SFloatPoint& point) const;
    bool          IsOutsideHomeRange(CLayerPart* part, CLayerPart* target);

    std::uint32_t GetState() const { return m_nState; }
    bool          HoldsRoamPermit() const { return m_bAllowedToRoam != 0; }
    std::uint32_t GetIgnoredCount() const { return static_cast<std::uint32_t>(m_Ignored.size()); }
    bool          IsIgnored(const CLayerPart* part) const;

    // The properties other classes read and the replace action carries over.
    CLayerPartAI* m_pPatrolAI = nullptr;                   // "Patrol/Patrol AI", owned
    CAction*      m_pPatrolStartAction = nullptr;          // "Patrol/Patrol Start Action", owned
    CAction*      m_pPatrolEndAction = nullptr;            // "Patrol/Patrol End Action", owned
    std::uint8_t  m_bRespondToReinforcements = 1;          // "Patrol/Respond to calls for reinforcements"
    float         m_fTimeUntilNextSearch = 0.0f;           // "Debug/Time Until Next Search For Target"
    std::uint8_t  m_bTargetShooterIfHit = 1;               // "Target/Target shooter if hit"
    std::uint8_t  m_bNeverUnacquire = 0;                   // "Target/Never Unacquire"
    float         m_fTimeSinceAcquiringShooter = 999.0f;   // "Target/Time Since Acquiring Shooter"
    std::int32_t  m_nSneakAdjustment = 0;                  // "Target/Sneak Adjustment"
    CEntityBehaviorStateSetClosestTarget m_TargetType;     // "Target/Target Type"
    std::uint8_t  m_bHasSeenTarget = 0;                    // "Debug/Has Seen Target"
    float         m_fMaxDistFromHome = 500.0f;             // "Pursue/Max dist from home"
    CLayerPartAI* m_pPursueAI = nullptr;                   // "Pursue/Pursue AI", owned
    CAction*      m_pPursueStartAction = nullptr;          // "Pursue/Pursue Start Action", owned
    CAction*      m_pPursueEndAction = nullptr;            // "Pursue/Pursue End Action", owned
    float         m_fForcePursueShooter = 2.0f;            // "Pursue/Force Pursue Shooter"
    float         m_fInvestigateMaxDistFromHome = 500.0f;  // "Investigate/Max distance from home"
    CAction*      m_pInvestigateEndAction = nullptr;       // "Investigate/Investigate End Action", owned
    CAction*      m_pInvestigateStartAction = nullptr;     // "Investigate/Investigate Start Action", owned
    CLayerPartAI* m_pInvestigateAI = nullptr;              // "Investigate/Investigate AI", owned
    float         m_fAttackMaxDist = 200.0f;               // "Attack/Max Dist"
    CLayerPartAI* m_pAttackAI = nullptr;                   // "Attack/Attack AI", owned
    CAction*      m_pAttackStartAction = nullptr;          // "Attack/Attack Start Action", owned
    CAction*      m_pAttackEndAction = nullptr;            // "Attack/Attack End Action", owned
    std::uint8_t  m_bCheckRangeWhenFiring = 0;             // "Attack/Check Range When Firing"
    std::uint8_t  m_bIgnoreSightInRange = 0;               // "Attack/Ignore line of sight if in range"
    float         m_fRetreatWhen = 40.0f;                  // "Retreat/Retreat when"
    CAction*      m_pRetreatStartAction = nullptr;         // "Retreat/Retreat Start Action", owned
    std::uint8_t  m_bHasStartedRetreat = 0;                // "Debug/Has Started Retreat"
    std::uint32_t m_nState = 5;                            // "Debug/State"
    std::uint8_t  m_bAllowedToRoam = 0;                    // "Debug/Allowed To Roam Anywhere"
    CSkeletonTransition** m_ppTransitions = nullptr;       // "Transition/Transition", owned
    std::uint32_t m_nTransitions = 0;
    std::uint32_t m_nTransitionCapacity = 0;

private:
    static constexpr float kIgnoreTime = 1.5f;

    void RunStateAction(CLayerPart* part, CAction*& action, CLayerPart* instigator);
    // One pass of the current state's handler.
    void RunState(CLayerPart* part, float timeStep);
    void UpdatePatrol(CLayerPart* part, float timeStep);
    void UpdatePursue(CLayerPart* part, float timeStep);
    void UpdateAttack(CLayerPart* part, float timeStep);
    void UpdateInvestigate(CLayerPart* part, float timeStep);
    // The target type's search; leaves its find as the part's target.
    CLayerPart* SearchForTarget(CLayerPart* part);
    bool PassesFilter(const CLayerPart& candidate) const;
    void AddIgnored(CLayerPart* part);
    void RemoveIgnored(const CLayerPart* part);
    void ClearIgnored();
    void AgeIgnored(float timeStep);
    bool TakeRoamPermit(CLayerPart* part);
    void ReturnRoamPermit(CLayerPart* part);
    bool HandlePatrolMessage(CLayerPart* part, CMessage& message);
    void HandleFailedTarget(CLayerPart* part, CMessage& message);

    std::vector<SCheckedId<CLayerPart>> m_Ignored;   // oldest first
    CObjectList   m_Exclusions;                      // the live ignored parts, for one search
    float         m_fIgnoreTimer = 0.0f;
    CLayerPart*   m_pOwnerPart = nullptr;            // borrowed: the part of the last Begin
    CLayer*       m_pPermitMap = nullptr;            // borrowed: compared with the loaded maps only
    bool          m_bPatrolUsedGoTo = false;
};

class CQURNSkeletonAI : public CSkeletonAI {
    DECLARE_CLASS_INFO(CQURNSkeletonAI)
public:
    ~CQURNSkeletonAI() override { DestroyOwnFields(); }
};

// The skeleton AI the part carries (the first of its list, subclasses included), or null.
CSkeletonAI* FindSkeletonAI(const CLayerPart* part);
