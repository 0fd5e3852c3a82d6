// Replays: the buffer budget, recording a race that the arrow keys drive and playing it back
// through request 13 with and without a change to the car, a race that outgrows a small buffer,
// the divergence check's stream, the replay keys, and the movie director filming a drive over
// bumpy ground and circling the paused replay with its special camera.

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/camera/ApproachCS.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"
#include "racing/zel/src/vehicle/driver/Feedback.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <set>

namespace {

// The keys held in each frame of the scripted race: up, then up and right, then down and left.
std::set<int> Script(int frame)
{
    if (frame < 150)
        return {vlKey::kUp};
    if (frame < 300)
        return {vlKey::kUp, vlKey::kRight};
    if (frame < 450)
        return {vlKey::kDown, vlKey::kLeft};
    return {};
}

class KeysHeld : public vlKeys {
public:
    bool Held(int key) const override { return now.count(key) != 0; }
    std::set<int> now, before;

protected:
    bool WasHeld(int key) const override { return before.count(key) != 0; }
};

class ReplayTest : public WorldTest {
protected:
    // With a game heap, so that the replay's buffer gets its full budget and the layers their
    // leak checks.
    ReplayTest() { withHeap = true; }
    void SetUp() override
    {
        WorldTest::SetUp();
        vlCarManager::Create(vlCarManager::kGameCapacity);   // as the game's start does; the game deletes it
    }
    void TearDown() override
    {
        vlKeys::SetSource(nullptr);
        WorldTest::TearDown();
    }
    static Vector3 Position() { return vlGetPlayer(0)->GetMatrix().d; }
    // Records the race that the script drives; the position at the end.
    Vector3 RecordRace(std::set<int> (*script)(int) = Script)
    {
        EnterGame();
        std::set<int> held;
        for (int frame = 0; frame < 600; ++frame) {
            const std::set<int> now = script(frame);
            for (int key : held)
                di8Headless().Key(key, false);
            for (int key : now)
                di8Headless().Key(key, true);
            held = now;
            ioUpdate();
            Frame();
        }
        return Position();
    }
    // Passes until the replay ends; their number.
    int PlayUntilTheEnd()
    {
        int passes = 0;
        while (!vlReplayManager::HasEnded() && passes < 2000) {
            Frame();
            ++passes;
        }
        return passes;
    }
};

// Without a game heap the buffer gets the 1 KiB minimum, which the scripted race outgrows.
class SmallBufferReplayTest : public ReplayTest {
protected:
    SmallBufferReplayTest() { withHeap = false; }
};

// Right tapped in every other frame of the first 32 adds just enough to the recording that the
// first frame that does not fit is one that carries the car's position for the divergence
// check; the smaller frames after it would still fit.
std::set<int> TapsThenUp(int frame)
{
    if (frame < 32 && frame % 2)
        return {vlKey::kUp, vlKey::kRight};
    return {vlKey::kUp};
}

TEST_F(SmallBufferReplayTest, ARaceThatOutgrowsTheBufferReplaysWhatItHoldsThenEnds)
{
    RecordRace(TapsThenUp);
    EXPECT_EQ(vlReplayManager::GetInstance()->Replay().BufferSize(), 1024u);
    const int recorded = static_cast<int>(datReplay::FramesRecorded());
    EXPECT_LT(recorded, 600);
    EXPECT_EQ(recorded % vlReplay::kCheckFrames, vlReplay::kCheckFrames - 1);   // the next was a check's
    RequestReplay();
    const int passes = PlayUntilTheEnd();
    EXPECT_TRUE(Printed("Replay playback ended."));
    EXPECT_FALSE(Printed("Replay diverged!")) << console;
    EXPECT_EQ(passes, recorded);
}

TEST_F(ReplayTest, BudgetKeeps128KiBFreeWithinItsBounds)
{
    const struct {
        std::int64_t  free;
        bool          small;
        std::uint32_t budget;
    } cases[] = {
        {300 * 1024, false, 172 * 1024},   {2 * 1024 * 1024, false, 512 * 1024},
        {45000000, false, 512 * 1024},     {100 * 1024, false, 1024},
        {129 * 1024 - 1, false, 1024},     {0, false, 1024},
        {-5, false, 1024},                 {INT64_MAX, false, 512 * 1024},
        {45000000, true, 128},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vlReplay::Budget(c.free, c.small), c.budget) << c.free;
}

TEST_F(ReplayTest, SmallBudgetsAreWarnedAbout)
{
    // Take all but 300 KiB of the heap.
    const std::int64_t take = vlConfig::GetHeapFreeBytes() - 300 * 1024 - 64;
    void* block = operator new(static_cast<std::size_t>(take), "test", 1);
    console.clear();
    {
        vlReplay replay;
        EXPECT_NEAR(replay.BufferSize(), 172 * 1024, 256);
        EXPECT_TRUE(Printed("Only allocated 17")) << console;
    }
    operator delete(block);
    argParseString("vl2 -noreplay");
    console.clear();
    vlReplay none;
    EXPECT_EQ(none.BufferSize(), 128u);
    EXPECT_FALSE(Printed("Only allocated"));
}

TEST_F(ReplayTest, RecordedRaceReplaysThroughRequest13WithoutDiverging)
{
    const Vector3 end = RecordRace();
    EXPECT_LT(end.z, -1.0f);   // the script drove the car forward
    RequestReplay();
    ASSERT_EQ(Machine().GetState(), kStateReplay);
    EXPECT_EQ(Position().z, 0.0f);   // back at the start
    const int passes = PlayUntilTheEnd();
    EXPECT_TRUE(Printed("Replay playback ended."));
    EXPECT_FALSE(Printed("Replay diverged!"));
    EXPECT_EQ(passes, 600);
    EXPECT_EQ(Position().x, end.x);
    EXPECT_EQ(Position().z, end.z);
    // With the game heap, every world layer gives back all it took.
    Manager().UnloadAll();
    EXPECT_FALSE(Printed("does not match"));
    EXPECT_EQ(phArchetypeMgr::Instance, nullptr);
}

TEST_F(ReplayTest, ChangingTheCarsTuneDivergesAtACheck)
{
    RecordRace();
    vlCarSim& sim = *vlGetPlayer(0)->GetCar()->GetCarSim();
    sim.SSSThreshold = 25.0f;   // steers less at speed than when recorded
    sim.SSSValue = 0.3f;
    RequestReplay();
    const int passes = PlayUntilTheEnd();
    EXPECT_TRUE(Printed("Replay diverged!  Was ("));
    EXPECT_FALSE(Printed("Replay playback ended."));
    EXPECT_EQ(passes % vlReplay::kCheckFrames, 0) << passes;
    EXPECT_LT(passes, 600);
}

TEST_F(ReplayTest, TheSeedRestartsTheGeneratorForRecordingAndPlayback)
{
    RecordRace();
    const int seed = vlReplayManager::GetInstance()->Replay().Seed();
    EXPECT_GE(seed, 0);
    EXPECT_LE(seed, 32767);
    RequestReplay();
    coreSrand(static_cast<std::uint32_t>(seed));
    const int expected = coreRand();
    vlReplayManager::GetInstance()->Replay().StartPlayback();
    EXPECT_EQ(coreRand(), expected);
}

TEST_F(ReplayTest, ArrowKeysPauseStepAndHideTheHelp)
{
    RecordRace();
    RequestReplay();
    vlRaceStateNow().state = 4;
    KeysHeld keys;
    vlKeys::SetSource(&keys);
    vlReplayManager& manager = *vlReplayManager::GetInstance();
    auto press = [&](int key) {
        keys.before.clear();
        keys.now = {key};
        manager.HandleKeys();
        Machine().ProcessRequests();
        keys.before = keys.now;
        keys.now.clear();
    };

    press(vlKey::kRight);   // running: pause and step mode
    EXPECT_TRUE(Machine().IsSimPaused());
    EXPECT_TRUE(manager.StepMode());
    press(vlKey::kRight);   // paused: one frame runs, then the end of the frame pauses again
    EXPECT_FALSE(Machine().IsSimPaused());
    Frame();
    Machine().ProcessRequests();
    EXPECT_TRUE(Machine().IsSimPaused());

    press(vlKey::kDown);   // paused: resume, step mode off
    EXPECT_FALSE(Machine().IsSimPaused());
    EXPECT_FALSE(manager.StepMode());

    EXPECT_TRUE(manager.Replay().ShowsHelp());
    press(vlKey::kUp);
    EXPECT_FALSE(manager.Replay().ShowsHelp());
    keys.before = {vlKey::kUp};
    keys.now = {vlKey::kUp};   // held, not pressed again
    manager.HandleKeys();
    EXPECT_FALSE(manager.Replay().ShowsHelp());
}

// A 20 s drive over bumpy ground in the 3 x 3 grid city, the player's camera jolted now and
// then as a crash does, replayed through request 13 and filmed by player 0's director: every
// shot it takes sees the car and stands clear of geometry, none outlives its maximum time, the
// shot timer stands while the car is slow, and the replay does not diverge, though the wheels'
// bumps draw from the game's generator and the replay's cameras neither jolt as the race's did
// nor draw what the director draws.
TEST_F(ReplayTest, TheDirectorFilmsTheReplayWithShotsThatSeeTheCar)
{
    vlGridCity city;
    Write("city/testphysics/testphysics.roads", city.Text());
    // Player 0 sees the race: its camera set, and with it the director, exists.
    VLCONFIG.mRaceConfig.mPlayers[0].mLocalController = VLCONFIG.mRaceConfig.mPlayers[0].mView = 0;
    EnterGame();
    // The city's ground, which has no material of its own, is the default surface: bumpy.
    phSurface* ground = phSurfaceMgr::GetDefaultSurface();
    ASSERT_NE(ground, nullptr);
    ground->height = 0.05f;
    ground->width = 1.5f;
    std::set<int> held;
    int jolts = 0;
    for (int frame = 0; frame < 1200; ++frame) {
        const std::set<int> now = Script(frame % 600);
        for (int key : held)
            di8Headless().Key(key, false);
        for (int key : now)
            di8Headless().Key(key, true);
        held = now;
        ioUpdate();
        if (frame % 200 == 100)
            if (auto* shown = dynamic_cast<camApproachCS*>(vlGetPlayer(0)->GetCamera()->View().current)) {
                shown->Jolt();
                ++jolts;
            }
        Frame();
    }
    EXPECT_EQ(jolts, 6);
    EXPECT_EQ(vlGetPlayer(0)->GetCar()->GetSim()->GetWheel(0).GetSurface(), ground);
    for (int key : held)
        di8Headless().Key(key, false);
    ioUpdate();
    const vehFeedback* feedback = vlGetPlayer(0)->GetCar()->GetFeedback();
    ASSERT_NE(feedback, nullptr);
    const bool feedbackOn = feedback->IsEnabled();
    RequestReplay();
    ASSERT_EQ(Machine().GetState(), kStateReplay);
    // The replayed car does not shake the player's controller.
    feedback = vlGetPlayer(0)->GetCar()->GetFeedback();
    EXPECT_FALSE(feedback->IsEnabled());
    vlPlayerCamera* cameras = vlGetPlayer(0)->GetCamera();
    ASSERT_NE(cameras, nullptr);
    vlMovieDirector& director = cameras->Replay().Director();
    int   shots = director.ShotsChosen(), changes = 0, passes = 0;
    while (!vlReplayManager::HasEnded() && passes < 2000) {
        const float before = director.Timing().shotTimer;
        const float longest = director.Timing().maxShotTime;
        Frame();
        ++passes;
        const float after = director.Timing().shotTimer;
        const float speed = vlGetPlayer(0)->GetCar()->GetSim()->GetSpeed();
        if (director.ShotsChosen() != shots) {
            shots = director.ShotsChosen();
            ++changes;
            EXPECT_LE(before, longest + 1.0f / 60.0f + 1e-4f) << passes;
            if (director.CameraMan().MotionType() != kPovCamMotionType) {
                EXPECT_TRUE(director.CanSee(director.CameraMan().Position())) << passes;
                EXPECT_FALSE(director.TooClose(true)) << passes;
            }
        } else if (speed <= vlMovieDirector::kMinSpeed && !director.SpecialActive()) {
            EXPECT_EQ(after, before) << passes;
        }
        EXPECT_LE(after, 7.0f + 1e-4f) << passes;
    }
    EXPECT_GT(changes, 2);
    EXPECT_EQ(feedback->IsEnabled(), feedbackOn);   // given back at the end
    EXPECT_TRUE(Printed("Replay playback ended."));
    EXPECT_FALSE(Printed("Replay diverged!"));
    EXPECT_EQ(passes, 1200);
}

// The director's revolving special camera reached through the game's frames, the machine's
// requests handled between them as the main loop does: the director pauses the game while it
// films, the replay's frames standing meanwhile, lifts its own pause once the shot has had its
// time, and the replay plays on to its end without diverging. The generator's seed before the
// race makes the replay's seed one under which the director allows a special camera.
constexpr std::uint32_t kSpecialSeed = 2500;

TEST_F(ReplayTest, TheSpecialCameraPausesTheReplayWhileItFilmsThenLetsItPlayOn)
{
    VLCONFIG.mRaceConfig.mPlayers[0].mLocalController = VLCONFIG.mRaceConfig.mPlayers[0].mView = 0;
    coreSrand(kSpecialSeed);
    RecordRace();
    RequestReplay();
    vlMovieDirector& director = vlGetPlayer(0)->GetCamera()->Replay().Director();
    ASSERT_EQ(director.SpecialsAllowed(), 1) << "replay seed " << vlReplayManager::GetInstance()->Replay().Seed();
    int passes = 0, filming = 0, paused = 0;
    while (!vlReplayManager::HasEnded() && passes < 2000) {
        const std::uint32_t played = datReplay::FramesPlayed();
        Machine().ProcessRequests();
        Frame();
        ++passes;
        if (!director.SpecialActive())
            continue;
        ++filming;
        EXPECT_EQ(director.CameraMan().MotionType(), kRevolveCamMotionType) << passes;
        if (Machine().IsSimPaused()) {
            ++paused;
            EXPECT_EQ(datReplay::FramesPlayed(), played) << passes;
        }
    }
    // A shot of at most 5 s, whose timer gains 1/30 s in each paused frame, twice that while
    // the car moves: 75 to 150 frames, one more for the pause to be taken.
    EXPECT_GE(paused, 75);
    EXPECT_LE(filming, 152);
    EXPECT_TRUE(Printed("Callling Pause "));
    EXPECT_TRUE(Printed("SpecialCamera Out of Max Time"));
    EXPECT_FALSE(Machine().IsSimPaused());
    EXPECT_TRUE(Printed("Replay playback ended."));
    EXPECT_FALSE(Printed("Replay diverged!"));
    EXPECT_EQ(datReplay::FramesPlayed(), 600u);
}

TEST_F(ReplayTest, AReplayOfNothingEndsAtOnce)
{
    EnterGame();
    RequestReplay();   // no frame was recorded yet
    EXPECT_EQ(PlayUntilTheEnd(), 1);
    EXPECT_TRUE(Printed("Replay playback ended."));
}

} // namespace
