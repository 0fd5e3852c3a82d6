/*
 * Turns what callers gather between steps into motion. Forces, impulses, contact forces and pushes
 * pile up in members; Update folds the contact forces into the plain ones and runs Integrate,
 * which takes the explicit or the implicit step, limits the speed, moves and turns the matrix and
 * empties the accumulators. The velocity queries read the state the last step left, so an impulse
 * applied now shows in them after the next step. The collision matrices tell how the body would
 * answer an impulse without applying one. Momentum and velocity are stored side by side, and code
 * that sets one has to keep the other in agreement.
 */
#include "racing/zel/src/phcore/bodies/RigidBody.h"

#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/numerics/MassProperties.h"

// The 3x3 matrices of this file are kept in Matrix34 rows a, b, c as the rows of a matrix acting
// on column vectors: (M v)_r = row r . v. Symmetric matrices read the same either way.
namespace {
constexpr float kOneTwelfth = 0.083333336f;

Vector3 Row(const Matrix34& m, int r) { return r == 0 ? m.a : (r == 1 ? m.b : m.c); }
Vector3& Row(Matrix34& m, int r) { return r == 0 ? m.a : (r == 1 ? m.b : m.c); }

Vector3 Apply(const Matrix34& m, const Vector3& v) { return {m.a.Dot(v), m.b.Dot(v), m.c.Dot(v)}; }

Matrix34 Product(const Matrix34& x, const Matrix34& y)
{
    Matrix34 out;
    out.Zero();
    for (int r = 0; r < 3; ++r) {
        const Vector3 row = Row(x, r);
        Row(out, r) = y.a * row.x + y.b * row.y + y.c * row.z;
    }
    return out;
}

Matrix34 Transposed(const Matrix34& m)
{
    Matrix34 out = m;
    out.Transpose();
    out.d.Zero();
    return out;
}

// [r]x: the matrix of the cross product with r.
Matrix34 CrossMatrix(const Vector3& r)
{
    return Matrix34{{0.0f, -r.z, r.y}, {r.z, 0.0f, -r.x}, {-r.y, r.x, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

// The matrix sum of the outer products w_i u_i^T v_i, one per body axis (rows u_i and v_i).
Matrix34 OuterSum(const Vector3 u[3], const Vector3 v[3], const Vector3& weight)
{
    // u picks the row and v the column, so swapping them transposes the result; with u equal to v
    // it is symmetric.
    Matrix34 out;
    out.Zero();
    const float w[3] = {weight.x, weight.y, weight.z};
    for (int i = 0; i < 3; ++i) {
        out.a.AddScaled(v[i], u[i].x * w[i]);
        out.b.AddScaled(v[i], u[i].y * w[i]);
        out.c.AddScaled(v[i], u[i].z * w[i]);
    }
    return out;
}

// Spreads the re-orthonormalisation of many bodies over different steps. The draw comes from
// the process-wide generator, so a replay that restarts it with the recorded seed re-runs the
// same steps.
int NextRandomCounter() { return static_cast<int>(static_cast<float>(coreRand()) * 0.0078125f); }
}   // namespace

Vector3 phRotateToWorld(const Matrix34& m, const Vector3& v)
{
    Vector3 out;
    m.Transform3x3(v, out);
    return out;
}

// The dot products undo the rotation as long as the rows are of unit length and at right angles,
// which Orthonormalize restores from time to time.
Vector3 phRotateToLocal(const Matrix34& m, const Vector3& v) { return {v.Dot(m.a), v.Dot(m.b), v.Dot(m.c)}; }

phRigidBody::phRigidBody()
{
    m_matrix.Identity();
    SetMass(1.0f, 1.0f, 1.0f, 1.0f);
    // ClearStepInputs zeroes these sums just when m_implicit is set, and that flag starts at 0, so
    // they have to be cleared here before the first contact force adds to them.
    m_linearDamping.Zero();
    m_coupling.Zero();
    m_angularDamping.Zero();
    ResetToIdentity();
}

void phRigidBody::ResetToIdentity()
{
    m_matrix.Identity();
    ResetMotion();
    // ResetMotion, through ClearAccumulators, has just filled m_lastPush from the pushes it
    // dropped, so this has to come after it.
    m_lastPush.Zero();
}

void phRigidBody::ResetMotion()
{
    m_momentum.Zero();
    m_angularMomentum.Zero();
    m_velocity.Zero();
    m_angularVelocity.Zero();
    ClearAccumulators();
    m_orthonormalCounter = 0;
}

void phRigidBody::ClearAccumulators()
{
    m_contactForce.Zero();
    m_contactTorque.Zero();
    m_contactForcesPresent = 0;
    // Read before both are zeroed: the push applied this frame and the one still pending together
    // become the last push.
    m_lastPush = m_pushThisFrame + m_push;
    m_pushThisFrame.Zero();
    m_push.Zero();
    ClearStepInputs();
}

void phRigidBody::ClearStepInputs()
{
    m_force.Zero();
    m_torque.Zero();
    m_impulse.Zero();
    m_angularImpulse.Zero();
    m_rotationStep.Zero();
    // The implicit sums only grow while the flag is set, so without it they are already zero.
    if (m_implicit) {
        m_linearDamping.Zero();
        m_coupling.Zero();
        m_angularDamping.Zero();
    }
    m_implicit = 0;
}

void phRigidBody::SetMass(float mass, float ix, float iy, float iz)
{
    m_mass = mass;
    m_inverseMass = mass <= 0.0f ? kHuge : 1.0f / mass;
    m_inertia.Set(ix, iy, iz);
    // The clamp comes before the reciprocals, so that each inverse belongs to the clamped moment.
    // kHuge stands for an infinite inverse but is finite, so a zero momentum times it gives 0 and
    // not a NaN.
    phClampInertia(m_inertia);
    m_inverseInertia.x = m_inertia.x <= 1e-12f ? kHuge : 1.0f / m_inertia.x;
    m_inverseInertia.y = m_inertia.y <= 1e-12f ? kHuge : 1.0f / m_inertia.y;
    m_inverseInertia.z = m_inertia.z <= 1e-12f ? kHuge : 1.0f / m_inertia.z;
}

// Stores the four values as given, without SetMass's clamp or reciprocals, so the caller has to
// pass inverses that match.
void phRigidBody::SetMassProperties(float mass, float inverseMass, const Vector3& inertia, const Vector3& inverseInertia)
{
    m_mass = mass;
    m_inverseMass = inverseMass;
    m_inertia = inertia;
    m_inverseInertia = inverseInertia;
}

// The sizes are full edge lengths, not halves. A box of mass 12 with edges 1, 2 and 3 gets 12 * (4
// + 9) / 12 = 13 about x, then 10 and 5.
void phRigidBody::SetMassBox(float mass, float x, float y, float z)
{
    SetMass(mass, mass * (y * y + z * z) * kOneTwelfth, mass * (x * x + z * z) * kOneTwelfth,
            mass * (x * x + y * y) * kOneTwelfth);
}

void phRigidBody::ApplyImpulse(const Vector3& impulse, const Vector3& point)
{
    m_impulse.Add(impulse);
    m_angularImpulse.Add(Cross(point - m_matrix.d, impulse));
}

// Adds just the part of the push that the pending one does not already cover along the same
// direction. With (0, 0.3, 0) pending, a push of (0, 0.5, 0) gives along = 0.15 and length2 =
// 0.25, so 0.4 of it is added and the sum is 0.5, not 0.8. A push already covered adds nothing; a
// zero push takes the first branch, so the division does not meet a zero length.
void phRigidBody::AddPush(const Vector3& push)
{
    const float along = m_push.Dot(push);
    const float length2 = push.Mag2();
    if (along <= 0.0f)
        m_push.Add(push);
    else if (along < length2)
        m_push.AddScaled(push, 1.0f - along / length2);
}

// Moves the body at once instead of waiting for Integrate. The push is logged in m_pushThisFrame,
// from which Update makes the last push, and zeroed so that the next step does not apply it again.
void phRigidBody::ApplyPush()
{
    m_matrix.d.Add(m_push);
    m_pushThisFrame.Add(m_push);
    m_push.Zero();
}

void phRigidBody::GetLocalVelocity(const Vector3& point, Vector3& out) const
{
    out = m_velocity + Cross(m_angularVelocity, point - m_matrix.d);
}

void phRigidBody::GetLocalAcceleration(const Vector3& point, Vector3& out) const
{
    const Vector3 r = point - m_matrix.d;
    Matrix34 inverseInertia;
    GetWorldInverseInertia(inverseInertia);
    // Euler's equation: the cross product is the gyroscopic torque of a body whose spin and
    // angular momentum are not parallel. Contact forces and impulses still waiting are not part of
    // this answer.
    const Vector3 alpha = Apply(inverseInertia, m_torque - Cross(m_angularVelocity, m_angularMomentum));
    out = Cross(m_angularVelocity, Cross(m_angularVelocity, r)) + m_force * m_inverseMass + Cross(alpha, r);
}

int phRigidBody::GetCollisionMatrix(const Vector3& point, Matrix34& out) const
{
    const Vector3 r = point - m_matrix.d;
    // An impulse J at r changes the spin about body axis a by a . (r x J) / I, which equals J . (a
    // x r) / I, and that spin moves the point by a x r. So each axis adds the outer product of its
    // arm with itself over its moment. At the centre the arms vanish: a mass of 2 leaves 0.5 on
    // the diagonal.
    const Vector3 arms[3] = {Cross(m_matrix.a, r), Cross(m_matrix.b, r), Cross(m_matrix.c, r)};
    out = OuterSum(arms, arms, m_inverseInertia);
    out.a.x += m_inverseMass;
    out.b.y += m_inverseMass;
    out.c.z += m_inverseMass;
    out.d.Zero();
    return 0;
}

void phRigidBody::GetCrossCollisionMatrix(const phImpact& impact, const Vector3& point, Matrix34& out, bool first) const
{
    const Vector3 r1 = point - m_matrix.d;
    const Vector3 r2 = (first ? impact.positionA : impact.positionB) - m_matrix.d;
    const Vector3 m[3] = {Cross(m_matrix.a, r1), Cross(m_matrix.b, r1), Cross(m_matrix.c, r1)};
    const Vector3 n[3] = {Cross(m_matrix.a, r2), Cross(m_matrix.b, r2), Cross(m_matrix.c, r2)};
    // Unlike the matrix for a single point this one is not symmetric when the two points differ.
    // It is laid out for an impulse multiplied from the left as a row vector: the arms n of the
    // impact point take the impulse in, the arms m of `point` give the velocity out.
    out = OuterSum(n, m, m_inverseInertia);
    out.a.x += m_inverseMass;
    out.b.y += m_inverseMass;
    out.c.z += m_inverseMass;
    out.d.Zero();
}

void phRigidBody::GetCollisionMatrixAt(const phImpact& impact, Matrix34& out, bool first) const
{
    GetCollisionMatrix(first ? impact.positionA : impact.positionB, out);
}

void phRigidBody::Rotate(const Vector3& rotation)
{
    const float angle2 = rotation.Mag2();
    if (angle2 == 0.0f)
        return;
    const float angle = std::sqrt(angle2);
    m_matrix.RotateUnitAxis(rotation * (1.0f / angle), angle);
}

void phRigidBody::ApplyForceAt(const Vector3& force, const Vector3& point, bool withTorque)
{
    m_force.Add(force);
    if (withTorque)
        m_torque.Add(Cross(point - m_matrix.d, force));
}

void phRigidBody::GetForce(float scale, Vector3& out) const
{
    out = scale > 0.0f ? m_force + m_impulse * scale : m_force;
}

void phRigidBody::GetTorque(float scale, Vector3& out) const
{
    out = scale > 0.0f ? m_torque + m_angularImpulse * scale : m_torque;
}

Vector3 phRigidBody::GetTotalForce() const
{
    // An impulse counts as the force that would deliver it over the frame: 2 units in a frame of
    // 0.02 s read as 100. With a frame time of 0 the scale is 0 and GetForce leaves impulses out.
    const float dt = datFrameTimer::Seconds();
    Vector3     out;
    GetForce(dt > 0.0f ? 1.0f / dt : 0.0f, out);
    return out;
}

Vector3 phRigidBody::GetTotalTorque() const
{
    const float dt = datFrameTimer::Seconds();
    Vector3     out;
    GetTorque(dt > 0.0f ? 1.0f / dt : 0.0f, out);
    return out;
}

// Meant for the time before Update, while contact forces are still held apart from m_force;
// afterwards the step has consumed them.
void phRigidBody::GetMomentumChange(float dt, Vector3& out) const
{
    out = (m_force + m_contactForce) * dt + m_impulse;
}

void phRigidBody::ApplyContactForce(const Vector3& force, const Vector3& point, const Matrix34& velocityMatrix,
                                    const Vector3* arm)
{
    const Vector3 r = arm ? *arm : point - m_matrix.d;
    m_contactForce.Add(force);
    m_contactTorque.Add(Cross(r, force));
    m_contactForcesPresent = 1;
    m_implicit = 1;
    // A velocity change dv and spin change dw move the contact point by dv + [r]x^T dw.
    // Multiplying by M gives the force change, and [r]x in front of it gives the torque change,
    // hence the sums M, [r]x M and [r]x M [r]x^T. IntegrateImplicit subtracts these changes, so a
    // positive M acts as damping.
    const Matrix34 cross = CrossMatrix(r);
    const Matrix34 crossM = Product(cross, velocityMatrix);
    m_linearDamping.Add3x3(velocityMatrix);
    m_coupling.Add3x3(crossM);
    m_angularDamping.Add3x3(Product(crossM, Transposed(cross)));
}

void phRigidBody::GetWorldInertia(Matrix34& out) const
{
    const Vector3 axes[3] = {m_matrix.a, m_matrix.b, m_matrix.c};
    out = OuterSum(axes, axes, m_inertia);
    out.d.Zero();
}

void phRigidBody::GetWorldInverseInertia(Matrix34& out) const
{
    const Vector3 axes[3] = {m_matrix.a, m_matrix.b, m_matrix.c};
    out = OuterSum(axes, axes, m_inverseInertia);
    out.d.Zero();
}

// Sets the momentum too, because the explicit step derives the velocity from it and would
// otherwise bring the old one back.
void phRigidBody::SetVelocity(const Vector3& velocity)
{
    m_velocity = velocity;
    m_momentum = velocity * m_mass;
}

void phRigidBody::SetAngularVelocity(const Vector3& angularVelocity)
{
    m_angularVelocity = angularVelocity;
    Matrix34 inertia;
    GetWorldInertia(inertia);
    m_angularMomentum = Apply(inertia, angularVelocity);
}

// The impulse along `direction` that brings an approach speed to zero; a speed of 0 or more is
// already parting and needs none. For a mass of 2 hit in line with its centre the divisor is 0.5,
// so a speed of -3 takes an impulse of 6.
float phRigidBody::GetStoppingImpulse(const Vector3& direction, float speed, const Vector3& point) const
{
    if (speed >= 0.0f)
        return 0.0f;
    Matrix34 k;
    GetCollisionMatrix(point, k);
    return -speed / direction.Dot(Apply(k, direction));
}

void phRigidBody::GetPointVelocityWithPush(const Vector3& point, Vector3& out) const
{
    GetLocalVelocity(point, out);
    out.AddScaled(m_lastPush, 1.0f / datFrameTimer::Seconds());
}

void phRigidBody::GetCorrectedVelocityAtPoint(const Vector3& point, Vector3& out) const
{
    GetLocalVelocity(point, out);
    const float dt = datFrameTimer::Seconds();
    if (dt > 0.0f)
        out.AddScaled(m_push, 1.0f / dt);
}

void phRigidBody::GetPointVelocityWithLimitedPush(const Vector3& point, Vector3& out) const
{
    GetLocalVelocity(point, out);
    const float k = 1.0f / datFrameTimer::Seconds();
    const float s = m_lastPush.Dot(out);
    // The push counts just when it is longer than 0.01 and the point moves against it, and then at
    // most until the motion along it is cancelled. With k = 10, a push of (0, 0.1, 0) and a
    // velocity of (0, -0.4, 0), a = 0.4 and b = 1, so 0.4 of the push speed 1 is added and the
    // result is 0. At -3, a exceeds b, the whole push speed goes in and -2 remains.
    if (m_lastPush.Mag2() > 0.0001f && s < 0.0f) {
        const float a = -s * k;
        const float b = k * k * m_lastPush.Mag2();
        out.AddScaled(m_lastPush, a <= b ? k * (a / b) : k);
    }
}

void phRigidBody::GetPointDisplacement(const Vector3& point, Vector3& out) const
{
    GetLocalVelocity(point, out);
    out.Scale(datFrameTimer::Seconds());
    out.Add(m_lastPush);
}

void phRigidBody::GetVelocityWithPush(Vector3& out) const
{
    out = m_velocity + m_lastPush * (1.0f / datFrameTimer::Seconds());
}

void phRigidBody::Update(float dt)
{
    if (dt > 0.0f) {
        // Without contact forces both sums are zero, and adding a zero changes nothing: the force
        // and torque only ever grow from zero by additions, so neither holds a negative zero. The
        // step reads them whole, and storing them anew just before would make it wait for the
        // stores to drain.
        if (m_contactForcesPresent) {
            m_force.Add(m_contactForce);
            m_torque.Add(m_contactTorque);
        }
        Integrate(dt);
    }
    // Runs for a dt of 0 as well: contact forces last one Update, while plain forces, impulses and
    // pending pushes wait for a step that integrates. The last push is taken after Integrate,
    // which adds its own push to m_pushThisFrame.
    m_contactForce.Zero();
    m_contactTorque.Zero();
    m_contactForcesPresent = 0;
    m_lastPush = m_pushThisFrame;
    m_pushThisFrame.Zero();
}

// The new momenta, velocities and steps are worked out in locals and stored whole, and the
// projections work on the stored members: a vector written one float at a time and read back
// as a block at once waits for the stores to drain.
void phRigidBody::Integrate(float dt)
{
    const bool implicit = m_implicit != 0;
    if (implicit) {
        IntegrateImplicit(dt);
    } else if (Translates()) {
        Vector3 momentum = m_momentum;
        momentum.Add(m_impulse);
        momentum.AddScaled(m_force, dt);
        m_momentum = momentum;
        ProjectLinear(m_momentum);
    }
    if (!implicit && Turns()) {
        Vector3 angularMomentum = m_angularMomentum;
        // Angular momentum is kept in world axes and the spin is derived anew from the current
        // body axes each step, so a tumbling body changes its spin axis without a separate
        // gyroscopic term.
        angularMomentum.Add(m_angularImpulse);
        angularMomentum.AddScaled(m_torque, dt);
        // The spin rate about each body axis, held within the axis's limit.
        bool clamped = false;
        const auto rateAbout = [&](const Vector3& axis, float inverseInertia, float limit) {
            const float rate = axis.Dot(angularMomentum) * inverseInertia;
            if (rate > limit || rate < -limit) {
                clamped = true;
                return rate > 0.0f ? limit : -limit;
            }
            return rate;
        };
        const float rateA = rateAbout(m_matrix.a, m_inverseInertia.x, m_maxAngularSpeed.x);
        const float rateB = rateAbout(m_matrix.b, m_inverseInertia.y, m_maxAngularSpeed.y);
        const float rateC = rateAbout(m_matrix.c, m_inverseInertia.z, m_maxAngularSpeed.z);
        if (clamped) {
            // The momentum is rebuilt from the limited rates, or the excess would come back in the
            // next step. With an inertia of 2, a momentum of 20 means a rate of 10; a limit of 5
            // cuts the momentum to 10.
            angularMomentum.Zero();
            angularMomentum.AddScaled(m_matrix.a, rateA * m_inertia.x);
            angularMomentum.AddScaled(m_matrix.b, rateB * m_inertia.y);
            angularMomentum.AddScaled(m_matrix.c, rateC * m_inertia.z);
        }
        m_angularMomentum = angularMomentum;
        Vector3 angularVelocity{0.0f, 0.0f, 0.0f};
        angularVelocity.AddScaled(m_matrix.a, rateA);
        angularVelocity.AddScaled(m_matrix.b, rateB);
        angularVelocity.AddScaled(m_matrix.c, rateC);
        m_angularVelocity = angularVelocity;
        ProjectAngular(m_angularVelocity);
    }
    // The velocity is read off the momentum after the spin, which neither reads, so that the
    // momentum's stores have drained by then.
    if (!implicit)
        m_velocity = m_momentum * m_inverseMass;

    Vector3 push = m_push;
    if (Translates()) {
        Vector3 velocity = m_velocity;
        const float speed2 = velocity.Mag2();
        if (speed2 > m_maxSpeed * m_maxSpeed) {
            // One factor for velocity and momentum keeps their direction and their ratio: at a
            // limit of 500, (600, 0, 800) has length 1000 and becomes (300, 0, 400).
            const float scale = m_maxSpeed / std::sqrt(speed2);
            velocity.Scale(scale);
            m_velocity = velocity;
            m_momentum.Scale(scale);
        }
        ProjectLinear(push);
        Vector3 position = m_matrix.d;
        position.AddScaled(velocity, dt);
        // The push shifts the position without entering the velocity, so a correction out of a
        // contact leaves no speed behind, and the speed limit does not apply to it.
        position.Add(push);
        m_matrix.d = position;
    }
    Vector3 rotationStep = m_rotationStep;
    rotationStep.AddScaled(m_angularVelocity, dt);
    const float angle2 = rotationStep.Mag2();
    // Skips turns below about 3e-8 radians, which also keeps the division by the angle away from
    // zero.
    if (angle2 > 1e-15f) {
        const float angle = std::sqrt(angle2);
        m_matrix.RotateUnitAxis(rotationStep * (1.0f / angle), angle);
        AfterRotation();
    }

    Vector3 pushThisFrame = m_pushThisFrame;
    pushThisFrame.Add(push);
    m_pushThisFrame = pushThisFrame;
    m_push.Zero();
    // Has to follow everything that reads the inputs; it also drops the implicit flag, so the next
    // step is explicit unless a new contact force arrives.
    ClearStepInputs();

    if (++m_orthonormalCounter > 512)
        Orthonormalize();
}

void phRigidBody::Orthonormalize()
{
    const auto isZero = [](const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; };
    if (isZero(m_matrix.a) || isZero(m_matrix.b) || isZero(m_matrix.c)) {
        m_matrix.Identity3x3();
    } else {
        // The second axis keeps its direction and the other two are rebuilt around it. The first
        // needs no normalising, being the cross product of two perpendicular unit vectors.
        m_matrix.b.Normalize();
        m_matrix.c.Cross(m_matrix.a, m_matrix.b);
        m_matrix.c.Normalize();
        m_matrix.a.Cross(m_matrix.b, m_matrix.c);
    }
    m_orthonormalCounter = NextRandomCounter();
}

// Solves for the velocity changes at the end of the step, with contact forces that weaken as those
// changes grow. The linear change is eliminated first, which leaves one 3x3 system for the spin;
// the linear change then follows from the spin's. Here velocities are updated and momenta derived
// from them, the reverse of the explicit step.
void phRigidBody::IntegrateImplicit(float dt)
{
    const float h = dt * m_inverseMass;
    Matrix34 identityPlusD;
    identityPlusD.Identity();
    // With mass 2, dt 0.1 and a damping of 40, h is 0.05 and the factor 1 + 2 = 3, so an input of
    // 1 changes the velocity by 1/6 where the explicit step would give 1/2.
    identityPlusD.AddScaled3x3(m_linearDamping, h);
    Matrix34 a;
    a.Identity();
    if (!a.Inverse3x3(identityPlusD))
        a.Identity();
    a.d.Zero();

    Matrix34 b;
    GetWorldInertia(b);
    b.AddScaled3x3(m_angularDamping, dt);
    // Subtracts what the linear motion already takes up of the damping: the term E A E^T dt^2 / m
    // left by substituting the linear equation into the angular one.
    b.AddScaled3x3(Product(Product(m_coupling, a), Transposed(m_coupling)), -h * dt);

    const Vector3 u = m_force * dt + m_impulse;
    const Vector3 rhs = m_torque * dt + m_angularImpulse - Apply(Product(m_coupling, a), u) * h;
    Matrix34 bInverse;
    Vector3 angularChange{0.0f, 0.0f, 0.0f};
    // If the system cannot be inverted the spin stays as it was, and the linear part below is
    // solved without a turn.
    if (bInverse.Inverse3x3(b) && Turns())
        angularChange = Apply(bInverse, rhs);
    ProjectAngular(angularChange);
    m_angularVelocity.Add(angularChange);
    Matrix34 inertia;
    GetWorldInertia(inertia);
    m_angularMomentum = Apply(inertia, m_angularVelocity);

    // Puts the spin change back into the linear equation, so it has to come after ProjectAngular
    // has settled that change.
    Vector3 linearChange = Apply(a, u - Apply(Transposed(m_coupling), angularChange) * dt) * m_inverseMass;
    if (!Translates())
        linearChange.Zero();
    ProjectLinear(linearChange);
    m_velocity.Add(linearChange);
    m_momentum = m_velocity * m_mass;
}
