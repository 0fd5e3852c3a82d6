// The demo's race run through the program's entry with OpenGL, step by step by the race's
// frames: the scripted player holds a burnout at the start line through the countdown (the gas
// against the handbrake), looking back at its two opponents on the grid, then drives into the
// wall of the first block on its right at over 15 m/s. Pictures at three fixed frames (the
// burnout, the grid looked back at, the crash) show the cars' bodies, all three on the grid,
// and equal the kept references; the mix the headless output captured holds the engine, the
// tyres' squeal and the crash's impact.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoSoundTestSupport.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/direct3d9/Control.h"
#include "platform/directinput8/headless/HeadlessInput.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kGasKey = 200, kLeftKey = 203, kRightKey = 205, kHandbrakeKey = 57, kLookBackKey = 82;
// A point inside the first block right of the start (+z of a car heading +x), past its wall at
// z = 125.
constexpr float kWallTarget[2] = {185.0f, 135.0f};
// The race's frames, counted from its first frame in the countdown (which lasts 180): the
// pictures (the burnout, the grid looked back at, the crash) with the cars whose bodies each
// shows, the frames looked back over, and the last frame the run goes to.
constexpr int kPictureFrames[] = {90, 150, 410};
constexpr int kBodiesShown[] = {1, 3, 1};
constexpr int kLookBack[2] = {120, 180};
constexpr int kLastFrame = 420;
// Frames of the mix compared before the crash and from it on.
constexpr int kImpactFrames = 6;

std::vector<const vlCar*> RaceCars()
{
    std::vector<const vlCar*> cars = {vlGetPlayer(0)->GetCar()};
    if (aiOpponentManager* opponents = aiOpponentManager::GetInstance())
        for (int i = 0; i < opponents->Count(); ++i)
            cars.push_back(opponents->Opponent(i).GetCar());
    return cars;
}

// Whether the car's body is drawn in the current view: shown, within the drawing range, inside
// the view and with a body at the level of detail it chose.
bool BodyInView(const vlCar* car)
{
    const vlCarModel*  model = car ? car->GetCarModel() : nullptr;
    const gfxViewport* view = gfxGetCurrentViewport();
    if (!model || !view || !model->visible || !model->Type().Body(model->Lod()))
        return false;
    const Vector3& at = model->GetPosition();
    return view->SphereVisible(at.x, at.y, at.z, model->GetRadius(), nullptr) &&
           gfxCameraPosition().Dist2(at) <= vlCarModel::kDrawRange * vlCarModel::kDrawRange;
}

bool ImpactPlaying(const vlCar* car)
{
    vlCarAudio* audio = car->GetCarAudio();
    for (vlImpactSound::Size size : {vlImpactSound::kSmall, vlImpactSound::kMedium, vlImpactSound::kLarge})
        if (audio && audio->impactSound.GetClass(size).set.IsPlaying())
            return true;
    return false;
}

struct CrashRun {
    int        frames = 0;
    bool       quitAsked = false;
    // Countdown frames on which the car, in a forward gear against its handbrake, squealed.
    int        burnoutFrames = 0;
    int        engineFrames = 0;
    // The first frame on which the car lost more than 5 m/s, its speed on the frame before,
    // and whether an impact of the car sounded then.
    int        crashFrame = 0;
    float      crashSpeed = 0.0f, lastSpeed = 0.0f;
    bool       impactOnCrash = false;
    bool       squealing = false;
    SquealBand squeal, quiet;
    MixEnergy  engine;
    // Each frame's mix in the impacts' band.
    std::vector<CrunchBand> crunch;
    Picture    pictures[std::size(kPictureFrames)];
    int        bodiesInView[std::size(kPictureFrames)] = {};
};
CrashRun* gCrash = nullptr;

void Keys(bool gas, bool left, bool right, bool handbrake)
{
    di8Headless().Key(kGasKey, gas);
    di8Headless().Key(kLeftKey, left);
    di8Headless().Key(kRightKey, right);
    di8Headless().Key(kHandbrakeKey, handbrake);
}

// Steers for the wall with the gas held.
void DriveAtTheWall(const Matrix34& car)
{
    const float dx = kWallTarget[0] - car.d.x, dz = kWallTarget[1] - car.d.z;
    // Positive towards the car's right (its side row, with the nose along -c and up along y).
    const float across = (-car.c.x * dz + car.c.z * dx) / std::max(std::hypot(dx, dz), 1.0f);
    Keys(true, across < -0.05f, across > 0.05f, false);
}

void Listen(CrashRun& run, const vlCar* car)
{
    const std::vector<std::int16_t> heard = HeadlessAudioCapture();
    HeadlessAudioClearCapture();
    // The frame's sound was set going in the frame before it.
    (run.squealing ? run.squeal : run.quiet).Add(heard);
    run.squealing = Squealing(car);
    run.engineFrames += EnginePlaying(car);
    run.engine.Add(heard);
    run.crunch.emplace_back().Add(heard);
    const float speed = car->GetCarSim()->GetSpeed();
    if (run.crashFrame == 0 && run.lastSpeed - speed > 5.0f) {
        run.crashFrame = run.frames;
        run.crashSpeed = run.lastSpeed;
        run.impactOnCrash = ImpactPlaying(car);
    }
    run.lastSpeed = speed;
}

void WatchCrash()
{
    CrashRun*    run = gCrash;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    if (machine->GetState() == kStateFrontEnd && !vlFirstFrontEndAfterLegal() && run->frames == 0)
        AskForDemoSprint();
    const int state = vlRaceStateNow().state;
    vlPlayer* player = vlGetPlayer(0);
    if (machine->GetState() != kStateGame || state < vlRaceStateDerived::kCountdown || !player || run->quitAsked)
        return;
    ++run->frames;
    const vlCar* car = player->GetCar();
    if (state == vlRaceStateDerived::kCountdown) {
        Keys(true, false, false, true);
        const vehTransmission* box = car->GetCarSim()->GetTransmission();
        run->burnoutFrames += box && box->GetGear() >= vehTransmission::kFirst && Squealing(car);
    } else {
        DriveAtTheWall(player->GetMatrix());
    }
    di8Headless().Key(kLookBackKey, run->frames >= kLookBack[0] && run->frames < kLookBack[1]);
    Listen(*run, car);
    for (std::size_t p = 0; p < std::size(kPictureFrames); ++p)
        if (run->frames == kPictureFrames[p]) {
            run->pictures[p] = BackBufferPicture();
            // The player's view, made current again for the look.
            if (gfxViewport* view = player->GetCamera()->Viewport()) {
                gfxSetViewport(view);
                for (const vlCar* each : RaceCars())
                    run->bodiesInView[p] += BodyInView(each);
                gfxClearCurrentViewport();
            }
        }
    if (run->frames >= kLastFrame) {
        Keys(false, false, false, false);
        di8Headless().Key(kLookBackKey, false);
        machine->PostRequest(kRequestQuit);
        run->quitAsked = true;
    }
}

// The mix's energy in the impacts' band over the frames [from, to).
double CrunchRms(const std::vector<CrunchBand>& frames, int from, int to)
{
    CrunchBand all;
    for (int i = std::max(from, 0); i < std::min(to, int(frames.size())); ++i) {
        all.squares += frames[std::size_t(i)].squares;
        all.samples += frames[std::size_t(i)].samples;
    }
    return all.Rms();
}

class DemoCrash : public DemoGameFolder {};

TEST_F(DemoCrash, ABurnoutAndACrashIntoAWallAreSeenAndHeard)
{
    d3dSelectDriver("gl");
    CrashRun run;
    gCrash = &run;
    AddHeadlessClockListener(WatchCrash);
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gCrash = nullptr;
    ASSERT_EQ(run.frames, kLastFrame) << "the race never ran its frames";
    EXPECT_EQ(MissingFileLines(console), "");

    // The burnout: through the countdown the car stays in gear against its handbrake and its
    // tyres squeal, and the mix carries the squeal. Its push forwards loads the driven back wheels,
    // which therefore spin and squeal only now and then.
    EXPECT_GE(run.burnoutFrames, 5);
    EXPECT_GT(run.squeal.Rms(), 2.0 * run.quiet.Rms());
    // The engine plays on every frame and is heard.
    EXPECT_EQ(run.engineFrames, kLastFrame);
    EXPECT_GT(run.engine.Rms(), 100.0);
    // The crash: at speed into the wall, its impact sounding and heard in the mix (frames are
    // numbered from 1; the impact is mixed from the frame before the one that sees the car slow).
    ASSERT_GT(run.crashFrame, 0) << "the car never hit the wall";
    EXPECT_GT(run.crashSpeed, 15.0f);
    EXPECT_TRUE(run.impactOnCrash);
    const int crash = run.crashFrame - 1;
    const double before = CrunchRms(run.crunch, crash - 3 - kImpactFrames, crash - 3);
    const double after = CrunchRms(run.crunch, crash - 1, crash - 1 + kImpactFrames);
    EXPECT_GT(after, 10.0 * before) << "before the crash " << before << ", after " << after;
    EXPECT_GT(after, 1000.0);

    // The burnout and the crash show the player's car, the grid all three.
    for (std::size_t p = 0; p < std::size(kPictureFrames); ++p)
        EXPECT_EQ(run.bodiesInView[p], kBodiesShown[p]) << "frame " << kPictureFrames[p];
    if (std::strcmp(d3dDriverName(), "gl") != 0)
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    for (std::size_t p = 0; p < std::size(kPictureFrames); ++p) {
        const std::string name = "demo_crash" + std::to_string(p);
        SCOPED_TRACE(name);
        const Picture& picture = run.pictures[p];
        ASSERT_FALSE(picture.pixels.empty());
        // Where the cars stand rests on the last bits of the maths library, which picks its
        // routines by processor: a picture may differ from the kept one along the cars' edges,
        // never by a car missing or moved.
        const fs::path taken = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".tga");
        EXPECT_LE(PixelsDifferingFromKept(picture, name, taken.string()), picture.width * picture.height / 100)
            << "taken: " << taken;
    }
}

} // namespace
