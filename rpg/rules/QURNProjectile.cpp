#include "rpg/rules/QURNProjectile.h"

#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/FloatProperty.h"
#include "rpg/rules/DamageRecord.h"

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

void CQURNProjectile::PrepareDamage(const CDamageRecord& record) { m_fPreparedDamage = record.GetComputedDamage(); }

float CQURNProjectile::GetAngleToTarget() const
{
    const CLayerPart* target = GetTarget();
    return target ? GetAngleToPart(*target, nullptr, 1.0f) : GetFacingAngle();
}
