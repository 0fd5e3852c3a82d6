/*
 * Turns an entity's moving or aiming angle step by step until it is close to a target angle.
 * TurnTowards does the stepping and reaches the angle through GetAngle and SetAngle, so the two
 * middle classes differ only in which angle they name. Begin saves and clears the stationary flag,
 * and Release puts it back however the turn ended. The target variant works out its angle anew at
 * each update and stays subscribed to its target until it forgets it. Angles are in radians.
 */
#include "rpg/world/behaviors/EntityBehaviorTurn.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/models/Model.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <cmath>
#include <numbers>
#include <strings.h>

IMPLEMENT_ABSTRACT_CLASS_INFO(CEntityBehaviorTurnToAngleBase, CEntityBehavior, 2.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorTurnMovingAngle, CEntityBehaviorTurnToAngleBase, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorTurnAimingAngle, CEntityBehaviorTurnToAngleBase, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorTurnToAngle, CEntityBehaviorTurnMovingAngle, 2.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorTurnToTarget, CEntityBehaviorTurnAimingAngle, 3.0f)

namespace {
constexpr float kPi        = std::numbers::pi_v<float>;
constexpr float kTwoPi     = 2.0f * kPi;
constexpr float kTolerance = 0.1f;
constexpr float kDegrees   = 57.2957763f;

// Brings an angle into 0 to 2 pi, provided it is at most one turn outside: -0.5 becomes about
// 5.78. The second test is not an else, because a tiny negative angle plus 2 pi can round to 2 pi
// itself, which must become 0.
float Wrap(float angle)
{
    if (angle < 0.0f) angle += kTwoPi;
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

// Gives the short way round for the difference of two wrapped angles. From 350 to 10 degrees the
// plain difference is -340, which becomes +20, so the turn passes through 0.
float SignedDifference(float d)
{
    if (d > kPi) d -= kTwoPi;
    if (d < -kPi) d += kTwoPi;
    return d;
}
}  // namespace

void CEntityBehaviorTurnToAngleBase::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Old Stationary Flag", MemberOffset(&CEntityBehaviorTurnToAngleBase::m_nOldStationaryFlag),
                                      4, 3, 0, nullptr, 0, 0));
}

void CEntityBehaviorTurnMovingAngle::RegisterProperties(CClassInfo&) {}
void CEntityBehaviorTurnAimingAngle::RegisterProperties(CClassInfo&) {}

void CEntityBehaviorTurnToAngle::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorTurnToAngle;
    info.AddProperty(new CBoolProperty("Facing Backwards", MemberOffset(&C::m_bFacingBackwards), 1, 1, false, nullptr));
    // The member holds radians from 0 to 2 pi; the factor belongs to the "Degrees" unit.
    info.AddProperty(new CFloatProperty("Angle To Turn To", "Degrees", MemberOffset(&C::m_fAngleToTurnTo), 4, 1, 0.0f,
                                        nullptr, 0.0f, kTwoPi, kDegrees));
}

void CEntityBehaviorTurnToTarget::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorTurnToTarget;
    info.AddProperty(
        new CBoolProperty("Point Weapon At Target", MemberOffset(&C::m_bPointWeaponAtTarget), 1, 1, false, nullptr));
    info.AddProperty(new CObjectReferenceProperty("Turn to Target", MemberOffset(&C::m_pTarget), sizeof(CObject*), 1,
                                                  CLayerPart::GetStaticClassInfo(), nullptr));
    info.AddProperty(
        new CFloatProperty("Max Dist To Target", MemberOffset(&C::m_fMaxDistToTarget), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        new CIntProperty("Target Must Be Visible", MemberOffset(&C::m_nTargetMustBeVisible), 4, 1, 0, nullptr, 0, 0));
}

bool CEntityBehaviorTurnToAngleBase::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    // Keeps the flag bits themselves rather than a yes or no, so they can be handed straight back
    // to AddFlags. They must be read before the next line clears them.
    m_nOldStationaryFlag = static_cast<std::int32_t>(entity->GetFlags() & LayerPartFlags::kStationary);
    entity->RemoveFlags(LayerPartFlags::kStationary);
    return true;
}

void CEntityBehaviorTurnToAngleBase::Release(CEntityAnimated* entity)
{
    // Zero when the behaviour never began or the entity was not stationary, and then the flags are
    // left alone.
    if (entity && m_nOldStationaryFlag) entity->AddFlags(static_cast<std::uint32_t>(m_nOldStationaryFlag));
    // Comes last because the base release may delete this object.
    CEntityBehavior::Release(entity);
}

bool CEntityBehaviorTurnToAngleBase::TurnTowards(CEntityAnimated& entity, float target, float timeStep)
{
    const float   current = GetAngle(entity);
    const float   d       = SignedDifference(Wrap(target) - current);
    const CModel* model   = entity.GetModel();
    // Without a model the limit is 0: the angle stays put, and the turn ends only if it already
    // lies within the tolerance.
    const float   most    = (model ? model->GetTurnSpeedRadians() : 0.0f) * timeStep;
    // Limits the step both ways. With at most 6 degrees an update, going from 350 to 10 passes 356
    // and 2 and ends at 8, which is within the tolerance of about 5.7 degrees; the angle is not
    // snapped to the target.
    const float   step    = d < -most ? -most : (d > most ? most : d);
    SetAngle(entity, Wrap(current + step));
    if (std::fabs(SignedDifference(GetAngle(entity) - target)) > kTolerance) return true;
    // Release adds the same bits again, which changes nothing.
    if (m_nOldStationaryFlag) entity.AddFlags(static_cast<std::uint32_t>(m_nOldStationaryFlag));
    return false;
}

float CEntityBehaviorTurnMovingAngle::GetAngle(const CEntityAnimated& entity) const { return entity.GetMovingAngle(); }
void  CEntityBehaviorTurnMovingAngle::SetAngle(CEntityAnimated& entity, float angle) { entity.SetMovingAngle(angle, true); }
float CEntityBehaviorTurnAimingAngle::GetAngle(const CEntityAnimated& entity) const { return entity.GetAimingAngle(); }
void  CEntityBehaviorTurnAimingAngle::SetAngle(CEntityAnimated& entity, float angle) { entity.SetAimingAngle(angle, true); }

bool CEntityBehaviorTurnToAngle::Update(float timeStep, CEntityAnimated* entity)
{
    // Already exactly there: finishes without a step, and the stationary flag comes back with
    // Release.
    if (!entity || GetAngle(*entity) == m_fAngleToTurnTo) return false;
    return TurnTowards(*entity, m_fAngleToTurnTo, timeStep);
}

void CEntityBehaviorTurnToAngle::DrawDebug(CEntityAnimated* entity, CFrameInterface* frame)
{
    if (entity && frame) CAIBase::DrawDebugArrow(*frame, entity->GetMapPosition(), m_fAngleToTurnTo, kMapVerticalScale, nullptr);
}

CEntityBehaviorTurnToTarget::~CEntityBehaviorTurnToTarget()
{
    // Unsubscribes while the pointer is still held; otherwise the target would keep a subscriber
    // that no longer exists.
    ForgetTarget();
    DestroyOwnFields();
}

void CEntityBehaviorTurnToTarget::SetTarget(CLayerPart* target)
{
    // Leaves the old target first, so its events no longer arrive here. Passing null merely
    // forgets, and passing the same target again subscribes anew.
    ForgetTarget();
    m_pTarget = target;
    if (target) target->AddSubscriber(this, -1, "");
}

void CEntityBehaviorTurnToTarget::ResolveReferences()
{
    // The base class goes first, so that the pointer tested below is the resolved one.
    CEntityBehaviorTurnAimingAngle::ResolveReferences();
    if (m_pTarget) m_pTarget->SubscribeOnce(this);
}

void CEntityBehaviorTurnToTarget::ForgetTarget()
{
    if (m_pTarget) m_pTarget->RemoveSubscriber(this);
    m_pTarget = nullptr;
}

void CEntityBehaviorTurnToTarget::Notify(CObject* sender, const char* eventName)
{
    // Names are compared without regard to case, and a null name goes to the base class. Once the
    // target is forgotten, the next Update answers false and the stack releases the behaviour.
    const bool ending = eventName && (strcasecmp(eventName, "Leaving Scope") == 0 ||
                                      strcasecmp(eventName, "Delete") == 0 || strcasecmp(eventName, "Dying") == 0);
    if (ending && m_pTarget && sender == static_cast<CObject*>(m_pTarget)) ForgetTarget();
    else CEntityBehaviorTurnAimingAngle::Notify(sender, eventName);
}

bool CEntityBehaviorTurnToTarget::Update(float timeStep, CEntityAnimated* entity)
{
    if (!m_pTarget || !entity) return false;
    // Compares squares, which spares a square root. The limit itself is out of reach, so with the
    // default of 0 the first update already finishes; a positive distance has to be set for any
    // turning.
    if (CLayerPart::GetScaledDistanceSquared(*entity, *m_pTarget, kMapVerticalScale) >=
        m_fMaxDistToTarget * m_fMaxDistToTarget) {
        ForgetTarget();
        return false;
    }
    // Pointing the weapon turns the muzzle, not the centre, onto the target.
    const SFloatPoint* weapon = m_bPointWeaponAtTarget ? entity->GetWeaponOffset() : nullptr;
    // Worked out at each update, so a moving target is followed.
    const float        target = Wrap(entity->GetAngleToPart(*m_pTarget, weapon, 1.0f));
    if (TurnTowards(*entity, target, timeStep)) return true;
    ForgetTarget();
    return false;
}
