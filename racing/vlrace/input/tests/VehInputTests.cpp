// The player's input driving a car from the player factory with the default keys on the test
// level: the pedal state machine, pad steering's rate, nitro from the keyboard, and the records
// that replays and peers carry.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <cmath>
#include <set>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/input/ForceFeedback.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

// Plays emulated keys, pads and wheels into a factory-built car and checks what its vehInput makes
// of them. A frame normally goes through Hold, which sets the keys, samples the devices and then
// runs the game frame, in that order; some tests call vehInput or vlControl directly to look at
// one step. The numbers are DirectInput key codes, matched to the default mapping. The device
// selection, the game's singletons and the force feedback pointer outlive a test, so a test that
// changes one puts it back.
constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kX = 45;

class VehInputTest : public GameCarFixture {
protected:
    // Devices are cleared before ioInit, so a test starts with no controller and no key left down
    // by the one before.
    void SetUp() override
    {
        GameCarFixture::SetUp();
        di8HeadlessReset();
        ioInit(nullptr);
    }
    void TearDown() override
    {
        ioShutdown();
        GameCarFixture::TearDown();
    }
    // Returns a car that has run 30 frames, half a second, with no key held, so tests do not start
    // in its first moments after being built.
    vlCar& PlayerCar()
    {
        WriteCar("vp_test");
        vlCar& car = BuildCar("vp_test", 0);
        GameFrames(30);
        return car;
    }
    static vehInput& Input(vlCar& car) { return static_cast<vehInput&>(*car.GetControls()); }
    // One frame with exactly these keys held.
    void Hold(const std::set<int>& keys)
    {
        // Releases and presses both come before ioUpdate, so a key in the old and the new set is
        // down again when the keyboard is sampled.
        for (int key : m_held)
            di8Headless().Key(key, false);
        for (int key : keys)
            di8Headless().Key(key, true);
        m_held = keys;
        ioUpdate();
        GameFrame();
    }

private:
    std::set<int> m_held;
};

TEST_F(VehInputTest, PedalStateMachine)
{
    vehInput input(0, 1, 1);
    struct Step {
        float pedal, speed;
        bool  bike;
        int   state, direction;
        float throttle, brake;
    };
    // One input runs all rows, so each starts in the state the row before left and they cannot be
    // reordered. Speeds are in m/s: 15 mph is about 6.705, so a car still brakes at 7 and goes to
    // idle at 6. In reverse the roles swap: pedal -1 gives throttle 1, pedal 0.5 gives brake 0.5.
    const Step steps[] = {
        {1.0f, 0.0f, false, vehInput::kDriving, 1, 1.0f, 0.0f},
        {-1.0f, 10.0f, false, vehInput::kBraking, 1, 0.01f, 1.0f},
        {-1.0f, 7.0f, false, vehInput::kBraking, 1, 0.01f, 1.0f},
        {-1.0f, 6.0f, false, vehInput::kIdle, 1, 1.0f, 0.0f},          // below 15 mph: reverse next
        {-1.0f, 5.0f, false, vehInput::kReversing, -1, 1.0f, 0.0f},
        {0.0f, 5.0f, false, vehInput::kReversing, -1, 0.0f, 0.0f},
        {0.5f, 5.0f, false, vehInput::kBrakingReverse, -1, 0.0f, 0.5f},
        {0.5f, 5.0f, false, vehInput::kIdle, 1, 0.0f, 0.5f},            // braking the reverse below 15 mph
        {0.0f, 1.0f, false, vehInput::kDriving, 1, 0.0f, 0.0f},
        {-1.0f, 3.0f, true, vehInput::kBraking, 1, 0.01f, 1.0f},
        {-1.0f, 2.0f, true, vehInput::kIdle, 1, 0.0f, 0.0f},            // a bike stops first
        {-1.0f, 0.0f, true, vehInput::kReversing, -1, 0.1f, 0.0f},
    };
    int i = 0;
    for (const Step& s : steps) {
        // No row expects -1, so an output that RunPedal leaves unwritten fails the check.
        float t = -1.0f, b = -1.0f;
        input.RunPedal(s.pedal, s.speed, s.bike, t, b);
        EXPECT_EQ(input.PedalState(), s.state) << "step " << i;
        EXPECT_EQ(input.Direction(), s.direction) << "step " << i;
        EXPECT_FLOAT_EQ(t, s.throttle) << "step " << i;
        EXPECT_FLOAT_EQ(b, s.brake) << "step " << i;
        ++i;
    }
}

TEST_F(VehInputTest, DefaultKeysDriveBrakeReverseAndFireTheNitroOnce)
{
    vlCar&    car = PlayerCar();
    vehInput& input = Input(car);
    vlCarSim& sim = *car.GetCarSim();
    for (int frame = 0; frame < 180; ++frame)
        Hold({kUp});
    EXPECT_GT(sim.GetSpeed(), 15.0f);
    EXPECT_EQ(input.Direction(), 1);

    bool braked = false;
    int  frames = 0;
    // 6.705 m/s is 15 mph, where braking gives way to reversing. The count ends the loop if the
    // car does not slow.
    while (sim.GetSpeed() >= 6.705f && frames++ < 600) {
        Hold({kDown});
        if (sim.GetSpeed() >= 6.705f) {
            EXPECT_FLOAT_EQ(input.throttle, 0.01f);
            braked = braked || input.brake == 1.0f;
        }
    }
    EXPECT_TRUE(braked);
    for (int frame = 0; frame < 60 && sim.GetTransmission()->GetGear() != vehTransmission::kReverse; ++frame)
        Hold({kDown});
    EXPECT_EQ(sim.GetTransmission()->GetGear(), vehTransmission::kReverse);
    EXPECT_EQ(input.Direction(), -1);

    for (int frame = 0; frame < 120; ++frame)
        Hold({});
    Hold({kUp});
    vlNitro& nitro = *sim.GetNitro();
    ASSERT_EQ(nitro.Charges(), 10);
    // X is down for one frame and up in the next: one press, one charge, 10 to 9.
    Hold({kUp, kX});
    Hold({kUp});
    EXPECT_EQ(nitro.Charges(), 9);
    EXPECT_TRUE(nitro.IsFiring());
    int boost = 1;
    while (nitro.IsFiring() && boost < 400) {
        Hold({kUp});
        ++boost;
    }
    EXPECT_NEAR(boost, 150, 2);   // 2.5 s
    EXPECT_EQ(nitro.Charges(), 9);
}

TEST_F(VehInputTest, LockedNitroDoesNotFire)
{
    vlCar& car = PlayerCar();
    car.GetCarSim()->SetAbilityLocks(vlCarSim::kLockNitro);
    // The same press spends a charge in the test above; with the lock set all 10 remain.
    Hold({kUp, kX});
    EXPECT_EQ(car.GetCarSim()->GetNitro()->Charges(), 10);
}

TEST_F(VehInputTest, EitherShiftKeyAnswersForTheOther)
{
    vlControl control;
    for (int key : {42, 54}) {
        di8Headless().Key(key, true);
        ioUpdate();
        control.Update();
        EXPECT_TRUE(control.IsDown(vlControl::WEIGHT_XFER)) << key;
        // The left key, 42, is still held when the right one, 54, goes down. The action is then
        // already down, so the second key is no new press.
        EXPECT_EQ(control.IsNewlyPressed(vlControl::WEIGHT_XFER), key == 42) << key;
    }
}

TEST_F(VehInputTest, PadSteeringReachesFullLockInSixFrames)
{
    vlCar&    car = PlayerCar();
    vehInput& input = Input(car);
    EXPECT_EQ(input.SpeedFactor(40.0f), 1.0f);   // SSSValue 1: no speed scaling
    // Input is restarted because ioInit is what finds controllers, and the pad has to be in the
    // list before it runs.
    ioShutdown();
    di8JoystickInfo pad;
    pad.devType = DI8DEVTYPE_GAMEPAD;
    di8Headless().joysticks.push_back({pad});
    di8Headless().joysticks[0].state.lX = 32767;   // the stick at rest
    ioInit(nullptr);
    vlControl::SelectDevice(vlControl::kController, 0);
    input.Configure(0);
    input.deviceKind = vlControl::kController;
    const float expected[] = {1.0f / 6, 2.0f / 6, 3.0f / 6, 4.0f / 6, 5.0f / 6, 1.0f};
    for (float value : expected) {
        // An arrow key, yet it steers at the pad's rate of 1/6 a frame: the rate follows the
        // configured device and not the source of the steering.
        Hold({kRight});
        EXPECT_NEAR(input.steering, value, 1e-5f);
    }
    vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);   // the keyboard steers at once
    input.Configure(0);
    input.deviceKind = vlControl::kKeyboardOnly;
    Hold({kLeft});
    EXPECT_EQ(input.steering, -1.0f);
}

TEST_F(VehInputTest, NetRecordRoundTripsQuantisedAndRefusesNonsense)
{
    vlCar&    car = PlayerCar();
    vehInput& input = Input(car);
    input.throttle = 0.5f;
    input.brake = 1.0f;
    input.steering = -0.25f;
    input.buttons = vehInput::kNitro | vehInput::kHorn;
    input.gear = 3;
    std::uint8_t record[vehInput::kNetRecordSize];
    input.EncodeNetRecord(record);
    // 0.5 * 255 = 127.5 is cut to 127, and -0.25 * 127 = -31.75 is cut towards zero to -31, so the
    // peer reads about 0.498 and -0.244.
    EXPECT_EQ(record[2], 127);
    EXPECT_EQ(static_cast<std::int8_t>(record[5]), -31);

    vehInput peer(1, 1, 1);
    peer.Init(&car, "vp_test");
    ASSERT_TRUE(peer.SetNetRecord(record));
    EXPECT_FLOAT_EQ(peer.throttle, 127 * 0.003921569f);
    EXPECT_FLOAT_EQ(peer.steering, -31 * 0.007874016f);
    EXPECT_EQ(peer.buttons, vehInput::kNitro | vehInput::kHorn);
    EXPECT_EQ(peer.gear, 3);

    record[6] = 200;   // past the gearbox
    ASSERT_TRUE(peer.SetNetRecord(record));
    // A gear past the last is pulled back to it and the record still counts. A bad direction or
    // valid byte, below, refuses the whole record.
    EXPECT_EQ(peer.gear, car.GetCarSim()->GetTransmission()->GetNumGears() - 1);
    record[9] = 5;     // no such direction
    EXPECT_FALSE(peer.SetNetRecord(record));
    // Put back to a good value, so that the next refusal can come from byte 10 alone.
    record[9] = 1;
    record[10] = 0;    // not valid
    EXPECT_FALSE(peer.SetNetRecord(record));

    // Values that are not numbers go out as released.
    input.throttle = std::nanf("");
    input.steering = std::nanf("");
    // Converting a NaN to an integer is undefined in C++, so the encoder has to catch it before it
    // makes the bytes.
    input.EncodeNetRecord(record);
    EXPECT_EQ(record[2], 0);
    EXPECT_EQ(record[5], 0);
}

TEST_F(VehInputTest, RecordedRunReplaysToItsPose)
{
    vlCar&       car = PlayerCar();
    phRigidBody& body = *car.GetCarSim()->GetBody();
    std::vector<std::uint8_t> buffer(64 * 1024);
    // Records or plays the same 240 frames. Reset gives both runs the same start, without which
    // equal input could still end in different poses.
    const auto run = [&](bool record) {
        car.Reset();
        if (record)
            datReplay::StartRecording(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        else
            ASSERT_TRUE(datReplay::StartPlaying(buffer.data(), static_cast<std::uint32_t>(buffer.size())));
        for (int frame = 0; frame < 240; ++frame) {
            datReplay::BeginFrame();
            Hold(frame < 120 ? std::set<int>{kUp, kRight} : std::set<int>{kDown});
            datReplay::EndFrame();
        }
        datReplay::Stop();
    };
    run(true);
    const Matrix34 recorded = body.GetMatrix();
    ASSERT_GT(recorded.d.Mag(), 5.0f);
    run(false);   // the keys now held are ignored; the record drives
    // Compared exactly and not within a margin: playback must repeat the simulation to the last
    // bit.
    EXPECT_EQ(body.GetMatrix().d.x, recorded.d.x);
    EXPECT_EQ(body.GetMatrix().d.z, recorded.d.z);
    EXPECT_EQ(body.GetMatrix().c.x, recorded.c.x);
}

}   // namespace

namespace {

constexpr int kComma = 51, kPeriod = 52, kEquals = 13, kMinus = 12, kF = 33, kH = 35;

TEST_F(VehInputTest, KeysThatActAtOnceAndLocalPause)
{
    vlCar&    car = PlayerCar();
    vehInput& input = Input(car);
    vlAudioManager::Create(false);
    vlAudioManager::GetInstance()->GetMusic()->LoadRace({});   // the track keys step the race's music
    vlGameState::Create();
    // The empty frame lets the key up, so a repeated press counts as a new one.
    const auto press = [&](int key) {
        Hold({key});
        Hold({});
    };
    // The map zoom wraps both ways.
    std::vector<int> zooms{input.MapZoom()};
    for (int i = 0; i < 4; ++i) {
        press(kComma);
        zooms.push_back(input.MapZoom());
    }
    for (int i = 0; i < 4; ++i) {
        press(kPeriod);
        zooms.push_back(input.MapZoom());
    }
    // Four levels: comma counts up from 3 to 0, 1, 2, 3, and period counts down again through 0 to
    // 3.
    EXPECT_EQ(zooms, (std::vector<int>{3, 0, 1, 2, 3, 2, 1, 0, 3}));
    const vlMusic& music = *vlAudioManager::GetInstance()->GetMusic();
    press(kEquals);   // past the end of "everything" (empty): the next playlist, the race's
    EXPECT_EQ(music.GetSelection(), 1);
    press(kMinus);
    EXPECT_EQ(music.GetSelection(), 0);
    press(kEquals);
    EXPECT_EQ(music.GetSelection(), 1);

    // A new press switches the headlights, holding does not; the horn sounds while held.
    for (int frame = 0; frame < 3; ++frame)
        Hold({kF, kH});
    EXPECT_TRUE(car.GetCarModel()->headlights);
    EXPECT_TRUE(car.GetCarAudio()->horn.active);
    Hold({});
    EXPECT_FALSE(car.GetCarAudio()->horn.active);
    press(kF);
    EXPECT_FALSE(car.GetCarModel()->headlights);

    // Paused locally: pedals, handbrake, buttons and keys read as released.
    vlGameState::GetBase()->SetLocallyPaused(true);
    Hold({kUp, kComma, kEquals, kH, 57});
    EXPECT_EQ(input.throttle, 0.0f);
    EXPECT_EQ(input.handbrake, 0.0f);
    EXPECT_EQ(input.buttons & vehInput::kHorn, 0);
    // 3 and 1 are the values from before the pause: the held comma and equals keys changed
    // neither.
    EXPECT_EQ(input.MapZoom(), 3);
    EXPECT_EQ(music.GetSelection(), 1);
    vlGameState::Destroy();
    vlAudioManager::Destroy();
}

TEST_F(VehInputTest, AWheelFeelsTheSteeringLoadCentringAndDamping)
{
    vlCar&    car = PlayerCar();
    vehInput& input = Input(car);
    ioShutdown();
    di8HeadlessJoystick wheel;
    wheel.info.devType = DI8DEVTYPE_DRIVING;
    wheel.info.axes = 2;
    wheel.info.ffAxes = 2;
    wheel.state.lX = 32767;
    di8Headless().joysticks.push_back(wheel);
    ioInit(nullptr);
    ASSERT_TRUE(ioFFDevices().Init());
    auto ff = std::make_unique<ioForceFeedback>(nullptr);
    // A plain pointer to an object this test owns, so it is cleared before ff goes.
    FORCEFEEDBACK = ff.get();
    vlControl::SelectDevice(vlControl::kController, 0);
    input.Configure(0);
    input.deviceKind = vlControl::kController;
    for (int frame = 0; frame < 60; ++frame)
        Hold({kUp, kRight});
    EXPECT_TRUE(ff->IsPlaying(0, ioForceFeedback::kConstant));
    EXPECT_TRUE(ff->IsPlaying(0, ioForceFeedback::kSpring));
    EXPECT_TRUE(ff->IsPlaying(0, ioForceFeedback::kDamper));
    EXPECT_FALSE(ff->IsPlaying(0, ioForceFeedback::kAirborne));

    // Off the ground: the effects are held back.
    car.GetCarSim()->GetBody()->SetVelocity({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < car.GetCarSim()->GetNumWheels(); ++i)
        car.GetCarSim()->GetWheel(i).SetContact(false);
    // Called directly and not through Hold, whose game frame would step the simulation and could
    // find the wheels' contact again.
    input.Update();
    EXPECT_TRUE(ff->IsPlaying(0, ioForceFeedback::kAirborne));

    FORCEFEEDBACK = nullptr;
    ff.reset();
    ioFFDevices().Shutdown();
    vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
}

} // namespace
