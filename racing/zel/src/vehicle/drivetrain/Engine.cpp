/*
 * Models an engine whose torque follows from its speed, throttle and boost. ComputeConstants turns
 * the tune into speeds in radians per second and curve factors, which GetTorque and GetIdleTorque
 * rely on. Update then runs in a fixed order: gear change, torque, clutch, speed, and last the
 * shake, the body's rocking and the boost timer. While the clutch is closed and the gearbox is not
 * held, the drivetrain sets the engine speed; otherwise Update integrates it here.
 */
#include "racing/zel/src/vehicle/drivetrain/Engine.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

namespace {

constexpr float kRpmToSpeed = 0.10471976f;   // pi / 30
constexpr float kSpeedToRpm = 9.549296f;
constexpr float kWattsPerHorsePower = 746.0f;
constexpr float kGolden = 1.618034f;          // (1 + sqrt 5) / 2
constexpr float kGoldenInverse = 0.618034f;   // (sqrt 5 - 1) / 2

} // namespace

vehEngine::vehEngine() { Reset(); }

vehEngine::~vehEngine() = default;

void vehEngine::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "AngInertia", &m_tune.AngInertia);
    parser.AddField(parFloat, "MaxHorsePower", &m_tune.MaxHorsePower);
    parser.AddField(parFloat, "IdleRPM", &m_tune.IdleRPM);
    parser.AddField(parFloat, "OptRPM", &m_tune.OptRPM);
    parser.AddField(parFloat, "MaxRPM", &m_tune.MaxRPM);
    parser.AddField(parFloat, "GCL", &m_tune.GCL);
    parser.AddField(parFloat, "BoostDuration", &m_tune.BoostDuration);
    parser.AddField(parFloat, "BoostHP", &m_tune.BoostHP);
    parser.AddField(parFloat, "GearChangeThrottle", &m_tune.GearChangeThrottle);
}

void vehEngine::CheckTuning()
{
    static const vehEngineTune d;
    vehEngineTune& t = m_tune;
    const char* o = "vehEngine";
    // The power curve divides by the optimum speed and by its distance to the maximum.
    if (!(t.OptRPM >= 1.0f && t.OptRPM <= kCoreValueLimit && t.MaxRPM > t.OptRPM && t.MaxRPM <= kCoreValueLimit)) {
        coreWarningf("%s: OptRPM %g and MaxRPM %g leave no power curve, %g and %g used", o, double(t.OptRPM),
                     double(t.MaxRPM), double(d.OptRPM), double(d.MaxRPM));
        t.OptRPM = d.OptRPM;
        t.MaxRPM = d.MaxRPM;
    }
    // Comes after the repair above because MaxRPM is the upper limit here.
    coreCheckFloat(t.IdleRPM, d.IdleRPM, 0.0f, t.MaxRPM, o, "IdleRPM");
    coreCheckDivisor(t.AngInertia, d.AngInertia, o, "AngInertia");
    coreCheckDivisor(t.BoostDuration, d.BoostDuration, o, "BoostDuration");
    coreCheckFloat(t.MaxHorsePower, d.MaxHorsePower, 0.0f, kCoreValueLimit, o, "MaxHorsePower");
    coreCheckFloat(t.BoostHP, d.BoostHP, 0.0f, kCoreValueLimit, o, "BoostHP");
    coreCheckFloat(t.GCL, d.GCL, 0.0f, kCoreValueLimit, o, "GCL");
    coreCheckFloat(t.GearChangeThrottle, d.GearChangeThrottle, 0.0f, 1.0f, o, "GearChangeThrottle");
}

void vehEngine::Init(vehChassis& chassis, const char* model, const char* pivot)
{
    m_body = chassis.GetBody();
    m_instanceMatrix = chassis.GetInstance()->GetMatrix();
    // Without a pivot the output is the instance's own matrix; with one it is the shaken matrix
    // that Update rewrites.
    m_output = m_instanceMatrix;
    Matrix34 placement;
    if (model && pivot && GetPivot(placement, model, pivot)) {
        // A repeated Init reuses both matrices, so a pointer to the output stays valid.
        if (!m_rest) {
            m_rest.reset(memNew Matrix34);
            m_shake.reset(memNew Matrix34);
        }
        *m_rest = placement;
        *m_shake = placement;
        m_output = m_shake.get();
    }
    // Reset clears the boost and sets the power factor to 1 first, so the optimum torque computed
    // next is that of the plain engine.
    Reset();
    ComputeConstants();
}

void vehEngine::ComputeConstants()
{
    CheckTuning();
    m_maxSpeed = m_tune.MaxRPM * kRpmToSpeed;
    m_optSpeed = m_tune.OptRPM * kRpmToSpeed;
    m_idleSpeed = m_tune.IdleRPM * kRpmToSpeed;
    const float falloff = m_maxSpeed - m_optSpeed;
    m_falloff = 1.0f / (falloff * falloff);
    m_curve = kWattsPerHorsePower / (m_optSpeed * m_optSpeed * m_optSpeed);
    // GetTorque reads the speeds, the falloff and the curve factor, so this has to follow them.
    m_optTorque = GetTorque(m_optSpeed);
    if (m_transmission)
        m_transmission->ComputeRatios();
}

float vehEngine::GetHorsePower() const
{
    if (m_boostTimer > 0.0f)
        return m_tune.MaxHorsePower + m_tune.BoostHP * (m_boostTimer / m_tune.BoostDuration);
    return m_tune.MaxHorsePower;
}

float vehEngine::GetTorque(float speed) const
{
    const float o = m_optSpeed, m = m_maxSpeed;
    if (speed > m)
        return 0.0f;
    // At the optimum speed o the two brackets multiply to o squared, so the torque is horsepower *
    // 746 / o and the power is exactly the tuned maximum. A standing engine has the same torque,
    // and at half the optimum speed it is 1.25 times as large.
    const float torque = GetHorsePower() * m_powerFactor * m_curve * (kGoldenInverse * o + speed) * (kGolden * o - speed);
    if (speed <= o)
        return torque;
    // Above the optimum a second factor falls from 1 at o to 0 at the maximum speed. The torque's
    // last bracket turns negative beyond 1.618 * o, which a high MaxRPM allows; the lower limit of
    // 0 catches that.
    return std::max(0.0f, torque * (speed + m - 2.0f * o) * (m - speed) * m_falloff);
}

float vehEngine::GetIdleTorque() const
{
    const float difference = m_idleSpeed - m_speed;
    const float sign = difference > 0.0f ? 1.0f : difference < 0.0f ? -1.0f : 0.0f;
    // Pulls the speed towards idle from either side and grows with the speed. At the optimum speed
    // it is as strong as the full-throttle torque there, which gives the engine braking when the
    // throttle is released.
    return sign * GetHorsePower() * m_powerFactor * kWattsPerHorsePower * m_speed / (m_optSpeed * m_optSpeed);
}

// A duration of 0 or less selects the tuned one.
void vehEngine::StartBoost(float duration) { m_boostTimer = duration > 0.0f ? duration : m_tune.BoostDuration; }

void vehEngine::StopBoost()
{
    m_boostTimer = 0.0f;
    // The end of a boost also releases the gearbox's hold, so a hold set for other reasons does
    // not outlast it.
    if (m_transmission)
        m_transmission->SetHold(false);
}

void vehEngine::Clutch(bool closed)
{
    if (!m_drivetrain)
        return;
    if (closed)
        m_drivetrain->Engage();
    else
        m_drivetrain->Disengage();
}

void vehEngine::Reset()
{
    m_speed = m_idleSpeed;
    m_rpm = m_tune.IdleRPM;
    m_powerFactor = 1.0f;
    m_power = m_torque = 0.0f;
    // A change in progress with no time left: the next Update finishes it at once and clears a
    // shift still pending in the gearbox.
    m_gearChange = 1;
    m_gearChangeTimer = 0.0f;
    m_off = 0;
    m_throttle = m_boostTimer = m_shakeAngle = 0.0f;
    if (m_transmission)
        StopBoost();
    if (m_drivetrain) {
        m_drivetrain->Engage();
        m_drivetrain->SetSpin(0.0f);
    }
}

void vehEngine::Update()
{
    const float dt = datFrameTimer::Seconds();
    const float ratio = m_transmission ? m_transmission->GetRatio() : 0.0f;
    const int   gear = m_transmission ? m_transmission->GetGear() : vehTransmission::kNeutral;
    const bool  held = m_transmission && m_transmission->IsHeld();
    // The shaft's spin as the engine would see it through the gear; without its sign, reverse
    // compares with idle speed like the forward gears.
    const float shaft = m_drivetrain ? std::fabs(ratio * m_drivetrain->GetSpin()) : 0.0f;
    const int   shift = m_transmission ? m_transmission->GetShift() : 0;

    if (shift != 0 && !m_gearChange && !m_off) {
        // A downshift takes a quarter of the time: with GCL 0.4 it lasts 0.1.
        m_gearChangeTimer = shift > 0 ? m_tune.GCL : m_tune.GCL * 0.25f;
        m_gearChange = 1;
    }
    if (m_gearChange) {
        // An upshift is over once the engine has come down to the new gear's speed.
        if (shift > 0 && gear > vehTransmission::kFirst && shaft > m_speed)
            m_gearChangeTimer = 0.0f;
        if (m_gearChangeTimer > 0.0f) {
            m_throttle = m_tune.GearChangeThrottle;
            m_gearChangeTimer = std::max(0.0f, m_gearChangeTimer - dt);
        }
        // Tested again rather than in an else, so a timer that runs out in this frame ends the
        // change in this frame.
        if (m_gearChangeTimer <= 0.0f) {
            m_gearChange = 0;
            if (m_transmission)
                m_transmission->SetShift(0);
        }
    }

    // Blends the two torques by the throttle: at 0.25, a quarter of the full torque and three
    // quarters of the idle torque.
    m_torque = GetTorque(m_speed) * m_throttle + (1.0f - m_throttle) * GetIdleTorque();

    if (ratio != 0.0f && !m_off && !held) {
        const bool stalling = gear == vehTransmission::kFirst || gear == vehTransmission::kReverse;
        // Two limits keep the clutch from chattering. With idle at 100 and no throttle, it opens
        // below 75 in first or reverse, closes above 125 and stays as it was in between. The
        // opening test comes first, so a throttle under 0.1 does not close it on a nearly stopped
        // shaft.
        if (shaft < 0.75f * m_idleSpeed && stalling && m_throttle < 0.1f)
            Clutch(false);
        else if (shaft > 1.25f * m_idleSpeed || m_throttle > 0.0f)
            Clutch(true);
    } else {
        Clutch(false);
    }
    const bool declutched = !m_drivetrain || !m_drivetrain->IsEngaged();
    if (declutched || held) {
        if (m_off) {
            m_speed = m_torque = 0.0f;
        } else {
            // With the clutch closed the drivetrain has already matched the speed to the wheels,
            // and integrating here as well would count the torque twice.
            m_speed = std::clamp(m_speed + m_torque / m_tune.AngInertia * dt, 0.0f, m_maxSpeed);
        }
    }
    if (m_speed < 0.0f)
        coreDisplayf("Negative RPM's on the engine!!!");
    m_rpm = m_speed * kSpeedToRpm;
    m_power = m_torque * m_speed / kWattsPerHorsePower;

    // MaxHorsePower may be 0, which makes the optimum torque 0 too; the load is then 0 instead of
    // a division by zero.
    const float load = m_optTorque != 0.0f ? m_torque / m_optTorque * m_tune.AngInertia : 0.0f;
    if (m_rest) {
        Approach(m_shakeAngle, load * 0.05f, 0.5f, dt);
        // A stopped engine gets no random jitter, and with its load at 0 the angle settles back to
        // rest.
        if (!m_off)
            m_shakeAngle += static_cast<float>(coreRand()) * 1.0652644e-6f - 0.017453292f;
        // Turns a copy of the rest placement each frame, so the rotations do not add up, and then
        // carries it into the world with the car's matrix.
        Matrix34 turned = *m_rest;
        turned.Rotate(m_rest->c, m_shakeAngle);
        m_shake->Product(turned, *m_instanceMatrix);
    }
    if ((gear == vehTransmission::kNeutral || held) && m_body) {
        // Revving in neutral rocks the body about its forward axis.
        const Matrix34& body = m_body->GetMatrix();
        // Scaled by the body's own inertia about that axis, so a heavy body rocks as much as a
        // light one under the same load.
        m_body->AddTorque(body.c * (-load * m_tune.AngInertia * m_body->GetAngInertia().z));
    }
    if (m_boostTimer > 0.0f) {
        m_boostTimer -= dt;
        if (m_boostTimer <= 0.0f)
            StopBoost();
    }
}
