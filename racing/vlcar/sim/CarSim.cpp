/*
 * Assembles a car's simulation and turns the driver's inputs into wheel, gearbox and engine
 * settings. Build creates the parts, loads the tuning and resets the car. After that UpdateSpeed
 * follows the car's attitude, air time and damping, while ApplyControls filters the inputs through
 * the race state and then, in a fixed order, writes the wheels, the gearbox hold, the centre of
 * mass, the burnout and the grip. The two share m_centerOfMass and the aero part's dampScale, so a
 * change made in one is seen by the other on a later call.
 */
#include "racing/vlcar/sim/CarSim.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/sim/CarAIInfo.h"
#include "racing/vlcar/sim/CarAero.h"
#include "racing/vlcar/sim/CarBuoyancy.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/Auto.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/sim/Bound.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr std::uint32_t kPlayerCarTypeFlag = 2048;
constexpr float         kHoldBrakeSpeed = 6.705f;   // 15 mph

} // namespace

vlCarSim::vlCarSim() = default;

vlCarSim::~vlCarSim() = default;

void vlCarSim::SetNitro(std::unique_ptr<vlNitro> nitro) { m_nitro = std::move(nitro); }

void vlCarSim::SetTurbo(std::unique_ptr<vlSSTurbo> turbo) { m_turbo = std::move(turbo); }

void vlCarSim::SetAIInfo(std::unique_ptr<vlCarAIInfo> info) { m_aiInfo = std::move(info); }

// ---- building and tuning -----------------------------------------------------------------------

void vlCarSim::AddFields(datParser& parser)
{
    vehChassis::AddFields(parser);
    parser.AddField(parFloat, "SteeringLimit", &SteeringLimit);
    parser.AddField(parFloat, "CenterOfMassY", &CenterOfMassY);
    parser.AddField(parFloat, "SSSValue", &SSSValue);
    parser.AddField(parFloat, "SSSThreshold", &SSSThreshold);
    parser.AddField(parFloat, "HillHorsepowerFactor", &HillHorsepowerFactor);
    parser.AddField(parFloat, "CarFrictionHandlingWipeout", &CarFrictionHandlingWipeout);
    parser.AddField(parFloat, "AeroDampFactor", &AeroDampFactor);
    parser.AddField(parFloat, "LandingDampFactor", &LandingDampFactor);
    // A block is offered only for a part that is already installed, so nitro, AI info and turbo
    // have to be set before this runs.
    if (m_nitro)
        m_nitro->AddFields(*parser.AddParser("Nitro"));
    if (m_aiInfo)
        m_aiInfo->AddFields(*parser.AddParser("AIInfo"));
    if (m_turbo)
        m_turbo->AddFields(*parser.AddParser("SSTurbo"));
    datParser& burnout = *parser.AddParser("BurnOut");
    burnout.AddField(parFloat, "Burnout_Threshold_Speed", &Burnout_Threshold_Speed);
    burnout.AddField(parFloat, "Burnout_Increase_Speed", &Burnout_Increase_Speed);
    burnout.AddField(parFloat, "Burnout_Decrease_Speed", &Burnout_Decrease_Speed);
    burnout.AddField(parFloat, "Burnout_Boost_Speed", &Burnout_Boost_Speed);
    burnout.AddField(parFloat, "Burnout_Damage_Amount", &Burnout_Damage_Amount);
    parser.AddField(parFloat, "Medium_Lod", &Medium_Lod);
    parser.AddField(parFloat, "Low_Lod", &Low_Lod);
    parser.AddField(parFloat, "Very_Low_Lod", &Very_Low_Lod);
}

void vlCarSim::MakeCollider(const char* model, phInst& instance)
{
    vehChassis::MakeCollider(model, instance);
    instance.flags |= 4;
    if (phArchetype* archetype = GetArchetype()) {
        archetype->SetTypeFlag(0x8000 | 0x20000, true);
        archetype->SetIncludeFlag(0x4000, true);
    }
}

void vlCarSim::MakeAero() { SetAero(memNew vlCarAero); }

void vlCarSim::MakeFluid() { SetFluid(memNew vlCarBuoyancy); }

void vlCarSim::MakeWheels(const char* model)
{
    vehChassis::MakeWheels(model);
    for (int i = 0; i < m_numWheels; ++i) {
        vehWheelTune& tune = m_wheels[i].Tune();
        if (i < 2) {
            tune.BrakeCoef = 0.25f;
            if (m_numWheels > 2)
                tune.SteeringOffset = 0.15f;
        } else {
            tune.BrakeCoef = 1.1f;
        }
        tune.TireDispLimitLong = 0.075f;
        tune.TireDampCoefLong = 0.4f;
        tune.TireDragCoefLong = 0.0f;
        tune.SuspensionLimit = 0.33f;
    }
}

void vlCarSim::CheckGameTuning()
{
    // A default-constructed car supplies the fallback values, so they stay equal to the members'
    // defaults and need no second list.
    const vlCarSim d;
    const char*    o = "vlCarSim";
    const struct {
        float*      value;
        float       fallback;
        float       lo;
        const char* name;
    } kFields[] = {
        {&SteeringLimit, d.SteeringLimit, -kCoreValueLimit, "SteeringLimit"},
        {&CenterOfMassY, d.CenterOfMassY, -kCoreValueLimit, "CenterOfMassY"},
        {&SSSValue, d.SSSValue, -kCoreValueLimit, "SSSValue"},
        {&SSSThreshold, d.SSSThreshold, -kCoreValueLimit, "SSSThreshold"},
        {&HillHorsepowerFactor, d.HillHorsepowerFactor, -kCoreValueLimit, "HillHorsepowerFactor"},
        // A grip divides the wheels' friction.
        {&CarFrictionHandlingWipeout, d.CarFrictionHandlingWipeout, kCoreDivisorMin, "CarFrictionHandlingWipeout"},
        // Damping scales: a negative one would push the spin on.
        {&AeroDampFactor, d.AeroDampFactor, 0.0f, "AeroDampFactor"},
        {&LandingDampFactor, d.LandingDampFactor, 0.0f, "LandingDampFactor"},
        {&Burnout_Threshold_Speed, d.Burnout_Threshold_Speed, -kCoreValueLimit, "Burnout_Threshold_Speed"},
        {&Burnout_Increase_Speed, d.Burnout_Increase_Speed, -kCoreValueLimit, "Burnout_Increase_Speed"},
        {&Burnout_Decrease_Speed, d.Burnout_Decrease_Speed, -kCoreValueLimit, "Burnout_Decrease_Speed"},
        {&Burnout_Boost_Speed, d.Burnout_Boost_Speed, -kCoreValueLimit, "Burnout_Boost_Speed"},
        {&Burnout_Damage_Amount, d.Burnout_Damage_Amount, -kCoreValueLimit, "Burnout_Damage_Amount"},
        {&Medium_Lod, d.Medium_Lod, -kCoreValueLimit, "Medium_Lod"},
        {&Low_Lod, d.Low_Lod, -kCoreValueLimit, "Low_Lod"},
        {&Very_Low_Lod, d.Very_Low_Lod, -kCoreValueLimit, "Very_Low_Lod"},
    };
    for (const auto& field : kFields)
        coreCheckFloat(*field.value, field.fallback, field.lo, kCoreValueLimit, o, field.name);
    if (m_nitro)
        m_nitro->CheckFields();
}

void vlCarSim::PostLoad()
{
    // The tuned values are checked before anything here is derived from them. Zero in
    // CenterOfMassY or SteeringLimit means not tuned: the first then takes the height the chassis
    // has, the second the limit of wheel 0.
    CheckGameTuning();
    vehChassis::PostLoad();
    if (CenterOfMassY == 0.0f)
        CenterOfMassY = m_centerOfMass.y;
    // ShiftCentreOfMass and Burnout move z away; this copy is what they and Reset return to.
    m_restComZ = m_centerOfMass.z;
    if (m_turbo)
        m_turbo->CheckFields();
    if (SteeringLimit == 0.0f && m_numWheels > 0)
        SteeringLimit = m_wheels[0].Tune().SteeringLimit;
}

// The base class goes first, and the centre of mass is set before ComputeAllLoads so that the
// loads are computed with it at rest. The steering limits and the damping scale are restored
// because ApplyControls and UpdateSpeed change them while driving.
void vlCarSim::Reset()
{
    vehChassis::Reset();
    if (m_nitro)
        m_nitro->Reset();
    if (m_turbo)
        m_turbo->ResetAll();
    m_driveSpeed = 0.0f;
    m_holdBrake = 0.0f;
    m_state = kDriving;
    m_latched.Set(0.0f, 0.0f, 1.0f);
    m_centerOfMass.Set(0.0f, CenterOfMassY, m_restComZ);
    m_burnoutLevel = 0.0f;
    m_burnoutPhase = 0;
    m_burning = 0;
    controlOverrides = 0;
    ComputeAllLoads();
    for (WheelSlot slot : {kWhl0, kWhl1})
        if (vehWheel* wheel = GetWheelSlot(slot))
            wheel->Tune().SteeringLimit = SteeringLimit;
    m_airborne = 0.0f;
    if (m_aero)
        m_aero->dampScale = 1.0f;
    SetProbeMask(GetProbeMask() | 1u);
}

// ---- queries and commands ----------------------------------------------------------------------

void vlCarSim::SetState(int state)
{
    m_state = state;
    switch (state) {
    case kDriving:
        if (m_transmission) {
            m_transmission->SelectDrive();
            m_transmission->SetTimeSinceShift(0.0f);
        }
        break;
    case kCrashed:
    case kWipedOut: {
        const phRigidBody* body = GetBody();
        const phInst*      instance = GetInstance();
        // Above a speed of 1 the direction of travel is latched at unit length. A velocity near
        // zero has no usable direction, so the car's negated c axis is used instead.
        if (body && body->GetVelocity().Mag() > 1.0f) {
            m_latched.NormalizeFrom(body->GetVelocity());
        } else if (instance) {
            m_latched = const_cast<phInst*>(instance)->GetMatrix()->c;
            m_latched.Scale(-1.0f);
        }
        break;
    }
    case kFinished:
        if (m_transmission)
            m_transmission->SelectNeutral();
        break;
    default:
        break;
    }
}

vlCar* vlCarSim::GetGameCar() const { return static_cast<vlCar*>(m_car); }

std::unique_ptr<vlCarSim> vlCarSim::Build(const char* model, vlCar& car, int racerIndex)
{
    constexpr std::uint32_t kDriverProbeMask = 21;
    auto sim = std::make_unique<vlCarSim>();
    sim->SetCar(&car);
    sim->MakeCollider(model, car);
    sim->MakeAero();
    sim->MakeFluid();
    sim->MakeTrans();
    sim->MakeEngine(model);
    sim->MakeWheels(model);
    sim->MakeDrivetrains();
    sim->MakeAxles(model);
    sim->MakeLinks(model);
    // Nitro, turbo and AI info are installed before Load so that their tune blocks can be
    // registered, and Reset comes after Load because it uses the tuned centre of mass and steering
    // limit.
    auto nitro = std::make_unique<vlNitro>();
    nitro->Init(racerIndex, &car);
    sim->SetNitro(std::move(nitro));
    auto turbo = std::make_unique<vlSSTurbo>();
    turbo->Init(racerIndex, &car);
    sim->SetTurbo(std::move(turbo));
    sim->SetAIInfo(std::make_unique<vlCarAIInfo>());
    sim->Load(model);
    sim->SetStartPosition({0.0f, 0.0f, 0.0f});
    sim->SetProbeMask(kDriverProbeMask);
    sim->Reset();
    return sim;
}

void vlCarSim::SelectDirection(int direction)
{
    if (m_state != kDriving || !m_transmission)
        return;
    // A car already in a forward gear is left alone, so repeated forward requests do not disturb
    // the gear. Zero requests nothing.
    if (direction < 0)
        m_transmission->SelectReverse();
    else if (direction > 0 && m_transmission->GetGear() < vehTransmission::kFirst)
        m_transmission->SelectDrive();
}

// Blends the steering scale from 1 toward value, which holds from the threshold up. A zero
// threshold turns the scaling off and also avoids the division. With value 0.4, an ease result of
// 0.5 gives 1 - 0.6 * 0.5 = 0.7.
float vlCarSim::SteeringFactor(float speed, float threshold, float value)
{
    if (threshold == 0.0f)
        return 1.0f;
    if (speed >= threshold)
        return value;
    return 1.0f + (value - 1.0f) * SinEase(speed / threshold);
}

void vlCarSim::SetGrip(float grip)
{
    for (int i = 0; i < m_numWheels; ++i)
        m_wheels[i].SetGripScale(grip);
}

void vlCarSim::ResetDamage()
{
    if (m_damage)
        m_damage->Reset();
}

void vlCarSim::UpdateAbilityLocks()
{
    // Without a career nothing is locked, as with a career that has no unlock rules.
    const vlProgressManager* career = vlProgressManager::GetInstance();
    const vlUnlocking*       unlocks = career ? &career->GetUnlocking() : nullptr;
    // A set bit means locked. Changing one bit leaves the others as they were.
    const auto lock = [&](std::uint8_t bit, bool unlocked) { m_locks = unlocked ? m_locks & ~bit : m_locks | bit; };
    lock(kLockSST, !unlocks || unlocks->IsSSTUnlocked(false));
    lock(kLockBO, !unlocks || unlocks->IsBOUnlocked(false));
    lock(kLock2WD, !unlocks || unlocks->Is2WDUnlocked(false));
    lock(kLockIAC, !unlocks || unlocks->IsIACUnlocked(false));
    lock(kLockNitro, !unlocks || unlocks->IsNitroUnlocked());
}

void vlCarSim::UpdateSSTLock()
{
    const vlProgressManager* career = vlProgressManager::GetInstance();
    const bool unlocked = !career || career->GetUnlocking().IsSSTUnlocked(false);
    m_locks = unlocked ? m_locks & ~kLockSST : m_locks | kLockSST;
}

// Searches straight down from 1 above the point to 3 below it, so a point slightly under the
// surface still finds it. For a height of 5 the probe runs from 6 to 2. Without a level it returns
// false and leaves hit untouched.
bool vlCarSim::ProbeGround(const Vector3& point, phIntersection& hit) const
{
    phLevel* level = phLevel::GetCurrent();
    if (!level)
        return false;
    phProbe probe;
    probe.start.Set(point.x, point.y + 1.0f, point.z);
    probe.end.Set(point.x, point.y - 3.0f, point.z);
    return level->TestProbe(probe, hit, GetInstance(), kGroundKinds);
}

void vlCarSim::PlaceOnGround()
{
    phIntersection hit;
    if (!ProbeGround(m_startPosition, hit))
        return;
    m_startPosition = hit.position;
    // Up along the ground normal, forward along +z turned by the start heading.
    const float heading = m_startOrientation.y;
    const Vector3 forward{std::sin(heading), 0.0f, std::cos(heading)};
    Matrix34 m;
    m.b = hit.normal;
    // The cross products make the axes perpendicular while keeping the normal exact, which tilts
    // forward onto the slope. With heading 0 and normal (0, 0.8, 0.6), a becomes (1, 0, 0) and c
    // becomes (0, -0.6, 0.8). Only a needs normalizing, as it comes out shorter than 1 when
    // forward is not at right angles to the normal.
    m.a.Cross(m.b, forward);
    m.a.Normalize();
    m.c.Cross(m.a, m.b);
    m.d = hit.position;
    m.GetEulers(m_startOrientation, "zxy");
}

void vlCarSim::SettleUpright()
{
    phRigidBody* body = GetBody();
    if (!body)
        return;
    // This is a reference, so writes to m move the body itself, and the probe must read m.d before
    // it is changed.
    Matrix34& m = body->GetMatrix();
    phIntersection hit;
    const bool found = ProbeGround(m.d, hit);
    const Vector3 up = found ? hit.normal : Vector3{0.0f, 1.0f, 0.0f};
    // A car standing on its nose or tail faces where its roof pointed, as if tipped onto its wheels.
    m.MakeUprightFacing(up, m.c, -m.b);
    Vector3 position = found ? hit.position : m.d;
    position.Subtract(m_modelOffset);
    m.d = position;
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    if (m_transmission && m_transmission->GetGear() >= vehTransmission::kFirst)
        m_transmission->SetGear(vehTransmission::kFirst);
    SyncInstance();
}

// ---- per step ----------------------------------------------------------------------------------

int vlCarSim::PitchState() const { return m_car && m_car->GetGyro() ? m_car->GetGyro()->PitchState() : 0; }

int vlCarSim::RollState() const { return m_car && m_car->GetGyro() ? m_car->GetGyro()->RollState() : 0; }

void vlCarSim::UpdateSpeed()
{
    phInst* instance = GetInstance();
    const float dt = datFrameTimer::Seconds();
    const Vector3 up = instance ? instance->GetMatrix()->b : Vector3{0.0f, 1.0f, 0.0f};
    // Negative values are cut to 0, so a car on its side or roof gets friction 1 and elasticity
    // 0.25, and an upright one the tuned values. With bound friction 0.5 and up.y 0.5 the friction
    // is 0.75.
    const float   u = std::max(0.0f, up.y);
    if (phBound* bound = GetBound(); bound && bound->GetKind() == phBound::kGeometry) {
        auto* car = static_cast<vehBound*>(bound);
        car->SetFriction((GetBoundFriction() - 1.0f) * u + 1.0f);
        car->SetElasticity((GetBoundElasticity() - 0.25f) * u + 0.25f);
    }
    Approach(m_centerOfMass.y, CenterOfMassY, 2.0f * CenterOfMassY, dt);

    const vehStuck* stuck = m_car ? m_car->GetStuck() : nullptr;
    // Air time grows while no wheel touches and the stuck helper, if there is one, is idle. The
    // first grounded step after air time stores -1 as a landing mark, the next one 0.
    if (NumWheelsOnGround() == 0 && (!stuck || stuck->IsIdle()))
        m_airborne += dt;
    else
        m_airborne = m_airborne > 0.0f ? -1.0f : 0.0f;
    if (m_airborne == -1.0f && m_transmission)
        m_transmission->SetTimeSinceShift(0.0f);

    if (m_aero) {
        const bool inWater = m_fluid && m_fluid->IsInWater();
        // After more than a quarter second in the air, or upside down, the damping scale is set at
        // once to AeroDampFactor; water or a gyro pitch or roll prevents that. Otherwise it eases
        // back to 1, and while it is below 1 ApplyControls keeps the wipeout grip.
        if (!inWater && PitchState() == 0 && RollState() == 0 && (m_airborne > 0.25f || up.y < 0.0f))
            m_aero->dampScale = AeroDampFactor;
        else
            Approach(m_aero->dampScale, 1.0f, 2.0f, dt);
    }
    vehChassis::UpdateSpeed();
    if (m_nitro)
        m_nitro->Update();
    if (m_turbo)
        m_turbo->Update();
}

void vlCarSim::UpdateDriveSpeed()
{
    if (m_numDrivetrains == 0 || m_drivetrains[0].GetNumWheels() == 0)
        return;
    // The sign turns a negative spin into a positive speed: radius 0.3 and spin -50 give 15.
    // Without a driven wheel the last value stays.
    m_driveSpeed = -(m_drivetrains[0].GetWheel(0)->GetRadius() * m_drivetrains[0].GetSpin());
}

void vlCarSim::ControlsByState(float& s, float& t, float& b, float& h)
{
    switch (m_state) {
    case kDriving:
        // Within each group the first flag wins: release over force, full throttle over cut, left
        // over right over reversed steering.
        if (controlOverrides & kReleaseBrakes)
            b = h = 0.0f;
        else if (controlOverrides & kForceBrakes)
            b = h = 1.0f;
        if (controlOverrides & kFullThrottle)
            t = 1.0f;
        else if (controlOverrides & kCutThrottle)
            t = 0.0f;
        if (controlOverrides & kSteerLeft)
            s = -1.0f;
        else if (controlOverrides & kSteerRight)
            s = 1.0f;
        else if (controlOverrides & kReverseSteering)
            s = -s;
        break;
    case kWaiting:
        // Throttle is left as given, so the engine can rev in neutral while the brake holds the
        // car. The burnout branch needs throttle and handbrake together and kLockBO clear.
        if ((m_locks & kLockBO) || t <= 0.0f || h <= 0.0f) {
            if (m_transmission)
                m_transmission->SelectNeutral();
            b = 1.0f;
        } else {
            // A burnout at the start line.
            if (m_transmission)
                m_transmission->SelectDrive();
            h = 1.0f;
        }
        if (m_numWheels != 2)
            s = 0.0f;
        break;
    case kCrashed:
        b = 1.0f;
        t = s = h = 0.0f;
        break;
    case kFinished:
        b = 1.0f;
        t = 0.0f;
        s = s > 0.0f ? 1.0f : (s < 0.0f ? -1.0f : 0.0f);
        h = 1.0f;
        break;
    case kWipedOut: {
        b = 0.5f;
        t = h = 0.0f;
        const phRigidBody* body = GetBody();
        // The wheels follow the body's spin about its c axis: 0.4 gives 0.4, and 3 is held to 1.
        s = body ? std::clamp(body->GetAngVelocity().Dot(body->GetMatrix().c), -1.0f, 1.0f) : 0.0f;
        break;
    }
    default:
        break;
    }
    if (m_state != kDriving && m_nitro)
        m_nitro->Stop();
    if (m_state != kDriving && m_turbo)
        m_turbo->Reset();
    if (m_state != kWaiting) {
        m_burnoutLevel = 0.0f;
        m_burnoutPhase = 0;
        m_burning = 0;
    }
}

// Brakes a slow car whose throttle is released. The fraction starts at 0.25 and grows by 0.05 per
// call, not per second, so it is full after about 15 more calls. Throttle above 0.01 clears it; at
// higher speed without throttle it keeps its value.
void vlCarSim::HoldBrake(float t)
{
    if (t > 0.01f)
        m_holdBrake = 0.0f;
    else if (m_speed < kHoldBrakeSpeed)
        m_holdBrake = m_holdBrake == 0.0f ? 0.25f : std::min(1.0f, m_holdBrake + 0.05f);
    if (m_holdBrake <= 0.0f)
        return;
    for (int i = 0; i < m_numWheels; ++i)
        m_wheels[i].SetBrakeFraction(m_holdBrake);
    if (m_transmission)
        m_transmission->SetHold(true);
}

void vlCarSim::ComputeAllLoads()
{
    for (int i = 0; i < m_numWheels; ++i)
        m_wheels[i].ComputeLoad();
}

float vlCarSim::PivotZ(WheelSlot slot) const
{
    const vehWheel* wheel = GetWheelSlot(slot);
    return wheel ? wheel->GetPivot().z : 0.0f;
}

// Moves the centre of mass when the gyro reports a pitch or roll, and puts it back when both are
// 0. atRest is read once at the top, so a shift starts only from the rest position, and a roll
// overrides a pitch that begins on the same step.
void vlCarSim::ShiftCentreOfMass(int pitch, int roll)
{
    const bool atRest = m_centerOfMass.z == m_restComZ;
    bool shifted = false;
    if (atRest && pitch == 1) {
        m_centerOfMass.z = 0.5f * PivotZ(kWhl2);
        shifted = true;
    } else if (atRest && pitch == -1) {
        m_centerOfMass.z = 0.5f * PivotZ(kWhl0);
        shifted = true;
    }
    if (atRest && roll != 0) {
        m_centerOfMass.z = 0.0f;
        if (m_aero)
            m_aero->dampScale = LandingDampFactor;
        shifted = true;
    }
    if (shifted && m_numWheels > 0) {
        // Twice an even share, as if half the wheels carried the whole car. With 4 wheels, mass
        // 1000 and gravity factor 1 each gets 0.5 * 1000 * 9.8 = 4900.
        const float load = (2.0f / static_cast<float>(m_numWheels)) * GravityFactor() * GetMass() * 9.8f;
        for (int i = 0; i < m_numWheels; ++i)
            m_wheels[i].SetLoad(load);
    } else if (pitch == 0 && roll == 0 && !atRest) {
        // A burnout also leaves z off the rest position, so this undoes it on the next step,
        // before Burnout places it again.
        m_centerOfMass.z = m_restComZ;
        ComputeAllLoads();
    }
}

bool vlCarSim::IsPlayerCar() const
{
    const phArchetype* archetype = GetArchetype();
    return archetype && (archetype->TypeFlags() & kPlayerCarTypeFlag);
}

// Pushes along the summed, negated c axes of the driven wheels' contact frames. The mass factor
// makes the acceleration the same for light and heavy cars: throttle 0.5 and Burnout_Boost_Speed 4
// give 2. With no driven wheel in contact the sum stays zero, is not normalized, and the force is
// zero.
void vlCarSim::LaunchPush(float t)
{
    phRigidBody* body = GetBody();
    if (!body || m_numDrivetrains == 0)
        return;
    Vector3 sum{0.0f, 0.0f, 0.0f};
    const vehDrivetrain& drive = m_drivetrains[0];
    for (int i = 0; i < drive.GetNumWheels(); ++i)
        if (drive.GetWheel(i)->HasContact())
            sum.Subtract(drive.GetWheel(i)->GetContactFrame().c);
    if (sum.Mag2() > 0.0f)
        sum.Normalize();
    sum.Scale(body->GetMass() * t * Burnout_Boost_Speed);
    body->AddForce(sum);
}

// Works on a slow, grounded car in neutral or a forward gear under throttle and brake. Each
// burning call adds Burnout_Increase_Speed to the level, up to 1; the call after that sets the
// phase to 1, where it stays until the burning stops.
void vlCarSim::Burnout(float t, float b, int onGround)
{
    const int gear = m_transmission ? m_transmission->GetGear() : vehTransmission::kNeutral;
    const bool burning = !(m_locks & kLockBO) && PitchState() == 0 && RollState() == 0 && t > 0.0f && b > 0.0f &&
                         gear > vehTransmission::kReverse && m_speed < Burnout_Threshold_Speed && onGround > 0;
    if (burning) {
        if (m_transmission)
            m_transmission->SetGear(vehTransmission::kFirst);
        const vehDrivetrain* drive = m_numDrivetrains > 0 ? &m_drivetrains[0] : nullptr;
        bool all = drive != nullptr;
        // A car with every wheel driven has no free wheels to brake, so the gearbox is held
        // instead; otherwise the free wheels are braked and the driven ones released.
        for (int i = 0; all && i < m_numWheels; ++i)
            all = drive->HasWheel(&m_wheels[i]);
        if (all && m_transmission) {
            m_transmission->SetHold(true);
            m_transmission->SetShift(1);
        } else {
            for (int i = 0; GetFreeTrain() && i < GetFreeTrain()->GetNumWheels(); ++i)
                GetFreeTrain()->GetWheel(i)->SetBrakeFraction(2.0f);
            for (int i = 0; drive && i < drive->GetNumWheels(); ++i)
                drive->GetWheel(i)->SetBrakeFraction(0.0f);
        }
        const float pivotZ = PivotZ(GetDrivetrainType() == 1 ? kWhl2 : kWhl0);
        const bool  rising = m_burnoutLevel < 1.0f && m_burnoutPhase == 0;
        // The centre of mass sits at 0.75 of the axle's z while the level rises and at 0.5
        // afterwards, with the height at 0. For a pivot z of 1.2 that is 0.9, then 0.6.
        m_centerOfMass.Set(m_centerOfMass.x, 0.0f, (rising ? 0.75f : 0.5f) * pivotZ);
        ComputeAllLoads();
        if (rising)
            m_burnoutLevel = std::min(1.0f, m_burnoutLevel + Burnout_Increase_Speed);
        else
            m_burnoutPhase = 1;
        // With Burnout_Damage_Amount 0.01 and level 0.5 each call adds 0.5.
        if (m_damage && IsPlayerCar())
            m_damage->AddBurnoutDamage(Burnout_Damage_Amount * m_burnoutLevel * 100.0f);
        m_burning = 1;
        return;
    }
    if (gear == vehTransmission::kReverse)
        m_burnoutLevel = 0.0f;
    m_burning = 0;
    m_burnoutPhase = 0;
    if (m_burnoutLevel > 0.0f) {
        m_centerOfMass.z = m_restComZ;
        ComputeAllLoads();
        if (onGround > 0 && m_state == kDriving)
            LaunchPush(t);
        m_burnoutLevel = std::max(0.0f, m_burnoutLevel - Burnout_Decrease_Speed);
    }
}

void vlCarSim::ApplyControls()
{
    HoldControlsInRange();
    float s = steering, t = throttle, b = brake, h = handbrake;
    const int n = NumWheelsOnGround();
    UpdateDriveSpeed();
    ControlsByState(s, t, b, h);

    const int gear = m_transmission ? m_transmission->GetGear() : vehTransmission::kNeutral;
    // Firing nitro forces full throttle. Otherwise, in neutral or reverse, throttle falls to 0.1
    // above the midpoint of OptRPM and MaxRPM, which keeps an unloaded engine from racing: with
    // 6000 and 8000, above 7000.
    if (m_nitro && m_nitro->IsFiring()) {
        t = 1.0f;
    } else if (m_engine && gear <= vehTransmission::kNeutral) {
        const vehEngineTune& tune = m_engine->Tune();
        if (m_engine->GetRPM() > 0.5f * (tune.OptRPM + tune.MaxRPM))
            t = 0.1f;
    }

    float along = 0.0f;
    // Only the speed along the car's c axis counts, in either direction, so a purely sideways
    // slide does not change the steering factor.
    if (const phRigidBody* body = GetBody(); body && GetInstance())
        along = std::fabs(body->GetVelocity().Dot(GetInstance()->GetMatrix()->c));
    const float f = GetSteeringFactor(along);
    float steer = f * s;
    if (m_numWheels == 2 && m_burnoutLevel > 0.0f && h > 0.0f)
        steer *= 0.1f;

    // Cars other than two-wheelers get the handbrake scaled by the steering factor, so it weakens
    // as that falls. The later wheels steer opposite to the first two.
    const float rearHandbrake = m_numWheels == 2 ? h : h * f;
    for (WheelSlot slot : {kWhl0, kWhl1})
        if (vehWheel* wheel = GetWheelSlot(slot))
            wheel->SetControls(steer, b, 0.0f);
    for (WheelSlot slot : {kWhl2, kWhl3, kWhl4, kWhl5})
        if (vehWheel* wheel = GetWheelSlot(slot))
            wheel->SetControls(-steer, b, rearHandbrake);

    if (m_transmission) {
        const bool hold = gear == vehTransmission::kNeutral || (m_numWheels == 2 && gear == vehTransmission::kReverse);
        if (m_engine && m_engine->IsChangingGear()) {
            m_engine->StopBoost();
            m_transmission->SetHold(true);
        } else if (hold) {
            m_transmission->SetHold(true);
        } else {
            // IsHeld is read before the hold is dropped, so the boost starts just on the step that
            // releases the gearbox.
            if (m_transmission->IsHeld() && m_engine)
                m_engine->StartBoost(0.0f);
            m_transmission->SetHold(false);
        }
    }
    // Runs after the gearbox block, which may have dropped the hold that this call sets.
    HoldBrake(t);

    const int pitch = PitchState(), roll = RollState();
    ShiftCentreOfMass(pitch, roll);
    if (m_numWheels == 4) {
        const float limit = roll != 0 && m_car && m_car->GetGyro() ? m_car->GetGyro()->TwoWheelSteeringLimit() : SteeringLimit;
        for (WheelSlot slot : {kWhl0, kWhl1})
            if (vehWheel* wheel = GetWheelSlot(slot))
                wheel->Tune().SteeringLimit = limit;
    }
    Burnout(t, b, n);
    if (m_engine) {
        m_engine->SetThrottle(t);
        // The test is on the tilt of the car's a axis: beyond 0.7, about 44 degrees, a factor of
        // 0.5 gives power 1.5.
        if (HillHorsepowerFactor != 0.0f && m_numWheels == 4 && GetInstance())
            m_engine->SetPowerFactor(std::fabs(GetInstance()->GetMatrix()->a.y) <= 0.7f ? 1.0f : 1.0f + HillHorsepowerFactor);
    }
    const bool wrecked = m_state == kCrashed || m_state == kWipedOut;
    // A wreck renews the low scale on each step, against the easing in UpdateSpeed.
    if (m_aero && AeroDampFactor < 1.0f && wrecked)
        m_aero->dampScale = AeroDampFactor;
    const float damp = m_aero ? m_aero->dampScale : 1.0f;
    if (damp < 1.0f || wrecked)
        SetGrip(CarFrictionHandlingWipeout);
    else
        SetGrip(controlOverrides & kIceGrip ? 10.0f : m_normalGrip);
    // The scaled value replaces the input, so the raw steering has to be written again before the
    // next call or it would be scaled twice.
    steering = steer;
}
