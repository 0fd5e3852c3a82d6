/*
 * Narrows a rigid body's motion to what a linear and an angular constraint allow, each being
 * locked, along an axis, normal to it or free. The base class integrates and calls back here:
 * projections trim momentum, spin and pushes, and after each turn a hinge or tilt limit, measured
 * from a reference orientation, pulls the body back and reverses its swing. The collision matrices
 * get the same constraints, so that a contact expects the response the body can give. Limits act
 * once SetReferenceOrientation has been called.
 */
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

// Rounding can bring the dot product of two unit vectors to just over 1, where acos returns a NaN.
float ClampedAcos(float c) { return std::acos(c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c)); }
}   // namespace

phRigidBodyConstrained::phRigidBodyConstrained() = default;

void phRigidBodyConstrained::SetLinearConstraint(int mode, const Vector3& axis)
{
    // A mode outside the known range counts as free. The axis is normalised because the
    // projections rely on unit length: an axis of length 2 would scale the kept part by 4.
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

// Without a matrix the current orientation becomes the reference. Setting the flag is what
// switches the limit checks on.
void phRigidBodyConstrained::SetReferenceOrientation(float limit, const Matrix34* matrix)
{
    m_angleLimit = limit;
    m_reference.FromMatrix34(matrix ? *matrix : m_matrix);
    m_referenceSet = 1;
}

Quaternion phRigidBodyConstrained::Orientation(const Matrix34& m) const
{
    Quaternion q;
    q.FromMatrix34(m);
    // q and -q are the same orientation; taking the one on the reference's side makes the angle
    // and the Slerp in LimitHinge go the short way round.
    if (q.Dot(m_reference) < 0.0f)
        q.Set(-q.x, -q.y, -q.z, -q.w);
    return q;
}

float phRigidBodyConstrained::GetAngleFromReference() const { return Orientation(m_matrix).Angle(m_reference); }

Vector3 phRigidBodyConstrained::TiltedAxis(const Matrix34& m) const
{
    Matrix34 reference;
    reference.FromQuaternion(m_reference);
    // Carries the axis into the body as it stood at the reference and out again with m: where that
    // body-fixed axis points now. At the reference orientation it equals m_angularAxis.
    return phRotateToWorld(m, phRotateToLocal(reference, m_angularAxis));
}

// Splits v by a unit axis. For v = (3, 4, 0) and the x axis, kAlong keeps (3, 0, 0) and kNormal
// keeps (0, 4, 0).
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
    // Trimmed before the base class applies it, so that the position and the push record both get
    // just the permitted part.
    ProjectLinear(m_push);
    phRigidBody::ApplyPush();
}

// The moment about a unit axis given in world space. Moments 2, 4 and 6 with an axis midway
// between the first two body axes give 2 * 0.5 + 4 * 0.5 = 3.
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
        // The base class added the whole linear acceleration, so the unprojected term is
        // subtracted here; the projected one is already in out.
        out = out + (full - centripetal - m_force * m_inverseMass);
    }
}

// Rewrites a rigid body's collision matrix in place, so out must already hold the base class's
// result. r2 is the arm of the impulse and r1 that of the point whose velocity is asked for.
// Without turning the angular part disappears, and the body answers like one that can only slide.
void phRigidBodyConstrained::Constrain(Matrix34& out, const Vector3& r1, const Vector3& r2, bool turning) const
{
    // Drop the rigid body's linear part; keep the angular part the mode allows.
    out.a.x -= m_inverseMass;
    out.b.y -= m_inverseMass;
    out.c.z -= m_inverseMass;
    if (!turning) {
        out.Zero();
    } else if (m_angularMode != kFree) {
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
        // For a mass of 2 and the x axis, kAlong leaves 0.5 on x alone; kNormal starts from -0.5
        // on x, and adding 0.5 to the whole diagonal leaves it on y and z.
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
    const Vector3 r = (first ? impact.positionA : impact.positionB) - m_matrix.d;
    // The limit is tested with the arm of the impulse, since that decides which way the body
    // turns, not with the point being asked about.
    Constrain(out, point - m_matrix.d, r, !TurnsPastLimit(r, first ? impact.normal : -impact.normal));
}

void phRigidBodyConstrained::GetCollisionMatrixAt(const phImpact& impact, Matrix34& out, bool first) const
{
    const Vector3& point = first ? impact.positionA : impact.positionB;
    phRigidBody::GetCollisionMatrix(point, out);
    const Vector3 r = point - m_matrix.d;
    // The impulse on the first partner acts along the normal, on the second against it.
    Constrain(out, r, r, !TurnsPastLimit(r, first ? impact.normal : -impact.normal));
}

// For a hinge this is the whole turn from the reference; otherwise it is the tilt of the axis,
// which a spin about that axis does not change.
float phRigidBodyConstrained::LimitAngle(const Matrix34& m) const
{
    if (m_angularMode == kAlong)
        return Orientation(m).Angle(m_reference);
    return ClampedAcos(TiltedAxis(m).Dot(m_angularAxis));
}

// Tells whether an impulse along direction at arm r would turn a body that is near its limit
// further outward. It makes a tiny trial turn on a copy of the matrix and compares angles, so an
// impulse that turns the body back inward still meets its full angular response.
bool phRigidBodyConstrained::TurnsPastLimit(const Vector3& r, const Vector3& direction) const
{
    if (!m_referenceSet || (m_angularMode != kAlong && m_angularMode != kNormal))
        return false;
    const float angle = LimitAngle(m_matrix);
    // Written as a negated comparison so that a NaN angle also counts as not near the limit; the
    // size test below does the same.
    if (!(angle > m_angleLimit - kNearLimit))
        return false;
    Vector3 spin = Cross(r, direction);
    ProjectAngular(spin);
    const float size = spin.Mag();
    if (!(size > 0.0f))
        return false;
    Matrix34 trial = m_matrix;
    trial.RotateUnitAxis(spin * (1.0f / size), kTrialAngle);
    return LimitAngle(trial) > angle;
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

// Expects a unit direction and the spin's component along it. That component becomes -(1 +
// m_bounce) times itself: 3 turns into -3 without bounce and into -4.5 with a bounce of 0.5. The
// momentum uses the current body axes, so the orientation has to be corrected beforehand.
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
    // The fraction covers just the excess: at an angle of 0.5 with a limit of 0.4 it is 0.2, which
    // goes a fifth of the way to the reference and ends on the limit.
    back.Slerp((angle - m_angleLimit) / angle, Orientation(m_matrix), m_reference);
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
    const Vector3& u = m_angularAxis;
    const Vector3  now = TiltedAxis(m_matrix);
    const float    angle = LimitAngle(m_matrix);
    if (!(angle > m_angleLimit))
        return;
    Vector3 normal = Cross(now, u);
    // With the axis parallel or opposite to its reference there is no single axis to turn back
    // about, so nothing is corrected.
    if (normal.Mag2() <= 0.0f)
        return;
    normal.Normalize();
    // Turn back by the excess, in whichever sense closes the angle.
    const auto angleAfter = [&](float turn) {
        Matrix34 trial = m_matrix;
        trial.RotateUnitAxis(normal, turn);
        return LimitAngle(trial);
    };
    const float excess = angle - m_angleLimit;
    // Trying both senses settles the sign: a tilt of 0.7 with a limit of 0.5 goes to 0.5 one way
    // and 0.9 the other. The lambda refers to m_matrix itself, so the trial after this line starts
    // from the corrected orientation.
    m_matrix.RotateUnitAxis(normal, angleAfter(excess) < angleAfter(-excess) ? excess : -excess);
    const float along = m_angularVelocity.Dot(normal);
    if (along != 0.0f && angleAfter(along > 0.0f ? kTrialAngle : -kTrialAngle) > LimitAngle(m_matrix))
        Rebound(normal, along);
}
