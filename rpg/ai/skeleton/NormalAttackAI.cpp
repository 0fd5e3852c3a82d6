/*
 * Drives a monster's attack frame by frame, as alternating walking and standing phases or, for an
 * entity with an upper body, as both at once. Update decides from the phase timer and the firing
 * flags whether to move or shoot, then runs Shoot, the turn behaviour and the walk, and last sets
 * or lowers the timer. ChooseFiringPosition and MoveToRandomPointNearTarget give the walk its
 * destinations. Begin must run first, since it starts the behaviours and resets the phase.
 * HandleMessage keeps the stored shot position in step with map changes.
 */
#include "rpg/ai/skeleton/NormalAttackAI.h"

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/script/Action.h"
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"
#include "rpg/world/behaviors/EntityBehaviorStack.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/entities/characters/EntityFlying.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/travel/AboutToLeaveMapMessage.h"
#include "rpg/world/travel/MapChangedMessage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_CLASS_INFO(CNormalAttackAI, CAttackAI, 6.0f)

namespace {

constexpr float kSquash = 0.7127659f;
// Seconds before an upper-body entity may choose its firing position again; a phased one chooses
// at the start of each walking phase.
constexpr float kRevisionInterval = 0.5f;

// A warping or dying entity does not attack.
bool IsBusyElsewhere(CEntityAnimated& entity)
{
    const CEntityBehavior* top = entity.GetBehaviorStack().GetTop();
    if (top && top->IsKindOf(CEntityBehaviorWarpEffect::GetStaticClassInfo())) return true;
    const char* sequence = entity.GetCurrentSequenceName();
    return sequence && !strcmp(sequence, "Death");
}

}  // namespace

void CNormalAttackAI::RegisterProperties(CClassInfo& info)
{
    using C = CNormalAttackAI;
    info.AddAlias("CStandGroundAttackAI");
    info.AddProperty(new CBoolProperty("Shoot/Use Primary Shoot Behavior", MemberOffset(&C::m_bUsePrimaryShoot), 1, 1,
                                       true, nullptr));
    info.AddProperty(new CEmbeddedObjectProperty("Shoot/Shoot Behavior", MemberOffset(&C::m_Shoot),
                                                 sizeof(CShootEntityBehavior), 1,
                                                 CShootEntityBehavior::GetStaticClassInfo()));
    info.AddProperty(new CObjectPointerProperty("Shoot/Shoot Completed", MemberOffset(&C::m_pShootCompleted),
                                                sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CEmbeddedObjectProperty("Turn/Turn Behavior", MemberOffset(&C::m_Turn),
                                                 sizeof(CPointWeaponAtTargetEntityBehavior), 1,
                                                 CPointWeaponAtTargetEntityBehavior::GetStaticClassInfo()));
    info.AddProperty(new CObjectPointerProperty("Move/MoveBehavior", MemberOffset(&C::m_pMove), sizeof(CObject*), 1,
                                                CEntityBehaviorMoveToPos::GetStaticClassInfo(),
                                                CEntityBehaviorMoveToPos::GetStaticClassInfo(), nullptr));
    // 0 turns movement off ("Do not move while attacking", "None"), so the range stays open below.
    info.AddProperty(new CFloatProperty("Move/Minimum Attack Distance", MemberOffset(&C::m_fMinimumDistance), 4, 1,
                                        100.0f, nullptr, 0.0f, 999999.0f));
    info.AddProperty(new CFloatProperty("Move/Move Buffer Zone", MemberOffset(&C::m_fBufferZone), 4, 1, 50.0f, nullptr,
                                        0.0f, 999999.0f));
    info.AddProperty(new CBoolProperty("Move/Waiting For Threshold", MemberOffset(&C::m_bWaitingForThreshold), 1, 1,
                                       false, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Moving State", MemberOffset(&C::m_bMovingState), 1, 3, true, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Firing Complete", MemberOffset(&C::m_bFiringComplete), 1, 3, true, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Firing In Progress", MemberOffset(&C::m_bFiringInProgress), 1, 3, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Debug/Waiting To Shoot", MemberOffset(&C::m_bWaitingToShoot), 1, 3, false,
                                       nullptr));
    info.AddProperty(new CFloatProperty("Debug/Time To Next State Change", MemberOffset(&C::m_fTimeToNextStateChange), 4,
                                        3, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/Time To Next MoveRevision", MemberOffset(&C::m_fTimeToNextMoveRevision),
                                        4, 3, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatPairProperty("Debug/Began Shooting From", MemberOffset(&C::m_BeganShootingFrom),
                                            sizeof(SFloatPair), 3, 0.0f, 0.0f, nullptr));
}

// Leaves the AI in a walking phase whose time is already up, with no shot open. The first full
// Update of an entity without an upper body therefore switches to a standing phase and shoots.
void CNormalAttackAI::Begin(CLayerPart* part)
{
    if (part && part->IsKindOf(CEntityWalking::GetStaticClassInfo()))
        static_cast<CEntityWalking*>(part)->SetMovementSpeed(CEntityWalking::kRun);
    CEntityAnimated* entity = AsAnimatedEntity(part);
    m_Shoot.Begin(entity);
    m_Turn.Begin(entity);
    if (m_pMove && m_fMinimumDistance != 0.0f) {
        m_pMove->Begin(entity);
        m_fTimeToNextMoveRevision = 0.0f;
        // Begun but marked finished: there is no destination until Update chooses one.
        m_pMove->SetFinished();
    }
    m_fTimeToNextStateChange = 0.0f;
    m_bMovingState = 1;
    m_bFiringComplete = 1;
}

void CNormalAttackAI::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    // Returning here also freezes the phase timer, so an interrupted phase goes on where it
    // stopped.
    if (!entity || IsBusyElsewhere(*entity)) return;

    const bool upper = entity->HasUpperBody();
    bool       move = false, shoot = false;
    const bool wasMoving = m_bMovingState != 0;
    if (upper) {
        entity->SetSynchAimingAndMoving(false);
        move = shoot = true;
    } else if (wasMoving) {
        if (m_fTimeToNextStateChange <= 0.0f && m_bFiringComplete) {
            shoot = true;
            m_bWaitingToShoot = 1;
        } else {
            move = true;
        }
    } else if (!CAICharacterProfile::GetWeaponInUse(part)) {
        // Standing without a weapon: nothing to do until the phase ends.
    } else if (!m_bFiringComplete) {
        // An unfinished shot keeps the entity standing even after the 3 seconds are over.
        shoot = true;
        m_bWaitingToShoot = 1;
    } else if (m_fTimeToNextStateChange <= 0.0f || m_fTimeToNextStateChange < GetShootThreshold(part)) {
        // The base threshold of 0 makes the second test add nothing; an override returning 0.5
        // would end the standing phase half a second early.
        move = true;
    } else {
        shoot = true;
        m_bWaitingToShoot = 1;
    }
    // Compared with the state on entry, before m_bMovingState is overwritten. Upper-body entities
    // have no phases, so for them this stays false.
    const bool phaseChanged = !upper && move != wasMoving;
    m_bMovingState = move ? 1 : 0;

    if (shoot || upper) {
        // A standing phase that has run out ends the shooting a script asked to continue.
        if (!upper && !move && m_fTimeToNextStateChange <= 0.0f)
            if (CEntityCharacter* character = AsCharacter(part)) ClearWantsToContinueShooting(*character);
        Shoot(*part, *entity, timeStep);
    }
    m_Turn.Update(timeStep, entity);

    const bool positions = (move || upper) && m_pMove && m_fMinimumDistance != 0.0f;
    if (positions && (phaseChanged || upper)) {
        if (m_fTimeToNextMoveRevision <= 0.0f || phaseChanged)
            ChooseFiringPosition(*part, *entity);
        else
            m_fTimeToNextMoveRevision -= timeStep;
    }
    if (positions && !m_pMove->Update(timeStep, entity)) {
        // The walk is over, so the walking phase ends with the next Update. On the frame a phase
        // starts, the block below overwrites this with the full duration.
        m_fTimeToNextStateChange = 0.0f;
        // For an upper-body entity already within the minimum distance, ChooseFiringPosition
        // leaves the revision timer expired, and a finished walk then leads to a random point,
        // which keeps the entity moving.
        if (upper && m_fTimeToNextMoveRevision <= 0.0f && (m_pMove->HasFailedLastPath() || m_pMove->IsFinished()))
            MoveToRandomPointNearTarget(part);
    }
    // GetStateDuration reads the m_bMovingState stored above: 1 second for a new walk, 3 for
    // standing.
    if (phaseChanged)
        m_fTimeToNextStateChange = GetStateDuration();
    else
        m_fTimeToNextStateChange -= timeStep;
}

// Advances one shot through three flags. A completed shot opens a new request; the first frame on
// which the shoot behaviour reports that it is running turns the request into a begun shot; the
// first frame after that on which it reports otherwise finishes the shot.
void CNormalAttackAI::Shoot(CLayerPart& part, CEntityAnimated& entity, float timeStep)
{
    if (m_bFiringComplete) {
        m_bFiringComplete = 0;
        m_bFiringInProgress = 0;
        m_bWaitingToShoot = 1;
    }
    if (m_Shoot.Update(timeStep, &entity)) {
        if (m_bWaitingToShoot && !m_bFiringInProgress) {
            m_bFiringInProgress = 1;
            m_bWaitingToShoot = 0;
            SFloatPoint position;
            entity.GetPosition(position);
            m_BeganShootingFrom = {position.x, position.y};
            CShootEntitySequenceBeginMessage begun;
            entity.HandleMessage(&begun);
        }
        return;
    }
    // Nothing has begun yet: the request stays open and the next call tries again.
    if (!m_bFiringInProgress) return;
    // The flags are settled before the action runs, so whatever it triggers finds the shot
    // finished.
    m_bFiringInProgress = 0;
    m_bFiringComplete = 1;
    // A coordinate that rounds to 0 counts as no position, which is how HandleMessage cancels the
    // move back when the entity leaves its map. A stored (100.4, 200) is restored, (0.3, 200)
    // isn't. Flying entities stay where they are.
    if (!entity.IsKindOf(CEntityFlying::GetStaticClassInfo()) && RoundHalfAwayToInt32(m_BeganShootingFrom.first) != 0 &&
        RoundHalfAwayToInt32(m_BeganShootingFrom.second) != 0)
        entity.SetPosition(m_BeganShootingFrom.first, m_BeganShootingFrom.second);
    if (m_pShootCompleted)
        m_pShootCompleted->ExecuteFromOwner(part.GetMap(), &part, this, part.GetTarget(), this, &m_pShootCompleted);
}

// Walks toward the target and stops at the minimum distance. With the target 300 to the right and
// a minimum of 100, the step is 200, so the destination lies 100 short of the target. Needs
// m_pMove; Update checks that before calling.
void CNormalAttackAI::ChooseFiringPosition(CLayerPart& part, CEntityAnimated& entity)
{
    CLayerPart* target = part.GetTarget();
    if (!target || !AsAnimatedEntity(target)) {
        m_pMove->SetFinished();
        return;
    }
    SFloatPoint from, to;
    entity.GetMapPosition(from);
    target->GetMapPosition(to);
    const float d = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y));
    // Close enough: the current walk and the revision timer are left untouched.
    if (d <= m_fMinimumDistance) return;
    float angle = entity.GetAngleToPart(*target, nullptr, kSquash);
    if (angle < 0.0f) angle += kTwoPi;
    const float step = d - m_fMinimumDistance;
    const SFloatPoint destination{from.x + step * std::cos(angle), from.y + step * std::sin(angle)};
    if (!m_pMove->MoveTo(&entity, destination, 1.0f, true, 0.0f, 0.0f)) MoveToRandomPointNearTarget(&part);
    m_fTimeToNextMoveRevision = kRevisionInterval;
}

void CNormalAttackAI::MoveToRandomPointNearTarget(CLayerPart* part)
{
    CLayerPart* target = part ? part->GetTarget() : nullptr;
    if (!target || !AsAnimatedEntity(target) || !m_pMove) return;
    // The defaults give hi = 150 and lo = 100. With a minimum of 30 and a buffer of 20, hi is 50
    // and lo is 49, so lo stays below hi.
    const float hi = m_fMinimumDistance + m_fBufferZone;
    const float lo = std::min(hi - 1.0f, 100.0f);
    const float angle = g_FirstRandom.RandomFloat(0.0f, kTwoPi);
    const float radius = g_FirstRandom.RandomFloat(lo, hi);
    SFloatPoint centre;
    target->GetMapPosition(centre);
    // The result isn't checked; setting the timer afterwards means a failed attempt is followed by
    // a pause rather than a retry on the next frame.
    m_pMove->MoveTo(AsAnimatedEntity(part), {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)},
                    1.0f, true, 0.0f, 0.0f);
    m_fTimeToNextMoveRevision = kRevisionInterval;
}

// Keeps m_BeganShootingFrom from carrying coordinates of one map into another: arrival replaces
// them with the new position, and departure zeroes them, which Shoot reads as nothing to restore.
// The result is false throughout, so the message isn't claimed.
bool CNormalAttackAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (!message || !part) return false;
    if (message->m_nTypeId == CMapChangedMessage::TypeId()) {
        SFloatPoint position;
        part->GetPosition(position);
        m_BeganShootingFrom = {position.x, position.y};
    } else if (message->m_nTypeId == CAboutToLeaveMapMessage::TypeId()) {
        m_BeganShootingFrom = {};
    }
    return false;
}

void CNormalAttackAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    m_Shoot.DrawDebug(entity, frame);
    m_Turn.DrawDebug(entity, frame);
    if (m_pMove) m_pMove->DrawDebug(entity, frame);
    if (!part || !frame) return;
    static const CColor blue(25, 25, 125, 255), green(25, 125, 25, 255);
    const FloatPoint position = part->GetMapPosition();
    // The blue ring marks the minimum distance and the green one the outer limit for random
    // points. Both are centred on this entity, while the points themselves are chosen around the
    // target.
    if (m_fMinimumDistance != 0.0f) DrawDebugEllipse(*frame, position, m_fMinimumDistance, kSquash, blue);
    if (m_fBufferZone != 0.0f) DrawDebugEllipse(*frame, position, m_fMinimumDistance + m_fBufferZone, kSquash, green);
}
