/*
 * Splits a projectile's hit into two moments that share one damage record. PrepareDamage works out
 * the damage against the intended target and stores the record; ResolveImpact later takes it,
 * names the part really struck and deals the result. Between the two the record holds no shooter
 * or target.
 */
#include "rpg/rules/QURNProjectile.h"

#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/FloatProperty.h"
#include "rpg/rules/DamageCoordinator.h"

IMPLEMENT_CLASS_INFO(CQURNProjectile, CEntityMovable, 1.0f)

void CQURNProjectile::RegisterProperties(CClassInfo& info)
{
    using C = CQURNProjectile;
    auto* stop = new CBoolProperty("Debug/Stop At Target Position", MemberOffset(&C::m_bStopAtTargetPosition), 1, 1,
                                   false, nullptr);
    stop->SetHelpText("Should be turned on for spells but off for inventory items such as arrows");
    info.AddProperty(stop);
    info.AddProperty(new CFloatProperty("Debug/Num Seconds Allowed To Live", "seconds",
                                        MemberOffset(&C::m_fNumSecondsAllowedToLive), 4, 1, -1.0f, nullptr, 0.0f,
                                        0.0f));
}

CQURNProjectile::CQURNProjectile() = default;

// Defined here because destroying the held record needs the complete CDamageCoordinator class.
CQURNProjectile::~CQURNProjectile() { DestroyOwnFields(); }

void CQURNProjectile::PrepareDamage(CLayerPart* shooter, CLayerPart* target, CCanOfWhoopAss* bundle,
                                    CContainerForPlugInBehaviors* weapon)
{
    // A second call before the impact discards the earlier record.
    m_pHit = std::make_unique<CDamageCoordinator>();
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
    // No prepared damage, or damage already dealt: the impact changes nothing.
    if (!m_pHit) return;
    // Moving the record out empties m_pHit before any effect runs, so a further impact, even one
    // set off by the steps below, cannot deal the same hit twice.
    const std::unique_ptr<CDamageCoordinator> hit = std::move(m_pHit);
    // The part struck may differ from the target the damage was worked out for.
    hit->SetCombatants(GetCreatedBy(), partHit);
    hit->ApplyCriticalHitEffects();
    hit->ReportAndApplyToDefender();
    hit->ApplyToAttacker();
    hit->ClearParticipants();
}

float CQURNProjectile::GetAngleToTarget() const
{
    const CLayerPart* target = GetTarget();
    // Without a target the answer is the present facing, so steering by it causes no turn.
    return target ? GetAngleToPart(*target, nullptr, 1.0f) : GetFacingAngle();
}
