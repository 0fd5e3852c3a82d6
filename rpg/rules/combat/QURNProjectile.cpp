/*
 * Carries a hit from launch to impact and decides when the flight ends. PrepareDamage works out
 * the hit and keeps it in m_pHit; UpdateAIs then watches distance and time, while HandleMessage
 * watches collisions. Closest approach and an expired lifetime go through Impact, which deals the
 * blow if a target remains and runs the script action; struck scenery goes straight to EndFlight.
 * Both paths finish in EndFlight, and its deletion flag is what HasLanded tests to keep a finished
 * flight from ending again.
 */
#include "rpg/rules/combat/QURNProjectile.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/rules/damage/DamageCoordinator.h"
#include "rpg/script/Action.h"

#include <memory>

IMPLEMENT_CLASS_INFO(CQURNProjectile, CEntityMovable, 1.0f)

void CQURNProjectile::RegisterProperties(CClassInfo& info)
{
    using C = CQURNProjectile;
    // The launch sets the inherited action from the projectile plug-in's "Hit Action".
    if (CProperty* action = info.FindProperty("Destroyed Script Action"))
        action->SetHelpText("Executes when the projectile strikes its intended target, $trigger is the target we hit, "
                            "$instigator is the entity who created the projectile.");
    auto* hit = new CObjectPointerProperty("Debug/Damage Coordinator", MemberOffset(&C::m_pHit), sizeof(CObject*), 1,
                                           CDamageCoordinator::GetStaticClassInfo(), nullptr, nullptr);
    hit->SetBlockForm(true);
    info.AddProperty(hit);
    auto* stop = new CBoolProperty("Debug/Stop At Target Position", MemberOffset(&C::m_bStopAtTargetPosition), 1, 1,
                                   false, nullptr);
    stop->SetHelpText("Should be turned on for spells but off for inventory items such as arrows");
    info.AddProperty(stop);
    info.AddProperty(new CFloatProperty("Debug/Num Seconds Allowed To Live", "seconds",
                                        MemberOffset(&C::m_fNumSecondsAllowedToLive), 4, 1, -1.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CFloatProperty("Debug/Number Of Seconds Been Alive", "seconds",
                                        MemberOffset(&C::m_fSecondsAlive), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    // The default of -1 means that no distance has been measured yet; a squared distance is never
    // negative, so the two cannot be confused.
    info.AddProperty(new CFloatProperty("Debug/Last Distance Squared To Target", "Pixels Squared",
                                        MemberOffset(&C::m_fLastDistanceSquared), 4, 1, -1.0f, nullptr, 0.0f, 0.0f));
}

CQURNProjectile::CQURNProjectile() = default;

CQURNProjectile::~CQURNProjectile() { DestroyOwnFields(); }

void CQURNProjectile::PrepareDamage(CLayerPart* shooter, CLayerPart* target, CCanOfWhoopAss* bundle,
                                    CContainerForPlugInBehaviors* weapon)
{
    // A second call replaces the earlier hit; on the first the pointer is null and delete does
    // nothing.
    delete m_pHit;
    m_pHit = new CDamageCoordinator;
    m_pHit->ResetToDefaults();
    CDamageCoordinator& hit = *m_pHit;
    hit.InitializeForHit(2, shooter, target, bundle, nullptr, 0, weapon, false);
    hit.AddBonusDamage(1);
    hit.DetermineCriticalHit(2);
    hit.DescribeDamageByType();
    hit.ApplyDefenderResistances();
    hit.ConvertNegativeDamageToHealing();
    hit.TotalDamageToDefender();
    hit.FinishDamageDescriptions();
    hit.ComputeLifeDrain(2);
    hit.ComputeDamageReturnedToAttacker();
    // Shooter and target may be gone by the impact.
    hit.ClearParticipants();
}

void CQURNProjectile::ResolveImpact(CLayerPart* partHit)
{
    if (!m_pHit) return;
    // Ownership moves to this call and the field is cleared before the blow, so a nested call
    // finds no hit and the coordinator is freed on return.
    const std::unique_ptr<CDamageCoordinator> hit(m_pHit);
    m_pHit = nullptr;
    hit->SetCombatants(GetCreatedBy(), partHit);
    hit->ApplyCriticalHitEffects();
    hit->ReportAndApplyToDefender();
    hit->ApplyToAttacker();
    hit->ClearParticipants();
}

float CQURNProjectile::GetAngleToTarget() const
{
    const CLayerPart* target = GetTarget();
    return target ? GetAngleToPart(*target, nullptr, 1.0f) : GetFacingAngle();
}

void CQURNProjectile::UpdateAIs(float timeStep)
{
    CEntityMovable::UpdateAIs(timeStep);
    // Tested after the base update, so a flight that has ended by then is not ended a second time.
    if (HasLanded() || !HasFlags(LayerPartFlags::kActive)) return;
    CLayerPart* target = GetTarget();
    if (m_bStopAtTargetPosition && target) {
        const FloatPoint own   = GetMapPosition();
        const FloatPoint aim   = target->GetMapPosition();
        const float      dx    = aim.x - own.x;
        const float      dy    = aim.y - own.y;
        const float      d2    = dx * dx + dy * dy;
        // The first update only records a distance. With the target at x=100 and steps of 10,
        // positions 92, 102 and 112 give 64, 4 and 144: the third is larger than the second, so
        // the projectile lands back at 102. An equal distance does not count as moving away.
        const bool       moved = m_fLastDistanceSquared >= 0.0f && d2 > m_fLastDistanceSquared;
        m_fLastDistanceSquared = d2;
        if (moved) {
            // The closest approach lay within the last frame's move: land one move back.
            const SVector3& v = GetVelocity();
            SetMapPositionXY(own.x - v.x * timeStep, own.y - v.y * timeStep);
            Impact();
            return;
        }
    }
    // Reached only when the closest approach did not end the flight, so if both fall in one update
    // the blow wins over the timeout.
    m_fSecondsAlive += timeStep;
    if (m_fNumSecondsAllowedToLive > 0.0f && m_fSecondsAlive >= m_fNumSecondsAllowedToLive) {
        // Without a target, Impact skips the blow and hands the action a null trigger.
        SetTarget(nullptr);
        Impact();
    }
}

void CQURNProjectile::Impact()
{
    CLayerPart* target = GetTarget();
    if (target) ResolveImpact(target);
    // Detaching hands the action to this call, which deletes it on return, so it cannot run a
    // second time.
    const std::unique_ptr<CAction> action(DetachDestroyedScriptAction());
    if (action) action->Execute(GetMap(), target, nullptr, GetCreatedBy());
    EndFlight();
}

void CQURNProjectile::EndFlight()
{
    RunDestroyedEffectAction(GetCreatedBy());
    FlagForDeletion();
}

bool CQURNProjectile::HandleMessage(CMessage* message)
{
    if (message->m_nTypeId == CCheckIfShouldCalculateCollision_Message::TypeId()) {
        auto*             check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
        const CLayerPart* other = check->m_pOther;
        // Target and creator are compared by pointer because they need not be destructable
        // entities.
        if (!other || other == GetTarget() || other == GetCreatedBy() ||
            other->IsKindOf(CEntityDestructable::GetStaticClassInfo())) {
            check->SetDoNotCalculate();
            return true;
        }
        return CEntityMovable::HandleMessage(message);
    }
    if (message->m_nTypeId == CDoProcessCollision_Message::TypeId()) {
        // Scenery that stopped the move: the flight ends without the blow and without the
        // destroyed script action. A part the projectile passed through leaves it flying.
        const auto* struck = static_cast<CDoProcessCollision_Message*>(message);
        // One move may report several collisions; the HasLanded test lets only the first run the
        // destruction effects.
        if (!struck->m_bPassedThrough && !HasLanded()) EndFlight();
        return true;
    }
    return CEntityMovable::HandleMessage(message);
}

void CQURNProjectile::GetCollisionResponse(SSegmentRecord& record, CLineCollisionQuery& query)
{
    // The base fills in the query first, so the value set below is the one that stands.
    CEntityMovable::GetCollisionResponse(record, query);
    query.SetFourthField(2);
}
