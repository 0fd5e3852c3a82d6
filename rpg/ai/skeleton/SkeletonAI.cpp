/*
 * Runs a monster as a state machine that patrols, pursues, attacks or investigates, with a
 * replaceable sub-AI for each of these. Update ages the timers and calls RunState until the state
 * settles; the handler for the state either decides on a change from target, distance and line of
 * sight, or updates its sub-AI. Handlers change state through ChangeState, which runs the end and
 * start actions, begins the new sub-AI and fires the matching transition rules. Begin must come
 * first: it records the owning part, which Notify and the destructor use.
 */
#include "rpg/ai/skeleton/SkeletonAI.h"

#include "rpg/ai/attack/PointWeaponAtTargetEntityBehavior.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/movement/chase/ChaseInvestigateAI.h"
#include "rpg/ai/movement/chase/ChasePursueAI.h"
#include "rpg/ai/movement/goto/GoToAI.h"
#include "rpg/ai/movement/patrol/PatrolAreaAI.h"
#include "rpg/ai/skeleton/NormalAttackAI.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/entities/characters/EntityFlying.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>
#include <cstring>
#include <strings.h>

IMPLEMENT_ABSTRACT_CLASS_INFO(CSkeletonBaseAI, CLayerPartAI, 1.0f)
IMPLEMENT_CLASS_INFO(CSkeletonAI, CSkeletonBaseAI, 4.0f)
IMPLEMENT_CLASS_INFO(CQURNSkeletonAI, CSkeletonAI, 1.0f)

using namespace SkeletonState;

namespace {

constexpr float    kDegreesToRadians = 0.017453292f;
// Seconds between target searches while patrolling, so about five a second instead of one per
// frame.
constexpr float    kSearchInterval = 0.2f;
// Upper limit for state passes within one Update, so two states that keep handing over to each
// other can't hang the frame.
constexpr int      kMaxStatePasses = 99;
constexpr float    kDebugAspect = 0.7127659f;

// The property accepts any CLayerPartAI, so code that needs a particular sub-AI class must check
// it before casting.
CObjectPointerProperty* OwnedSubAIProperty(const char* name, std::uint32_t offset, CClassInfo* defaultClass)
{
    return new CObjectPointerProperty(name, offset, sizeof(CObject*), 1, CLayerPartAI::GetStaticClassInfo(),
                                      defaultClass, nullptr);
}

CObjectPointerProperty* ActionProperty(const char* name, std::uint32_t offset)
{
    return new CObjectPointerProperty(name, offset, sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr,
                                      nullptr);
}

CFloatProperty* PixelsProperty(const char* name, std::uint32_t offset, float value)
{
    return new CFloatProperty(name, "Pixels", offset, 4, 1, value, nullptr, 0.0f, 99999.0f);
}

}  // namespace

void CSkeletonBaseAI::RegisterProperties(CClassInfo& info) { info.SetCategory("AI/Skeleton"); }

void CQURNSkeletonAI::RegisterProperties(CClassInfo&) {}

void CSkeletonAI::RegisterProperties(CClassInfo& info)
{
    using C = CSkeletonAI;
    info.AddProperty(OwnedSubAIProperty("Patrol/Patrol AI", MemberOffset(&C::m_pPatrolAI), CPatrolAreaAI::GetStaticClassInfo()));
    info.AddProperty(ActionProperty("Patrol/Patrol Start Action", MemberOffset(&C::m_pPatrolStartAction)));
    info.AddProperty(ActionProperty("Patrol/Patrol End Action", MemberOffset(&C::m_pPatrolEndAction)));
    auto* respond = new CBoolProperty("Patrol/Respond to calls for reinforcements",
                                      MemberOffset(&C::m_bRespondToReinforcements), 1, 1, true, nullptr);
    respond->SetHelpText("Checking this box will make this character aquire a target when a friend asks for help. A "
                         "\"friend\" is anyone that targets the same kinds of entities as this character targets.");
    info.AddProperty(respond);
    info.AddProperty(new CFloatProperty("Debug/Time Until Next Search For Target", MemberOffset(&C::m_fTimeUntilNextSearch),
                                        4, 3, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Target/Target shooter if hit", MemberOffset(&C::m_bTargetShooterIfHit), 1, 1,
                                       true, nullptr));
    info.AddProperty(new CBoolProperty("Target/Never Unacquire", MemberOffset(&C::m_bNeverUnacquire), 1, 1, false,
                                       nullptr));
    // The default of 999 lies far above the 2 seconds of "Pursue/Force Pursue Shooter", so until
    // something resets this timer, pursuit needs line of sight.
    info.AddProperty(new CFloatProperty("Target/Time Since Acquiring Shooter", "Seconds",
                                        MemberOffset(&C::m_fTimeSinceAcquiringShooter), 4, 1, 999.0f, nullptr, 0.0f,
                                        0.0f));
    auto* sneak = new CIntProperty("Target/Sneak Adjustment", "Skill Points", MemberOffset(&C::m_nSneakAdjustment), 4,
                                   1, 0, nullptr, -300, 100);
    sneak->SetHelpText("This is the number of skill points that will be added to the players sneak skill during the "
                       "check.  Set it negative to make it easier for the monster to find the player.");
    info.AddProperty(sneak);
    info.AddProperty(new CEmbeddedObjectProperty("Target/Target Type", MemberOffset(&C::m_TargetType),
                                                 sizeof(CEntityBehaviorStateSetClosestTarget), 1,
                                                 CEntityBehaviorStateSetClosestTarget::GetStaticClassInfo()));
    info.AddProperty(new CBoolProperty("Debug/Has Seen Target", MemberOffset(&C::m_bHasSeenTarget), 1, 3, false,
                                       nullptr));
    info.AddProperty(PixelsProperty("Pursue/Max dist from home", MemberOffset(&C::m_fMaxDistFromHome), 500.0f));
    info.AddProperty(OwnedSubAIProperty("Pursue/Pursue AI", MemberOffset(&C::m_pPursueAI), CChasePursueAI::GetStaticClassInfo()));
    info.AddProperty(ActionProperty("Pursue/Pursue Start Action", MemberOffset(&C::m_pPursueStartAction)));
    info.AddProperty(ActionProperty("Pursue/Pursue End Action", MemberOffset(&C::m_pPursueEndAction)));
    auto* force = new CFloatProperty("Pursue/Force Pursue Shooter", "Seconds", MemberOffset(&C::m_fForcePursueShooter),
                                     4, 1, 2.0f, nullptr, 0.0f, 0.0f);
    force->SetHelpText("This is the number of seconds we will pursue a target that we don't have line of sight to "
                       "after it damages us, we still don't move beyond max dist from home though");
    info.AddProperty(force);
    info.AddProperty(PixelsProperty("Investigate/Max distance from home", MemberOffset(&C::m_fInvestigateMaxDistFromHome),
                                    500.0f));
    info.AddProperty(ActionProperty("Investigate/Investigate End Action", MemberOffset(&C::m_pInvestigateEndAction)));
    info.AddProperty(ActionProperty("Investigate/Investigate Start Action", MemberOffset(&C::m_pInvestigateStartAction)));
    info.AddProperty(OwnedSubAIProperty("Investigate/Investigate AI", MemberOffset(&C::m_pInvestigateAI),
                                   CChaseInvestigateAI::GetStaticClassInfo()));
    info.AddProperty(PixelsProperty("Attack/Max Dist", MemberOffset(&C::m_fAttackMaxDist), 200.0f));
    info.AddProperty(OwnedSubAIProperty("Attack/Attack AI", MemberOffset(&C::m_pAttackAI), CNormalAttackAI::GetStaticClassInfo()));
    info.AddProperty(ActionProperty("Attack/Attack Start Action", MemberOffset(&C::m_pAttackStartAction)));
    info.AddProperty(ActionProperty("Attack/Attack End Action", MemberOffset(&C::m_pAttackEndAction)));
    info.AddProperty(new CBoolProperty("Attack/Check Range When Firing", MemberOffset(&C::m_bCheckRangeWhenFiring), 1, 1,
                                       false, nullptr));
    auto* ignoreSight = new CBoolProperty("Attack/Ignore line of sight if in range", MemberOffset(&C::m_bIgnoreSightInRange),
                                          1, 1, false, nullptr);
    ignoreSight->SetHelpText(
        "Primarily used to stop characters which attack in close quarters from piling ontop of one another when they "
        "share a common target object.  This should not be set for characters that fire over large distances.  The "
        "range value checked is the Max Dist property.\n\nIf this preoperty is enables and the character is within Max "
        "Dist of it's current target then we assume that we must be able to see the target & all line of sight checks "
        "are ignored.");
    info.AddProperty(ignoreSight);
    auto* retreat = new CFloatProperty("Retreat/Retreat when", "% Health or less", MemberOffset(&C::m_fRetreatWhen), 4, 1,
                                       40.0f, nullptr, 0.0f, 100.0f);
    info.AddProperty(retreat);
    info.AddProperty(ActionProperty("Retreat/Retreat Start Action", MemberOffset(&C::m_pRetreatStartAction)));
    info.AddProperty(new CBoolProperty("Debug/Has Started Retreat", MemberOffset(&C::m_bHasStartedRetreat), 1, 3, false,
                                       nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Debug/State", MemberOffset(&C::m_nState), 4, 3,
                                                   &GetSkeletonStateList(), "Unknown", nullptr));
    info.AddProperty(new CBoolProperty("Debug/Allowed To Roam Anywhere", MemberOffset(&C::m_bAllowedToRoam), 1, 3, false,
                                       nullptr));
    auto* transitions = new CArrayProperty(
        "Transition/Transition", MemberOffset(&C::m_nTransitions), 16, MemberOffset(&C::m_nTransitionCapacity),
        MemberOffset(&C::m_ppTransitions), MemberOffset(&C::m_ppTransitions), true,
        new CObjectPointerProperty("Transition", 0, sizeof(CObject*), 1, CSkeletonTransition::GetStaticClassInfo(),
                                   CSkeletonTransition::GetStaticClassInfo(), nullptr),
        1, nullptr);
    transitions->SetSecondaryName("m_Transition");
    info.AddProperty(transitions);
}

CSkeletonAI::~CSkeletonAI()
{
    // Done first, while the fields are still there; a monster deleted while roaming would
    // otherwise keep its permit.
    if (m_bAllowedToRoam) ReturnRoamPermit(m_pOwnerPart);
    DestroyOwnFields();
}

CSkeletonAI* FindSkeletonAI(const CLayerPart* part)
{
    if (!part) return nullptr;
    return static_cast<CSkeletonAI*>(part->FindAI(CSkeletonAI::GetStaticClassInfo(), false));
}

// ---- the state machine ----------------------------------------------------------------------------

void CSkeletonAI::RunStateAction(CLayerPart* part, CAction*& action, CLayerPart* instigator)
{
    // An empty action slot is valid and does nothing; without a part the action runs with a null
    // map.
    if (action) action->ExecuteFromOwner(part ? part->GetMap() : nullptr, part, this, instigator, this, &action);
}

void CSkeletonAI::Begin(CLayerPart* part)
{
    if (part) {
        part->AddFlags(LayerPartFlags::kTriesToCollide | LayerPartFlags::kCollideable);
        part->RemoveFlags(LayerPartFlags::kStationary);
        part->SetTarget(nullptr);
    }
    // Passing through kAny forces a real entry into patrol. If the state was already kPatrol, for
    // example after loading, ChangeState would return early, and neither the start action nor the
    // patrol AI's Begin would run.
    ChangeState(part, kAny);
    ChangeState(part, kPatrol);
    // Notify receives just the sender, so it finds its own part through this pointer.
    m_pOwnerPart = part;
}

// Leaves the old state and enters the new one in a fixed order: the old sub-AI hears that it is
// being deactivated, the end action runs, m_nState changes, the start action runs, the new sub-AI
// begins, and the transition rules fire. Asking for the current state does nothing beyond clearing
// a flying part's acceleration, so callers that want a restart go through kAny.
void CSkeletonAI::ChangeState(CLayerPart* part, std::uint32_t state)
{
    if (part && part->IsKindOf(CEntityFlying::GetStaticClassInfo()))
        static_cast<CEntityFlying*>(part)->SetAccelerationXY(0.0f, 0.0f);
    if (state == m_nState) return;
    m_bPatrolUsedGoTo = false;

    const std::uint32_t old = m_nState;
    CAIBeingDeactivatedMessage deactivated;
    auto leave = [&](CLayerPartAI* ai, CAction*& endAction) {
        if (ai) ai->HandleMessage(part, &deactivated);
        RunStateAction(part, endAction, part);
    };
    switch (old) {
    case kPatrol: leave(m_pPatrolAI, m_pPatrolEndAction); break;
    case kPursue: leave(m_pPursueAI, m_pPursueEndAction); break;
    case kAttack: leave(m_pAttackAI, m_pAttackEndAction); break;
    case kInvestigate: leave(m_pInvestigateAI, m_pInvestigateEndAction); break;
    default: break;
    }

    // Actions see the state they belong to: end actions run before this line, start actions after
    // it.
    m_nState = state;
    switch (state) {
    case kPatrol:
        RunStateAction(part, m_pPatrolStartAction, part);
        if (m_pPatrolAI) m_pPatrolAI->Begin(part);
        break;
    case kPursue:
        RunStateAction(part, m_pPursueStartAction, part);
        // The pursuit's radius equals the distance at which UpdatePursue starts the attack. It is
        // set before Begin so that the sub-AI starts with it; a sub-AI of another class is begun
        // without it.
        if (m_pPursueAI && m_pPursueAI->IsKindOf(CChasePursueAI::GetStaticClassInfo()))
            static_cast<CChasePursueAI*>(m_pPursueAI)->SetGetWithinRadius(m_fAttackMaxDist);
        if (m_pPursueAI) m_pPursueAI->Begin(part);
        break;
    case kAttack:
        ClearIgnored();
        RunStateAction(part, m_pAttackStartAction, part);
        if (m_pAttackAI) m_pAttackAI->Begin(part);
        break;
    // Retreat has a start action but no sub-AI and no end action, and RunState does nothing in it,
    // so it lasts until something else calls ChangeState.
    case kRetreat: RunStateAction(part, m_pRetreatStartAction, part); break;
    case kInvestigate:
        RunStateAction(part, m_pInvestigateStartAction, part);
        if (m_pInvestigateAI) m_pInvestigateAI->Begin(part);
        break;
    default: break;
    }
    // The rules get the local old and new values, so they match this change even if an action
    // above has already moved the state on.
    FireTransitions(part, old, state, part ? part->GetTarget() : nullptr);
}

// Runs the action of every matching rule in array order, not just the first. The part stands in
// when there is no instigator. UpdatePursue also calls it with kTargetLost, which reports an event
// and isn't entered as a state there.
void CSkeletonAI::FireTransitions(CLayerPart* part, std::uint32_t from, std::uint32_t to, CLayerPart* instigator)
{
    if (!instigator) instigator = part;
    for (std::uint32_t i = 0; i < m_nTransitions; ++i) {
        CSkeletonTransition* rule = m_ppTransitions[i];
        if (!rule || rule->m_bIsDone || !rule->Matches(from, to)) continue;
        // Marked before the action runs, so an action that causes the same change again doesn't
        // fire a one-time rule twice. Rules with kEveryTime stay armed.
        if (rule->m_nTrigger != TransitionTrigger::kEveryTime) rule->m_bIsDone = 1;
        RunStateAction(part, rule->m_pAction, instigator);
    }
}

CLayerPartAI* CSkeletonAI::GetActiveSubAI() const
{
    switch (m_nState) {
    case kPatrol: return m_pPatrolAI;
    case kPursue: return m_pPursueAI;
    case kAttack: return m_pAttackAI;
    case kInvestigate: return m_pInvestigateAI;
    default: return nullptr;
    }
}

namespace {

// Stores the new sub-AI in the field, deleting the one it replaces.
void ReplaceSubAI(CLayerPartAI*& field, CLayerPartAI* ai)
{
    // Setting the AI already held must change nothing; otherwise it would be deleted and the field
    // left pointing at it.
    if (field == ai) return;
    delete field;
    field = ai;
}

}  // namespace

// Takes ownership of the new AI. If patrol is active, the move to kAny makes the next Update enter
// patrol again, which calls Begin on the new AI.
void CSkeletonAI::SetPatrolAI(CLayerPart* part, CLayerPartAI* ai)
{
    ReplaceSubAI(m_pPatrolAI, ai);
    if (m_nState == kPatrol) ChangeState(part, kAny);
}

// Gives the patrol AI to the caller, who then owns it. The field is emptied before ChangeState, so
// the end action still runs but the AI taken gets no deactivation message.
CLayerPartAI* CSkeletonAI::TakePatrolAI(CLayerPart* part)
{
    CLayerPartAI* ai = m_pPatrolAI;
    m_pPatrolAI = nullptr;
    if (m_nState == kPatrol) ChangeState(part, kAny);
    return ai;
}

// A replacement during pursuit restarts the machine at kAny, and so from patrol, rather than going
// straight back into pursuit.
void CSkeletonAI::SetPursueAI(CLayerPart* part, CLayerPartAI* ai)
{
    ReplaceSubAI(m_pPursueAI, ai);
    if (m_nState == kPursue) ChangeState(part, kAny);
}

void CSkeletonAI::SetAttackAI(CLayerPart* part, CLayerPartAI* ai)
{
    ReplaceSubAI(m_pAttackAI, ai);
    if (m_nState == kAttack) ChangeState(part, kAny);
}

// Restarts the machine whatever its state, so the new target rules apply from patrol on. A null
// name is stored as an empty one.
void CSkeletonAI::SetTargetType(CLayerPart* part, std::uint32_t validTargets, const char* nameToTarget)
{
    m_TargetType.m_nValidTargets = validTargets;
    m_TargetType.m_NameToTarget = nameToTarget ? nameToTarget : "";
    ChangeState(part, kAny);
}

void CSkeletonAI::UpdateSubAI(CLayerPart* part, float timeStep, CLayerPartAI* ai)
{
    if (ai) ai->Update(part, timeStep);
}

float CSkeletonAI::GetScaledDistanceSquaredToPoint(const CLayerPart& part, const SFloatPoint& point) const
{
    return CLayerPart::DistanceSquaredToPoint(part, point, kSkeletonDistanceYScale);
}

void CSkeletonAI::GetVisionRange(float& maxDistance, float& visionCone) const
{
    maxDistance = static_cast<float>(m_TargetType.m_nMaxDistance);
    // Degrees to radians: a cone of 90 comes out as about 1.571.
    visionCone = m_TargetType.m_fVisionCone * kDegreesToRadians;
}

void CSkeletonAI::StartAttack(CLayerPart* part) { ChangeState(part, kAttack); }

// Without a target the last targeting position stays, so pursuit can go on to where the target was
// last aimed at.
void CSkeletonAI::AimAtTarget(CLayerPart* part)
{
    if (!part || !part->GetTarget()) return;
    SFloatPoint position;
    part->GetTarget()->GetMapPosition(position);
    part->SetTargetingPosition(position);
}

// Advances the machine by one frame. The timers run first, so they keep counting even when the
// part is of the wrong kind or already dead and the method returns early.
void CSkeletonAI::Update(CLayerPart* part, float timeStep)
{
    m_fTimeSinceAcquiringShooter += timeStep;
    m_fTimeUntilNextSearch -= timeStep;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) {
        if (CGameBase* game = GetGame()) game->ReportDebugText("CSkeletonAI used on non-CEntityAnimated");
        return;
    }
    if (entity->IsKindOf(CEntityDestructable::GetStaticClassInfo()) &&
        static_cast<CEntityDestructable*>(entity)->HasDoneDeathProcessing())
        return;
    const std::uint32_t enemy = GetCategoryBit("Enemy");
    if (enemy && (part->GetFlags() & enemy)) {
        if (CGameBase* game = GetGame()) {
            CSkeletonUpdatedMessage updated;
            game->HandleMessage(updated);
        }
    }
    NotifyTargetOfTracking(part);
    AgeIgnored(timeStep);
    // A state read from a file that the list lacks counts as no state: the machine starts again.
    if (m_nState > kAny) m_nState = kAny;
    // Repeats until a pass leaves the state as it was, so a new state acts in the same frame. In
    // kPursue with the target in sight and in reach, the first pass switches to kAttack, the
    // second updates the attack AI and the loop ends. Each pass gets the full timeStep.
    for (int pass = 0; pass < kMaxStatePasses; ++pass) {
        const std::uint32_t before = m_nState;
        RunState(part, timeStep);
        if (m_nState == before) break;
    }
}

void CSkeletonAI::RunState(CLayerPart* part, float timeStep)
{
    switch (m_nState) {
    // kAny isn't a resting state: the next pass already runs patrol.
    case kAny: ChangeState(part, kPatrol); break;
    case kPatrol: UpdatePatrol(part, timeStep); break;
    case kPursue: UpdatePursue(part, timeStep); break;
    case kAttack: UpdateAttack(part, timeStep); break;
    case kInvestigate: UpdateInvestigate(part, timeStep); break;
    default: break;
    }
}

void CSkeletonAI::UpdatePatrol(CLayerPart* part, float timeStep)
{
    if (m_bAllowedToRoam) ReturnRoamPermit(part);
    if (m_fTimeUntilNextSearch <= 0.0f) {
        m_fTimeUntilNextSearch = kSearchInterval;
        // Read before the search so that it can be put back if nothing new is accepted.
        CLayerPart* remembered = part->GetTarget();
        CLayerPart* found = SearchForTarget(part);
        // ConsiderTarget must refuse a null candidate, because found is used unchecked once it
        // returns true. When it accepts, the patrol AI is skipped for this pass.
        if (ConsiderTarget(part, found)) {
            SFloatPoint position;
            found->GetMapPosition(position);
            part->SetTargetingPosition(position);
            m_bPatrolUsedGoTo = false;
            return;
        }
        // The old target survives if the monster may not give up targets, or if a go-to AI was in
        // use at the last patrol update. Otherwise the target is dropped and the aim returns to
        // home.
        if (m_bNeverUnacquire || (m_bPatrolUsedGoTo && remembered)) {
            part->SetTarget(remembered);
        } else {
            part->SetTarget(nullptr);
            part->SetTargetingPosition(part->GetHomePosition());
        }
        CGoToAI::WasAnyUpdated(*part);
    }
    if (m_pPatrolAI) m_pPatrolAI->Update(part, timeStep);
    // Read after the patrol AI has run, so the next search knows whether a go-to was in use.
    m_bPatrolUsedGoTo = CGoToAI::WasAnyUpdated(*part);
}

// The checks run from giving up to attacking: too far from home, out of sight, in reach. If none
// applies, the pursue AI moves on.
void CSkeletonAI::UpdatePursue(CLayerPart* part, float timeStep)
{
    CLayerPart* target = part->GetTarget();
    if (IsOutsideHomeRange(part, target) && !m_bNeverUnacquire) {
        ChangeState(part, kPatrol);
        // Fired after the return to patrol, as an extra event on top of the pursue-to-patrol
        // rules.
        FireTransitions(part, kAny, kTargetLost, nullptr);
        return;
    }
    // With a setting of 2, a timer at 1.5 seconds lets the pursuit go on without sight, while at
    // 2.5 seconds a lost view leads to kInvestigate.
    if (m_fTimeSinceAcquiringShooter > m_fForcePursueShooter && !HasLineOfSight(part, target)) {
        ChangeState(part, kInvestigate);
        return;
    }
    AimAtTarget(part);
    const SFloatPoint* aim = part->GetTargetingPosition();
    const SFloatPoint  point = aim ? *aim : SFloatPoint{};
    // Squared values are compared, so no root is needed: an attack distance of 200 is tested as
    // 40000.
    if (GetScaledDistanceSquaredToPoint(*part, point) <= m_fAttackMaxDist * m_fAttackMaxDist)
        StartAttack(part);
    else if (m_pPursueAI)
        m_pPursueAI->Update(part, timeStep);
}

void CSkeletonAI::UpdateAttack(CLayerPart* part, float timeStep)
{
    CLayerPart* target = part->GetTarget();
    if (!target || IsOutsideHomeRange(part, target)) {
        LoseTarget(part, timeStep);
        return;
    }
    SFloatPoint position;
    target->GetMapPosition(position);
    part->SetTargetingPosition(position);
    const float distance = CLayerPart::DistanceSquared(*part, *target, kSkeletonDistanceYScale);
    // A shot in progress suspends the sight and range checks so that it can finish, unless
    // "Attack/Check Range When Firing" is set.
    const bool  busy = !m_bCheckRangeWhenFiring && IsAttackShotInProgress();
    if (!busy && !HasLineOfSight(part, target)) {
        ChangeState(part, kInvestigate);
    } else if (!busy && distance > m_fAttackMaxDist * m_fAttackMaxDist) {
        // With an attack distance of 200 and a search range of 400, a visible target at 300 (90000
        // against 40000 and 160000) is pursued again, and one at 500 is investigated.
        const float range = static_cast<float>(m_TargetType.m_nMaxDistance);
        ChangeState(part, distance > range * range ? kInvestigate : kPursue);
    } else if (m_pAttackAI) {
        m_pAttackAI->Update(part, timeStep);
    }
}

// Seeing the current target, or else one found by a new search, leads back to pursuit; until then
// the investigate AI runs.
void CSkeletonAI::UpdateInvestigate(CLayerPart* part, float timeStep)
{
    CLayerPart* target = part->GetTarget();
    if (CanSeeInVisionCone(part, target)) {
        ChangeState(part, kPursue);
        return;
    }
    CLayerPart* found = nullptr;
    if (!m_bNeverUnacquire) {
        found = SearchForTarget(part);
        if (CanSeeInVisionCone(part, found)) {
            ChangeState(part, kPursue);
            return;
        }
    } else {
        part->SetTarget(nullptr);
    }
    if (m_pInvestigateAI) m_pInvestigateAI->Update(part, timeStep);
    // Puts back the target held on entry, undoing the null above and any change made by the search
    // or the sub-AI.
    part->SetTarget(target);
}

// ---- notifications and drawing ----------------------------------------------------------------------

void CSkeletonAI::Notify(CObject* sender, const char* eventName)
{
    // Event names are compared without regard to case, and a null name counts as none of them.
    const bool going = eventName && (!strcasecmp(eventName, "Leaving Scope") || !strcasecmp(eventName, "Delete") ||
                                     !strcasecmp(eventName, "Dying"));
    if (going && sender && sender->IsKindOf(CLayerPart::GetStaticClassInfo())) {
        auto* gone = static_cast<CLayerPart*>(sender);
        // The machine falls back to patrol if the departing part was the current target; in either
        // case the part is unsubscribed from and taken off the ignored list.
        if (m_pOwnerPart && m_pOwnerPart->GetTarget() == gone) ChangeState(m_pOwnerPart, kPatrol);
        gone->RemoveSubscriber(this);
        RemoveIgnored(gone);
    }
    CSkeletonBaseAI::Notify(sender, eventName);
}

void CSkeletonAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!part || !frame) return;
    static const CColor red(255, 40, 40, 255);
    static const CColor blue(25, 40, 140, 255);
    static const CColor olive(100, 102, 12, 255);
    const FloatPoint position = part->GetMapPosition();
    DrawDebugArrow(*frame, position, part->GetFacingAngle(), kDebugAspect, nullptr);
    if (CLayerPartAI* ai = GetActiveSubAI()) DrawAIDebug(ai, part, frame);
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (entity) m_TargetType.DrawDebug(entity, frame);
    if (m_nState == kPursue || m_nState == kAttack || m_nState == kInvestigate) {
        SFloatPoint p{};
        // In an attack the cross marks the target itself; while pursuing or investigating it marks
        // the stored targeting position, which may lag behind.
        if (m_nState == kAttack && part->GetTarget())
            part->GetTarget()->GetMapPosition(p);
        else if (const SFloatPoint* aim = part->GetTargetingPosition())
            p = *aim;
        frame->DrawLineFloat(p.x - 2, p.y - 2, p.x + 3, p.y + 3, &red);
        frame->DrawLineFloat(p.x + 2, p.y - 2, p.x - 3, p.y + 3, &red);
        frame->DrawLineFloat(position.x, position.y, p.x, p.y, &red);
    }
    // Both coordinates of the offset must be non-zero for the 600-unit aiming line to be drawn.
    if (const SFloatPoint* offset = part->GetWeaponOffset(); offset && offset->x != 0.0f && offset->y != 0.0f) {
        const float angle = entity ? entity->GetAimingAngle() : part->GetFacingAngle();
        const float qx = position.x + offset->x, qy = position.y + offset->y;
        frame->DrawLineFloat(qx, qy, qx + 600.0f * std::cos(angle), qy + 600.0f * std::sin(angle), &blue);
    }
    if (m_nState == kPursue || m_nState == kAttack) {
        // The red ring moves with the monster; the olive one stays centred on home and shows
        // "Pursue/Max dist from home".
        DrawDebugEllipse(*frame, position, m_fAttackMaxDist, kDebugAspect, red);
        const SFloatPoint home = part->GetHomePosition();
        DrawDebugEllipse(*frame, FloatPoint{home.x, home.y}, m_fMaxDistFromHome, kDebugAspect, olive);
    }
    // An index above kAny is shown as kAny, so the name lookup stays within the known states.
    if (CFont* font = FindListedFont("Small Blue"))
        font->DrawTextChars(frame, static_cast<std::int32_t>(position.x), static_cast<std::int32_t>(position.y),
                            GetSkeletonStateList().GetItemName(m_nState <= kAny ? m_nState : kAny), 0, 0);
}
