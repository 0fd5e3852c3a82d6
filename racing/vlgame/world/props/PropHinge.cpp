/*
 * Swings a rigid body about one world axis and pulls it back toward its placement. Attach stores
 * the axis and a reference direction normal to it; Deflection compares that direction with where
 * the body has carried it, and Restore turns the resulting angle into an impulse. Both therefore
 * depend on the vectors from the last successful Attach.
 */
#include "racing/vlgame/world/props/PropHinge.h"

#include "racing/zel/src/phcore/Archetype.h"

#include <cmath>

vlPropHinge::vlPropHinge()
{
    m_tracker.Init(&m_body);
    m_collider.Init(nullptr, &m_body, &m_tracker);
}

bool vlPropHinge::Attach(phInst& prop, const Matrix34& placement, const Vector3& axis, float limit, float restore)
{
    const phArchetype* archetype = prop.GetArchetype();
    const float        length = axis.Mag();
    // The negated comparison also turns away a NaN length, for which every ordering test is false.
    if (!archetype || !(length > 1.0e-6f) || !std::isfinite(length))
        return false;
    const Vector3 local = axis * (1.0f / length);
    // Any unit vector normal to the axis measures the turn about it.
    const Vector3 helper = std::fabs(local.x) < 0.9f ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
    // The helper is never nearly parallel to the axis, so the cross product cannot vanish: for
    // axis (1, 0, 0) the y direction is used and the result is (0, 0, 1).
    m_sideLocal = Cross(local, helper);
    m_sideLocal.Normalize();
    m_axis = phRotateToWorld(placement, local);
    m_sideRest = phRotateToWorld(placement, m_sideLocal);
    m_restore = restore;

    m_body.SetMassProperties(archetype->GetMass(), archetype->GetInvMass(), *archetype->GetAngInertia(),
                             *archetype->GetInvAngInertia());
    m_body.ResetMotion();
    m_body.SetLinearConstraint(phRigidBodyConstrained::kLocked, m_axis);
    m_body.SetAngularConstraint(phRigidBodyConstrained::kAlong, m_axis);
    m_collider.SetInstance(&prop);
    m_collider.Reset();
    m_body.SetReferenceOrientation(limit, &placement);
    return true;
}

void vlPropHinge::Detach()
{
    m_collider.SetInstance(nullptr);
    m_body.ResetMotion();
}

float vlPropHinge::Deflection() const
{
    const Vector3 side = phRotateToWorld(m_body.GetMatrix(), m_sideLocal);
    // The cross product along the axis gives the sine part and the dot product the cosine part, so
    // the sign of the turn survives; an unmoved body gives atan2(0, 1) = 0.
    return std::atan2(Cross(m_sideRest, side).Dot(m_axis), m_sideRest.Dot(side));
}

void vlPropHinge::Restore(float dt)
{
    const float angle = Deflection();
    if (m_tracker.GetState() == phSleepTracker::kAsleep) {
        if (!(std::fabs(angle) > kWakeAngle))
            return;
        m_tracker.Reset();
    }
    const Vector3  local = phRotateToLocal(m_body.GetMatrix(), m_axis);
    const Vector3& inertia = m_body.GetAngInertia();
    // Projects the per-axis inertia onto the hinge axis in the body's frame: inertia (2, 3, 4)
    // with local axis (0, 1, 0) gives 3.
    const float    moment = inertia.x * local.x * local.x + inertia.y * local.y * local.y + inertia.z * local.z * local.z;
    m_body.AddAngularImpulse(m_axis * (-std::sin(angle) * m_restore * moment * dt));
}
