// The demo in data/ run through the program's entry as a player would meet it: a hook in place
// of the main menu chooses "Demo Sprint" in the hub's selections and the hub launches it, a
// scripted driver takes the player's car round both laps by the arrow keys (a police helicopter
// flying over the first street, its rotor heard), its engine and tyre squeal heard through the
// headless output, knocking over the lamp on its driving line, the results come, and request 13
// replays the race to its end, filmed by the movie director.
// Another run draws with OpenGL and keeps pictures at fixed moments (legal screen, the title with
// its perimeter, smoke and flare, loading band, the race under way, and three moments of the
// replay that request 13 asks for after eight seconds of racing, filmed by the movie director),
// which equal the kept references and repeat, with the log, on a second run.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/frontend/loading/LoadingScreen.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoSoundTestSupport.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/direct3d9/Control.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/system/handles/KernelObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// What one run saw: the race driven to its results and replayed, and the pictures taken.
struct DemoRun {
    bool           raceAsked = false, replayAsked = false, quitAsked = false;
    int            racingFrames = 0, replayFrames = 0;
    bool           replayEnded = false;
    ScriptedDriver driver;
    // The picture run: the race's picture after this many frames of racing (0: the whole race is
    // run, without pictures); the replay is asked for after kPictureRaceFrames, and the run quits
    // once the replay's pictures are taken.
    int            stopAfter = 0;
    std::uint32_t  bandStart = 0;
    unsigned       framesSeen = 0;
    int            titleFrames = 0;
    int            replayRacingFrames = 0;
    Picture        legal, title, band, race;
    Picture        replayShots[3];
    // The player's engine and the mix heard over the race's frames kEngineFrom to kEngineTo.
    int            engineFrames = 0;
    double         engineSquares = 0.0;
    std::size_t    engineSamples = 0;
    // The tyres' squeal band of the mix, over the frames after one in which the player's tyres
    // squealed and over those after one in which they did not.
    bool           squealing = false;
    SquealBand     squeal, quiet;
    // The mix's loudness over the race.
    LoudnessSwing  loudness;
    // The city's props and the race's own bangers standing in the level once the race runs.
    int            cityProps = 0, raceBangers = 0;
    // Once the results show: whether the lamp on the driving line was knocked over, and how
    // many of the city's other props were.
    bool           resultsSeen = false, routeLampDown = false;
    int            otherPropsDown = 0;
    // The cars whose model draws a body and four wheels at the level of detail it chose, on the
    // race's first frame.
    int            carsModelled = 0;
    // The race's helicopters flying on its first frame, with body and beam shown and the rotor
    // playing.
    int            helicoptersFlying = 0;
    // The replay as the director films it: the kinds of shot its camera man moves in, and
    // whether it went over to filming the finish.
    std::set<int>  shotKinds;
    bool           finishFilmed = false;
};
constexpr int kEngineFrom = 240, kEngineTo = 300;
// The picture run's racing frames before it asks for the replay, and the frames of the replay's
// racing at which it takes the replay's pictures.
constexpr int kPictureRaceFrames = 480;
constexpr int kReplayPictureFrames[] = {90, 250, 420};
// Frames the title is shown before its picture: the smoke has drifted and the flare shines.
constexpr int kTitleFrames = 60;

// What the audio driver mixed during the last frame, taken from the headless output's capture.
void HearFrame(DemoRun& run, const vlPlayer& player)
{
    const std::vector<std::int16_t> heard = HeadlessAudioCapture();
    HeadlessAudioClearCapture();
    if (run.racingFrames > kEngineFrom && run.racingFrames <= kEngineTo) {
        for (const std::int16_t sample : heard)
            run.engineSquares += double(sample) * sample;
        run.engineSamples += heard.size();
    }
    run.loudness.Add(heard);
    // The frame's sound was set going in the frame before it.
    (run.squealing ? run.squeal : run.quiet).Add(heard);
    run.squealing = Squealing(player.GetCar());
}
DemoRun* gRun = nullptr;

bool ShowsItsModel(const vlCar* car)
{
    const vlCarModel* model = car ? car->GetCarModel() : nullptr;
    return model && model->Type().Body(model->Lod()) && model->Type().WheelCount() == 4;
}

void CountModelledCars(DemoRun& run)
{
    run.carsModelled += ShowsItsModel(vlGetPlayer(0)->GetCar());
    aiOpponentManager* opponents = aiOpponentManager::GetInstance();
    if (!opponents)
        return;
    for (int i = 0; i < opponents->Count(); ++i)
        run.carsModelled += ShowsItsModel(opponents->Opponent(i).GetCar());
    for (int i = 0; i < opponents->HelicopterCount(); ++i) {
        const aiCopHeliLooks& looks = opponents->Helicopter(i).Looks();
        run.helicoptersFlying += opponents->Helicopter(i).Active() && looks.Shown() && looks.Rotor() &&
                                 looks.Rotor()->IsActive();
    }
}

void CountFallenProps(DemoRun& run)
{
    vlBangerManager* bangers = vlBangerManager::GetInstance();
    if (!bangers)
        return;
    for (int i = 0; i < bangers->DynamicCount(); ++i) {
        const vlBanger& prop = bangers->Dynamic(i);
        const bool      down = prop.state != vlBanger::kIntact;
        const Vector3   placed = prop.GetResetMatrix().d;
        if (std::hypot(placed.x - kDemoRouteLamp[0], placed.z - kDemoRouteLamp[1]) < 0.5f)
            run.routeLampDown = down;
        else
            run.otherPropsDown += down;
    }
}

void WatchDirector(DemoRun& run)
{
    vlPlayerCamera* camera = vlGetPlayer(0) ? vlGetPlayer(0)->GetCamera() : nullptr;
    if (!camera)
        return;
    vlMovieDirector& director = camera->Replay().Director();
    run.shotKinds.insert(director.CameraMan().MotionType());
    run.finishFilmed = run.finishFilmed || director.InFinishMode();
}

void CountStandingProps(DemoRun& run)
{
    vlBangerManager* bangers = vlBangerManager::GetInstance();
    const phLevel*   level = vlPhysWorld::level;
    if (!bangers || !level)
        return;
    for (int i = 0; i < bangers->DynamicCount(); ++i)
        run.cityProps += level->GetState(bangers->Dynamic(i).levelIndex) == phLevel::STATE_STATIC;
    for (int i = 0; i < bangers->RaceCount(); ++i)
        run.raceBangers += bangers->Race(i) && level->GetState(bangers->Race(i)->levelIndex) == phLevel::STATE_STATIC;
}

void WatchDemo()
{
    DemoRun*     run = gRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    if (machine->GetState() == kStateFrontEnd && vlFirstFrontEndAfterLegal() && run->legal.pixels.empty() &&
        run->stopAfter)
        run->legal = BackBufferPicture();
    if (machine->GetState() == kStateFrontEnd && !vlFirstFrontEndAfterLegal() && !run->raceAsked) {
        // The picture run looks at the title for a while before it chooses the race.
        const vlFeHUB* hub = vlFeHUB::Get();
        if (run->stopAfter && run->title.pixels.empty()) {
            if (hub && hub->GetCurrentScreen() == eTitleScreen && !hub->IsTransitionRunning() &&
                ++run->titleFrames == kTitleFrames)
                run->title = BackBufferPicture();
        } else {
            run->raceAsked = AskForDemoSprint();
        }
    }
    const int state = vlRaceStateNow().state;
    if (machine->GetState() == kStateGame && state >= vlRaceStateDerived::kRacing && vlGetPlayer(0)) {
        if (state < vlRaceStateDerived::kResults)
            run->driver.Step(vlGetPlayer(0)->GetMatrix());
        if (++run->racingFrames == 1) {
            CountStandingProps(*run);
            CountModelledCars(*run);
        }
        if (state == vlRaceStateDerived::kResults && !run->resultsSeen) {
            run->resultsSeen = true;
            CountFallenProps(*run);
        }
        if (state < vlRaceStateDerived::kResults)
            HearFrame(*run, *vlGetPlayer(0));
        if (run->racingFrames > kEngineFrom && run->racingFrames <= kEngineTo)
            run->engineFrames += EnginePlaying(vlGetPlayer(0)->GetCar());
        if (run->stopAfter && run->racingFrames == run->stopAfter)
            run->race = BackBufferPicture();
        const bool replayNow = run->stopAfter ? run->racingFrames == kPictureRaceFrames
                                              : state == vlRaceStateDerived::kResults;
        if (replayNow && !run->replayAsked) {
            run->driver.Release();
            machine->PostRequest(kRequestReplay);
            run->replayAsked = true;
        }
    }
    if (machine->GetState() == kStateReplay) {
        ++run->replayFrames;
        WatchDirector(*run);
        run->replayEnded = run->replayEnded || vlReplayManager::HasEnded();
        if (run->stopAfter && state >= vlRaceStateDerived::kRacing) {
            ++run->replayRacingFrames;
            for (int shot = 0; shot < 3; ++shot)
                if (run->replayRacingFrames == kReplayPictureFrames[shot])
                    run->replayShots[shot] = BackBufferPicture();
        }
    }
    const bool replayPictured = run->replayRacingFrames >= kReplayPictureFrames[2];
    const bool done = run->stopAfter ? replayPictured || run->replayEnded : run->replayEnded;
    // A bound on the run, far beyond what the race needs, so that a broken race ends the test.
    const bool overdue = run->racingFrames > kDemoRaceFrameLimit || run->replayFrames > kDemoRaceFrameLimit;
    if ((done || overdue) && !run->quitAsked) {
        machine->PostRequest(kRequestQuit);
        run->quitAsked = true;
    }
}

// Reads take 0.4 s of the virtual clock while the loading band is up, so that it redraws; its
// picture is taken 1.3 s after it came up, when its card is near full height.
int SlowRead(int handle, void* buffer, int count)
{
    if (DemoRun* run = gRun) {
        const bool drew = PIPE.FrameCount() != run->framesSeen;
        run->framesSeen = PIPE.FrameCount();
        if (vlLoadingScreen::IsActive()) {
            if (run->bandStart == 0)
                run->bandStart = GetTickCount();
            else if (drew && run->band.pixels.empty() && GetTickCount() - run->bandStart >= 1300)
                run->band = BackBufferPicture();
            Sleep(400);
        }
    }
    return fiLocalDevice().Read(handle, buffer, count);
}

const char* const kPictures[] = {"demo_legal",    "demo_title",    "demo_band",    "demo_race",
                                 "demo_replay_a", "demo_replay_b", "demo_replay_c"};
constexpr int     kPictureCount = sizeof kPictures / sizeof *kPictures;

class DemoRace : public DemoGameFolder {
protected:
    // The picture run number `i` in the child process: the program from its start with OpenGL
    // and slow reads, the race driven for eight seconds and then replayed; its log (heap
    // addresses and the timings the loaders report masked) and its pictures go to the folder
    // named after the parent process. Ends the process. The network socket's port is the child
    // process's own, so its lines are masked too.
    void PictureRunChild(int i)
    {
        const fs::path out = fs::temp_directory_path() / ("vl2demo_pictures_" + std::to_string(::getppid()));
        d3dSelectDriver("gl");
        static FileDevice slow;
        slow = fiLocalDevice();
        slow.Read = SlowRead;
        DemoRun run;
        run.stopAfter = 90;
        Stream::SetReadOnlyDevice(&slow);
        Run(run);
        Stream::SetReadOnlyDevice(&fiLocalDevice());
        std::string log = std::regex_replace(console, std::regex("0x[0-9A-Fa-f]+"), "0x");
        log = std::regex_replace(log, std::regex("[^\n]*Failed to bind on port [0-9]+[^\n]*\n"), "");
        log = std::regex_replace(log, std::regex("[0-9.]+ms spent in"), "ms spent in");
        std::ofstream(out / ("log" + std::to_string(i) + ".txt"))
            << std::regex_replace(log, std::regex("I am at [0-9.]+:[0-9]+"), "I am at");
        if (std::strcmp(d3dDriverName(), "gl") == 0) {
            const Picture* pictures[] = {&run.legal,          &run.title,          &run.band,         &run.race,
                                         &run.replayShots[0], &run.replayShots[1], &run.replayShots[2]};
            for (int p = 0; p < kPictureCount; ++p)
                WritePicture((out / (kPictures[p] + std::to_string(i) + ".tga")).string(), *pictures[p]);
        }
        // The test body ran up to here in this child too: its own folder goes.
        fs::remove_all(fs::temp_directory_path() / ("vl2demo_pictures_" + std::to_string(::getpid())));
        std::_Exit(0);
    }

    // Runs the program until the hook quits it (a close box after ten minutes of the virtual
    // clock is the safety net).
    int Run(DemoRun& run)
    {
        // Without a script the session would idle in real time: no run then.
        if (!LoadHeadlessScript("36000 close\n", nullptr)) {
            ADD_FAILURE() << "the safety net's script does not load";
            return -1;
        }
        gRun = &run;
        AddHeadlessClockListener(WatchDemo);
        const int code = Main();
        gRun = nullptr;
        return code;
    }
};

TEST_F(DemoRace, ScriptedDriveFinishesBothLapsAndTheReplayRunsToTheEnd)
{
    DemoRun run;
    EXPECT_EQ(Run(run), 0);
    ASSERT_TRUE(run.replayAsked) << "the race never showed its results";

    EXPECT_EQ(MissingFileLines(console), "");
    // The demo city's four lamps, sign and two hydrants, and the race file's two lamps, stand in
    // the level.
    EXPECT_EQ(run.cityProps, 7);
    EXPECT_EQ(run.raceBangers, 2);
    // Every leak-checked layer (the start-up movies', the front end's, the race's) gives back
    // all it took.
    const std::size_t leak = console.find("PostUnLoad");
    EXPECT_EQ(leak, std::string::npos) << console.substr(std::min(leak, console.size()), 400);
    // The race's own log, before the replay begins.
    const std::string race = console.substr(0, console.find("vlReplay::StartPlayback"));
    // From the countdown to the results.
    const std::string states = RaceStatesEntered();
    EXPECT_NE(states.find("Countdown Racing FirstFinished AllFinished"), std::string::npos) << states;
    EXPECT_NE(states.find(" Results "), std::string::npos) << states;
    for (const char* line : {"line 2: 3", "line 1: 2", "line 0: 1"})
        EXPECT_NE(race.find(line), std::string::npos) << line;
    // Every checkpoint of both laps, in order, by the player's own driving.
    std::size_t at = 0;
    for (int c = 0; c < 4 * kDemoLaps; ++c) {
        const std::string hit = "Checkpoint " + std::to_string(c) + " hit by player 0";
        const std::size_t next = race.find(hit);
        EXPECT_EQ(race.find(hit, next + 1), std::string::npos) << hit;
        EXPECT_TRUE(next != std::string::npos && next >= at) << hit;
        at = next == std::string::npos ? at : next;
    }
    // The player's time (two laps, 770 m from the start, at the driver's 20 m/s at most and slower
    // round each corner take the car well over 40 s), and both opponents placed.
    std::smatch time;
    ASSERT_TRUE(std::regex_search(race, time, std::regex(R"(Result [123]: racer 0, time (\d+):(\d\d):\d\d)"))) << race;
    EXPECT_GE(std::stoi(time[1]) * 60 + std::stoi(time[2]), 45);
    // The order of the three, which the opponents' driving decides, rests on the last bits of the
    // maths library, which picks its routines by processor: each opponent gets a row.
    for (const char* racer : {"1", "2"})
        EXPECT_TRUE(std::regex_search(race, std::regex(std::string(R"(Result [123]: racer )") + racer + ", time ")))
            << "racer " << racer << " unplaced in:\n" << race.substr(race.find("Result 1:"));
    // The player's engine is heard under way: its hum plays and the mix is far from silent.
    EXPECT_EQ(run.engineFrames, kEngineTo - kEngineFrom);
    EXPECT_GT(run.engineSamples ? std::sqrt(run.engineSquares / double(run.engineSamples)) : 0.0, 100.0);
    // The tyres squeal in the corners, and the mix carries it: its squeal band is far louder
    // after a squealing frame than after a quiet one.
    EXPECT_GT(run.squeal.samples, std::size_t(60 * 2 * 735)) << "the tyres squealed for less than a second";
    EXPECT_GT(run.squeal.Rms(), 100.0);
    EXPECT_GT(run.squeal.Rms(), 2.0 * run.quiet.Rms());
    // The player's car and both opponents' show their models, and the lamp on the driving line
    // lies knocked over when the results show, the props off the line still standing.
    EXPECT_EQ(run.carsModelled, 3);
    // The police helicopter flies over the first street, seen and heard: its rotor plays, and
    // the mix's loudness beats 12 times a second, far more than at any other rate from 5 to 20
    // Hz (by about four times over the race).
    EXPECT_EQ(run.helicoptersFlying, 1);
    double otherRates = 0.0, loudestOther = 0.0;
    for (double hertz = 5.0; hertz <= 20.0; hertz += 0.5)
        if (std::fabs(hertz - 12.0) > 1.0 && run.loudness.At(hertz) > otherRates) {
            otherRates = run.loudness.At(hertz);
            loudestOther = hertz;
        }
    EXPECT_GT(run.loudness.At(12.0), 2.0 * otherRates) << "other rates up to " << otherRates << " at " << loudestOther << " Hz";
    EXPECT_TRUE(run.resultsSeen);
    EXPECT_TRUE(run.routeLampDown);
    EXPECT_EQ(run.otherPropsDown, 0);
    // Request 13 replays the race from its start to the end of its recording, keeping to it.
    EXPECT_TRUE(run.replayEnded);
    EXPECT_GT(run.replayFrames, 0);
    EXPECT_TRUE(Printed("Replay playback ended."));
    EXPECT_FALSE(Printed("Replay diverged!"));
    // The director filmed it: its camera man moved through more than one kind of shot and went
    // over to the finish before the end.
    EXPECT_GE(run.shotKinds.size(), 2u);
    EXPECT_TRUE(run.finishFilmed);
}

// The start-up's, the race's and the replay's pictures with OpenGL, against the kept ones; the
// replay's show the director's shots, the same on both runs. The pictures and the log (heap
// addresses aside) again on a second run. Each run is a fresh start of the program in a child
// process of its own (a death test re-running this test), which leaves its log and pictures in a
// folder named after this process.
TEST_F(DemoRace, PicturesAndLogOfTheStartTheRaceAndTheReplayRepeatFromRunToRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path shared = fs::temp_directory_path() / ("vl2demo_pictures_" + std::to_string(::getpid()));
    fs::remove_all(shared);
    fs::create_directories(shared);
    for (int i = 0; i < 2; ++i)
        ASSERT_EXIT(PictureRunChild(i), ::testing::ExitedWithCode(0), "");
    const std::string log = ReadWhole(shared / "log0.txt");
    EXPECT_EQ(MissingFileLines(log), "");
    EXPECT_TRUE(log == ReadWhole(shared / "log1.txt")) << "the second run's log differs";
    if (!fs::exists(shared / "demo_race0.tga"))
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    const std::string kept = std::string(SUBSYSTEM_SOURCE_DIR) + "/tests/pictures/";
    for (const char* name : kPictures) {
        SCOPED_TRACE(name);
        const fs::path taken = shared / (std::string(name) + "0.tga");
        const Picture  first = ReadScreenshotFile(taken.string());
        ASSERT_FALSE(first.pixels.empty());
        if (std::getenv("VL2_KEEP_PICTURES"))
            WritePicture(kept + name + ".tga", first);
        // Where the cars stand once they race rests on the last bits of the maths library, which
        // picks its routines by processor: the race and its replay may differ from the kept
        // pictures along the cars' edges, never by a car missing or moved (the car covers a fifth
        // of the race's picture).
        const bool racing = std::strncmp(name, "demo_r", 6) == 0;
        const int  allowed = racing ? first.width * first.height / 100 : 0;
        EXPECT_LE(PixelsDiffering(first, ReadScreenshotFile(kept + name + ".tga")), allowed) << "taken: " << taken;
        EXPECT_EQ(PixelsDiffering(first, ReadScreenshotFile((shared / (std::string(name) + "1.tga")).string()), 0), 0);
    }
    fs::remove_all(shared);
}

} // namespace
