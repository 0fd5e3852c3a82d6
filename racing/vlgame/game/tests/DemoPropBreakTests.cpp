// The demo's lamp on the driving line knocked over through the program, drawn with OpenGL: the
// scripted driver takes the player's car from the start of "Demo Sprint" (whose race file also
// places two bangers of its own) down the lap's streets with the opponents, and the first car to
// reach the lamp knocks it over; a picture taken a moment after the break equals the kept one,
// and request 13 then replays the race up to there, where the lamp falls the same way again,
// without the replay diverging.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/phcore/level/Level.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/headless/Headless.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Frames after the break at which the fallen lamp is looked at.
constexpr int kFramesAfterBreak = 20;

// The route lamp's prop, or null.
const vlBanger* RouteLamp()
{
    vlBangerManager* bangers = vlBangerManager::GetInstance();
    for (int i = 0; bangers && i < bangers->DynamicCount(); ++i) {
        const Vector3 placed = bangers->Dynamic(i).GetResetMatrix().d;
        if (std::hypot(placed.x - kDemoRouteLamp[0], placed.z - kDemoRouteLamp[1]) < 0.5f)
            return &bangers->Dynamic(i);
    }
    return nullptr;
}

// The race bangers standing in the level.
int StandingRaceBangers()
{
    vlBangerManager* bangers = vlBangerManager::GetInstance();
    const phLevel*   level = vlPhysWorld::level;
    int standing = 0;
    for (int i = 0; bangers && level && i < bangers->RaceCount(); ++i)
        standing += bangers->Race(i) && level->GetState(bangers->Race(i)->levelIndex) == phLevel::STATE_STATIC;
    return standing;
}

// One pass through the lamp, as the race ran it or as the replay shows it.
struct LampPass {
    int     frames = 0;        // of the race, or of the replay
    int     brokenAt = -1;     // the frame the lamp was first seen broken
    Vector3 fallen{};          // where it lay kFramesAfterBreak frames later
    bool    seenFallen = false;

    // Counts the frame; true on the frame the lamp is looked at after its break.
    bool Watch()
    {
        ++frames;
        const vlBanger* lamp = RouteLamp();
        if (!lamp)
            return false;
        if (brokenAt < 0 && lamp->state != vlBanger::kIntact)
            brokenAt = frames;
        if (brokenAt < 0 || seenFallen || frames != brokenAt + kFramesAfterBreak)
            return false;
        fallen = lamp->WorldMatrix().d;
        seenFallen = true;
        return true;
    }
};

struct BreakRun {
    ScriptedDriver driver;
    bool           raceAsked = false, replayAsked = false, quitAsked = false;
    int            raceBangers = -1;   // standing on the race's first frame under way
    LampPass       race, replay;
    Picture        picture;
};
BreakRun* gBreak = nullptr;

void WatchBreak()
{
    BreakRun*     run = gBreak;
    vlGameState*  machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    if (machine->GetState() == kStateFrontEnd && !vlFirstFrontEndAfterLegal() && !run->raceAsked)
        run->raceAsked = AskForDemoSprint();
    const int state = vlRaceStateNow().state;
    if (machine->GetState() == kStateGame && !run->replayAsked && vlGetPlayer(0)) {
        if (state >= vlRaceStateDerived::kRacing) {
            run->driver.Step(vlGetPlayer(0)->GetMatrix());
            if (run->raceBangers < 0)
                run->raceBangers = StandingRaceBangers();
        }
        if (run->race.Watch()) {
            run->picture = BackBufferPicture();
            run->driver.Release();
            machine->PostRequest(kRequestReplay);
            run->replayAsked = true;
        }
    }
    const bool replaying = machine->GetState() == kStateReplay;
    if (replaying)
        run->replay.Watch();
    const bool done = replaying && (run->replay.seenFallen || vlReplayManager::HasEnded());
    const bool overdue = run->race.frames > kDemoRaceFrameLimit || run->replay.frames > kDemoRaceFrameLimit;
    if ((done || overdue) && !run->quitAsked) {
        machine->PostRequest(kRequestQuit);
        run->quitAsked = true;
    }
}

class DemoPropBreak : public DemoGameFolder {
protected:
    static fs::path Shared(pid_t parent) { return fs::temp_directory_path() / ("vl2propbreak_" + std::to_string(parent)); }

    // In a child process: the program with OpenGL until the replay showed the lamp's fall; what
    // it saw goes to the folder named after the parent. Ends the process.
    void RunChild()
    {
        d3dSelectDriver("gl");
        BreakRun run;
        gBreak = &run;
        AddHeadlessClockListener(WatchBreak);
        ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
        Main();
        gBreak = nullptr;
        const fs::path out = Shared(::getppid());
        std::ofstream facts(out / "facts.txt");   // closed below: the process ends without unwinding
        facts << run.raceBangers << ' ' << run.race.seenFallen << ' ' << run.replay.seenFallen << ' ' << run.race.fallen.x << ' '
              << run.race.fallen.y << ' ' << run.race.fallen.z << ' ' << run.replay.fallen.x << ' '
              << run.replay.fallen.y << ' ' << run.replay.fallen.z << ' '
              << (console.find("Replay diverged!") != std::string::npos) << '\n';
        facts.close();
        if (std::strcmp(d3dDriverName(), "gl") == 0 && !run.picture.pixels.empty())
            WritePicture((out / "lamp.tga").string(), run.picture);
        fs::remove_all(Shared(::getpid()));
        std::_Exit(0);
    }
};

TEST_F(DemoPropBreak, TheLampOnTheDrivingLineFallsAsPicturedAndTheReplayShowsTheSameFall)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path shared = Shared(::getpid());
    fs::remove_all(shared);
    fs::create_directories(shared);
    ASSERT_EXIT(RunChild(), ::testing::ExitedWithCode(0), "");

    std::ifstream facts(shared / "facts.txt");
    int  raceBangers = 0;
    bool raceFallen = false, replayFallen = false, diverged = true;
    Vector3 race, replay;
    ASSERT_TRUE(facts >> raceBangers >> raceFallen >> replayFallen >> race.x >> race.y >>
                race.z >> replay.x >> replay.y >> replay.z >> diverged);
    EXPECT_EQ(raceBangers, 2) << "the race file's two bangers stand in the level";
    ASSERT_TRUE(raceFallen) << "the car never knocked the lamp over";
    ASSERT_TRUE(replayFallen) << "the replay never showed the lamp falling";
    EXPECT_FALSE(diverged) << "Replay diverged!";
    // The replay runs the race again from its start: the lamp falls the same way, lying where it
    // lay as many frames after its break.
    EXPECT_LT((replay - race).Mag(), 0.05f);

    if (!fs::exists(shared / "lamp.tga"))
        GTEST_SKIP() << "no OpenGL context: nothing is drawn";
    const Picture taken = ReadScreenshotFile((shared / "lamp.tga").string());
    ASSERT_FALSE(taken.pixels.empty());
    // Where the cars stand rests on the last bits of the maths library, which picks its routines
    // by processor: the picture may differ from the kept one along the cars' edges.
    EXPECT_LE(PixelsDifferingFromKept(taken, "demo_lamp_fallen"), taken.width * taken.height / 100)
        << "taken: " << (shared / "lamp.tga");
    if (!HasFailure())
        fs::remove_all(shared);   // otherwise kept to be looked at
}

} // namespace
