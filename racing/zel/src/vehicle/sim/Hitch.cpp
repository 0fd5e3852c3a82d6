#include "racing/zel/src/vehicle/sim/Hitch.h"

#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"

namespace {

// 3x3 algebra on a matrix's rows a, b and c, with vectors as columns: M v = (a.v, b.v, c.v).
Vector3 Times(const Matrix34& m, const Vector3& v) { return {m.a.Dot(v), m.b.Dot(v), m.c.Dot(v)}; }

Matrix34 Product(const Matrix34& l, const Matrix34& r)
{
    Matrix34 out;
    const Vector3* rows[3] = {&l.a, &l.b, &l.c};
    Vector3*       outRows[3] = {&out.a, &out.b, &out.c};
    for (int i = 0; i < 3; ++i)
        *outRows[i] = r.a * rows[i]->x + r.b * rows[i]->y + r.c * rows[i]->z;
    out.d.Zero();
    return out;
}

Matrix34 Transposed(Matrix34 m)
{
    m.Transpose();
    m.d.Zero();
    return m;
}

// The matrix of the cross product with r: Skew(r) v = r x v.
Matrix34 Skew(const Vector3& r)
{
    Matrix34 m;
    m.a.Set(0.0f, -r.z, r.y);
    m.b.Set(r.z, 0.0f, -r.x);
    m.c.Set(-r.y, r.x, 0.0f);
    m.d.Zero();
    return m;
}

bool IsFinite(const Matrix34& m) { return m.a.IsFinite() && m.b.IsFinite() && m.c.IsFinite(); }

// The inverse of both bodies' summed response at the point; false when it is singular.
bool InverseResponse(const phRigidBody& a, const phRigidBody& b, const Vector3& point, Matrix34& out)
{
    Matrix34 k, other;
    a.GetCollisionMatrix(point, k);
    b.GetCollisionMatrix(point, other);
    k.Add3x3(other);
    return out.Inverse3x3(k) && IsFinite(out);
}

// The acceleration of a point at arm r from the body's centre under this frame's force and torque.
Vector3 PointAcceleration(const phRigidBody& body, const Vector3& r)
{
    Matrix34 inertia, inverse;
    body.GetWorldInertia(inertia);
    body.GetWorldInverseInertia(inverse);
    const Vector3& w = body.GetAngVelocity();
    const Vector3  alpha = Times(inverse, body.GetTotalTorque() - Cross(w, Times(inertia, w)));
    return body.GetTotalForce() * body.GetInvMass() + Cross(w, Cross(w, r)) + Cross(alpha, r);
}

} // namespace

void vehHitch::Init(phRigidBodyJointable* bodyA, phRigidBodyJointable* bodyB, const Vector3& anchorA,
                    const Vector3& anchorB)
{
    Attach(bodyA, bodyB, anchorA, anchorB);
    m_flags = 0;
}

void vehHitch::Reset()
{
    m_flags &= ~kBroken;
    phBodyJoint::Reset();
    if (m_bodyA)
        m_bodyA->GetMatrix().Transform(m_anchorA, m_target);
}

void vehHitch::GetCollisionMatrix(const phRigidBodyJointable& body, Matrix34& out, const Vector3& point) const
{
    body.GetCollisionMatrix(point, out);
    Matrix34 inverse;
    if (!m_bodyA || !m_bodyB || !InverseResponse(*m_bodyA, *m_bodyB, m_target, inverse))
        return;
    Matrix34 inverseInertia;
    body.GetWorldInverseInertia(inverseInertia);
    // The velocity at the point from a unit impulse at the anchor.
    Matrix34 cross = Product(Product(Skew(point - body.GetPosition()), inverseInertia), Skew(m_target - body.GetPosition()));
    cross.a.Negate();
    cross.b.Negate();
    cross.c.Negate();
    cross.a.x += body.GetInvMass();
    cross.b.y += body.GetInvMass();
    cross.c.z += body.GetInvMass();
    const Matrix34 passed = Product(Product(cross, inverse), Transposed(cross));
    if (!IsFinite(passed))
        return;
    out.a.Subtract(passed.a);
    out.b.Subtract(passed.b);
    out.c.Subtract(passed.c);
    out.d.Zero();
}

void vehHitch::Update()
{
    const float dt = datFrameTimer::Seconds();
    if ((m_flags & kBroken) || !m_bodyA || !m_bodyB || !(dt > 0.0f))
        return;
    phRigidBody& a = *m_bodyA;
    phRigidBody& b = *m_bodyB;
    Matrix34     inverse;
    if (!InverseResponse(a, b, m_target, inverse))
        return;
    const Vector3 rA = m_target - a.GetPosition();
    const Vector3 rB = m_target - b.GetPosition();
    const Vector3 relativeAcceleration = PointAcceleration(b, rB) - PointAcceleration(a, rA);
    Vector3       velocityA, velocityB;
    a.GetLocalVelocity(m_target, velocityA);
    b.GetLocalVelocity(m_target, velocityB);
    Vector3 force = Times(inverse, relativeAcceleration + (velocityB - velocityA) * (1.0f / (3.0f * dt)));
    if (!force.IsFinite())
        return;
    a.AddTorque(Cross(rA, force));
    b.AddTorque(-Cross(rB, force));

    // The force turns with the bodies over the frame: the part across their mean rotation is
    // turned by half of it, and the whole shortened as the chord of that arc.
    const Vector3 theta = (a.GetAngVelocity() + b.GetAngVelocity()) * (dt * 0.5f);
    const float   theta2 = theta.Mag2();
    if (theta2 > 1e-5f) {
        const float   angle = std::sqrt(theta2);
        const Vector3 n = theta * (1.0f / angle);
        const Vector3 along = n * force.Dot(n);
        Vector3       across = force - along;
        Matrix34      turn;
        turn.Identity();
        turn.Rotate(n, 0.5f * angle);
        turn.Transform3x3(across);
        const float half = 0.5f * angle;
        force = (along + across) * (theta2 < 1.0f ? 1.0f - theta2 / 24.0f : std::sin(half) / half);
    }
    a.AddImpulse(force * dt);
    b.AddImpulse(force * -dt);

    Vector3 worldA, worldB;
    a.GetMatrix().Transform(m_anchorA, worldA);
    b.GetMatrix().Transform(m_anchorB, worldB);
    m_target = (worldA + worldB) * 0.5f;
    const Vector3 gap = worldB - worldA;
    const float   distance = gap.Mag();
    if (distance > kSlack) {
        const Vector3 step = gap * (0.5f * (distance - kSlack) / distance);
        a.SetPosition(a.GetPosition() + step);
        b.SetPosition(b.GetPosition() - step);
    }
}
