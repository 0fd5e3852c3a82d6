/*
 * Turns a steering target and the measured car state into eased pedals, steering and gear. Step
 * derives speed from the position change, lets ComputeControls pick wanted values and ease the
 * controls towards them, copies the result into the sim values, releases waiting requests and runs
 * Lean last. Controls, timers and impact level carry over between steps, so order matters: pedals
 * limited by Lean are where the next step starts from, not what the simulation gets in this one.
 * OnImpact raises the impact level and Step lets it decay.
 */
#include "racing/vlai/car/VehInput.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

#include "racing/vlcar/sim/CarAIInfo.h"
#include "racing/zel/src/math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace aiGround;

namespace {

constexpr float kMph = 0.44704f;
// Both allowances are the 2a of v² = vt² + 2ad: about 0.89 m/s² for speeding up and 8.9 m/s² for
// braking.
constexpr float kAccelerationAllowance = 2.0f * 0.89408f;
constexpr float kBrakingAllowance = 20.0f * 0.89408f;

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

constexpr float kHalfPi = 1.57079633f;

const vlCarAIInfo& Info(const aiVehCar& car)
{
    static const vlCarAIInfo defaults;
    return car.aiInfo != nullptr ? *car.aiInfo : defaults;
}

} // namespace

aiVehInput::aiVehInput() : vehControls(0)
{
    index = kAiPlayer;
    Reset();
}

void aiVehInput::Reset()
{
    vehControls::Reset();
    m_target.Reset();
    throttle = brake = steering = 0.0f;
    handbrake = 1.0f;
    gear = kNeutral;
    m_gearTimer = 0.0f;
    // Starts above the 0.666 s that ComputeControls demands after a change to reverse, so a car
    // that has just been reset may drive forwards at once.
    m_reverseTimer = 1.666f;
    m_impact = 0.0f;
    std::fill(std::begin(m_path), std::end(m_path), VEC3_ZERO);
    throttleLimit = 1.0f;
    m_circleFactor = 1.0f;
    steerGammaEnabled = 1;
    burnoutStart = brakeStandStart = wheelieAllowed = stoppieAllowed = 0;
    turboRequest = nitroRequest = 0;
    powerUpRequest = 0;
}

Vector3 aiVehInput::SteeringCurve(const Vector3& p0, const Vector3& p1, const Vector3& t, Vector3* points,
                                  Vector3* tangents)
{
    const Vector3 span = p1 - p0;
    const float   length = span.Mag();
    Vector3       u = span;
    Vector3       endTangent = VEC3_ZERO;
    if (length > 1.0f) {
        u = span * (1.0f / length);
        const float x = 0.02f * length;
        // Longest (1.5625 L) at 50 m: a far target is approached along its direction early.
        endTangent = t * (1.25f * length * (0.25f + x * std::exp(1.0f - x)));
    }
    // A cubic a·s³ + b·s² relative to p0: a + b is the span, so it ends at p1, and its slope
    // there, 3a + 2b, is the end tangent. Near the start b dominates, which swings the car wide of
    // the target. With 50 m straight ahead and an arrival direction to the right, b is 150
    // forwards and 78 to the left, so the car first steers about 27 degrees left.
    const Vector3 a = endTangent - u * (2.0f * length);
    const Vector3 b = u * (3.0f * length) - endTangent;
    const auto    at = [&](float s) { return a * (s * s * s) + b * (s * s); };

    // The slope at s = 0 is zero, so the starting direction is read a little way along the curve.
    // For the same reason the first tangent below stays a zero vector.
    Vector3 direction = at(0.01f);
    if (direction.Mag2() > 1e-12f)
        direction.Normalize();
    const Vector3 lift{0.0f, 0.5f, 0.0f};
    for (int i = 0; i < kCurvePoints; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(kCurvePoints - 1);
        if (points != nullptr)
            points[i] = at(s) + lift;
        if (tangents != nullptr) {
            tangents[i] = a * (3.0f * s * s) + b * (2.0f * s);
            if (tangents[i].Mag2() > 1e-12f)
                tangents[i].Normalize();
        }
    }
    return direction;
}

float aiVehInput::SteerAngle(const Vector3& direction, const Vector3& forward)
{
    // The car simulation turns positive steering towards the car's side row a (its right, with up
    // b and forward -c); on the ground that row is the forward axis's "left normal" (-F.z, 0, F.x).
    const float across = Dot(direction, LeftNormal(forward));
    if (Dot(direction, forward) >= 0.0f)
        return std::asin(Clamp1(across));
    // Behind the car the sine of the angle shrinks again: a target straight behind would give no
    // steering at all and the car would drive away from it. Turn fully, towards the side it lies on.
    return across < 0.0f ? -kHalfPi : kHalfPi;
}

float aiVehInput::SteerShape(float angle, float speed, const vlCarAIInfo& info) const
{
    // The result is a steering input from -1 to 1, not an angle. With SteerScalar 2 and SteerGamma
    // 2, 0.2 rad would give 0.4 at low speed and 0.16 above 30 mph.
    float m = std::max(std::min(std::fabs(angle) * info.SteerScalar, 1.0f), 0.0f);
    if (steerGammaEnabled != 0 && speed > 30.0f * kMph)
        m = std::pow(m, info.SteerGamma);
    return angle > 0.0f ? m : angle < 0.0f ? -m : 0.0f;
}

void aiVehInput::SetGear(std::int16_t next)
{
    if (next == gear)
        return;
    // ComputeControls gives throttle only once this timer is above zero, so a change to drive or
    // reverse costs at least one step without throttle. Asking for the gear already engaged
    // returns above and leaves both timers running.
    if (next == kDrive || next == kReverse || (gear == kDrive && next == kNeutral && m_forwardSpeed > 0.0f))
        m_gearTimer = 0.0f;
    if (next == kReverse)
        m_reverseTimer = 0.0f;
    gear = next;
}

bool aiVehInput::Reachable(const aiVehCar& car) const
{
    const float   radius = (0.1f * m_speed + 3.0f) * m_circleFactor;
    const float   o = car.rearOffset;
    // Puts the two circle centres level with the rear point, so that both circles pass through the
    // car's position. The max keeps the root real when the rear offset exceeds the radius.
    const float   side = std::sqrt(std::max(radius * radius - o * o, 0.0f));
    const Vector3 forward = Unit(car.backward * -1.0f);
    const Vector3 rear = Flat(car.position + car.backward * o);
    const Vector3 left = LeftNormal(forward);
    const Vector3 target = Flat(m_target.position);
    if (Distance(target, rear + left * side) < radius || Distance(target, rear - left * side) < radius)
        return false;
    // A target behind must also lie beyond the far side of the circles. At rest with no rear
    // offset, radius and side are both 3 m: a point 2 m straight behind is outside both circles
    // but still nearer than 6 m, so the car backs up.
    if (Dot(target - rear, forward) < 0.0f)
        return Distance(target, rear) > radius + side;
    return true;
}

void aiVehInput::ComputeControls(const aiVehCar& car, float dt, const vlCarAIInfo& info)
{
    const Vector3 p = car.position;
    const float   distance = (m_target.position - p).Mag();
    float         wantSteer = 0.0f, wantThrottle = 0.0f, wantBrake = 0.0f, wantHandbrake = 0.0f;
    m_path[0] = p;
    std::fill(std::begin(m_path) + 1, std::end(m_path), m_target.position);

    if (distance < 1.0f) {
        wantBrake = 1.0f;
        if (m_speed < 20.0f * kMph)
            SetGear(kNeutral);
    } else if (Reachable(car) && m_reverseTimer > 0.666f) {
        m_circleFactor = 1.0f;
        if (gear == kDrive)
            m_gearTimer += dt;
        else
            SetGear(kDrive);
        // Still rolling backwards faster than 2 mph: brake first, and leave steering and throttle
        // for when the car has nearly stopped.
        if (m_forwardSpeed < -0.89408f) {
            wantBrake = 1.0f;
        } else {
            Vector3       points[kCurvePoints];
            const Vector3 d = SteeringCurve(p, m_target.position, m_target.direction, points);
            for (int i = 1; i < kCurvePoints; ++i)
                m_path[i] = p + points[i];
            const Vector3 forward = Unit(car.backward * -1.0f);
            wantSteer = SteerShape(SteerAngle(d, forward), m_speed, info);

            // The target speed need only be met on arrival, so distance raises both limits. For 10
            // m/s at 3 m they are about 10.3 and 12.4 m/s: below the first the car accelerates,
            // above the second it brakes, and at 11 m/s it coasts.
            const float vt = m_target.speed;
            const float a2 = vt * vt + kAccelerationAllowance * distance;
            const float b2 = vt * vt + kBrakingAllowance * distance;
            const float v2 = m_speed * m_speed;
            if (v2 > b2)
                wantBrake = b2 <= 0.0f ? 1.0f : std::clamp((m_speed - std::sqrt(b2)) * 0.2f, 0.0f, 1.0f);
            else if (v2 < a2 && m_gearTimer > 0.0f)
                wantThrottle = (a2 <= 0.0f || vt > 55.0f * kMph) ? 1.0f
                                                                  : std::clamp((std::sqrt(a2) - m_speed) * 0.666f, 0.0f, 1.0f);

            // A handbrake turn onto a road well off the heading at speed.
            const Vector3& r = m_target.roadDirection;
            const Vector3& h = car.heading;
            const float    turn = r.x * h.z - r.z * h.x;
            if (car.vehicleType != 2 && m_speed > 70.0f * kMph && m_target.planeDistance > 10.0f &&
                std::fabs(Dot(r, h)) < 0.91f && wantSteer * turn > 0.0f && std::fabs(wantSteer) > 0.1f) {
                wantHandbrake = 1.0f;
                wantSteer *= info.HBSteerMultiplier;
            }
        }
    } else {
        // Back up: brake to a stop, then reverse with half throttle and opposite steering. The
        // input is the y of (the way to the target x the backward axis): negated, the side the
        // target lies on as forward driving steers to it.
        m_circleFactor = 1.1f;
        // The larger circle factor set above is hysteresis: once backing up, the target must clear
        // a circle 10 % wider before the car drives forwards again.
        const float input = Clamp1(-Cross2(Unit(m_target.position - p), car.backward));
        if (m_forwardSpeed <= 1.0f * kMph) {
            wantSteer = SteerShape(std::asin(input), m_speed, info);
            if (gear <= kReverse) {
                m_gearTimer += dt;
                m_reverseTimer += dt;
            } else {
                // Reverse is engaged only when the car rolls forwards at 1 mph or less. From here
                // the reverse timer must pass 0.666 s before the forward branch can take over,
                // even if the target becomes reachable sooner.
                SetGear(kReverse);
                m_gearTimer = m_reverseTimer = 0.0f;
            }
            if (m_gearTimer > 0.0f)
                wantThrottle = 0.5f;
        } else {
            wantSteer = SteerShape(std::asin(-input), m_speed, info);
            if (gear > kNeutral)
                SetGear(kNeutral);
            wantBrake = 1.0f;
        }
    }

    // Rates are per second. Turning further out from centre uses 4 and returning uses 6; from
    // exactly 0 the product is 0, so the first step also uses 6. At 60 steps a second full lock
    // takes 15 steps: 0.1, then 0.9 at 0.067 a step.
    Approach(steering, wantSteer, (steering - wantSteer) * steering < 0.0f ? 4.0f : 6.0f, dt);
    // Applied on top of the step above: 5 back to centre outweighs 4 outwards, so a hit car
    // straightens its wheels whatever it wants to steer.
    if (m_impact > 0.1f)
        Approach(steering, 0.0f, 5.0f, dt);
    // The brake takes half a second to come on fully but is released almost at once.
    Approach(brake, wantBrake, brake < wantBrake ? 2.0f : 30.0f, dt);
    Approach(handbrake, wantHandbrake, 10.0f, dt);
    Approach(throttle, wantThrottle, 35.0f, dt);
}

void aiVehInput::Lean(const aiVehCar& car)
{
    if (car.airTime > 0.01f && m_target.fresh != 0) {
        leanPitch = Clamp1(10.0f * car.pitchRate);
        leanRoll = Clamp1(2.0f * steering);
        buttons |= kLeanActive;
        return;
    }
    if (car.vehicleType != 2) {
        leanPitch = 1.0f;
        return;
    }
    handbrake = 0.0f;
    // From here on only two-wheelers on the ground, or in the air without a fresh target.
    const float s = std::fabs(steering);
    if (s > 0.5f) {
        leanRoll = Clamp1(steering);
        buttons |= kLeanActive;
    } else {
        leanPitch = leanRoll = 0.0f;
        buttons &= static_cast<std::uint16_t>(~kLeanActive);
        if (wheelieAllowed != 0 && s < 0.075f && throttle >= 1.0f && m_speed > 10.0f && m_speed < 50.0f) {
            // Holds the nose at a pitch of about 45 degrees: the lean is full when level, 0.57
            // when the angle is -0.5 rad, and zero at -0.785.
            leanPitch = -Clamp1(2.0f * (-0.78525f - std::asin(Clamp1(car.pitchSine))));
            buttons |= kLeanActive;
        } else if (stoppieAllowed != 0 && steering < 0.075f && throttle >= 1.0f && m_speed > 50.0f) {
            leanPitch = -1.0f;
            buttons |= kLeanActive;
        }
    }
    // At speed, steering takes grip from the pedals: with steering at 0.5 the brake is held to
    // 0.25 and the throttle to 0.5.
    if (m_speed > 25.0f) {
        brake = std::min(brake, (1.0f - s) * (1.0f - s));
        throttle = std::min(throttle, 1.0f - s);
    }
}

aiVehActions aiVehInput::Step(const aiVehCar& car, float dt)
{
    aiVehActions actions;
    if (dt > 0.0f && m_havePosition) {
        const Vector3 moved = car.position - m_lastPosition;
        m_speed = moved.Mag() / dt;
        m_forwardSpeed = -(moved.x * car.backward.x + moved.y * car.backward.y + moved.z * car.backward.z) / dt;
    }
    m_lastPosition = car.position;
    m_havePosition = true;
    m_dt = dt;

    // A standing start bypasses the normal controls: timers, pending requests and impact decay all
    // wait, and the eased pedals keep their values for when it ends. Burnout wins if both flags
    // are set.
    if (burnoutStart != 0 || brakeStandStart != 0) {
        const bool burnout = burnoutStart != 0;
        simThrottle = 1.0f;
        simSteering = steering = 0.0f;
        simHandbrake = burnout ? 1.0f : 0.0f;
        simBrake = burnout ? 0.0f : 1.0f;
        gear = burnout ? kDrive : kNeutral;
        actions.forceGear = true;
        return actions;
    }

    const std::int16_t before = gear;
    ComputeControls(car, dt, Info(car));
    if (gear != before)
        actions.shift = gear == kReverse ? -1 : gear == kDrive ? 1 : 0;
    actions.capDrivetrain = m_impact > 0.5f;
    // Lowers the eased throttle itself, so a turbo request, which needs 0.99, keeps waiting while
    // the limiter acts.
    if (car.hasTurbo && car.turboLimiting)
        throttle = std::min(throttle, 0.7f);
    // The limit touches only the simulation's copy; the turbo and wheelie checks still see the
    // full pedal.
    simThrottle = std::min(throttle, throttleLimit);
    simSteering = steering;
    simHandbrake = handbrake;
    simBrake = brake;

    // Requests pass through two stages. This one waits for a straight at full throttle, then
    // becomes a pending flag that holds until the car has a turbo and is cleared on firing, so one
    // request fires once. Nitro and power-ups skip the first wait.
    if (turboRequest != 0 && std::fabs(steering) <= 0.01f && throttle >= 0.99f) {
        turboRequest = 0;
        buttons |= kTurboPending;
    }
    if ((buttons & kTurboPending) != 0 && car.hasTurbo) {
        actions.fireTurbo = true;
        buttons &= static_cast<std::uint16_t>(~kTurboPending);
    }
    if (nitroRequest != 0) {
        nitroRequest = 0;
        buttons |= kNitroPending;
    }
    if ((buttons & kNitroPending) != 0 && car.hasNitro) {
        actions.fireNitro = true;
        buttons &= static_cast<std::uint16_t>(~kNitroPending);
    }
    if (powerUpRequest != 0) {
        buttons |= powerUpRequest < 0 ? kPowerUpPending | kPowerUpBackwards : kPowerUpPending;
        powerUpRequest = 0;
    }
    if ((buttons & kPowerUpPending) != 0 && car.hasPowerUp) {
        actions.usePowerUp = true;
        actions.powerUpBackwards = (buttons & kPowerUpBackwards) != 0;
        buttons &= static_cast<std::uint16_t>(~(kPowerUpPending | kPowerUpBackwards));
    }

    Lean(car);
    Approach(m_impact, 0.0f, 1.0f, dt);
    return actions;
}

bool aiVehInput::OnImpact(const aiVehCar& car, float across, bool otherIsVehicle, float otherAlong)
{
    if (m_speed <= 25.0f || !otherIsVehicle)
        return false;
    // Four-wheelers react only to a vehicle more than 1 m behind their centre; two-wheelers react
    // to one on any side.
    const bool twoWheels = car.vehicleType == 2;
    if (!twoWheels && otherAlong >= -1.0f)
        return false;
    if (std::fabs(across) > 100.0f) {
        // The rate is 2 per second up to 40.2 m/s (90 mph) and climbs to 4 at twice that speed. At
        // 60 steps a second a slower car gains 0.033 per hit and a two-wheeler 0.167, against a
        // decay of 0.017 per step.
        float rise = 2.0f * (1.0f + std::clamp((m_speed - 40.2336f) * 0.024854848f, 0.0f, 1.0f));
        if (twoWheels)
            rise *= 5.0f;
        Approach(m_impact, 1.0f, rise, m_dt);
    }
    return twoWheels && m_impact > 0.5f;
}
