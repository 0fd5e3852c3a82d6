/*
 * Solves a point constraint between two bodies with a single 3x3 inverse. Attach comes first,
 * since preparing and solving use both bodies unchecked. Prepare then fixes the world target and
 * the inverse that SolveVelocity reads, and SolvePosition measures its gap from the same target,
 * so a stale one would pull the bodies to an old place.
 */
#include "racing/zel/src/phcore/bodies/BodyJoint.h"

#include "racing/zel/src/core/FrameTimer.h"

void phRigidBodyJointable::GetJointCollisionMatrix(const Vector3& point, Matrix34& out) const
{
    // The base joint answers with the body's plain matrix; calling this method from there would
    // recurse without end.
    if (m_joint && !m_joint->IsDisabled())
        m_joint->GetCollisionMatrix(*this, out, point);
    else
        GetCollisionMatrix(point, out);
}

phBodyJoint::phBodyJoint()
{
    m_effectiveMass.Identity();
}

void phBodyJoint::Attach(phRigidBodyJointable* bodyA, phRigidBodyJointable* bodyB, const Vector3& anchorA,
                         const Vector3& anchorB)
{
    m_bodyA = bodyA;
    m_bodyB = bodyB;
    bodyA->SetJoint(this);
    bodyB->SetJoint(this);
    m_anchorA = anchorA;
    m_anchorB = anchorB;
    bodyA->GetMatrix().Transform(anchorA, m_startAnchor);
    Reset();
}

void phBodyJoint::Reset()
{
    m_effectiveMass.Identity();
    m_spare.Zero();
    m_target = m_startAnchor;
}

void phBodyJoint::GetCollisionMatrix(const phRigidBodyJointable& body, Matrix34& out, const Vector3& point) const
{
    // The base joint adds nothing to the body's own response.
    body.GetCollisionMatrix(point, out);
}

void phBodyJoint::Prepare()
{
    m_bodyA->GetMatrix().Transform(m_anchorA, m_target);
    Matrix34 k, other;
    m_bodyA->GetJointCollisionMatrix(m_target, k);
    m_bodyB->GetJointCollisionMatrix(m_target, other);
    // The summed responses say how far the anchors' relative motion changes per unit of force, so
    // the inverse turns a wanted change into a force. A singular sum falls back to identity.
    k.Add3x3(other);
    if (!m_effectiveMass.Inverse3x3(k))
        m_effectiveMass.Identity();
    m_effectiveMass.Transpose();
    m_effectiveMass.d.Zero();
}

void phBodyJoint::SolveVelocity()
{
    Vector3 accelerationA, accelerationB, velocityA, velocityB;
    m_bodyA->GetLocalAcceleration(m_target, accelerationA);
    m_bodyB->GetLocalAcceleration(m_target, accelerationB);
    m_bodyA->GetLocalVelocity(m_target, velocityA);
    m_bodyB->GetLocalVelocity(m_target, velocityB);
    // Frame time must not be zero. A 0.5 m/s difference at 1/60 s asks for 30 m/s².
    const Vector3 d = (accelerationB - accelerationA) + (velocityB - velocityA) * (1.0f / datFrameTimer::Seconds());
    Vector3 force;
    m_effectiveMass.Transform3x3(d, force);
    m_bodyA->ApplyForceAt(force, m_target, true);
    m_bodyB->ApplyForceAt(-force, m_target, true);
}

void phBodyJoint::SolvePosition()
{
    Vector3 anchorB;
    m_bodyB->GetMatrix().Transform(m_anchorB, anchorB);
    const Vector3 gap = anchorB - m_target;
    if (gap.x == 0.0f && gap.y == 0.0f && gap.z == 0.0f)
        return;
    // Each body moves by the other's share of the mass, so the gap closes whatever the masses.
    const float massA = m_bodyA->GetMass(), massB = m_bodyB->GetMass();
    const float total = massA + massB;
    if (!(total > 0.0f))
        return;
    // With masses 1 and 3 and a 0.4 m gap, A moves 0.3 m and B 0.1 m back.
    m_bodyA->AddPush(gap * (massB / total));
    m_bodyB->AddPush(gap * (-massA / total));
}
