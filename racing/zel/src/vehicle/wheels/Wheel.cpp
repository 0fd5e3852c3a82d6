/*
 * Derives a wheel's spring, tyre and brake constants from its tuning and share of the car's
 * weight, then uses them to place the wheel and work out suspension force and friction.
 * CheckTuning has to precede ComputeLoad, which divides by tuned values, and ComputeLoad ends in
 * SetLoad, where the constants are made. From frame to frame, SetControls supplies the steer angle
 * that PlaceWheel uses for the matrix and the ground probe. UpdateSuspension turns a measured
 * compression into force and keeps it as the starting point for the next step.
 */
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

namespace {

constexpr float kGravity = 9.8f;
constexpr float kArchetypeCapacity = 400;

float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

} // namespace

vehWheel::vehWheel()
{
    m_matrix.Identity();
    Reset();
}

// Clears what motion builds up. The tuning, pivot, size and load constants stay, so a reset car
// needs no new Init.
void vehWheel::Reset()
{
    m_compression = m_suspensionForce = m_compressionSpeed = m_implicit = 0.0f;
    m_latSpeed = m_longSpeed = m_normalSpeed = m_slipSpeed = 0.0f;
    m_latDeflection = m_longDeflection = 0.0f;
    m_latForce = m_longForce = m_torque = 0.0f;
    m_spin = m_latSlip = m_longSlip = m_slipIntensity = 0.0f;
    m_steerAngle = m_camber = m_roll = 0.0f;
    m_bump = m_bumpSpeed = m_bumpPhase = 0.0f;
    m_brakeTorque = 0.0f;
    m_contact = m_skidding = m_processed = m_bottomed = 0;
    m_contactFrame.Identity();
}

void vehWheel::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "SuspensionExtent", &m_tune.SuspensionExtent);
    parser.AddField(parFloat, "SuspensionLimit", &m_tune.SuspensionLimit);
    parser.AddField(parFloat, "SuspensionFactor", &m_tune.SuspensionFactor);
    parser.AddField(parFloat, "SuspensionDampCoef", &m_tune.SuspensionDampCoef);
    parser.AddField(parFloat, "SuspensionClamp", &m_tune.SuspensionClamp);
    parser.AddField(parFloat, "SteeringLimit", &m_tune.SteeringLimit);
    parser.AddField(parFloat, "SteeringOffset", &m_tune.SteeringOffset);
    parser.AddField(parFloat, "BrakeCoef", &m_tune.BrakeCoef);
    parser.AddField(parFloat, "HandbrakeCoef", &m_tune.HandbrakeCoef);
    parser.AddField(parFloat, "CamberLimit", &m_tune.CamberLimit);
    parser.AddField(parFloat, "WobbleLimit", &m_tune.WobbleLimit);
    parser.AddField(parFloat, "AxleLimit", &m_tune.AxleLimit);
    parser.AddField(parFloat, "TireDispLimitLong", &m_tune.TireDispLimitLong);
    parser.AddField(parFloat, "TireDampCoefLong", &m_tune.TireDampCoefLong);
    parser.AddField(parFloat, "TireDragCoefLong", &m_tune.TireDragCoefLong);
    parser.AddField(parFloat, "TireDispLimitLat", &m_tune.TireDispLimitLat);
    parser.AddField(parFloat, "TireDampCoefLat", &m_tune.TireDampCoefLat);
    parser.AddField(parFloat, "TireDragCoefLat", &m_tune.TireDragCoefLat);
    parser.AddField(parFloat, "OptimumSlipPercent", &m_tune.OptimumSlipPercent);
    parser.AddField(parFloat, "StaticFric", &m_tune.StaticFric);
    parser.AddField(parFloat, "SlidingFric", &m_tune.SlidingFric);
}

void vehWheel::CheckTuning()
{
    static const vehWheelTune d;
    vehWheelTune& t = m_tune;
    const char* o = "vehWheel";
    // The divisors of the spring, tyre and slip maths.
    coreCheckDivisor(t.SuspensionExtent, d.SuspensionExtent, o, "SuspensionExtent");
    coreCheckDivisor(t.TireDispLimitLong, d.TireDispLimitLong, o, "TireDispLimitLong");
    coreCheckDivisor(t.TireDispLimitLat, d.TireDispLimitLat, o, "TireDispLimitLat");
    // The upper limit of 0.99 matters as much as the lower: FrictionForSlip divides by one minus
    // this value.
    coreCheckFloat(t.OptimumSlipPercent, d.OptimumSlipPercent, kCoreDivisorMin, 0.99f, o, "OptimumSlipPercent");
    // A limit of zero or more keeps extent plus limit, a divisor in SetLoad, from reaching zero.
    coreCheckFloat(t.SuspensionLimit, d.SuspensionLimit, 0.0f, kCoreValueLimit, o, "SuspensionLimit");
    coreCheckFloat(t.SuspensionFactor, d.SuspensionFactor, o, "SuspensionFactor");
    coreCheckFloat(t.SuspensionDampCoef, d.SuspensionDampCoef, 0.0f, kCoreValueLimit, o, "SuspensionDampCoef");
    coreCheckFloat(t.SuspensionClamp, d.SuspensionClamp, 0.0f, kCoreValueLimit, o, "SuspensionClamp");
    coreCheckFloat(t.TireDampCoefLong, d.TireDampCoefLong, 0.0f, kCoreValueLimit, o, "TireDampCoefLong");
    coreCheckFloat(t.TireDampCoefLat, d.TireDampCoefLat, 0.0f, kCoreValueLimit, o, "TireDampCoefLat");
    coreCheckFloat(t.SteeringLimit, d.SteeringLimit, o, "SteeringLimit");
    coreCheckFloat(t.SteeringOffset, d.SteeringOffset, o, "SteeringOffset");
    coreCheckFloat(t.BrakeCoef, d.BrakeCoef, o, "BrakeCoef");
    coreCheckFloat(t.HandbrakeCoef, d.HandbrakeCoef, o, "HandbrakeCoef");
    coreCheckFloat(t.CamberLimit, d.CamberLimit, o, "CamberLimit");
    coreCheckFloat(t.WobbleLimit, d.WobbleLimit, o, "WobbleLimit");
    coreCheckFloat(t.AxleLimit, d.AxleLimit, o, "AxleLimit");
    coreCheckFloat(t.TireDragCoefLong, d.TireDragCoefLong, o, "TireDragCoefLong");
    coreCheckFloat(t.TireDragCoefLat, d.TireDragCoefLat, o, "TireDragCoefLat");
    coreCheckFloat(t.StaticFric, d.StaticFric, o, "StaticFric");
    coreCheckFloat(t.SlidingFric, d.SlidingFric, o, "SlidingFric");
}

const Matrix34& vehWheel::Frame() const
{
    if (m_chassis && m_chassis->GetInstance())
        return *m_chassis->GetInstance()->GetMatrix();
    return m_body->GetMatrix();
}

float vehWheel::GravityScale() const { return m_chassis ? m_chassis->GravityFactor() : 1.0f; }

// The chassis may be null, but the body may not: ComputeLoad reads its mass, and Frame falls back
// on its matrix.
void vehWheel::Init(vehChassis* chassis, phRigidBody* body, const char* model, const char* pivot)
{
    m_chassis = chassis;
    m_body = body;
    Matrix34 placement;
    // The leading :: picks the free function, which the member GetPivot would otherwise hide.
    if (::GetPivot(placement, model, pivot)) {
        m_pivot = placement.d;
        coreCheckVector(m_pivot, Vector3{0.0f, 0.0f, 0.0f}, "vehWheel", "pivot");
    }
    if (!phArchetypeMgr::Instance)
        phArchetypeMgr::Create(kArchetypeCapacity);
    char name[64];
    coreFormatf(name, sizeof name, "%s_%s", model, pivot);
    const phArchetype* archetype = phArchetypeMgr::Instance->GetArchetype(name);
    const phBound* bound = archetype ? archetype->GetBound() : nullptr;
    if (bound) {
        m_radius = 0.5f * std::fabs(bound->GetBoxMax().y - bound->GetBoxMin().y);
        m_width = bound->GetBoxMax().x - bound->GetBoxMin().x;
    } else {
        // With no bound, the wheel is taken to stand on the plane of the car's origin, so its
        // pivot height is its radius.
        m_radius = m_pivot.y;
        m_width = 0.25f;
    }
    // A flat bound, or a pivot at or below the car's origin, gives no radius; the gearing and
    // the tyre's slip divide by it.
    coreCheckDivisor(m_radius, vehWheel().m_radius, "vehWheel", "radius");
    // Radius and width must be final here: the brake torques scale with the radius and the
    // outboard offset with the width.
    ComputeLoad();
    Matrix34 local;
    local.Identity();
    local.d = m_pivot;
    local.d.y += m_rideOffset;
    m_matrix.Product(local, Frame());
}

// Copies inputs only. The spring, tyre and brake constants keep their old values until ComputeLoad
// runs again.
void vehWheel::CopyTuning(const vehWheel& other)
{
    m_tune = other.m_tune;
    m_radius = other.m_radius;
    m_width = other.m_width;
}

void vehWheel::ComputeLoad()
{
    const float x = m_pivot.x, z = m_pivot.z;
    // A wheel within its own width of the centre line counts as central and gets no kingpin
    // offset. At x = -0.8 with a width of 0.25 the offset is -0.125.
    const bool outboard = std::fabs(x) > m_width && std::fabs(x) >= kCoreDivisorMin;
    m_outboard = outboard ? Sign(x) * m_width * 0.5f : 0.0f;
    m_invOptimumSlip2 = 1.0f / (m_tune.OptimumSlipPercent * m_tune.OptimumSlipPercent);
    const float weight = m_body->GetMass() * kGravity * GravityScale();
    float load;
    if (m_chassis) {
        // A wheel level with the centre (or on its centre line, to a millimetre) takes an even
        // share: the lever ratio would divide by zero.
        const Vector3& centre = m_chassis->GetCenterOfMass();
        // For a weight of 10000 and a centre of mass 0.3 toward positive z, wheels at z = 1.5 and
        // z = -1.5 get 6000 and 4000. An outboard wheel then takes its side's part of that, half
        // when the centre is in the middle.
        load = std::fabs(z) >= kCoreDivisorMin ? weight * std::fabs(z + centre.z) / (2.0f * std::fabs(z)) : 0.5f * weight;
        if (outboard)
            load *= std::fabs(x + centre.x) / (2.0f * std::fabs(x));
    } else {
        load = 0.5f * weight;
        if (std::fabs(x) > 0.01f)
            load *= 0.5f;
    }
    SetLoad(load);
}

// Fits a progressive spring through three points: no force at full droop (-e), the resting load at
// 0, and load * (1 + f * l / e) at the upper limit. With e = 0.1, l = 0.2 and f = 1.5 the last is
// four times the load. The factor's floor of 0.75 is written back into the tuning.
void vehWheel::SetLoad(float load)
{
    vehWheelTune& t = m_tune;
    m_load = load;
    t.SuspensionFactor = std::max(t.SuspensionFactor, 0.75f);
    const float e = t.SuspensionExtent, l = t.SuspensionLimit, f = t.SuspensionFactor;
    const float a = f * e + l;
    m_springRate = load * a / ((l + e) * e);
    m_progression = (f - 1.0f) / a;
    m_damping = std::fabs(m_springRate) <= 1e-6f ? 0.0f : 2.0f * t.SuspensionDampCoef * std::sqrt(m_springRate * load);
    // The mass that this load stands for, so a tyre damping coefficient of 1 means critical
    // damping.
    const float mass = load / (kGravity * GravityScale());
    m_longStiffness = 2.0f * load / t.TireDispLimitLong;
    m_longDamping = 2.0f * t.TireDampCoefLong * std::sqrt(m_longStiffness * mass);
    m_latStiffness = 2.0f * load / t.TireDispLimitLat;
    m_latDamping = 2.0f * t.TireDampCoefLat * std::sqrt(m_latStiffness * mass);
    // A BrakeCoef of 1 gives just the torque that static friction can hold at the resting load.
    m_maxBrakeTorque = t.StaticFric * m_radius * load * t.BrakeCoef;
    m_maxHandbrakeTorque = t.StaticFric * m_radius * load * t.HandbrakeCoef;
}

void vehWheel::SetControls(float steer, float brake, float handbrake)
{
    const float angle = -steer * m_tune.SteeringLimit;
    // The offset makes left and right wheels turn by different amounts. With steer 1, limit 0.5
    // and offset 0.2, the wheel at positive x turns -0.55 and the one at negative x -0.45.
    m_steerAngle = angle * (1.0f - angle * m_tune.SteeringOffset * Sign(m_pivot.x));
    m_brakeTorque = brake * m_maxBrakeTorque + handbrake * m_maxHandbrakeTorque;
}

// Replaces the torque from SetControls and bypasses both brake coefficients, so whichever is
// called last counts.
void vehWheel::SetBrakeFraction(float fraction) { m_brakeTorque = m_tune.StaticFric * m_load * m_radius * fraction; }

float vehWheel::TyreSquash() const
{
    // The tyre gives 5% of its radius at the resting load and reaches the 20% cap at four times
    // that load.
    const float squash = m_load > 0.0f ? 0.05f * m_radius * m_suspensionForce / m_load : 0.0f;
    return std::clamp(squash, 0.0f, 0.2f * m_radius);
}

void vehWheel::PlaceWheel()
{
    Matrix34 local;
    local.Identity();
    local.d = m_pivot;
    if (m_tune.SteeringLimit != 0.0f) {
        // The wheel swings about a kingpin inside it: in by the outboard offset, then out again
        // along the turned side row.
        local.MakeRotateY(m_steerAngle);
        // When the wheel points straight ahead the two shifts cancel, and the centre stays at the
        // pivot.
        local.d.x -= m_outboard;
        local.d.AddScaled(local.a, m_outboard);
    }
    local.d.y += m_rideOffset;
    m_matrix.Product(local, Frame());
    const Vector3& up = m_matrix.b;
    // The probe starts above the highest wheel position, and ends below the tyre's lowest point at
    // full droop, which is one radius plus the extent under the centre.
    m_probe.start = m_matrix.d + up * (m_tune.SuspensionLimit + 0.5f);
    m_probe.end = m_matrix.d - up * (1.414f * m_radius + m_tune.SuspensionExtent);
}

// Compression is positive upward from the resting position. The frame time must not be zero, since
// speeds are divided by it, and m_compression must still hold the previous step's value.
void vehWheel::UpdateSuspension(float compression, bool contact, float tilt, float extraSpeed)
{
    const float dt = datFrameTimer::Seconds();
    const float e = m_tune.SuspensionExtent, l = m_tune.SuspensionLimit;
    const float k = m_springRate, p = m_progression, c = m_damping;
    const float previous = m_compression;
    float x = compression;
    m_bottomed = 0;
    bool free = false;
    // Without ground in reach the target is full droop, where spring and load cancel. A wheel
    // still on its way down then has only the damper's negative force, which leads into the branch
    // below.
    if (!contact || x < -e) {
        x = -e;
        extraSpeed = 0.0f;
        free = true;
    }
    float speed = (x - previous) / dt;
    float force = k * x * (1.0f + p * x) + c * (speed + extraSpeed) + m_load;
    // Stays zero for a wheel in the air or against its upper stop; only a contact within the
    // travel sets it.
    m_implicit = 0.0f;
    if (force < 0.0f) {
        // The wheel drops faster than the spring alone would push it.
        const float denominator = dt * k + c;
        // Solves k * (x + e) + c * (x - previous) / dt = 0, the linear spring and damper in
        // balance at the end of the step. With no damping the wheel reaches -e at once; more
        // damping keeps it nearer its previous position.
        x = denominator > 0.0f ? (previous * c - dt * k * e) / denominator : -e;
        m_compression = x;
        m_compressionSpeed = (x - previous) / dt;
        m_suspensionForce = 0.0f;
        return;
    }
    if (x > l) {
        m_bottomed = 1;
        const float raw = x;
        x = l;
        speed = (x - previous) / dt;
        // The stored compression stops at the limit, but the spring term uses the raw value, so
        // deeper penetration still pushes harder.
        force = k * raw * (1.0f + p * l) + c * speed + m_load;
    } else if (!free) {
        // A contact seen almost edge-on would make the stiffness term unbounded.
        m_implicit = k * dt / std::max(tilt, 0.085f) + c * (1.0f + p * x);
    }
    m_compression = x;
    m_compressionSpeed = speed;
    m_suspensionForce = std::min(force, m_tune.SuspensionClamp * m_load);
}

float vehWheel::SurfaceBump(float speed)
{
    if (!m_surface || m_surfaceHeight == 0.0f || !(m_surfaceWidth > 0.0f))
        return 0.0f;
    const float draw = static_cast<float>(coreRand()) / 32768.0f;
    // The phase advances with distance covered, not time alone, and a random factor varies each
    // step so the bumps do not repeat evenly. With a width of 2, a phase of 0.5 is a quarter wave
    // and gives the full height.
    m_bumpPhase += (draw + 0.618f) * datFrameTimer::Seconds() * speed;
    m_bumpPhase = std::fmod(m_bumpPhase, m_surfaceWidth);
    return std::sin(6.2831855f * m_bumpPhase / m_surfaceWidth) * m_surfaceHeight;
}

// Gives a as a share of b's size, with a's sign, held to the range -1 to 1: 2 against -8 gives
// 0.25, and -5 against 3 gives -1. Testing a for zero first avoids 0 / 0.
float vehWheel::SlipRatio(float a, float b)
{
    if (a == 0.0f)
        return 0.0f;
    if (std::fabs(a) >= std::fabs(b))
        return Sign(a);
    return a / std::fabs(b);
}

void vehWheel::SetTyreGrip(float lateral, float longitudinal)
{
    // A factor that is not a finite positive number would make the tyre's forces meaningless.
    m_latGrip = std::isfinite(lateral) && lateral > 0.0f ? lateral : 1.0f;
    m_longGrip = std::isfinite(longitudinal) && longitudinal > 0.0f ? longitudinal : 1.0f;
}

// Friction follows a parabola that peaks at the optimum slip o. With o = 0.2, a slip of 0.1 gives
// 75% of the static value and an intensity of 0.25. At 0.4 the parabola is back to zero, so the
// sliding friction takes over, with an intensity of 0.625. ComputeLoad must have set
// m_invOptimumSlip2 from the same o.
float vehWheel::FrictionForSlip(float ratio, float& intensity, float grip) const
{
    const float o = m_tune.OptimumSlipPercent;
    const float r = std::fabs(ratio);
    const float staticMu = m_friction * grip * m_tune.StaticFric;
    const float curve = staticMu * r * (2.0f * o - r) * m_invOptimumSlip2;
    if (r <= o) {
        intensity = 0.5f * r / o;
        return curve;
    }
    // Intensity runs from 0 to 0.5 up to the optimum and from 0.5 to 1 beyond it, so the two parts
    // meet without a jump.
    intensity = 0.5f + 0.5f * (r - o) / (1.0f - o);
    return std::max(curve, m_friction * grip * m_tune.SlidingFric);
}
