/*
 * Adds handling aids to a car's rigid body as torques at pairs of touching wheels: handbrake and
 * brake turns, steering, riding on two side wheels, burnout wheelies and control in the air.
 * Update validates the simulation, body, input and frame time, refreshes the airborne timer and
 * lockout, and then calls the aids, which rely on those checks. Riding on two wheels is a small
 * state machine kept in the roll state, the side and a lockout counter; it also moves the
 * simulation's centre of mass. The simulation must be set before tuning, since one tune value is
 * stored there.
 */
#include "racing/vlcar/sim/gyro/CarGyro.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/gyro/GyroSupport.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr std::uint32_t kAirCheat = 0x1000;
// Counted in updates, not seconds, so their length varies with the frame rate.
constexpr std::int16_t  kStartLockout = 30, kLandingLockout = 30, kEndLockout = 10;

float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

// The engine's speed over its optimum speed, square-rooted (0 without an engine).
float EngineRatioRoot(const vlCarSim& sim)
{
    const vehEngine* engine = sim.GetEngine();
    if (!engine || !(engine->GetOptSpeed() > 0.0f))
        return 0.0f;
    return std::sqrt(std::max(0.0f, engine->GetSpeed() / engine->GetOptSpeed()));
}

} // namespace

// PostLoad falls back to these values too, through the default-built gyro it creates.
vlCarGyro::vlCarGyro()
{
    Spin180 = 10.0f;
    Reverse180 = 25.0f;
    Yaw = 1.0f;
    Pitch = 1.5f;
    Roll = 30.0f;
    Lean = 75.0f;
}

// The key strings belong to the tune file's format and need not match the members: RollTorque
// fills Roll.
void vlCarGyro::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "TurnFactor", &TurnFactor);
    parser.AddField(parFloat, "Turn", &Turn);
    parser.AddField(parFloat, "Drift", &Drift);
    parser.AddField(parFloat, "Spin180", &Spin180);
    parser.AddField(parFloat, "Reverse180", &Reverse180);
    parser.AddField(parFloat, "Lean", &Lean);
    parser.AddField(parFloat, "Wheelie", &Wheelie);
    parser.AddField(parFloat, "Yaw", &Yaw);
    parser.AddField(parFloat, "Pitch", &Pitch);
    parser.AddField(parFloat, "RollTorque", &Roll);
    parser.AddField(parFloat, "RollLimit", &RollLimit);
    parser.AddField(parFloat, "RollDamp", &RollDamp);
    parser.AddField(parFloat, "DriftThrust", &DriftThrust);
    parser.AddField(parFloat, "DriftDecay", &DriftDecay);
    parser.AddField(parFloat, "BurnoutTurn", &BurnoutTurn);
    parser.AddField(parFloat, "LeanLimit", &LeanLimit);
    parser.AddField(parFloat, "LeanDamp", &LeanDamp);
    parser.AddField(parFloat, "LeanImpulseUp", &LeanImpulseUp);
    parser.AddField(parFloat, "LeanImpulseDn", &LeanImpulseDn);
    parser.AddField(parFloat, "LeanSpeedMin", &LeanSpeedMin);
    parser.AddField(parFloat, "TwoWheelSteerLimit", &TwoWheelSteerLimit);
    parser.AddField(parFloat, "TwoWheelLeanAngle", &TwoWheelLeanAngle);
    parser.AddField(parFloat, "TwoWheelCOG", &TwoWheelCOG);
    parser.AddField(parFloat, "TwoWheelDrag", &TwoWheelDrag);
    // This value lives in the simulation, so it can be bound only once Init has set the pointer.
    if (m_sim)
        parser.AddField(parFloat, "TwoWheelPower", &m_sim->HillHorsepowerFactor);
}

void vlCarGyro::PostLoad()
{
    const vlCarGyro d;
    CheckBaseFields(d);
    CheckFloat(RollLimit, d.RollLimit, "RollLimit");
    CheckFloat(RollDamp, d.RollDamp, "RollDamp");
    CheckFloat(LeanLimit, d.LeanLimit, "LeanLimit");
    CheckFloat(LeanDamp, d.LeanDamp, "LeanDamp");
    CheckFloat(LeanImpulseUp, d.LeanImpulseUp, "LeanImpulseUp");
    CheckFloat(LeanImpulseDn, d.LeanImpulseDn, "LeanImpulseDn");
    CheckFloat(LeanSpeedMin, d.LeanSpeedMin, "LeanSpeedMin");
    CheckFloat(DriftThrust, d.DriftThrust, "DriftThrust");
    CheckFloat(DriftDecay, d.DriftDecay, "DriftDecay");
    CheckFloat(TurnFactor, d.TurnFactor, "TurnFactor");
    CheckFloat(BurnoutTurn, d.BurnoutTurn, "BurnoutTurn");
    CheckFloat(TwoWheelSteerLimit, d.TwoWheelSteerLimit, "TwoWheelSteerLimit");
    CheckFloat(TwoWheelLeanAngle, d.TwoWheelLeanAngle, "TwoWheelLeanAngle");
    CheckFloat(TwoWheelCOG, d.TwoWheelCOG, "TwoWheelCOG");
    CheckFloat(TwoWheelDrag, d.TwoWheelDrag, "TwoWheelDrag");
    // The fallback is a literal 0 because the default-built gyro has no simulation to read one
    // from. It matches the value Init sets.
    if (m_sim)
        CheckFloat(m_sim->HillHorsepowerFactor, 0.0f, "TwoWheelPower");
}

// The simulation is stored and its hill power cleared before the base Init gets the tune name, so
// a file without TwoWheelPower leaves 0 and not an earlier value.
void vlCarGyro::Init(vlCarSim* sim, const char* tuneName)
{
    m_sim = sim;
    if (sim)
        sim->HillHorsepowerFactor = 0.0f;
    vehGyro::Init(sim, tuneName);
    // An impulse of 0 means it follows Lean: a Lean of 75 gives 75 for the start and 150 for the
    // end. This must come after the base Init, or it would use the untuned Lean.
    if (LeanImpulseUp == 0.0f)
        LeanImpulseUp = Lean;
    if (LeanImpulseDn == 0.0f)
        LeanImpulseDn = 2.0f * Lean;
    // The cheat replaces the tuned air gains, so it must come last. The mask is read here only
    // once; AirControl reads it again for the delay.
    if (vlCheats::CheatMask & kAirCheat)
        Yaw = Pitch = 6.75f;
}

// Leaves the centre of mass alone; with the roll state at 0, the next TwoWheels that gets past its
// first test puts x back to 0.
void vlCarGyro::Reset()
{
    m_airborne = 0.0f;
    m_lockout = 0;
    m_pitch = m_roll = m_side = 0;
    m_driftValue = DriftDecay == 0.0f ? DriftThrust : 0.0f;
}

// Applies a yaw torque about the ground normal shared by two wheel slots, and does nothing when
// the pair yields no contact. Callers pass an amount already multiplied by the yaw inertia.
void vlCarGyro::TorqueAtPair(int first, int second, float amount)
{
    const phRigidBody* body = Body();
    vlGyroContact      contact;
    if (!body || !vlPairContact(m_sim->GetWheelSlot(static_cast<vehChassis::WheelSlot>(first)),
                                m_sim->GetWheelSlot(static_cast<vehChassis::WheelSlot>(second)), contact))
        return;
    TorqueAbout(contact.normal, amount, contact.point, body->GetInvAngInertia().y);
}

void vlCarGyro::Update()
{
    phRigidBody* body = Body();
    const float  dt = datFrameTimer::Seconds();
    // The frame time must be positive because later steps divide by it, and the negated test also
    // stops NaN.
    if (!m_sim || !body || !m_input || !(dt > 0.0f) || m_sim->GetNumWheels() <= 0)
        return;
    const Matrix34& m = body->GetMatrix();
    // The body's c row points backward, hence the minus: v is positive when driving forward.
    const float     v = -body->GetVelocity().Dot(m.c);
    const float     share = GroundShare();
    DriftAssist(v, share);
    // Must run before TwoWheels, which reads both the airborne time and the lockout. Landing
    // blocks a new two-wheel start for kLandingLockout updates.
    if (m_sim->NumWheelsOnGround() == 0) {
        m_airborne += dt;
    } else if (m_airborne > 0.0f) {
        m_airborne = 0.0f;
        m_lockout = kLandingLockout;
    }
    if ((assists & kDrift) && DriftThrust > 0.0f) {
        // During a burnout the handbrake asks for no drift thrust, as the car is meant to turn on
        // the spot.
        const float target = m_sim->GetBurnoutLevel() > 0.0f ? 0.0f : std::max(0.0f, m_sim->handbrake);
        vlDriftThrust(*m_sim, m_driftValue, target, DriftThrust, DriftDecay, m_sim->throttle,
                      m_sim->GetDrivetrain(0).GetNumWheels() > 0 ? m_sim->GetDrivetrain(0).GetWheel(0)->GetFriction() : 1.0f);
    }
    TwoWheels(v);
    BurnoutWheelie();
    Turning(v, share);
    AirControl();
}

// The handbrake has two uses: in a burnout it swings the car around with engine power, otherwise
// it helps a drift above 10 m/s.
void vlCarGyro::DriftAssist(float v, float share)
{
    const float h = m_sim->handbrake;
    if (!(assists & kDrift) || !(Drift > 0.0f) || !(h > 0.0f))
        return;
    const float iy = Body()->GetAngInertia().y;
    const float burnout = m_sim->GetBurnoutLevel();
    if (burnout > 0.0f) {
        float turn = EngineRatioRoot(*m_sim) * m_input->steering * BurnoutTurn * burnout;
        // Drivetrain type 1 turns the car at the rear pair; the others turn it at the front pair
        // with twice the strength.
        if (m_sim->GetDrivetrainType() == 1) {
            TorqueAtPair(vehChassis::kWhl2, vehChassis::kWhl3, -(turn * iy * Drift));
        } else {
            turn *= 2.0f;
            TorqueAtPair(vehChassis::kWhl0, vehChassis::kWhl1, -(turn * iy * Drift));
        }
    } else if (v > 10.0f) {
        // Grows with the square of the speed up to 25 m/s, where 25 x 25 x 0.04 = 25 joins the
        // linear part without a jump. At 20 m/s it is 16.
        const float k = v >= 25.0f ? v : v * v * 0.04f;
        TorqueAtPair(vehChassis::kWhl2, vehChassis::kWhl3, -(share * m_input->steering * k * h * iy * Drift));
    }
}

// Leaves the two-wheel state. The impulse is given only with a wheel on the ground, and the side
// must be read before it is cleared.
void vlCarGyro::EndTwoWheelDriving(bool onGround)
{
    phRigidBody* body = Body();
    if (onGround && body)
        body->AddAngularImpulse(body->GetMatrix().c * (-static_cast<float>(m_side) * LeanImpulseDn));
    m_roll = m_side = 0;
    // A short pause, so a flick still held does not start the next ride at once.
    m_lockout = kEndLockout;
}

// Starts, ends and then balances a ride on the two wheels of one side, in that order, so a ride
// that ends in this update gets no balancing torque.
void vlCarGyro::TwoWheels(float v)
{
    if (m_sim->GetNumWheels() != 4 || (m_sim->GetAbilityLocks() & vlCarSim::kLock2WD) || !(assists & kLean))
        return;
    phRigidBody*    body = Body();
    const Matrix34& m = body->GetMatrix();
    const bool      onGround = m_sim->NumWheelsOnGround() > 0;
    // Starting needs an upright car on the ground (b.y above 0.8 is a tilt under about 37
    // degrees), no burnout, enough speed and a flick with some sideways lean; a lean of 0 picks no
    // side.
    if (m_lockout == 0 && onGround && m.b.y > 0.8f && m_sim->GetBurnoutLevel() == 0.0f &&
        (m_input->buttons & vehInput::kFlick) && m_roll == 0 && v > LeanSpeedMin) {
        const float side = Sign(m_input->leanRoll);
        if (side != 0.0f) {
            m_roll = m_side = static_cast<std::int16_t>(side);
            Vector3 centre = m_sim->GetCenterOfMass();
            // A TwoWheelCOG of 1 moves the centre by half the car's width. With side 1, a width of
            // 2 and a factor of 0.5, x becomes -0.5.
            centre.x = -side * 0.5f * m_sim->GetSize().x * TwoWheelCOG;
            m_sim->SetCenterOfMass(centre);
            body->AddAngularImpulse(m.c * (side * LeanImpulseUp));
            for (vehChassis::WheelSlot slot : {vehChassis::kWhl0, vehChassis::kWhl1})
                if (vehWheel* wheel = m_sim->GetWheelSlot(slot))
                    wheel->Tune().SteeringLimit = 0.0f;
            m_lockout = kStartLockout;
        }
    }
    // Runs after the start test, so the update that sets a lockout already uses up one of its
    // counts.
    if (m_lockout > 0)
        --m_lockout;
    if (m_roll != 0) {
        // Letting go of the button or slowing down ends the ride even during the lockout. The
        // tests for a rolled-over or long-airborne car wait for it, which gives the starting kick
        // time to settle.
        if (!(m_input->buttons & vehInput::kWeightXfer) || m_roll == 99 || v < LeanSpeedMin)
            EndTwoWheelDriving(onGround);
        else if (m_lockout == 0 && (m.b.y < 0.0f || m_airborne > 1.0f))
            EndTwoWheelDriving(onGround);
    }
    // Repeated while the car is on four wheels, so the offset of a finished ride cannot linger.
    if (m_roll == 0) {
        Vector3 centre = m_sim->GetCenterOfMass();
        centre.x = 0.0f;
        m_sim->SetCenterOfMass(centre);
        return;
    }
    if (Lean > 0.0f) {
        const float F = 1.0f / datFrameTimer::Seconds();
        const float tilt = std::asin(std::clamp(m.a.y, -1.0f, 1.0f));
        const float wf = body->GetAngVelocity().Dot(m.c);
        // The ride balances where the tilt is minus the side times the wanted angle; a
        // TwoWheelLeanAngle of 0.5 means 0.785 rad, about 45 degrees. Clamping the error bounds
        // the spring torque while the car is still far from that angle.
        const float error = std::clamp(tilt + m_roll * TwoWheelLeanAngle * 1.5705f, -LeanLimit, LeanLimit);
        const float amount = -(error * Lean + wf * LeanDamp * F) * body->GetAngInertia().z;
        vlGyroContact contact;
        // A negative roll state rides on the left wheels, slots 0 and 2, a positive one on the
        // right. The torque acts at that pair's contact, and is skipped when there is none.
        const bool    left = m_roll < 0;
        if (vlPairContact(m_sim->GetWheelSlot(left ? vehChassis::kWhl0 : vehChassis::kWhl1),
                          m_sim->GetWheelSlot(left ? vehChassis::kWhl2 : vehChassis::kWhl3), contact))
            TorqueAbout(m.c, amount, contact.point, body->GetInvAngInertia().z);
        if (TwoWheelDrag != 0.0f) {
            // The drag has constant size at any speed and points against the direction of travel.
            Vector3 direction = body->GetVelocity();
            direction.Normalize();
            body->AddForce(direction * -TwoWheelDrag);
        }
    }
}

// Lifts the nose in a burnout without the handbrake; a burnout with it belongs to DriftAssist. At
// least one rear wheel must touch, because the torque acts about the rear axle's line on the
// ground.
void vlCarGyro::BurnoutWheelie()
{
    if (!(assists & kWheelie) || !(m_sim->GetBurnoutLevel() > 0.0f) || m_input->handbrake != 0.0f)
        return;
    phRigidBody*    body = Body();
    const Matrix34& m = body->GetMatrix();
    const vehWheel* left = m_sim->GetWheelSlot(vehChassis::kWhl2);
    const vehWheel* right = m_sim->GetWheelSlot(vehChassis::kWhl3);
    Vector3         axis, point;
    float           slope = 0.0f;
    if (vlWheelTouches(left) && vlWheelTouches(right)) {
        // Running from left to right makes the axis point the same way as the body's side row,
        // which the signs below depend on.
        axis = right->GetContactFrame().d - left->GetContactFrame().d;
        axis.Normalize();
        point = (left->GetContactFrame().d + right->GetContactFrame().d) * 0.5f;
        slope = 0.5f * (left->GetContactFrame().c.y + right->GetContactFrame().c.y);
    } else if (const vehWheel* one = vlWheelTouches(left) ? left : vlWheelTouches(right) ? right : nullptr) {
        axis = one->GetContactFrame().a;
        point = left && right ? (left->GetContactFrame().d + right->GetContactFrame().d) * 0.5f : one->GetContactFrame().d;
        slope = one->GetContactFrame().c.y;
    } else {
        return;
    }
    const float F = 1.0f / datFrameTimer::Seconds();
    const float G = 9.8f * m_sim->GravityFactor();
    const float S = m_sim->GetSpeed();
    const float throttle = m_input->throttle;
    // Negative pitch is nose up. Lean input, throttle and speed multiply, so a standing car or a
    // closed throttle gives 0. With both inputs at 1 and S squared equal to G, the angle is -0.79
    // x 0.785, about -0.62.
    const float theta = -0.79f * 0.5f * (m_input->leanPitch + 1.0f) * throttle * std::atan2(S * S, G);
    // The cross product points backward, so forward acceleration is negative; only that part adds
    // lift.
    const float accel = (body->GetTotalForce() * body->GetInvMass()).Dot(Cross(axis, m.b));
    const float c = accel < 0.0f ? std::atan2(accel, G) * throttle : 0.0f;
    // Compares the nose angle, measured from the ground's slope, with a blend of three quarters
    // rider input and one quarter acceleration.
    const float e = (m.c.y - slope) - std::sin(0.75f * theta + 0.25f * c);
    // The damping is divided by the frame time, so it is worth a tenth of the pitch rate per frame
    // at any frame rate.
    const float amount = (e * Wheelie - body->GetAngVelocity().Dot(axis) * F * 0.1f) * body->GetAngInertia().x;
    TorqueAbout(axis, amount, point, body->GetInvAngInertia().x);
}

// Picks exactly one yaw aid: a brake spin, a reverse handbrake spin, simple steering when
// TurnFactor is not positive, or a controller that follows the steering geometry. Braking
// therefore replaces the steering aid while spins are enabled.
void vlCarGyro::Turning(float v, float share)
{
    const vehWheel* front = m_sim->GetWheelSlot(vehChassis::kWhl0);
    const vehWheel* back = m_sim->GetWheelSlot(vehChassis::kWhl2);
    if (!(Turn > 0.0f) || !m_sim->GetWheelSlot(vehChassis::kWhl3) || !front || !back)
        return;
    const phRigidBody* body = Body();
    const float        iy = body->GetAngInertia().y;
    const float        s = m_sim->steering;
    const float        speed = std::fabs(v);
    const bool         reverse = m_sim->GetTransmission() && m_sim->GetTransmission()->GetGear() == vehTransmission::kReverse;
    if ((assists & kSpins) && m_sim->brake > 0.0f) {
        // Fades in up to 25 m/s: at 10 m/s only 0.4 of the steering counts, so braking at low
        // speed does not whirl the car around.
        const float turn = speed < 25.0f ? speed * s * 0.04f : s;
        TorqueAtPair(vehChassis::kWhl2, vehChassis::kWhl3, -(turn * iy * Spin180 * share));
    } else if ((assists & kSpins) && m_sim->handbrake > 0.0f && reverse && v < -5.0f) {
        float turn = -s;
        if (speed < 10.0f)
            turn *= speed * 0.1f;
        TorqueAtPair(vehChassis::kWhl2, vehChassis::kWhl3, turn * iy * Reverse180 * share);
    } else if (TurnFactor <= 0.0f) {
        // The sign of v reverses the turn when rolling backward, as real steering does, and below
        // 5 m/s the turn fades to nothing at standstill.
        float turn = Sign(v) * s;
        if (speed < 5.0f)
            turn *= speed * 0.2f;
        TorqueAtPair(vehChassis::kWhl2, vehChassis::kWhl3, share * turn * front->GetFriction() * iy * Turn);
    } else {
        const float wheelbase = back->GetPivot().z - front->GetPivot().z;
        vlGyroContact contact;
        if (wheelbase == 0.0f || !vlPairContact(back, m_sim->GetWheelSlot(vehChassis::kWhl3), contact))
            return;
        // With a slip of 0.1, steering 0.5, a limit of 0.5, 20 m/s and a wheelbase of 2.5, the
        // target is -1.8 rad/s. The torque follows the gap between target and actual rate, so it
        // also brakes a car that turns too fast.
        const float target = -(1.0f - front->Tune().OptimumSlipPercent) * s * front->Tune().SteeringLimit * v / wheelbase;
        const float rate = body->GetAngVelocity().Dot(contact.normal);
        const float r = speed < 5.0f ? speed * 0.2f : 1.0f;
        TorqueAbout(contact.normal, share * r * front->GetFriction() * iy * Turn * TurnFactor * (target - rate),
                    contact.point, body->GetInvAngInertia().y);
    }
}

// The driver controls yaw and pitch, while roll levels itself. Control starts after a quarter
// second in the air, or at once with the cheat, and only with the weight-transfer button held.
void vlCarGyro::AirControl()
{
    const float airborne = m_sim->GetAirborneTime();
    const bool  cheat = (vlCheats::CheatMask & kAirCheat) != 0;
    if ((m_sim->GetAbilityLocks() & vlCarSim::kLockIAC) || !(assists & kAirPitchRoll) ||
        !(m_input->buttons & vehInput::kWeightXfer) || !(cheat ? airborne > 0.0f : airborne > 0.25f) ||
        !(Yaw > 0.0f || Pitch > 0.0f || Roll > 0.0f))
        return;
    phRigidBody*    body = Body();
    const Matrix34& m = body->GetMatrix();
    const Vector3&  inertia = body->GetAngInertia();
    const float     F = 1.0f / datFrameTimer::Seconds();
    const float     tilt = std::asin(std::clamp(m.a.y, -1.0f, 1.0f));
    const Matrix34* instance = m_sim->GetInstance() ? m_sim->GetInstance()->GetMatrix() : &m;
    const float     wz = body->GetAngVelocity().Dot(instance->c);
    Vector3         torque = m.b * (-(m_input->leanRoll * Yaw) * inertia.y);
    torque.AddScaled(m.a, m_input->leanPitch * Pitch * inertia.x);
    // Roll takes no input: it is a spring toward level, with the tilt capped at RollLimit, plus
    // damping of the roll rate. A car far on its side is thus righted with bounded force.
    torque.AddScaled(m.c, -(std::clamp(tilt, -RollLimit, RollLimit) * Roll + wz * RollDamp * F) * inertia.z);
    // A torque that is not finite would corrupt the body's motion for good, so it is dropped.
    if (torque.IsFinite())
        body->AddTorque(torque);
}
