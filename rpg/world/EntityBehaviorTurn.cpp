/*
 * Turns an entity's angle a limited step at a time. Begin lifts the stationary flag and remembers
 * it, TurnTowards does the turning, and Release puts the flag back. The base class reaches the
 * angle through GetAngle and SetAngle, which the derived classes tie to the moving or the aiming
 * angle.
 */
#include "rpg/world/EntityBehaviorTurn.h"

#include "rpg/models/Model.h"
#include "rpg/world/EntityAnimated.h"

#include <cmath>
#include <numbers>

IMPLEMENT_ABSTRACT_CLASS_INFO(CEntityBehaviorTurnToAngleBase, CEntityBehavior, 2.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorTurnMovingAngle, CEntityBehaviorTurnToAngleBase, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorTurnAimingAngle, CEntityBehaviorTurnToAngleBase, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorTurnToAngle, CEntityBehaviorTurnMovingAngle, 2.0f)

void CEntityBehaviorTurnToAngleBase::RegisterProperties(CClassInfo&) {}
void CEntityBehaviorTurnMovingAngle::RegisterProperties(CClassInfo&) {}
void CEntityBehaviorTurnAimingAngle::RegisterProperties(CClassInfo&) {}
void CEntityBehaviorTurnToAngle::RegisterProperties(CClassInfo&) {}

namespace {
constexpr float kPi        = std::numbers::pi_v<float>;
constexpr float kTwoPi     = 2.0f * kPi;
constexpr float kTolerance = 0.1f;

float Wrap(float angle)
{
    // Corrects by one turn only, so the input must lie within a turn of the range: -0.5 becomes
    // about 5.78. The second test also catches a tiny negative angle that rounds up to a full
    // turn.
    if (angle < 0.0f) angle += kTwoPi;
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

float SignedDifference(float d)
{
    // Picks the short way round: a difference of 6.0 becomes about -0.28. It too corrects by one
    // turn only.
    if (d > kPi) d -= kTwoPi;
    if (d < -kPi) d += kTwoPi;
    return d;
}
}  // namespace

bool CEntityBehaviorTurnToAngleBase::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    // Keeps the flag bit itself; 0 means the entity was not stationary, and nothing is put back
    // later.
    m_nOldStationaryFlag = static_cast<std::int32_t>(entity->GetFlags() & LayerPartFlags::kStationary);
    entity->RemoveFlags(LayerPartFlags::kStationary);
    return true;
}

void CEntityBehaviorTurnToAngleBase::Release(CEntityAnimated* entity)
{
    if (entity && m_nOldStationaryFlag) entity->AddFlags(static_cast<std::uint32_t>(m_nOldStationaryFlag));
    // Must come last, because the base release deletes this object.
    CEntityBehavior::Release(entity);
}

bool CEntityBehaviorTurnToAngleBase::TurnTowards(CEntityAnimated& entity, float target, float timeStep)
{
    const float   current = GetAngle(entity);
    const float   d       = SignedDifference(Wrap(target) - current);
    const CModel* model   = entity.GetModel();
    // At 2 radians per second a step of 0.1 seconds allows 0.2. From 0.1 towards 6.2 the
    // difference is about -0.18, which fits, so the angle passes 0 and lands on 6.2. Without a
    // model the angle does not move.
    const float   most    = (model ? model->GetTurnSpeedRadians() : 0.0f) * timeStep;
    const float   step    = d < -most ? -most : (d > most ? most : d);
    SetAngle(entity, Wrap(current + step));
    // Measures the angle the entity really holds after the set. The turn may end up to the
    // tolerance short, as the target is not snapped to.
    if (std::fabs(SignedDifference(GetAngle(entity) - target)) > kTolerance) return true;
    if (m_nOldStationaryFlag) entity.AddFlags(static_cast<std::uint32_t>(m_nOldStationaryFlag));
    return false;
}

float CEntityBehaviorTurnMovingAngle::GetAngle(const CEntityAnimated& entity) const { return entity.GetMovingAngle(); }
void  CEntityBehaviorTurnMovingAngle::SetAngle(CEntityAnimated& entity, float angle) { entity.SetMovingAngle(angle, true); }
float CEntityBehaviorTurnAimingAngle::GetAngle(const CEntityAnimated& entity) const { return entity.GetAimingAngle(); }
void  CEntityBehaviorTurnAimingAngle::SetAngle(CEntityAnimated& entity, float angle) { entity.SetAimingAngle(angle, true); }

bool CEntityBehaviorTurnToAngle::Update(float timeStep, CEntityAnimated* entity)
{
    // An exact match ends the turn without a step; the flag then comes back through Release.
    if (!entity || GetAngle(*entity) == m_fAngleToTurnTo) return false;
    return TurnTowards(*entity, m_fAngleToTurnTo, timeStep);
}
