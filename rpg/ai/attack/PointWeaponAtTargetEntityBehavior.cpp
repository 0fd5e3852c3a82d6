/*
 * Each update measures the signed angle between where the entity aims and where its target lies,
 * then turns by that angle, limited to what the model's turn speed allows in the step. The
 * shooting behaviour uses the same angle measurement to decide when to fire, so both agree on what
 * the aim error is.
 */
#include "rpg/ai/attack/PointWeaponAtTargetEntityBehavior.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/models/Model.h"
#include "rpg/world/entities/animated/EntityMovable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCloseEnough = 0.00174533f;  // 0.1 degree

}  // namespace

IMPLEMENT_CLASS_INFO(CPointWeaponAtTargetEntityBehavior, CEntityBehavior, 2.0f)

void CPointWeaponAtTargetEntityBehavior::RegisterProperties(CClassInfo& info)
{
    info.AddAlias("CTurnToTargetEntityBehavior");
}

float GetAimErrorToPart(CEntityAnimated& entity, const CLayerPart& target)
{
    SFloatPoint at{};
    target.GetMapPosition(at);
    float diff = entity.GetAngleToPosition(at, entity.GetWeaponOffset(), 1.0f) -
                 entity.GetAimingAngle();
    // Takes the short way round: a raw difference of 6.0 becomes about -0.28. One correction is
    // enough while the raw difference stays within three half turns either way.
    if (diff > kPi) diff -= kTwoPi;
    if (diff < -kPi) diff += kTwoPi;
    return diff;
}

bool CPointWeaponAtTargetEntityBehavior::Update(float timeStep, CEntityAnimated* entity)
{
    CLayerPart* target = entity ? entity->GetTarget() : nullptr;
    // A null entity gives a null target above, so this test also guards the dereference.
    if (!target || !entity->IsKindOf(CEntityMovable::GetStaticClassInfo())) return true;
    const float diff = GetAimErrorToPart(*entity, *target);
    if (std::fabs(diff) <= kCloseEnough) return true;
    const CModel* model = entity->GetModel();
    // Without a model the limit is 0 and the entity does not turn. The limit must not be negative,
    // because std::clamp needs its lower bound at or below its upper one.
    const float   most = (model ? model->GetTurnSpeedRadians() : 0.0f) * timeStep;
    entity->SetAimingAngle(entity->GetAimingAngle() + std::clamp(diff, -most, most), true);
    return true;
}

std::uint32_t CShootEntitySequenceBeginMessage::TypeId()
{
    // The type is registered on the first call and every later call returns the same id.
    static const std::uint32_t id = RegisterMessageType("CShootEntitySequenceBeginMessage");
    return id;
}

std::uint32_t CSkeletonUpdatedMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CSkeletonUpdatedMessage");
    return id;
}
