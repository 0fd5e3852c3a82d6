/*
 * Adds arcade torques to a car body from its controls, drive spin and wheel contact. Init binds
 * the chassis and loads the tune values; Update then sums the yaw, drift, spin and air terms into
 * one world torque for the body. The air terms keep their direction in m_pitch and m_roll between
 * frames, and Reset clears both. The force operations take another path, through AddTorque, which
 * pairs a torque with a push.
 */
#include "racing/zel/src/vehicle/sim/Gyro.h"

#include <cmath>

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

namespace {

// NaN fails both comparisons and gives 0, so the casts to 16 bits in Update stay defined.
float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

} // namespace

void vehGyro::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "Turn", &Turn);
    parser.AddField(parFloat, "Drift", &Drift);
    parser.AddField(parFloat, "Spin180", &Spin180);
    parser.AddField(parFloat, "Reverse180", &Reverse180);
    parser.AddField(parFloat, "Yaw", &Yaw);
    parser.AddField(parFloat, "Pitch", &Pitch);
    parser.AddField(parFloat, "Roll", &Roll);
    parser.AddField(parFloat, "Lean", &Lean);
    parser.AddField(parFloat, "Wheelie", &Wheelie);
}

void vehGyro::CheckFloat(float& value, float fallback, const char* field) const
{
    coreCheckFloat(value, fallback, GetClassName(), field);
}

// A freshly built gyro supplies the fallbacks, so the defaults are written only in the class.
void vehGyro::PostLoad() { CheckBaseFields(vehGyro{}); }

void vehGyro::CheckBaseFields(const vehGyro& d)
{
    CheckFloat(Turn, d.Turn, "Turn");
    CheckFloat(Drift, d.Drift, "Drift");
    CheckFloat(Spin180, d.Spin180, "Spin180");
    CheckFloat(Reverse180, d.Reverse180, "Reverse180");
    CheckFloat(Yaw, d.Yaw, "Yaw");
    CheckFloat(Pitch, d.Pitch, "Pitch");
    CheckFloat(Roll, d.Roll, "Roll");
    CheckFloat(Lean, d.Lean, "Lean");
    CheckFloat(Wheelie, d.Wheelie, "Wheelie");
}

void vehGyro::Init(vehChassis* chassis, const char* tuneName)
{
    m_chassis = chassis;
    // Only drivetrain 0 drives the assists; with none, DriveSpin gives 0 and the yaw, drift and
    // spin terms vanish.
    m_drive = chassis && chassis->GetNumDrivetrains() > 0 ? &chassis->GetDrivetrain(0) : nullptr;
    SetName(tuneName);
    Load();
    // Switches on the spin, drift and air bits, and leaves lean and wheelie off.
    assists = kInitialFlags;
}

void vehGyro::Reset()
{
    assists = kInitialFlags;
    m_pitch = m_roll = 0;
}

phRigidBody* vehGyro::Body() const { return m_chassis ? m_chassis->GetBody() : nullptr; }

float vehGyro::DriveSpin() const { return m_drive ? -m_drive->GetSpin() : 0.0f; }

float vehGyro::GroundShare() const
{
    const int wheels = m_chassis ? m_chassis->GetNumWheels() : 0;
    // The casts keep the fraction: 3 of 4 wheels gives 0.75, where whole-number division would
    // give 0.
    return wheels > 0 ? static_cast<float>(m_chassis->NumWheelsOnGround()) / static_cast<float>(wheels) : 0.0f;
}

void vehGyro::AddTorque(const Vector3& torque, const Vector3& lever, float k)
{
    phRigidBody* body = Body();
    if (!body || !torque.IsFinite() || !lever.IsFinite() || !std::isfinite(k))
        return;
    const Vector3& ratio = m_chassis->GetInertiaRatio();
    body->AddTorque({torque.x * ratio.x, torque.y * ratio.y, torque.z * ratio.z});
    // The push uses the torque as passed in, before the inertia ratio scales it.
    body->AddForce(Cross(torque, lever) * (-body->GetMass() * k));
}

void vehGyro::AddTorqueDirected(const Vector3& torque, const Vector3& lever, const Vector3& direction)
{
    const phRigidBody* body = Body();
    if (body)
        AddTorque(torque, lever, direction.Dot(body->GetInvAngInertia()));
}

void vehGyro::AddForceAtPoint(const Vector3& force, const Vector3& point)
{
    phRigidBody* body = Body();
    if (!body || !force.IsFinite() || !point.IsFinite())
        return;
    body->AddForce(force);
    Vector3 centre;
    body->GetMatrix().Transform(m_chassis->GetCenterOfMass(), centre);
    const Vector3 torque = Cross(point - centre, force);
    Vector3 direction = torque;
    direction.Normalize();
    // With the unit torque axis as direction, k becomes the inverse inertia weighted along that
    // axis.
    AddTorqueDirected(torque, point - body->GetPosition(), direction);
}

void vehGyro::TorqueAbout(const Vector3& axis, float amount, const Vector3& point, float k)
{
    if (const phRigidBody* body = Body())
        AddTorque(axis * amount, point - body->GetPosition(), k);
}

void vehGyro::Update()
{
    phRigidBody* body = Body();
    if (!body)
        return;
    const Matrix34& m = body->GetMatrix();
    const Vector3&  inertia = body->GetAngInertia();
    const float     s = m_chassis->steering, b = m_chassis->brake, h = m_chassis->handbrake;
    const float     w = DriveSpin();
    const float     share = GroundShare();
    Vector3         torque{0.0f, 0.0f, 0.0f};
    // fabs(s) * s squares the steering but keeps its sign, so small inputs act gently: 0.5 gives
    // 0.25 and -0.5 gives -0.25. The inertia factor makes Turn act as an angular acceleration,
    // whatever the car's inertia.
    if (Turn > 0.0f)
        torque.AddScaled(m.b, -share * std::fabs(s) * w * s * Turn * inertia.y);
    if ((assists & kDrift) && Drift > 0.0f && h > 0.0f)
        torque.AddScaled(m.b, -share * std::fabs(s) * w * h * s * Drift * inertia.y);
    if ((assists & kSpins) && b > 0.0f && (Spin180 > 0.0f || Reverse180 > 0.0f)) {
        const float c = -w >= 0.0f ? Reverse180 : Spin180;
        const int   wheels = m_chassis->GetNumWheels();
        // Whole-number division makes this all or nothing: 3 of 4 wheels gives 0, 4 of 4 gives 1.
        const float all = wheels > 0 && m_chassis->NumWheelsOnGround() / wheels >= 1 ? 1.0f : 0.0f;
        torque.AddScaled(m.b, -all * w * b * s * c * inertia.y);
    }
    if (assists & kAirPitchRoll) {
        if (h <= 0.0f || (Pitch <= 0.0f && Roll <= 0.0f)) {
            // Releasing the handbrake forgets both signs, so the next pull picks them anew from
            // the car's attitude.
            m_pitch = m_roll = 0;
        } else {
            const float a = 1.0f - share;
            // The sign is taken once and held, while fabs supplies the size. If m.c.y is 0.3 at
            // first and later -0.2, the factor goes from 0.3 to 0.2 and the torque does not flip.
            // An exactly level axis gives 0, and the next frame tries again.
            if (m_pitch == 0)
                m_pitch = static_cast<std::int16_t>(Sign(m.c.y));
            torque.AddScaled(m.a, std::fabs(m.c.y) * m_pitch * a * Pitch * inertia.x);
            if (m_roll == 0)
                m_roll = static_cast<std::int16_t>(Sign(m.a.y));
            torque.AddScaled(m.c, -std::fabs(m.a.y) * Roll * m_roll * a * inertia.z);
        }
    }
    // One bad term makes the sum not finite and drops the whole frame's torque.
    if (torque.IsFinite())
        body->AddTorque(torque);
}
