/*
 * Advances a shaft and its wheels by one frame. Update gathers engine, brake and wheel torques
 * into one result, hands it to each wheel's ContactStep and gets back a coupling, a spin bound and
 * a stiffness per wheel. Differential rescales these for the two sides, a short iteration finds
 * the new spin within the bounds, and the spin then goes to the engine and the wheels. Signs
 * matter throughout: with a positive ratio, a positive engine speed belongs to a negative shaft
 * spin.
 */
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

vehDrivetrain::vehDrivetrain() { Reset(); }

void vehDrivetrain::Init(vehTransmission* transmission, vehEngine* engine)
{
    m_transmission = transmission;
    // The clutch starts closed. m_clutchEngine keeps the engine while m_engine is null, so that
    // Engage can bring it back.
    m_clutchEngine = m_engine = engine;
}

bool vehDrivetrain::AddWheel(vehWheel* wheel)
{
    if (m_numWheels >= kMaxWheels) {
        coreErrorf("Too many wheels");
        return false;
    }
    m_wheels[m_numWheels++] = wheel;
    return true;
}

bool vehDrivetrain::HasWheel(const vehWheel* wheel) const
{
    // Searches only the slots in use, because RemoveAllWheels resets the count and leaves old
    // pointers in the array.
    return std::find(m_wheels, m_wheels + m_numWheels, wheel) != m_wheels + m_numWheels;
}

void vehDrivetrain::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "AngInertia", &AngInertia);
    parser.AddField(parFloat, "BrakeDynamicCoef", &BrakeDynamicCoef);
    parser.AddField(parFloat, "BrakeStaticCoef", &BrakeStaticCoef);
}

void vehDrivetrain::CheckTuning()
{
    const vehDrivetrain d;
    coreCheckFloat(AngInertia, d.AngInertia, 0.0f, kCoreValueLimit, "vehDrivetrain", "AngInertia");
    coreCheckFloat(BrakeDynamicCoef, d.BrakeDynamicCoef, "vehDrivetrain", "BrakeDynamicCoef");
    coreCheckFloat(BrakeStaticCoef, d.BrakeStaticCoef, "vehDrivetrain", "BrakeStaticCoef");
}

void vehDrivetrain::Reset()
{
    m_spin = 0.0f;
    m_split = 1.0f;
}

float vehDrivetrain::Differential(float drive, float* couplings, float* bounds, float* stiffnesses)
{
    const float omega = m_spin;
    const float speed = std::fabs(omega);
    // The largest split allowed falls from 1.25 at rest to 1.03 at a spin of 50 and beyond; at 25
    // it is 1.14, which keeps the split between 0.877 and 1.14.
    const float lock = speed >= 50.0f ? 1.03f : ((50.0f - speed) * 1.25f + 1.03f * speed) / 50.0f;
    float difference = 0.0f, coupling = 0.0f;
    for (int i = 0; i + 1 < m_numWheels; i += 2) {
        difference += m_wheels[i]->GetTorque() - m_wheels[i + 1]->GetTorque();
        coupling += couplings[i] + couplings[i + 1];
    }
    // A shaft of no inertia with no wheel coupled to it gives the split nothing to turn against:
    // it stays where it is rather than dividing by zero.
    const float resistance = (coupling + AngInertia) * omega;
    const float proposed =
        resistance != 0.0f ? std::clamp(difference / resistance + m_split, 1.0f / lock, lock) : m_split;
    const float old = m_split;
    // Moves a tenth of the way per call: from 1.0 with 1.1 proposed, the split becomes 1.01.
    const float split = (proposed + 9.0f * old) / 10.0f;
    drive -= (old - split) * coupling * omega;
    for (int i = 0; i + 1 < m_numWheels; i += 2) {
        // The first wheel of a pair turns at split times the shaft's spin and the second at spin
        // over split. A wheel's bound is therefore divided by its own factor to become a shaft
        // spin, while its coupling and stiffness are multiplied by it.
        couplings[i] *= split;
        stiffnesses[i] *= split;
        bounds[i] /= split;
        couplings[i + 1] /= split;
        stiffnesses[i + 1] /= split;
        bounds[i + 1] *= split;
    }
    m_split = split;
    return drive;
}

void vehDrivetrain::Update()
{
    const float dt = datFrameTimer::Seconds();
    const int n = m_numWheels;
    const float omega = m_spin;

    // Starts at 50 so that a shaft resists even with no brake applied.
    float brake = 50.0f, reaction = 0.0f;
    for (int i = 0; i < n; ++i) {
        brake += m_wheels[i]->GetBrakeTorque() * (omega == 0.0f ? BrakeStaticCoef : BrakeDynamicCoef);
        reaction += m_wheels[i]->GetTorque();
    }
    const float ratio = m_engine && m_transmission ? m_transmission->GetRatio() : 0.0f;
    const bool drives = m_engine && m_transmission && !m_transmission->IsHeld();
    const float torque = (drives ? m_engine->GetCurrentTorque() * ratio : 0.0f) - reaction;

    float result;
    bool held;
    if (omega == 0.0f) {
        // A standing shaft stays put while the brakes can absorb the torque: with a brake of 50, a
        // torque of 30 gives 0, 80 gives 30 and -80 gives -30.
        if ((torque >= 0.0f && torque < brake) || (torque < 0.0f && torque + brake > 0.0f)) {
            result = 0.0f;
            held = true;
        } else {
            result = torque >= brake ? torque - brake : torque + brake;
            held = result == 0.0f;
        }
    } else {
        // The drive is the negated result, so adding the brake at a positive spin slows the shaft:
        // torque 0 and brake 50 give a drive of -50.
        result = torque + (omega > 0.0f ? brake : -brake);
        held = std::fabs(torque) <= brake;
    }
    const float engineCoupling =
        m_engine && m_transmission && ratio != 0.0f ? ratio * ratio * m_engine->GetAngInertia() + 0.02f : 10.0f;

    float couplings[kMaxWheels], bounds[kMaxWheels], stiffnesses[kMaxWheels];
    for (int i = 0; i < n; ++i)
        m_wheels[i]->ContactStep(result, couplings[i], bounds[i], stiffnesses[i]);

    float drive = -result;
    // Near standstill the differential would divide by almost nothing, and a single wheel has no
    // partner; both cases fall back to equal spins.
    if (n > 1 && std::fabs(omega) >= 0.001f)
        drive = Differential(drive, couplings, bounds, stiffnesses);
    else
        m_split = 1.0f;

    // The shaft turns with the wheels that still grip; a wheel whose grip limit is reached
    // holds the shaft at its bound and adds its stiffness instead of its coupling.
    float inertia = AngInertia;
    for (int i = 0; i < n; ++i)
        inertia += couplings[i];
    float reference = omega, next = omega;
    const bool down = result >= 0.0f;
    // Each pass but the last can retire one wheel, so n + 1 passes suffice even if every wheel
    // reaches its bound.
    for (int pass = 0; pass <= n; ++pass) {
        // The summed couplings stand in the divisor multiplied by dt, so strong grip shortens the
        // step instead of making it overshoot.
        next = dt / (dt * inertia + engineCoupling) * drive + reference;
        int limit = -1;
        float best = down ? -1e10f : 1e9f;
        for (int i = 0; i < n; ++i) {
            // A falling spin meets the highest bound first, a rising one the lowest.
            if (down ? bounds[i] > best : bounds[i] < best) {
                best = bounds[i];
                limit = i;
            }
        }
        if (limit < 0 || (down ? !(next < best) : !(next > best)))
            break;
        // Lies beyond the starting value of best, so this wheel is not chosen again.
        bounds[limit] = down ? -1e11f : 1e11f;
        // Takes off the drive spent on reaching the bound and goes on from there: from 0 to a
        // bound of -2 with inertia 10, a drive of -100 becomes -80.
        drive -= (best - reference) * inertia;
        reference = best;
        inertia += stiffnesses[limit] - couplings[limit];
    }
    // Brakes that can hold the torque stop the shaft at zero; without this they would push it into
    // turning the other way.
    if (held && ((omega > 0.0f && next < 0.0f) || (omega < 0.0f && next > 0.0f)))
        next = 0.0f;
    m_spin = next;

    if (m_engine && ratio != 0.0f) {
        const float target = -m_spin * ratio;
        const float limited = std::clamp(target, 0.5f * m_engine->GetIdleSpeed(), m_engine->GetMaxSpeed());
        // The engine's range also binds the shaft: with ratio 3, a spin of -10 asks for 30, and if
        // half the idle speed is 40 the spin becomes -13.33.
        if (limited != target)
            m_spin = -limited / ratio;
        float speed = m_engine->GetSpeed();
        Approach(speed, limited, m_engine->GetOptSpeed(), dt);
        m_engine->SetSpeed(speed);
    }
    for (int i = 0; i + 1 < n; i += 2) {
        m_wheels[i]->SetSpin(m_split * m_spin);
        m_wheels[i + 1]->SetSpin(m_spin / m_split);
    }
    // With an odd number the last wheel has no partner and turns at the shaft's own spin.
    if (n % 2 == 1)
        m_wheels[n - 1]->SetSpin(m_spin);
}
