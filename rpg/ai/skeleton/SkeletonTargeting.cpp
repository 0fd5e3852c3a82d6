// The targeting half of CSkeletonAI: search, acceptance, losing targets, leash and roam permits,
// sight, the ignored-target list and the answers to messages.

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/movement/chase/FailedTargetMessage.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/ai/skeleton/NormalAttackAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonActions.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/models/Model.h"
#include "rpg/rules/combat/TargetingMessages.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/WayPointsPolygon.h"

#include <algorithm>
#include <strings.h>

using namespace SkeletonState;

namespace {

constexpr float kAcquireFactor = 1.5f;

// The generation is compared along with the index, so an id for an earlier holder of the same slot
// does not match the part that holds it now.
bool SameId(const SCheckedId<CLayerPart>& a, const SCheckedId<CLayerPart>& b)
{
    return a.index == b.index && a.generation == b.generation;
}

CLayerPart* Resolve(const SCheckedId<CLayerPart>& id) { return CCheckedIdTable<CLayerPart>::GetInstance().Resolve(id); }

}  // namespace

// ---- the ignored-target list ------------------------------------------------------------------------

bool CSkeletonAI::IsIgnored(const CLayerPart* part) const
{
    // A null part counts as not ignored.
    return part && std::any_of(m_Ignored.begin(), m_Ignored.end(),
                               [&](const auto& id) { return SameId(id, part->GetCheckedId()); });
}

// Appends without looking for an existing entry; HandleFailedTarget checks IsIgnored first.
void CSkeletonAI::AddIgnored(CLayerPart* part)
{
    if (!part) return;
    m_Ignored.push_back(part->GetCheckedId());
    // The timer starts only when it is idle, so a newly added part does not prolong the wait of
    // the entries before it.
    if (m_fIgnoreTimer <= 0.0f) m_fIgnoreTimer = kIgnoreTime;
}

void CSkeletonAI::RemoveIgnored(const CLayerPart* part)
{
    // Removes every entry for the part and leaves the timer running. The part must not be null.
    std::erase_if(m_Ignored, [&](const auto& id) { return SameId(id, part->GetCheckedId()); });
}

void CSkeletonAI::ClearIgnored()
{
    m_Ignored.clear();
    m_Ignored.shrink_to_fit();
    // With the timer at zero, the next AddIgnored starts a full wait.
    m_fIgnoreTimer = 0.0f;
}

// One timer serves the whole list, and the oldest entry leaves first. Three parts added together
// therefore leave after about one, two and three times kIgnoreTime.
void CSkeletonAI::AgeIgnored(float timeStep)
{
    if (m_fIgnoreTimer > 0.0f) m_fIgnoreTimer -= timeStep;
    if (m_fIgnoreTimer > 0.0f) return;
    m_fIgnoreTimer = 0.0f;
    if (m_Ignored.empty()) return;
    m_Ignored.erase(m_Ignored.begin());
    // The next entry gets a full wait; time overshot on the last one is not carried over.
    if (!m_Ignored.empty()) m_fIgnoreTimer = kIgnoreTime;
}

// ---- finding and taking targets ---------------------------------------------------------------------

CLayerPart* CSkeletonAI::SearchForTarget(CLayerPart* part)
{
    // The exclusions are rebuilt for each search from the ignored ids. An id that no longer
    // resolves to a part is skipped here and stays in m_Ignored until it ages out.
    m_Exclusions.Clear();
    for (const auto& id : m_Ignored)
        if (CLayerPart* ignored = Resolve(id)) m_Exclusions.Append(ignored);
    // The list is lent to the filter just for the Begin call and taken back right after it.
    m_TargetType.m_pExclusions = &m_Exclusions;
    m_TargetType.m_nRequiredFlags |= LayerPartFlags::kCollideable;
    m_TargetType.Begin(AsAnimatedEntity(part));
    m_TargetType.m_pExclusions = nullptr;
    // The outcome is read from the part's own target, not from a return value of Begin.
    return part->GetTarget();
}

bool CSkeletonAI::PassesFilter(const CLayerPart& candidate) const
{
    // One shared category bit is enough. The mask keeps flags such as kCollideable from counting
    // as a category match.
    if (candidate.GetFlags() & m_TargetType.m_nValidTargets & LayerPartFlags::kCategoryBits) return true;
    // Otherwise the name decides, ignoring case. An empty name in the filter matches nobody.
    return !m_TargetType.m_NameToTarget.IsEmpty() &&
           !strcasecmp(m_TargetType.m_NameToTarget.GetCString(), candidate.GetName());
}

// Runs a candidate through the filter, distance, leash and sight, then asks the candidate itself.
// Returns true only if it was acquired.
bool CSkeletonAI::ConsiderTarget(CLayerPart* part, CLayerPart* candidate)
{
    if (!part || !candidate || candidate == part) return false;
    if (!PassesFilter(*candidate)) return false;
    // Squared in 64 bits: a range of 50000 gives 2500000000, which does not fit a signed 32-bit
    // integer.
    const std::int64_t range = m_TargetType.m_nMaxDistance;
    if (CLayerPart::DistanceSquared(*part, *candidate, kSkeletonDistanceYScale) > static_cast<float>(range * range))
        return false;
    // This test can take a roam permit, so it comes after filter and range; a candidate that fails
    // those cannot use one up.
    if (IsOutsideHomeRange(part, candidate)) return false;
    if (!HasLineOfSight(part, candidate)) return false;
    // The candidate answers through m_bAllowed, which is read once HandleMessage returns.
    CAttemptingToBeAcquiredAsTargetMessage attempt(part, kAcquireFactor, m_nSneakAdjustment);
    candidate->HandleMessage(&attempt);
    if (attempt.m_bAllowed) {
        AcquireTarget(part, candidate);
        return true;
    }
    // A candidate that refuses is left out of SearchForTarget until its entry ages out.
    AddIgnored(candidate);
    return false;
}

void CSkeletonAI::AcquireTarget(CLayerPart* part, CLayerPart* target)
{
    if (!part) return;
    // Only a real change of target rearms the once-per-new-target transitions, and it must happen
    // before FireTransitions below so that they can fire for this target. Acquiring the same
    // target again leaves them done.
    if (part->GetTarget() != target) {
        for (std::uint32_t i = 0; i < m_nTransitions; ++i)
            if (m_ppTransitions[i] && m_ppTransitions[i]->m_nTrigger == TransitionTrigger::kOncePerNewTarget)
                m_ppTransitions[i]->m_bIsDone = 0;
        part->SetTarget(target);
    }
    // The activation sound belongs to the first acquisition; while the flag stays set, later
    // targets are taken silently.
    if (!m_bHasSeenTarget) {
        m_bHasSeenTarget = 1;
        if (part->IsKindOf(CEntityBase::GetStaticClassInfo()))
            if (const CModel* model = static_cast<CEntityBase*>(part)->GetModel())
                part->PlaySound(model->GetActivateSound());
    }
    FireTransitions(part, kAny, kTargetAcquired, part->GetTarget());
    // Read again because a transition's action may have changed the target. With an attack
    // distance of 100, a target 90 away (8100 <= 10000) leads to attack and one 110 away (12100)
    // to pursue; no target also leads to pursue.
    CLayerPart* current = part->GetTarget();
    const bool  inRange = current && CLayerPart::DistanceSquared(*part, *current, kSkeletonDistanceYScale) <=
                                         m_fAttackMaxDist * m_fAttackMaxDist;
    ChangeState(part, inRange ? kAttack : kPursue);
}

// With m_bNeverUnacquire the part keeps its target and goes to investigate; otherwise the target
// is cleared and it returns to patrol.
void CSkeletonAI::LoseTarget(CLayerPart* part, float timeStep)
{
    if (!m_bNeverUnacquire) part->SetTarget(nullptr);
    // A shot under way is allowed to go on: the attack AI is updated, and in this call no
    // transition fires and the state stays attack.
    if (IsAttackShotInProgress()) {
        if (m_pAttackAI) m_pAttackAI->Update(part, timeStep);
        return;
    }
    FireTransitions(part, kAny, kTargetLost, nullptr);
    ChangeState(part, m_bNeverUnacquire ? kInvestigate : kPatrol);
}

// Only a CNormalAttackAI can report a shot in progress; with another kind of attack AI the answer
// is false. The kind check is also what makes the cast below valid.
bool CSkeletonAI::IsAttackShotInProgress() const
{
    if (m_nState != kAttack || !m_pAttackAI || !m_pAttackAI->IsKindOf(CNormalAttackAI::GetStaticClassInfo()))
        return false;
    const auto* attack = static_cast<const CNormalAttackAI*>(m_pAttackAI);
    return attack->m_bFiringInProgress && !attack->m_bFiringComplete;
}

// ---- sight ------------------------------------------------------------------------------------------

bool CSkeletonAI::HasLineOfSight(CLayerPart* part, CLayerPart* target)
{
    if (!part || !target) return false;
    const float distance = CLayerPart::DistanceSquared(*part, *target, kSkeletonDistanceYScale);
    // Within attack distance this option skips everything below, the weapon's answer included.
    if (m_bIgnoreSightInRange && distance < m_fAttackMaxDist * m_fAttackMaxDist) return true;
    // The distance is squared, so 64 means closer than 8 units.
    if (distance < 64.0f) return true;
    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part)) {
        if (CContainerForPlugInBehaviors* weapon = CAICharacterProfile::GetWeaponInUse(part)) {
            CPlugInUseContext query;
            query.user = part;
            query.profile = profile;
            query.weaponData = CAICharacterProfile::GetWeaponInUseData(part);
            query.target = target;
            query.flags = PlugInUseFlags::kShooting;
            // The weapon writes its reasons back into query.flags. A refusal blocks sight only
            // when kNoLineOfSight is among them; after a refusal for another reason the sweep
            // below still decides.
            if (!weapon->CanUseNow(query) && (query.flags & PlugInUseFlags::kNoLineOfSight)) return false;
        }
    }
    // Only movable entities can sweep a line; any other part sees what lies in range.
    CEntityMovable* mover = AsMovable(part);
    if (!mover) return true;
    SCollisionHit contact{};
    return mover->HasClearLineToPart(*target, contact, nullptr, nullptr);
}

// Needs a clear line of sight first, then a target within the cone around the aiming angle, or
// around the facing angle if the part is not an animated entity.
bool CSkeletonAI::CanSeeInVisionCone(CLayerPart* part, CLayerPart* target)
{
    if (!target || !HasLineOfSight(part, target)) return false;
    SFloatPoint position;
    target->GetMapPosition(position);
    const CEntityAnimated* entity = AsAnimatedEntity(part);
    const float aim = entity ? entity->GetAimingAngle() : part->GetFacingAngle();
    // The difference is wrapped into -pi to pi so that directions on both sides of the seam
    // compare as close. For example 3.0 - (-3.0) = 6.0 becomes about -0.28, a small turn.
    float       turn = part->GetAngleToPosition(position, nullptr, kMapVerticalScale) - aim;
    while (turn > kPi) turn -= kTwoPi;
    while (turn < -kPi) turn += kTwoPi;
    // The cone value is the limit to each side of the aim, not the full width.
    return std::abs(turn) <= m_TargetType.GetVisionConeRadians();
}

void CSkeletonAI::NotifyTargetOfTracking(CLayerPart* part)
{
    if (CLayerPart* target = part ? part->GetTarget() : nullptr) {
        CYouAreBeingTrackedAsATargetMessage tracked(part);
        target->HandleMessage(&tracked);
    }
}

// ---- the leash --------------------------------------------------------------------------------------

bool CSkeletonAI::IsOutsideHomeRange(CLayerPart* part, CLayerPart* target)
{
    // Not a pure query: when the leash would be broken it may take a roam permit, and from then on
    // it answers false until the permit is returned.
    if (m_bAllowedToRoam) return false;
    if (!part) return true;
    if (part->GetDistanceSquaredFromHome() <= m_fMaxDistFromHome * m_fMaxDistFromHome) {
        if (!target) return false;
        const SFloatPoint home = part->GetHomePosition();
        SFloatPoint       position;
        target->GetPosition(position);
        const float dx = position.x - home.x, dy = (position.y - home.y) * kSkeletonDistanceYScale;
        // From the edge of its leash the monster can still hit a target one attack distance
        // further out. With a leash of 300 and an attack distance of 100, targets up to 400 from
        // home are accepted.
        const float reach = m_fAttackMaxDist + m_fMaxDistFromHome;
        if (dx * dx + dy * dy <= reach * reach) return false;
    }
    // Reached when the part or the target is too far out. The permit depends on the part's current
    // target being a player, not on the target passed in; without a current target the answer is
    // true.
    CLayerPart*         current = part->GetTarget();
    const std::uint32_t player = GetCategoryBit("Player");
    if (!current || !(current->GetFlags() & player) || !part->GetMap()) return true;
    return !TakeRoamPermit(part);
}

// The part must be on a map; IsOutsideHomeRange checks that before calling. Fails without changing
// anything when the map's save data grants no permit.
bool CSkeletonAI::TakeRoamPermit(CLayerPart* part)
{
    CLayer* map = part->GetMap();
    if (!map->GetSaveData().TakeRoamPermit()) return false;
    m_bAllowedToRoam = 1;
    // Remembered because the part may be on another map when the permit is returned.
    m_pPermitMap = map;
    return true;
}

void CSkeletonAI::ReturnRoamPermit(CLayerPart* part)
{
    m_bAllowedToRoam = 0;
    // The permit goes back to the map it came from while that map is loaded; a permit read from a
    // saved game came from the map the monster is on.
    CLayer* map = m_pPermitMap;
    // Cleared before use, so the same permit is not returned twice through this pointer.
    m_pPermitMap = nullptr;
    if (map) {
        // Up to here the map is only compared by address, since it may already be unloaded.
        const bool onIt = part && part->GetMap() == map;
        const CLayerHolder* session = CLayerHolder::GetSession();
        const bool loaded = session && std::find(session->GetMaps().begin(), session->GetMaps().end(), map) !=
                                           session->GetMaps().end();
        // The permit is dropped, because the pointer must not be followed for a map that is gone.
        if (!onIt && !loaded) return;
    } else {
        map = part ? part->GetMap() : nullptr;
    }
    if (map) map->GetSaveData().ReturnRoamPermit();
}

// ---- messages ---------------------------------------------------------------------------------------

bool CSkeletonAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (!message) return false;
    bool handled = false;
    // The active sub-AI is asked first; the patrol answers below apply only to what it left
    // unhandled.
    if (CLayerPartAI* active = GetActiveSubAI()) handled = active->HandleMessage(part, message);
    if (!handled && part && m_nState == kPatrol) handled = HandlePatrolMessage(part, *message);
    // Does not set handled, so the base class still gets this message.
    if (!handled && part && message->m_nTypeId == CFailedTargetMessage::TypeId()) HandleFailedTarget(part, *message);
    // Runs even if the message was handled above. The health fraction is turned into percent: 0.2
    // gives 20, which meets a threshold of 25.
    if (part && message->m_nTypeId == CDamagedMessage::TypeId() && !m_bHasStartedRetreat &&
        part->IsKindOf(CEntityDestructable::GetStaticClassInfo()) &&
        static_cast<CEntityDestructable*>(part)->GetHealthFraction() * 100.0f <= m_fRetreatWhen) {
        // Set before the action runs, so further damage during the action does not start the
        // retreat again.
        m_bHasStartedRetreat = 1;
        RunStateAction(part, m_pRetreatStartAction, part);
    }
    if (message->m_nTypeId == CAIForcedToDetachMessage::TypeId() && m_bAllowedToRoam) ReturnRoamPermit(part);
    // Touching a living destructable offers it as a target in every state, not just on patrol.
    if (part && message->m_nTypeId == CDoProcessCollision_Message::TypeId()) {
        CLayerPart* other = static_cast<CDoProcessCollision_Message*>(message)->m_pOther;
        if (other && other->IsKindOf(CEntityDestructable::GetStaticClassInfo()) &&
            static_cast<CEntityDestructable*>(other)->GetHealthFraction() > 0.0f)
            ConsiderTarget(part, other);
    }
    return handled || CSkeletonBaseAI::HandleMessage(part, message);
}

// Returning true keeps the message from the base class.
bool CSkeletonAI::HandlePatrolMessage(CLayerPart* part, CMessage& message)
{
    if (message.m_nTypeId == CWeaponDischargedMessage::TypeId()) {
        ConsiderTarget(part, static_cast<CWeaponDischargedMessage&>(message).m_pDischarger);
        return true;
    }
    if (message.m_nTypeId == CDamagedMessage::TypeId()) {
        CLayerPart* shooter = static_cast<CDamagedMessage&>(message).m_pInstigatingCharacter;
        // Whoever hit the part is taken without the filter, range, leash or sight tests of
        // ConsiderTarget, but only while the part has no target.
        if (m_bTargetShooterIfHit && !part->GetTarget() && shooter) {
            AcquireTarget(part, shooter);
            m_fTimeSinceAcquiringShooter = 0.0f;
        }
        return true;
    }
    if (message.m_nTypeId == CReinforcementsRequestMessage::TypeId()) {
        if (!m_bRespondToReinforcements) return false;
        const auto& request = static_cast<CReinforcementsRequestMessage&>(message);
        CLayerPart* target = request.m_pTarget;
        // The sender is among the receivers of its own request, hence the requester test. The
        // filter comes before the leash test, which may take a permit; sight and distance to the
        // target are not tested.
        if (target && request.m_pRequester != part && PassesFilter(*target) && !IsOutsideHomeRange(part, target))
            AcquireTarget(part, target);
        return true;
    }
    return false;
}

void CSkeletonAI::HandleFailedTarget(CLayerPart* part, CMessage& message)
{
    if (m_bNeverUnacquire) return;
    // Ignoring the unreachable part keeps the next search from picking it straight away; the check
    // avoids a second entry.
    if (CLayerPart* unreachable = static_cast<CFailedTargetMessage&>(message).m_pPart; unreachable && !IsIgnored(unreachable))
        AddIgnored(unreachable);
    // Cleared before the transitions fire, so their actions already find the part without its old
    // target.
    part->SetTarget(nullptr);
    FireTransitions(part, kAny, kTargetLost, nullptr);
    ChangeState(part, kPatrol);
}
