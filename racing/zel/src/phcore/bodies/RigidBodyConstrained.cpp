#include "racing/zel/src/phcore/bodies/RigidBodyConstrained.h"

#include <cmath>

#include "racing/zel/src/phcore/collision/ImpactList.h"

namespace {
constexpr float kTrialAngle = 1e-3f;   // radians: a probe turn to tell outward from inward

// out += (column p) x (row q) * s: the response q(J . p) * s to an impulse J.
void AddOuter(Matrix34& out, const Vector3& p, const Vector3& q, float s)
{
    out.a.AddScaled(q, p.x * s);
    out.b.AddScaled(q, p.y * s);
    out.c.AddScaled(q, p.z * s);
}

float ClampedAcos(float c) { return std::acos(c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c)); }
}   // namespace

phRigidBodyConstrained::phRigidBodyConstrained() = default;

void phRigidBodyConstrained::SetLinearConstraint(int mode, const Vector3& axis)
{
    m_linearMode = mode >= kLocked && mode <= kFree ? mode : kFree;
    m_linearAxis = axis;
    m_linearAxis.Normalize();
}

void phRigidBodyConstrained::SetAngularConstraint(int mode, const Vector3& axis)
{
    m_angularMode = mode >= kLocked && mode <= kFree ? mode : kFree;
    m_angularAxis = axis;
    m_angularAxis.Normalize();
}

void phRigidBodyConstrained::SetReferenceOrientation(float limit, const Matrix34* matrix)
{
    m_angleLimit = limit;
    m_reference.FromMatrix34(matrix ? *matrix : m_matrix);
    m_referenceSet = 1;
}

Quaternion phRigidBodyConstrained::Orientation() const
{
    Quaternion q;
    q.FromMatrix34(m_matrix);
    if (q.Dot(m_reference) < 0.0f)
        q.Set(-q.x, -q.y, -q.z, -q.w);
    return q;
}

float phRigidBodyConstrained::GetAngleFromReference() const { return Orientation().Angle(m_reference); }

void phRigidBodyConstrained::Project(int mode, const Vector3& axis, Vector3& v)
{
    switch (mode) {
    case kLocked: v.Zero(); break;
    case kAlong: v = axis * v.Dot(axis); break;
    case kNormal: v = v - axis * v.Dot(axis); break;
    default: break;
    }
}

void phRigidBodyConstrained::ApplyPush()
{
    // A locked body keeps its push pending.
    if (m_linearMode == kLocked)
        return;
    ProjectLinear(m_push);
    phRigidBody::ApplyPush();
}

float phRigidBodyConstrained::InertiaAbout(const Vector3& axis) const
{
    const float a = m_matrix.a.Dot(axis), b = m_matrix.b.Dot(axis), c = m_matrix.c.Dot(axis);
    return m_inertia.x * a * a + m_inertia.y * b * b + m_inertia.z * c * c;
}

void phRigidBodyConstrained::GetLocalAcceleration(const Vector3& point, Vector3& out) const
{
    const Vector3 r = point - m_matrix.d;
    const Vector3 centripetal = Cross(m_angularVelocity, Cross(m_angularVelocity, r));
    Vector3 linear = m_force * m_inverseMass;
    ProjectLinear(linear);
    out = centripetal + linear;
    if (m_angularMode == kAlong) {
        const float inertia = InertiaAbout(m_angularAxis);
        if (inertia > 0.0f)
            out = out + Cross(m_angularAxis * (m_torque.Dot(m_angularAxis) / inertia), r);
    } else if (m_angularMode == kFree) {
        // The rigid body's full answer less its centripetal and linear terms is its alpha x r.
        Vector3 full;
        phRigidBody::GetLocalAcceleration(point, full);
        out = out + (full - centripetal - m_force * m_inverseMass);
    }
}

void phRigidBodyConstrained::Constrain(Matrix34& out, const Vector3& r1, const Vector3& r2) const
{
    // Drop the rigid body's linear part; keep the angular part the mode allows.
    out.a.x -= m_inverseMass;
    out.b.y -= m_inverseMass;
    out.c.z -= m_inverseMass;
    if (m_angularMode != kFree) {
        Matrix34 hinge;
        hinge.Zero();
        const float inertia = InertiaAbout(m_angularAxis);
        if (inertia > 0.0f)
            AddOuter(hinge, Cross(m_angularAxis, r2), Cross(m_angularAxis, r1), 1.0f / inertia);
        if (m_angularMode == kLocked)
            out.Zero();
        else if (m_angularMode == kAlong)
            out = hinge;
        else
            out.Subtract(hinge);
    }
    Matrix34 linear;
    linear.Zero();
    if (m_linearMode == kFree) {
        linear.a.x = linear.b.y = linear.c.z = m_inverseMass;
    } else if (m_linearMode != kLocked) {
        const Vector3& u = m_linearAxis;
        AddOuter(linear, u, u, m_linearMode == kAlong ? m_inverseMass : -m_inverseMass);
        if (m_linearMode == kNormal) {
            linear.a.x += m_inverseMass;
            linear.b.y += m_inverseMass;
            linear.c.z += m_inverseMass;
        }
    }
    out.Add3x3(linear);
    out.d.Zero();
}

int phRigidBodyConstrained::GetCollisionMatrix(const Vector3& point, Matrix34& out) const
{
    phRigidBody::GetCollisionMatrix(point, out);
    const Vector3 r = point - m_matrix.d;
    Constrain(out, r, r);
    return 0;
}

void phRigidBodyConstrained::GetCrossCollisionMatrix(const phImpact& impact, const Vector3& point, Matrix34& out,
                                                     bool first) const
{
    phRigidBody::GetCrossCollisionMatrix(impact, point, out, first);
    Constrain(out, point - m_matrix.d, (first ? impact.positionA : impact.positionB) - m_matrix.d);
}

void phRigidBodyConstrained::AfterRotation()
{
    if (!m_referenceSet)
        return;
    if (m_angularMode == kAlong)
        LimitHinge();
    else if (m_angularMode == kNormal)
        LimitTilt();
}

void phRigidBodyConstrained::Rebound(const Vector3& direction, float along)
{
    m_angularVelocity.AddScaled(direction, -(2.0f + m_bounce) * along);
    // The momentum follows, or the next step would rebuild the old swing from it.
    m_angularMomentum.Zero();
    const Vector3* axes[3] = {&m_matrix.a, &m_matrix.b, &m_matrix.c};
    const float    inertia[3] = {m_inertia.x, m_inertia.y, m_inertia.z};
    for (int i = 0; i < 3; ++i)
        m_angularMomentum.AddScaled(*axes[i], axes[i]->Dot(m_angularVelocity) * inertia[i]);
}

void phRigidBodyConstrained::LimitHinge()
{
    const float angle = GetAngleFromReference();
    if (!(angle > m_angleLimit))
        return;
    Quaternion back;
    back.Slerp((angle - m_angleLimit) / angle, Orientation(), m_reference);
    const Vector3 position = m_matrix.d;
    m_matrix.FromQuaternion(back);
    m_matrix.d = position;
    // The swing about the hinge points outward when a small turn along it opens the angle.
    const Vector3& u = m_angularAxis;
    const float    along = m_angularVelocity.Dot(u);
    if (along == 0.0f)
        return;
    Matrix34 trial = m_matrix;
    trial.RotateUnitAxis(u, along > 0.0f ? kTrialAngle : -kTrialAngle);
    Quaternion turned;
    turned.FromMatrix34(trial);
    if (turned.Angle(m_reference) > GetAngleFromReference())
        Rebound(u, along);
}

void phRigidBodyConstrained::LimitTilt()
{
    Matrix34 reference;
    reference.FromQuaternion(m_reference);
    const Vector3& u = m_angularAxis;
    const auto axisNow = [&](const Matrix34& m) { return phRotateToWorld(m, phRotateToLocal(reference, u)); };
    const Vector3 now = axisNow(m_matrix);
    const float   angle = ClampedAcos(now.Dot(u));
    if (!(angle > m_angleLimit))
        return;
    Vector3 normal = Cross(now, u);
    if (normal.Mag2() <= 0.0f)
        return;
    normal.Normalize();
    // Turn back by the excess, in whichever sense closes the angle.
    const auto angleAfter = [&](float turn) {
        Matrix34 trial = m_matrix;
        trial.RotateUnitAxis(normal, turn);
        return ClampedAcos(axisNow(trial).Dot(u));
    };
    const float excess = angle - m_angleLimit;
    m_matrix.RotateUnitAxis(normal, angleAfter(excess) < angleAfter(-excess) ? excess : -excess);
    const float along = m_angularVelocity.Dot(normal);
    if (along != 0.0f && angleAfter(along > 0.0f ? kTrialAngle : -kTrialAngle) > ClampedAcos(axisNow(m_matrix).Dot(u)))
        Rebound(normal, along);
}
