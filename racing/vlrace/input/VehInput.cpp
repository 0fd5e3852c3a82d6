/*
 * Turns live device actions, replay bytes or a peer's record into one set of car controls and
 * applies it to the car. Update picks the source: a playing replay goes through ReadRecorded,
 * anything else through UpdateMapped, after which a running recording stores the result.
 * SetNetRecord is the separate entry for peers. The three paths meet in ApplyToCar, which reads
 * the shared control fields, so these must be complete before it runs. Within UpdateMapped the
 * order counts: pedals set the direction, steering feeds flick detection, and the button word
 * decides the lean.
 */
#include "racing/vlrace/input/VehInput.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/input/ForceFeedback.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

// Speeds are in metres per second. Under kStopSpeed a released pedal resets the pedal state; the
// other three are the speeds below which braking ends and the opposite direction can be chosen,
// with lower limits for bikes.
constexpr float kStopSpeed = 4.47f;          // 10 mph
constexpr float kReverseSpeed = 6.705f;      // 15 mph
constexpr float kBikeBrakeSpeed = 2.235f;    // 5 mph
constexpr float kBikeReverseSpeed = 1.1175f; // 2.5 mph

// Force feedback: the steering load at which the pull is strongest, and the strengths.
constexpr float kLateralForceScale = 12000.0f;
constexpr float kConstantStrength = 9000.0f;
constexpr float kSpringStrength = 1000.0f;
constexpr float kDamperStrength = 8000.0f;

// The byte forms of the values that replays and peers carry.
// The record's bytes; a value that is not a number (std::clamp passes it through) saturates to 0.
std::uint8_t Unit(float v) { return static_cast<std::uint8_t>(coreSaturateToInt(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
// The cast through int8_t keeps the sign in the byte: -1 becomes -127 and is stored as 129, which
// FromSigned turns back into about -1.
std::uint8_t Signed(float v)
{
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(coreSaturateToInt(std::clamp(v, -1.0f, 1.0f) * 127.0f)));
}
// The factor is about 1/255, so 255 comes back as about 1 and 0 as exactly 0: a released pedal
// stays released after the round trip.
float        FromUnit(std::uint8_t b) { return static_cast<float>(b) * 0.003921569f; }
// The factor is about 1/127, and the inner cast restores the sign that Signed stored.
float        FromSigned(std::uint8_t b) { return static_cast<float>(static_cast<std::int8_t>(b)) * 0.007874016f; }

// The race state from which the results show: the map and the horn stop answering.
constexpr int kResultsState = 6;

// With no controller selected this is false, so keyboard and mouse steering don't get the wheel's
// curve or its force feedback.
bool SelectedWheel()
{
    const ioJoystick* pad = vlControl::SelectedController();
    return pad && ioIsWheel(*pad);
}

} // namespace

// The car stays null until Init, and the methods that use it test for that. The device number
// lands in deviceKind, which ReadsDevices checks: 0 to 2 lets Update run, -1 makes it return at
// once.
vehInput::vehInput(int index, int transmissionMode, int device)
    : vehControls(index), m_transmissionMode(transmissionMode), m_control(std::make_unique<vlControl>())
{
    deviceKind = static_cast<std::int16_t>(device);
}

// Defined here because the header only forward-declares vlControl, and the unique_ptr needs the
// complete type to delete it.
vehInput::~vehInput() = default;

// A SteerRate or HandbrakeRate of zero or less makes the value jump to its target instead of
// moving at a rate. A DriftRate of zero or less turns off the drift case in Steering.
void vehInput::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "SteerRate", &SteerRate);
    parser.AddField(parFloat, "HandbrakeRate", &HandbrakeRate);
    parser.AddField(parFloat, "DriftRate", &DriftRate);
    parser.AddField(parFloat, "SSSValue", &SSSValue);
    parser.AddField(parFloat, "SSSThreshold", &SSSThreshold);
}

// With the pedal state idle, the next RunPedal call picks drive or reverse from the pedal alone.
// The map zoom and the transmission mode survive a reset.
void vehInput::Reset()
{
    vehControls::Reset();
    gear = vehTransmission::kFirst;
    m_pedal = kIdle;
    m_direction = 1;
    m_lastSteering = 0.0f;
}

void vehInput::SetIndex(int newIndex)
{
    vehControls::SetIndex(newIndex);
    m_control->SetDevice(newIndex);
}

// Can run before Init: the mode is stored either way, and Init applies it once there is a car. Any
// nonzero mode means automatic.
void vehInput::Configure(int /*index*/)
{
    m_transmissionMode = vlControl::SelectedTransmission();
    m_control->Rebind();
    if (m_car && m_car->GetCarSim() && m_car->GetCarSim()->GetTransmission())
        m_car->GetCarSim()->GetTransmission()->SetAutomatic(m_transmissionMode != 0);
}

void vehInput::Init(vlCar* car, const char* name)
{
    m_car = car;
    if (m_car && m_car->GetCarSim() && m_car->GetCarSim()->GetTransmission())
        m_car->GetCarSim()->GetTransmission()->SetAutomatic(m_transmissionMode != 0);
    // The name is set before Load because the tune file is named after the car.
    SetName(name);
    Load();
    m_control->Rebind();
}

float vehInput::SpeedFactor(float speed) const { return vlCarSim::SteeringFactor(speed, SSSThreshold, SSSValue); }

// Writes throttle to t and brake to b from one signed pedal and the state kept between calls.
// Example for a car at speed 20 with the pedal held at -1: kDriving turns to kBraking with b = 1
// and t = 0.01, braking holds down to 6.705, then the state goes idle, and the next call, still at
// -1, enters kReversing with direction -1.
void vehInput::RunPedal(float p, float v, bool bike, float& t, float& b)
{
    // Tiny axis noise becomes exactly 0, which the equality tests below depend on.
    if (std::fabs(p) < 0.0001f)
        p = 0.0f;
    // Taken from the state the last call left, so a change made in the switch reaches the
    // direction one call later. kBrakingReverse counts as forward here.
    m_direction = m_pedal == kReversing ? -1 : 1;
    // Letting go at low speed forgets the old state, so a car backing at 3 can pull away forward
    // on the next press without first braking.
    if (v < kStopSpeed && p == 0.0f)
        m_pedal = kIdle;
    // Leaving idle sets the direction at once. A pedal of 0 counts as driving, so a standing car
    // rests in kDriving with direction 1; kIdle outlasts a call only when the switch below sets
    // it.
    if (m_pedal == kIdle) {
        m_pedal = p >= 0.0f ? kDriving : kReversing;
        m_direction = p >= 0.0f ? 1 : -1;
    }
    switch (m_pedal) {
    case kDriving:
        t = p;
        b = 0.0f;
        if (p < 0.0f) {
            m_pedal = kBraking;
            b = -p;
            t = 0.01f;
        }
        break;
    case kReversing:
        if (p > 0.0f) {
            m_pedal = kBrakingReverse;
            t = 0.0f;
            b = p;
        } else if (p == 0.0f) {
            // A bike creeps backward: 0.01 with the pedal released and a fixed 0.1 however far it
            // is pressed, whereas a car gets the full pedal value.
            t = bike ? 0.01f : 0.0f;
            b = 0.0f;
        } else {
            t = bike ? 0.1f : -p;
            b = 0.0f;
        }
        break;
    // Gas returns to driving at once and a released pedal coasts while the state is kept. Braking
    // lasts while the speed is at or above the limit, 6.705 for a car and 2.235 for a bike; below
    // it the state goes idle so that a pedal still held back selects reverse.
    case kBraking:
        if (p > 0.0f) {
            m_pedal = kDriving;
            t = p;
            b = 0.0f;
        } else if (p == 0.0f) {
            t = 0.01f;
            b = 0.0f;
        } else if (v >= (bike ? kBikeBrakeSpeed : kReverseSpeed)) {
            b = -p;
            t = 0.01f;
        } else {
            m_pedal = kIdle;
            t = bike ? 0.0f : -p;
            b = 0.0f;
        }
        break;
    // The mirror case, gas pressed while backing up. Above the limit full throttle works together
    // with the brake, and the direction is already forward by then. Below it the state goes idle,
    // and gas still held enters kDriving in the next call.
    case kBrakingReverse:
        if (p < 0.0f) {
            m_pedal = kReversing;
            t = -p;
            b = 0.0f;
        } else if (p == 0.0f) {
            m_pedal = kIdle;
            t = 0.01f;
            b = 0.0f;
        } else if (v >= (bike ? kBikeReverseSpeed : kReverseSpeed)) {
            t = 1.0f;
            b = p;
        } else {
            m_pedal = kIdle;
            t = 0.0f;
            b = bike ? 0.0f : p;
        }
        break;
    default:
        break;
    }
}

void vehInput::Steering(float s, float speed)
{
    // A wheel's travel is reshaped toward the centre; keyboard, mouse and wheel steering go
    // straight through, and the rate and drift filter shapes a pad's.
    const bool wheel = SelectedWheel();
    // The curve lifts small angles and leaves 0 and full lock where they are: 0.25 becomes (0.5 +
    // 0.25) / 2 = 0.375.
    if (wheel)
        s = (s < 0.0f ? -1.0f : 1.0f) * (std::sqrt(std::fabs(s)) + std::fabs(s)) * 0.5f;
    if (vlControl::SelectedController() && !wheel) {
        const float k = SpeedFactor(speed);
        const float dt = datFrameTimer::Seconds();
        float       f = steering;
        // The stick normally reaches just k, the speed-dependent limit. Held past 0.95 with the
        // steering already beyond 90% of that limit, it moves on toward full lock at DriftRate.
        // With k = 0.5 the steering first heads for 0.5 and, once over 0.45, for the stick's own
        // value; easing the stick to 0.9 brings the target back to 0.45.
        if (DriftRate > 0.0f && ((s > 0.95f && f > 0.9f * k) || (s < -0.95f && f < -0.9f * k)))
            Approach(f, s, DriftRate, dt);
        else if (SteerRate > 0.0f)
            Approach(f, k * s, SteerRate, dt);
        else
            f = k * s;
        s = f;
    }
    steering = std::clamp(s, -1.0f, 1.0f);
}

// Rebuilds the button word from scratch and must follow Steering, whose result the flick test
// reads.
void vehInput::Buttons(bool paused)
{
    const vlControl& c = *m_control;
    const vlCarSim*  sim = m_car ? m_car->GetCarSim() : nullptr;
    const bool       weight = c.IsDown(vlControl::WEIGHT_XFER);
    // A flick is the frame in which steering crosses 0.75 on either side with weight transfer
    // held: 0.6 then 0.8 counts, 0.8 then 0.8 does not. The last steering is stored whether or not
    // the button is down, so pressing it while already at full lock is no flick.
    const bool flick = weight && ((steering > 0.75f && !(m_lastSteering > 0.75f)) || (steering < -0.75f && !(m_lastSteering < -0.75f)));
    m_lastSteering = steering;
    // Saved before the word is cleared; used below only while NITRO is held.
    std::uint16_t keep = buttons & (kTurbo | kNitro);
    buttons = 0;
    if (weight)
        buttons |= kWeightXfer;
    if (flick)
        buttons |= kFlick;
    if (c.IsNewlyPressed(vlControl::CAM_UP) || c.IsNewlyPressed(vlControl::CAM_DOWN))
        buttons |= kCamera;
    // The bits below stay clear during a pause; weight transfer, flick and camera are decided
    // above it.
    if (paused)
        return;
    // One action has two uses: it fires when a power-up can shoot and works the headlights
    // otherwise, so the two bits are not set together here.
    if (c.IsDown(vlControl::HEADLIGHTS)) {
        const vlPowerUpState* powerUps = m_car ? m_car->GetPowerUpState() : nullptr;
        buttons |= powerUps && powerUps->CanShoot() ? kFire : kHeadlights;
    }
    if (c.IsDown(vlControl::LOOKBACK))
        buttons |= kLookBack;
    if (c.IsDown(vlControl::HORN))
        buttons |= kHorn;
    // The bit is set anew when a charge, or the cheat, is there and nothing is firing. Otherwise
    // it keeps its last value while the key is held, so it doesn't drop out as soon as firing
    // starts.
    if (c.IsDown(vlControl::NITRO)) {
        const vlNitro* nitro = sim ? sim->GetNitro() : nullptr;
        if (nitro && (nitro->Charges() > 0 || vlCheats::UnlimitedNitroSwitch) && !nitro->IsFiring())
            buttons |= kNitro;
        else
            buttons |= keep;
    }
}

// Outside a network race, index 0 is the local player.
bool vehInput::IsLocal() const
{
    const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
    return index == (race.mNetworkRace ? race.mLocalNetworkSlot : 0);
}

void vehInput::Keys()
{
    const vlControl& c = *m_control;
    vlPlayer*        player = vlGetPlayer(index);
    hudHud*          hud = player ? player->GetHud() : nullptr;
    if (c.IsNewlyPressed(vlControl::MAP) && vlRaceStateNow().state < kResultsState && hud)
        hud->ToggleMap();
    if (c.IsNewlyPressed(vlControl::MAP_ZOOM_IN))
        m_mapZoom = (m_mapZoom + 1) % 4;
    // Adding 3 modulo 4 steps back by one without going negative: 0 becomes 3, and 2 becomes 1.
    if (c.IsNewlyPressed(vlControl::MAP_ZOOM_OUT))
        m_mapZoom = (m_mapZoom + 3) % 4;
    // Sent on each call, not just on a key press, so a HUD that appears later still gets the
    // current zoom.
    if (hud)
        hud->SetMapZoom(m_mapZoom);
    if (vlAudioManager* audio = vlAudioManager::GetInstance()) {
        if (c.IsNewlyPressed(vlControl::MUSIC_DOWN))
            audio->PreviousTrack();
        if (c.IsNewlyPressed(vlControl::MUSIC_UP))
            audio->NextTrack();
    }
}

void vehInput::ApplyToCar()
{
    vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    if (!sim)
        return;
    // The car gets the values in the form a replay or a peer carries them, so that both drive
    // it exactly as the live input did.
    sim->SelectDirection(m_direction);
    sim->steering = FromSigned(Signed(steering));
    sim->throttle = FromUnit(Unit(throttle));
    sim->brake = FromUnit(Unit(brake));
    sim->handbrake = FromUnit(Unit(handbrake));
    // An automatic gearbox picks its own gear, so the field is applied to a manual one only. For
    // live input this repeats the gear just read from the box; for a peer's record it is what
    // changes the gear.
    if (vehTransmission* box = sim->GetTransmission(); box && !box->IsAutomatic())
        box->SetGear(gear);
    if (vlCarModel* model = m_car->GetCarModel())
        model->SetHeadlightButton((buttons & kHeadlights) != 0);
    if (vlCarAudio* audio = m_car->GetCarAudio(); audio && vlRaceStateNow().state < kResultsState && !vlIsSimPaused())
        audio->HornButton((buttons & kHorn) != 0);
    // Tried on each frame in which the bit is set, not just on the first.
    if ((buttons & kNitro) && sim->GetNitro())
        sim->GetNitro()->TryFire();
    if ((buttons & kTurbo) && sim->GetTurbo())
        sim->GetTurbo()->TryFire();
    if (buttons & kFire)
        if (vlPowerUpState* powerUps = m_car->GetPowerUpState())
            powerUps->TryShoot((buttons & kLookBack) != 0);
}

void vehInput::UpdateMapped()
{
    vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    // A player who isn't local keeps the control values that SetNetRecord stored; nothing here
    // overwrites them.
    if (!IsLocal() || !sim) {
        UpdateFeedback();
        return;
    }
    vlControl& c = *m_control;
    c.Update();
    const bool paused = vlIsLocallyPaused();
    float      pedal = 0.0f;
    if (!paused) {
        // When both pedals share an axis, one action is read so that its travel isn't counted
        // twice. The key actions are added afterwards: equal GAS and BRAKE values cancel out, and
        // the clamp keeps axis plus key within 1.
        pedal = c.PedalsShareAxis() ? -c.GetValue(vlControl::ANALOG_BRAKE)
                                    : -c.GetValue(vlControl::ANALOG_GAS_BRAKE) - c.GetValue(vlControl::ANALOG_GAS) +
                                          c.GetValue(vlControl::ANALOG_BRAKE);
        pedal = std::clamp(pedal - c.GetValue(vlControl::BRAKE) + c.GetValue(vlControl::GAS), -1.0f, 1.0f);
    }
    const float speed = sim->GetSpeed();
    // Runs during a pause too, with a pedal of 0, so throttle and brake don't stay at their last
    // pressed values. Two wheels select the bike rules.
    RunPedal(pedal, speed, sim->GetNumWheels() == 2, throttle, brake);
    vehTransmission* box = sim->GetTransmission();

    const float target = c.IsDown(vlControl::HANDBRAKE) && !paused ? 1.0f : 0.0f;
    // The rate applies to pulling the handbrake; releasing it takes effect at once.
    if (HandbrakeRate > 0.0f && target > handbrake)
        Approach(handbrake, target, HandbrakeRate, datFrameTimer::Seconds());
    else
        handbrake = target;
    // Must follow RunPedal, which sets both the direction and the throttle: the handbrake cuts the
    // drive when reversing.
    if (m_direction == -1 && handbrake > 0.0f)
        throttle = 0.0f;

    Steering(std::clamp(c.GetValue(vlControl::ANALOG_STEER) - c.GetValue(vlControl::STEER_LEFT) +
                            c.GetValue(vlControl::STEER_RIGHT),
                        -1.0f, 1.0f),
             speed);
    Buttons(paused);
    if (!paused)
        Keys();

    // Lean follows the stick only with weight transfer held and drops to 0 the moment it is let
    // go. A flick skips the rate and puts the lean at its target in the same frame.
    if (buttons & (kWeightXfer | kFlick)) {
        const float pitch = c.GetValue(vlControl::ANALOG_STEER_UP_DN) + c.GetValue(vlControl::STEER_UP) - c.GetValue(vlControl::STEER_DOWN);
        const float roll = c.GetValue(vlControl::ANALOG_STEER) + c.GetValue(vlControl::STEER_RIGHT) - c.GetValue(vlControl::STEER_LEFT);
        const bool  snap = SteerRate <= 0.0f || (buttons & kFlick);
        const float dt = datFrameTimer::Seconds();
        if (snap) {
            leanPitch = pitch;
            leanRoll = roll;
        } else {
            Approach(leanPitch, pitch, SteerRate, dt);
            Approach(leanRoll, roll, SteerRate, dt);
        }
    } else {
        leanPitch = leanRoll = 0.0f;
    }

    // The shift bits are recorded as well as acted on, because a replay stores no gear and repeats
    // the shifts from them. If both keys are pressed in one frame, up wins.
    if (box && !box->IsAutomatic()) {
        if (c.IsNewlyPressed(vlControl::SHIFT_UP)) {
            buttons |= kShiftUp;
            box->ShiftUp();
        } else if (c.IsNewlyPressed(vlControl::SHIFT_DOWN)) {
            buttons |= kShiftDown;
            box->ShiftDown();
        }
    }
    // Read back after the shift, so the field holds the gear the box really took; without a box it
    // is neutral.
    gear = static_cast<std::int16_t>(box ? box->GetGear() : vehTransmission::kNeutral);
    ApplyToCar();
    UpdateFeedback();
}

void vehInput::UpdateFeedback()
{
    vlCarSim*     sim = m_car ? m_car->GetCarSim() : nullptr;
    phRigidBody*  body = sim ? sim->GetBody() : nullptr;
    // The local player's pad: channel 0, also for a network player of another index.
    const int     channel = 0;
    // The wheel count test guards the reads of wheels 0 and 1 below.
    if (!IsLocal() || !FORCEFEEDBACK || !vlControl::SelectedController() || !FORCEFEEDBACK->HasDevice(channel) ||
        !body || sim->GetNumWheels() < 2)
        return;
    ioForceFeedback& ff = *FORCEFEEDBACK;
    // Centring grows with speed while damping fades: at speed 5 this is 0.25, giving spring 250
    // and damper 6000; from 20 up, spring 1000 and damper 0.
    const float      g = std::min(std::trunc(body->GetVelocity().Mag()) * 0.05f, 1.0f);
    const float      load = std::trunc(sim->GetWheel(0).GetLatForce()) + std::trunc(sim->GetWheel(1).GetLatForce());
    // The pull rises with the load up to 12000 and then stays level: a load of 6000 gives 4500.
    // The sign of the load picks the side.
    const float      ratio = std::min(std::fabs(load) / kLateralForceScale, 1.0f) * kConstantStrength;
    const bool       airborne = !sim->GetWheel(0).HasContact() && !sim->GetWheel(1).HasContact() &&
                          !ff.IsPlaying(channel, ioForceFeedback::kAirborne);
    if (!vlIsLocallyPaused() && SelectedWheel()) {
        ff.PlayConstantAtAngle(channel, static_cast<int>(ratio), load < 0.0f ? 270 : 90);
        const int spring = static_cast<int>(g * kSpringStrength);
        ff.PlaySpring(channel, 0, spring, spring);
        ff.PlayDamper(channel, static_cast<int>((1.0f - g) * kDamperStrength));
        if (airborne)
            ff.StartAirborne(channel);
        else
            ff.StopEffect(channel, ioForceFeedback::kAirborne);
    }
    if (airborne)
        ff.StopEffect(channel, ioForceFeedback::kSurface);
}

// SetNetRecord relies on this byte layout, so both must change together. The button word goes low
// byte first: kShiftUp with kNitro, 0x0108, is sent as 0x08, 0x01.
void vehInput::EncodeNetRecord(std::uint8_t (&out)[kNetRecordSize]) const
{
    out[0] = static_cast<std::uint8_t>(buttons & 0xFF);
    out[1] = static_cast<std::uint8_t>(buttons >> 8);
    out[2] = Unit(throttle);
    out[3] = Unit(brake);
    out[4] = Unit(handbrake);
    out[5] = Signed(steering);
    out[6] = static_cast<std::uint8_t>(gear & 0xFF);
    out[7] = Signed(leanPitch);
    out[8] = Signed(leanRoll);
    out[9] = static_cast<std::uint8_t>(static_cast<std::int8_t>(m_direction));
    out[10] = 1;
}

// Unlike Update's paths, this drives the car as soon as it is called, without waiting for the next
// frame.
bool vehInput::SetNetRecord(const std::uint8_t (&record)[kNetRecordSize])
{
    // Checked before any field is written, so a refused record leaves the controls as they were.
    const int direction = static_cast<std::int8_t>(record[9]);
    if (record[10] == 0 || (direction != 1 && direction != -1))
        return false;
    buttons = static_cast<std::uint16_t>(record[0] | (record[1] << 8));
    throttle = FromUnit(record[2]);
    brake = FromUnit(record[3]);
    handbrake = FromUnit(record[4]);
    steering = FromSigned(record[5]);
    const vlCarSim*        sim = m_car ? m_car->GetCarSim() : nullptr;
    const vehTransmission* box = sim ? sim->GetTransmission() : nullptr;
    // The gear byte is read as unsigned and limited before ApplyToCar hands it to a manual box:
    // with 6 gears the top index is 5, and a byte of 255 becomes 5. Without a gearbox the limit is
    // first gear.
    const int              top = box ? box->GetNumGears() - 1 : vehTransmission::kFirst;
    gear = static_cast<std::int16_t>(std::clamp<int>(record[6], vehTransmission::kReverse, top));
    leanPitch = FromSigned(record[7]);
    leanRoll = FromSigned(record[8]);
    m_direction = direction;
    ApplyToCar();
    return true;
}

// The stream has no field markers, so ReadRecorded must take the values in this same order. It has
// to run after the shift bits are set, since they stand in for the gear.
void vehInput::WriteRecorded() const
{
    datReplay::PutByte(Unit(throttle));
    datReplay::PutByte(Unit(brake));
    datReplay::PutByte(Unit(handbrake));
    datReplay::PutByte(Signed(steering));
    datReplay::PutByte(static_cast<std::uint8_t>(static_cast<std::int8_t>(m_direction)));
    datReplay::Put16(buttons);
    datReplay::PutByte(Signed(leanPitch));
    datReplay::PutByte(Signed(leanRoll));
}

void vehInput::ReadRecorded()
{
    throttle = FromUnit(datReplay::GetByte());
    brake = FromUnit(datReplay::GetByte());
    handbrake = FromUnit(datReplay::GetByte());
    steering = FromSigned(datReplay::GetByte());
    // Any negative byte means reverse and any other forward, so the direction is 1 or -1 whatever
    // was read.
    m_direction = static_cast<std::int8_t>(datReplay::GetByte()) < 0 ? -1 : 1;
    buttons = datReplay::Get16();
    leanPitch = FromSigned(datReplay::GetByte());
    leanRoll = FromSigned(datReplay::GetByte());
    vlCarSim*        sim = m_car ? m_car->GetCarSim() : nullptr;
    vehTransmission* box = sim ? sim->GetTransmission() : nullptr;
    // Repeating the shifts gives the recorded gear as long as the box starts in the gear it had
    // when recording began.
    if (box && !box->IsAutomatic()) {
        if (buttons & kShiftUp) {
            coreDisplayf("shift up");
            box->ShiftUp();
        } else if (buttons & kShiftDown) {
            coreDisplayf("shift down");
            box->ShiftDown();
        }
    }
    gear = static_cast<std::int16_t>(box ? box->GetGear() : vehTransmission::kNeutral);
    ApplyToCar();
}

void vehInput::Update()
{
    // Leaves before the replay is touched: an input that reads no devices neither takes bytes from
    // a replay nor adds any, which keeps the stream in step if the device kinds match on playback.
    if (!ReadsDevices())
        return;
    if (datReplay::IsPlaying()) {
        ReadRecorded();
        return;
    }
    UpdateMapped();
    // Stored after the frame has been worked out, so the shift bits and the handbrake's throttle
    // cut are included.
    if (datReplay::IsRecording())
        WriteRecorded();
}
