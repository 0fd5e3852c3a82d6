/*
 * Adds riding forces and torques to a two-wheeled vehicle's rigid body from the driver's input,
 * the simulation's state and the wheel contacts. Update checks the borrowed pointers, the frame
 * time and both wheels once, measures the forward speed, and then runs the assists in a fixed
 * order; the helpers rely on those checks and do not repeat them. The assists share the pitch
 * state, which WheelieAndStoppie changes and SteeringAssist reads a frame later, and the sideways
 * centre of mass, which Balance shifts and Reset clears. Torques are scaled by the body's inertia,
 * so the tune values act like angular accelerations whatever the mass.
 */
#include "racing/vlcar/sim/gyro/BikeGyro.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/gyro/GyroSupport.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr std::uint32_t kPushCheat = 0x20000;
// The two speeds form a hysteresis band: the wobble starts above the higher one and runs until the
// speed drops below the lower one, so it does not flicker around a single threshold.
constexpr float         kWobbleStop = 15.645f;   // 35 miles per hour
constexpr float         kWobbleStart = 44.7f;    // 100 miles per hour
// Radians: past 60 degrees of pitch the target jumps to 120 degrees, so the bike goes on over
// instead of being held. The quarter turn scales WheelieAngle, a fraction of 90 degrees.
constexpr float         kLoopOut = 1.047f, kLoopOutTarget = 2.094f, kQuarterTurn = 1.5705f;

// Zero gives 0, not a side; BurnoutTurning and the fall in Balance compare or subtract this
// result.
float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

// Answers 0 without an engine or with an optimum speed that is not positive. The lower bound of 0
// keeps the square root in BurnoutTurning valid; there is no upper bound, so an over-revving
// engine gives more than 1.
float EngineRatio(const vlCarSim& sim)
{
    const vehEngine* engine = sim.GetEngine();
    return engine && engine->GetOptSpeed() > 0.0f ? std::max(0.0f, engine->GetSpeed() / engine->GetOptSpeed()) : 0.0f;
}

// Rounding can leave a matrix element slightly beyond 1, where asin would return NaN and spoil the
// torques; the clamp prevents that.
float ArcSine(float v) { return std::asin(std::clamp(v, -1.0f, 1.0f)); }

} // namespace

// These base-class values are also the fallbacks in PostLoad, which builds a fresh gyro to read
// them from.
vlBikeGyro::vlBikeGyro()
{
    Yaw = 1.0f;
    Pitch = 4.0f;
    Roll = 1.0f;
}

// Binds the tune file's keys to the members, so the key strings are part of the file format and
// must stay as they are when a member is renamed.
void vlBikeGyro::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "Turn", &Turn);
    parser.AddField(parFloat, "Drift", &Drift);
    parser.AddField(parFloat, "Spin180", &Spin180);
    parser.AddField(parFloat, "Reverse180", &Reverse180);
    parser.AddField(parFloat, "Yaw", &Yaw);
    parser.AddField(parFloat, "Pitch", &Pitch);
    parser.AddField(parFloat, "Roll", &Roll);
    parser.AddField(parFloat, "Lean", &Lean);
    parser.AddField(parFloat, "LeanAngle", &LeanAngle);
    parser.AddField(parFloat, "Wheelie", &Wheelie);
    parser.AddField(parFloat, "WheelieAngle", &WheelieAngle);
    parser.AddField(parFloat, "WheelieBoostAcc", &WheelieBoostAcc);
    parser.AddField(parFloat, "WheelieBoostDuration", &WheelieBoostDuration);
    parser.AddField(parFloat, "BrakeWobbleAmplitude", &BrakeWobbleAmplitude);
    parser.AddField(parFloat, "BrakeWobbleFrequency", &BrakeWobbleFrequency);
    parser.AddField(parFloat, "BurnoutTurn", &BurnoutTurn);
    parser.AddField(parFloat, "BurnoutLean", &BurnoutLean);
    parser.AddField(parFloat, "ReverseAcc", &ReverseAcc);
    parser.AddField(parFloat, "ReverseLimit", &ReverseLimit);
    parser.AddField(parFloat, "DriftThrust", &DriftThrust);
    parser.AddField(parFloat, "DriftDecay", &DriftDecay);
    parser.AddField(parFloat, "LeanFactor", &LeanFactor);
    parser.AddField(parFloat, "TurnFactor", &TurnFactor);
    parser.AddField(parFloat, "LeanOffsetCG", &LeanOffsetCG);
    parser.AddField(parFloat, "LeanBikeLimit", &LeanBikeLimit);
    parser.AddField(parFloat, "LeanGasLimit", &LeanGasLimit);
    parser.AddField(parFloat, "LeanBrakeLimit", &LeanBrakeLimit);
    parser.AddField(parFloat, "LeanSkidLimit", &LeanSkidLimit);
}

void vlBikeGyro::PostLoad()
{
    // A default-built gyro supplies the fallback for each check, so a default is written down in
    // one place only.
    const vlBikeGyro d;
    CheckBaseFields(d);
    CheckFloat(LeanAngle, d.LeanAngle, "LeanAngle");
    CheckFloat(WheelieAngle, d.WheelieAngle, "WheelieAngle");
    CheckFloat(WheelieBoostAcc, d.WheelieBoostAcc, "WheelieBoostAcc");
    // A boost that runs backward in time would never end.
    coreCheckFloat(WheelieBoostDuration, d.WheelieBoostDuration, 0.0f, kCoreValueLimit, GetClassName(), "WheelieBoostDuration");
    // The wobble's period divides the frame time.
    coreCheckDivisor(BrakeWobbleFrequency, d.BrakeWobbleFrequency, GetClassName(), "BrakeWobbleFrequency");
    CheckFloat(BrakeWobbleAmplitude, d.BrakeWobbleAmplitude, "BrakeWobbleAmplitude");
    CheckFloat(BurnoutTurn, d.BurnoutTurn, "BurnoutTurn");
    CheckFloat(BurnoutLean, d.BurnoutLean, "BurnoutLean");
    CheckFloat(ReverseAcc, d.ReverseAcc, "ReverseAcc");
    CheckFloat(ReverseLimit, d.ReverseLimit, "ReverseLimit");
    CheckFloat(DriftThrust, d.DriftThrust, "DriftThrust");
    CheckFloat(DriftDecay, d.DriftDecay, "DriftDecay");
    CheckFloat(LeanFactor, d.LeanFactor, "LeanFactor");
    CheckFloat(TurnFactor, d.TurnFactor, "TurnFactor");
    CheckFloat(LeanOffsetCG, d.LeanOffsetCG, "LeanOffsetCG");
    CheckFloat(LeanBikeLimit, d.LeanBikeLimit, "LeanBikeLimit");
    CheckFloat(LeanGasLimit, d.LeanGasLimit, "LeanGasLimit");
    CheckFloat(LeanBrakeLimit, d.LeanBrakeLimit, "LeanBrakeLimit");
    CheckFloat(LeanSkidLimit, d.LeanSkidLimit, "LeanSkidLimit");
}

void vlBikeGyro::Init(vlCarSim* sim, const char* tuneName)
{
    // Set before the base Init, so that an override reached from there, such as Reset, already
    // finds the simulation.
    m_sim = sim;
    vehGyro::Init(sim, tuneName);
}

void vlBikeGyro::Reset()
{
    m_pitch = m_roll = 0;
    // Without decay the drift value starts at its full thrust; with decay it starts at 0.
    m_driftValue = DriftDecay == 0.0f ? DriftThrust : 0.0f;
    m_wheelieTimer = 0.0f;
    // A negative wobble timer means off; 0 or more is the time within the current period.
    m_wobble = -1.0f;
    // Reset can run before Init has supplied a simulation. Only x is cleared, which undoes the
    // shift made by Balance and leaves the height and the fore-aft position alone.
    if (m_sim) {
        Vector3 centre = m_sim->GetCenterOfMass();
        centre.x = 0.0f;
        m_sim->SetCenterOfMass(centre);
    }
}

// Null when the chassis has no such wheel. Update tests Front and Rear before it calls the
// helpers, which dereference both without a test.
vehWheel* vlBikeGyro::Front() const { return m_sim->GetNumWheels() > 0 ? &m_sim->GetWheel(0) : nullptr; }

vehWheel* vlBikeGyro::Rear() const { return m_sim->GetNumWheels() > 1 ? &m_sim->GetWheel(1) : nullptr; }

void vlBikeGyro::Update()
{
    // The negated comparison also rejects a NaN frame time. A positive one is required because
    // Balance and PitchToward divide by it.
    const phRigidBody* body = Body();
    if (!m_sim || !body || !m_input || !(datFrameTimer::Seconds() > 0.0f) || !Front() || !Rear())
        return;
    if (m_sim->GetState() == vlCarSim::kCrashed || m_sim->GetState() == vlCarSim::kWipedOut)
        return;
    // The body's c row points backward, so the minus makes forward travel positive: moving at 20
    // m/s along -c gives v = 20.
    const float v = -body->GetVelocity().Dot(body->GetMatrix().c);
    SteeringAssist(v, GroundShare());
    BurnoutTurning();
    SpinsAndWobble(v);
    if ((assists & kDrift) && DriftThrust > 0.0f)
        vlDriftThrust(*m_sim, m_driftValue, std::max(0.0f, m_sim->handbrake), DriftThrust, DriftDecay, m_sim->throttle, 1.0f);
    Balance();
    WheelieAndStoppie();
    AirControl();
    CheatPush();
    ReversePush(v);
}

// Steers the yaw rate toward the one the steering geometry would give at this speed; the torque is
// proportional to the difference, so it fades as the bike reaches that rate.
void vlBikeGyro::SteeringAssist(float v, float share)
{
    if (!(Turn > 0.0f))
        return;
    const phRigidBody* body = Body();
    const vehWheel&    front = *Front();
    const vehWheel&    rear = *Rear();
    const float        wheelbase = rear.GetPivot().z - front.GetPivot().z;
    if (wheelbase == 0.0f)
        return;
    const Vector3 axis = rear.HasContact() ? rear.GetContactFrame().b : Vector3{0.0f, 1.0f, 0.0f};
    // While the bike rolls backward with the drive not spinning in reverse, the speed counts as
    // forward, so the steering direction does not flip.
    const float   u = v < 0.0f && DriveSpin() >= 0.0f ? std::fabs(v) : v;
    float         delta = (1.0f - front.Tune().OptimumSlipPercent) * m_sim->steering * front.Tune().SteeringLimit;
    // Leaning sharpens the steering by up to half, at leanRoll 1 or -1, but not during a wheelie
    // or stoppie.
    if (m_pitch == 0)
        delta *= std::fabs(m_input->leanRoll) * 0.5f + 1.0f;
    // With a slip of 0.2, steering 0.5 and a limit of 0.5, delta is 0.2; at 20 m/s and a wheelbase
    // of 1.5 the target is about -2.67 rad/s, a right turn.
    const float target = -delta * u / wheelbase;
    const float rate = body->GetAngVelocity().Dot(axis);
    TorqueAbout(axis, share * front.GetFriction() * TurnFactor * (target - rate) * body->GetAngInertia().y * Turn,
                rear.GetContactFrame().d, body->GetInvAngInertia().y);
}

// Turns the bike about its front contact while the handbrake holds it in a burnout, harder as the
// engine revs up.
void vlBikeGyro::BurnoutTurning()
{
    if (!(assists & kDrift) || !(Drift > 0.0f) || !(m_sim->handbrake > 0.0f) || !(m_sim->GetBurnoutLevel() > 0.0f))
        return;
    const phRigidBody* body = Body();
    const Matrix34&    contact = Front()->GetContactFrame();
    // The dot product is positive when the bike leans left of the ground normal. Steering right
    // then has the same sign and gets no torque, so the burnout does not turn against the lean.
    if (Sign(m_input->steering) == Sign(contact.b.Dot(body->GetMatrix().a)))
        return;
    const float amount = -(std::sqrt(EngineRatio(*m_sim)) * BurnoutTurn * m_input->steering * body->GetAngInertia().y * Drift);
    TorqueAbout(contact.b, amount, contact.d, body->GetInvAngInertia().y);
}

// Handles two effects of braking: a spin when the bike already slides sideways, and a side-to-side
// wobble of the rear wheel at high speed.
void vlBikeGyro::SpinsAndWobble(float v)
{
    if (!(assists & kSpins))
        return;
    const float b = m_sim->brake, h = m_sim->handbrake;
    // Letting go of both brakes switches the wobble off, so the next braking must exceed the start
    // speed again.
    if ((b <= 0.0f && h <= 0.0f) || (Spin180 <= 0.0f && Reverse180 <= 0.0f && BrakeWobbleAmplitude <= 0.0f)) {
        if (m_wobble >= 0.0f)
            m_wobble = -1.0f;
        return;
    }
    const phRigidBody* body = Body();
    const Matrix34&    m = body->GetMatrix();
    const float        steer = m_input->steering;
    // The sign is reversed for reverse spins, so the same steering turns the bike the other way.
    const float        c = DriveSpin() >= 0.0f ? Spin180 : -Reverse180;
    vlGyroContact      front;
    if (b > 0.0f && c != 0.0f && vlPairContact(Front(), m_sim->GetWheelSlot(vehChassis::kWhl1), front)) {
        const int   wheels = m_sim->GetNumWheels();
        // This is an integer division: 1 with both wheels of a two-wheeler down, 0 with one, so a
        // single raised wheel cancels the spin torque.
        const float all = static_cast<float>(m_sim->NumWheelsOnGround() / wheels);
        const float sideways = std::fabs(body->GetVelocity().Dot(m.a));
        TorqueAbout(front.normal, -(sideways * all * steer * b * body->GetAngInertia().y * c), front.point,
                    body->GetInvAngInertia().y);
    }
    if (BrakeWobbleAmplitude == 0.0f)
        return;
    if (m_wobble >= 0.0f && v < kWobbleStop)
        m_wobble = -1.0f;
    else if (m_wobble < 0.0f && v > kWobbleStart)
        m_wobble = 0.0f;
    if (m_wobble < 0.0f)
        return;
    // The timer wraps at BrakeWobbleFrequency, which is a period in seconds. The sign below flips
    // halfway: with 0.5 the push goes one way for 0.25 s, then the other for 0.25 s.
    m_wobble = std::fmod(m_wobble + datFrameTimer::Seconds(), BrakeWobbleFrequency);
    float a = m_wobble > 0.5f * BrakeWobbleFrequency ? -BrakeWobbleAmplitude : BrakeWobbleAmplitude;
    a *= b != 0.0f ? b : h;
    // Steering damps the wobble; full lock removes it.
    a *= 1.0f - std::fabs(steer);
    if (v < 10.0f)
        a *= v * 0.1f;
    // The amplitude acts as a sideways acceleration at the rear contact, since it is multiplied by
    // the mass. Holding the weight-transfer button suppresses the push while the timer keeps
    // running.
    const vehWheel& rear = *Rear();
    if (rear.HasContact() && !(m_input->buttons & vehInput::kWeightXfer))
        AddForceAtPoint(rear.GetContactFrame().a * (body->GetMass() * a), rear.GetContactFrame().d);
}

// Rolls the bike toward a target lean with a spring and damper about the line through its ground
// contacts. Past the lean limits the same torque pulls it down onto its side instead.
void vlBikeGyro::Balance()
{
    if (!(assists & kLean) || !(Lean > 0.0f))
        return;
    phRigidBody*    body = Body();
    const Matrix34& m = body->GetMatrix();
    const vehWheel& front = *Front();
    const vehWheel& rear = *Rear();
    const bool      burnout = m_sim->GetBurnoutLevel() > 0.0f;
    // The ground frame: a point, the lean axis (pointing backward like the body's z row) and the
    // ground's tilt across the bike.
    Vector3 point = body->GetPosition(), axis = m.c;
    float   groundTilt = 0.0f;
    if (front.HasContact() && rear.HasContact()) {
        point = (front.GetContactFrame().d + rear.GetContactFrame().d) * 0.5f;
        axis = rear.GetContactFrame().d - front.GetContactFrame().d;
        axis.Normalize();
        groundTilt = 0.5f * (front.GetContactFrame().a.y + rear.GetContactFrame().a.y);
    } else if (front.HasContact() || rear.HasContact()) {
        const Matrix34& contact = rear.HasContact() ? rear.GetContactFrame() : front.GetContactFrame();
        point = contact.d;
        axis = contact.c;
        groundTilt = contact.a.y;
    }
    if (burnout)
        groundTilt = 0.0f;
    // A bike tipped beyond about 135 degrees is left alone, since balancing would flip it back up.
    if (m.b.y <= -0.7f)
        return;
    // A bike in a handbrake burnout hardly moves, so engine speed stands in for road speed: half
    // the optimum with BurnoutLean 50 counts as 25.
    const float leanSpeed = burnout && m_sim->handbrake > 0.0f ? EngineRatio(*m_sim) * BurnoutLean : m_sim->GetSpeed();
    Vector3     centre = m_sim->GetCenterOfMass();
    // The rider's weight shift is gradual: with LeanOffsetCG 0.15 the rate is 0.3 per second, half
    // a second from the middle to full offset.
    Approach(centre.x, -(m_input->leanRoll * LeanOffsetCG), 2.0f * LeanOffsetCG, datFrameTimer::Seconds());
    m_sim->SetCenterOfMass(centre);

    // The target lean into the turn: a steering lean growing with the square of the steering
    // input, blended with the lean that balances the turn's sideways acceleration. Steering to
    // the right (positive) tips the side row's right end down.
    const float steer = m_sim->steering;
    const float steerLean = LeanAngle * steer * std::fabs(steer);
    // Doubling the rear pivot's z treats both wheels as equally far from the body's origin.
    const float wheelbase2 = 2.0f * rear.GetPivot().z;
    const float gravity = 9.8f * m_sim->GravityFactor();
    const float sideways = wheelbase2 != 0.0f ? leanSpeed * leanSpeed * steer * front.Tune().SteeringLimit / wheelbase2 : 0.0f;
    const float turnLean = gravity > 0.0f ? std::atan2(sideways, gravity) : 0.0f;
    // At 10 m/s with steering 0.5, a limit of 0.3 and a wheelbase of 1.5, sideways is 10 and
    // turnLean about 0.8; steerLean is 0.125 with LeanAngle 0.5. A LeanFactor of 0.2 blends them
    // to about -0.26 rad.
    const float target = -((1.0f - LeanFactor) * steerLean + LeanFactor * turnLean);
    float       error = ArcSine(m.a.y) - target;
    float       damping = body->GetAngVelocity().Dot(axis);
    const float lean = std::fabs(m.a.y - groundTilt);
    const float t = m_sim->throttle, b = m_sim->brake;
    // The lean is compared as a difference of sines, so 0.87 is about 60 degrees on flat ground.
    // The lower limits apply only while wheels slip, and throttle or brake lowers the slip needed:
    // full throttle brings the rear's from 1 down to 0.49.
    const bool  falls = !burnout && (lean > LeanBikeLimit ||
                                    (front.GetSlipIntensity() > 0.51f && rear.GetSlipIntensity() > 0.51f && lean > LeanSkidLimit) ||
                                    (rear.GetSlipIntensity() > 1.0f - 0.51f * t && lean > LeanGasLimit) ||
                                    (front.GetSlipIntensity() > 1.0f - 0.51f * b && lean > LeanBrakeLimit));
    if (falls) {
        damping = 0.0f;
        // Aims at the side the bike already leans to: a side-row height of 0.9 gives 3 x (0.9 - 1)
        // = -0.3, which drives it on toward 1. Damping is off so that nothing slows the fall.
        error = 3.0f * (m.a.y - Sign(m.a.y));
    }
    const vehAero* aero = m_sim->GetAero();
    const float    scale = aero ? aero->dampScale : 1.0f;
    const float    F = 1.0f / datFrameTimer::Seconds();
    TorqueAbout(axis, -(error * Lean + damping * F * 0.1f) * scale * body->GetAngInertia().z, point,
                body->GetInvAngInertia().z);
}

// A positive pitch is nose down, because the backward c row then points up. Dividing by the frame
// time makes the damping term worth a tenth of the pitch rate per frame at any frame rate.
void vlBikeGyro::PitchToward(const vehWheel& wheel, float target)
{
    const phRigidBody* body = Body();
    const Matrix34&    contact = wheel.GetContactFrame();
    const float        pitch = ArcSine(body->GetMatrix().c.y);
    const float        F = 1.0f / datFrameTimer::Seconds();
    const float amount = ((pitch - target) * Wheelie - body->GetAngVelocity().Dot(contact.a) * F * 0.1f) * body->GetAngInertia().x;
    TorqueAbout(contact.a, amount, contact.d, body->GetInvAngInertia().x);
}

// Runs the pitch state machine first and then applies the torque of the resulting state, so a
// wheelie or stoppie acts in the frame it starts.
void vlBikeGyro::WheelieAndStoppie()
{
    if (!(assists & kWheelie) || !(Wheelie > 0.0f))
        return;
    phRigidBody*    body = Body();
    const Matrix34& m = body->GetMatrix();
    const vehWheel& front = *Front();
    const vehWheel& rear = *Rear();
    const float     dt = datFrameTimer::Seconds();
    const bool      button = (m_input->buttons & vehInput::kWeightXfer) != 0;
    const float     p = m_input->leanPitch, r = m_input->leanRoll;
    const float     pitch = ArcSine(m.c.y);
    const float     S = m_sim->GetSpeed();

    if (m_pitch == 0 && button && DriveSpin() >= 0.0f && S > 5.0f && m_input->throttle > 0.0f && p > 0.5f &&
        std::fabs(r) < 0.5f) {
        m_pitch = 1;
        m_wheelieTimer = WheelieBoostDuration;
    } else if (m_pitch == 1 && ((front.HasContact() && (!button || p < -0.9f || m_wheelieTimer <= 0.0f)) || m.b.y < -0.7f)) {
        m_pitch = 99;
        m_wheelieTimer = 0.0f;
    } else if (m_pitch == 99 && front.HasContact()) {
        m_pitch = 0;
        m_wheelieTimer = 0.0f;
    }
    if (m_pitch == 1 || m_pitch == 99) {
        // An eased input of 1 gives k = 1 and, with WheelieAngle 0.6, a target of -0.94 rad, about
        // 54 degrees nose up. An ending wheelie uses -1, which presses the nose down until the
        // front wheel lands.
        const float k = m_pitch == 99 ? -1.0f : 2.0f * SinEase((p + 1.0f) * 0.5f * m_input->throttle * (button ? 1.0f : 0.0f)) - 1.0f;
        PitchToward(rear, pitch < -kLoopOut ? -kLoopOutTarget : k * WheelieAngle * -kQuarterTurn);
        if (m_wheelieTimer > 0.0f) {
            // The launch boost pushes forward only through a touching rear wheel, but its time
            // runs out in the air too.
            if (rear.HasContact())
                AddForceAtPoint(rear.GetContactFrame().c * -(body->GetMass() * WheelieBoostAcc), rear.GetContactFrame().d);
            m_wheelieTimer = std::max(0.0f, m_wheelieTimer - dt);
        }
        return;
    }

    // Starts only from the level state. The stoppie borrows the wheelie timer as its time limit
    // and gets no boost force.
    if (m_pitch == 0 && button && front.HasContact() && m_input->brake > 0.0f && p < 0.0f && std::fabs(r) < 0.5f) {
        m_pitch = -1;
        // While the rear wheel is up, neither low speed nor an expired timer ends the stoppie; it
        // must come down first.
        m_wheelieTimer = WheelieBoostDuration;
    } else if (m_pitch == -1 && ((!button && front.HasContact()) || m.b.y < -0.7f ||
                                 (rear.HasContact() && (S < 5.0f || m_wheelieTimer <= 0.0f)))) {
        m_pitch = 0;
        m_wheelieTimer = 0.0f;
    }
    if (m_pitch == -1) {
        float target = button && m_sim->NumWheelsOnGround() > 0
                           ? CosEase((1.0f - p) * 0.5f) * m_input->brake * WheelieAngle * kQuarterTurn
                           : 0.0f;
        if (pitch > kLoopOut)
            target = kLoopOutTarget;
        PitchToward(front, target);
        m_wheelieTimer = std::max(0.0f, m_wheelieTimer - dt);
    }
}

// The roll input drives both yaw and roll here, each with its own gain. The quarter-second delay
// keeps small hops from triggering it.
void vlBikeGyro::AirControl()
{
    if ((m_sim->GetAbilityLocks() & vlCarSim::kLockIAC) || !(assists & kAirPitchRoll) ||
        !(m_input->buttons & vehInput::kWeightXfer) || !(m_sim->GetAirborneTime() > 0.25f) ||
        !(Yaw > 0.0f || Pitch > 0.0f || Roll > 0.0f))
        return;
    phRigidBody*    body = Body();
    const Matrix34& m = body->GetMatrix();
    const Vector3&  inertia = body->GetAngInertia();
    const float     p = m_input->leanPitch, r = m_input->leanRoll;
    Vector3         torque = m.b * (-(r * Yaw) * inertia.y);
    torque.AddScaled(m.a, p * Pitch * inertia.x);
    torque.AddScaled(m.c, -(r * Roll) * inertia.z);
    // A non-finite torque is dropped, because adding it would spread to the body's motion.
    if (torque.IsFinite())
        body->AddTorque(torque);
}

void vlBikeGyro::CheatPush()
{
    if (!(vlCheats::CheatMask & kPushCheat) || m_input->handbrake == 0.0f || m_input->buttons == 0)
        return;
    phRigidBody* body = Body();
    const float  push = body->GetMass() * 3.0f;
    // Per unit of mass this is 2.25 forward and 0.03 up in the body's own frame.
    AddForceAtPoint(phRotateToWorld(body->GetMatrix(), Vector3{0.0f, 0.01f, -0.75f} * push), body->GetPosition());
}

void vlBikeGyro::ReversePush(float v)
{
    const vehTransmission* gearbox = m_sim->GetTransmission();
    const vehWheel&        rear = *Rear();
    if (!gearbox || gearbox->GetGear() != vehTransmission::kReverse || !(m_input->throttle > 0.0f) ||
        m_input->handbrake != 0.0f || !rear.HasContact())
        return;
    // The factor turns miles per hour into m/s. With Reverse 20 the goal is -8.94: at v = -5, k is
    // -3.94 and pushes backward; at v = -10, k would be 1.06 and is cut to ReverseLimit. The limit
    // therefore caps only the push that slows the car down.
    const float k = std::min(ReverseLimit, -(gearbox->Reverse * 0.447f) - v);
    AddForceAtPoint(rear.GetContactFrame().c * -(Body()->GetMass() * ReverseAcc * k), rear.GetContactFrame().d);
}
