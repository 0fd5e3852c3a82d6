// "Demo Sprint" restarted and replayed from the pause menu at the keyboard, as a player meets it:
// the player drives into the first block's wall and stands there, and Escape and "restart" start
// the race again once an opponent has finished, or right after the crash. The restarted race
// counts down and races, and the player's car drives off on Up into the wall again; Escape and
// "instant replay" then replay that second run to its end without straying from it, and the end
// page's "restart replay" plays it once more to its end.

#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlhud/PopupOpening.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"

#include "platform/win32/headless/Headless.h"

#include <cmath>
#include <string>

namespace {

// Frames the restarted race is driven on Up before the replay is asked for.
constexpr int kDriveFrames = 600;
// Racing frames from and to which Left is held with Up.
constexpr int kLeftFrom = 60, kLeftTo = 110;
// Frames past which the restarted race gives up waiting for its countdown and racing.
constexpr int kRestartFrameLimit = 60 * 30;

enum class Stage { Title, Waiting, Restart, Restarted, Driving, AskReplay, Replay, RestartReplay, ReplayAgain, Done };

struct RestartRun {
    int        restartAfter = 0;   // racing frames of the first race (0: once an opponent has finished)
    Stage      stage = Stage::Title;
    KeyPresser keys;
    int        frames = 0;   // of the stage under way
    int        racingFrames = 0;   // of the race under way
    bool       quitAsked = false;
    // What the restarted race showed: the states the player's race went through, and how far the
    // player's car went from its start on Up.
    bool       countdownAgain = false, racingAgain = false;
    Vector3    start{};
    float      farthest = 0.0f;
    // The frames each replay played before its end.
    int        replayFrames[2] = {0, 0};
};
RestartRun* gRun = nullptr;

bool InState(int state) { return vlGameState::GetInstance()->GetState() == state; }

void Next(RestartRun& run, Stage stage)
{
    run.stage = stage;
    run.frames = 0;
}

// Up held from the start, with Left a while after it so that the car runs into the first block's
// wall, then on along it.
void DriveIntoTheWall(int racingFrame)
{
    di8Headless().Key(kKeyUp, racingFrame < kDriveFrames);
    di8Headless().Key(kKeyLeft, racingFrame >= kLeftFrom && racingFrame < kLeftTo);
}

bool Racing()
{
    return InState(kStateGame) && vlRaceStateNow().state >= vlRaceStateDerived::kRacing && vlGetPlayer(0) &&
           !vlGetTransitionState().active;
}

// One frame of the first race: the car crashes, then stands until the restart is due.
void RaceToTheRestart(RestartRun& run)
{
    if (Racing())
        DriveIntoTheWall(run.racingFrames++);
    const bool due = run.restartAfter > 0 ? run.racingFrames > run.restartAfter
                                          : vlRaceStateNow().state >= vlRaceStateDerived::kFirstFinished;
    if (InState(kStateGame) && due) {
        run.keys.Press(kKeyEscape);
        Next(run, Stage::Restart);
    } else if (run.frames > kDemoRaceFrameLimit) {
        Next(run, Stage::Done);
    }
}

// One frame of the restarted race: it must count down and race, and the car crashes again.
void DriveRestarted(RestartRun& run)
{
    run.countdownAgain |= vlRaceStateNow().state == vlRaceStateDerived::kCountdown;
    if (!Racing() || vlRaceStateNow().state != vlRaceStateDerived::kRacing) {
        if (run.frames > kRestartFrameLimit)
            Next(run, Stage::Done);
        return;
    }
    run.racingAgain = true;
    run.start = vlGetPlayer(0)->GetMatrix().d;
    run.racingFrames = 0;
    Next(run, Stage::Driving);
}

void Drive(RestartRun& run)
{
    const Vector3 at = vlGetPlayer(0)->GetMatrix().d;
    run.farthest = std::max(run.farthest, std::hypot(at.x - run.start.x, at.z - run.start.z));
    DriveIntoTheWall(run.racingFrames++);
    if (run.racingFrames <= kDriveFrames)
        return;
    run.keys.Press(kKeyEscape);
    Next(run, Stage::AskReplay);
}

// One frame of a replay: counted while it plays, true once it has ended.
bool Replayed(RestartRun& run, int replay)
{
    if (!InState(kStateReplay))
        return false;
    if (vlReplayManager::HasEnded())
        return true;
    ++run.replayFrames[replay];
    return run.frames > kDemoRaceFrameLimit;
}

void PlayRestart()
{
    RestartRun* run = gRun;
    if (!run || !vlGameState::GetInstance())
        return;
    run->keys.Step();
    ++run->frames;
    if (run->keys.Busy())
        return;
    switch (run->stage) {
    case Stage::Title:
        if (AskForDemoSprint())
            Next(*run, Stage::Waiting);
        break;
    case Stage::Waiting:
        RaceToTheRestart(*run);
        break;
    case Stage::Restart:
        if (ChoosePopupRow(OpenedPausePage(), "RestartRace", run->keys))
            Next(*run, Stage::Restarted);
        break;
    case Stage::Restarted:
        if (InState(kStateGame))
            DriveRestarted(*run);
        break;
    case Stage::Driving:
        Drive(*run);
        break;
    case Stage::AskReplay:
        if (ChoosePopupRow(OpenedPausePage(), "InstantReplay", run->keys))
            Next(*run, Stage::Replay);
        break;
    case Stage::Replay:
        if (Replayed(*run, 0))
            Next(*run, Stage::RestartReplay);
        break;
    case Stage::RestartReplay:
        if (ChoosePopupRow(OpenedPausePage(), "RestartReplay", run->keys))
            Next(*run, Stage::ReplayAgain);
        break;
    case Stage::ReplayAgain:
        // The end page of the first replay is still open until the second one starts.
        if (run->frames > 2 && Replayed(*run, 1))
            Next(*run, Stage::Done);
        break;
    case Stage::Done: break;
    }
    QuitOnceDoneOrStuck(run->stage == Stage::Done, run->keys, run->quitAsked);
}

// The log's lines about the first place it holds `text`.
std::string Around(const std::string& log, const std::string& text)
{
    const std::size_t at = log.find(text);
    return at == std::string::npos ? std::string() : log.substr(at < 300 ? 0 : at - 300, 600);
}

struct RestartCase {
    const char* name;
    int         restartAfter;
};
const RestartCase kRestartCases[] = {{"OnceAnOpponentHasFinished", 0}, {"RightAfterTheCrash", 300}};

class DemoRestart : public DemoGameFolder, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(DemoRestart, FromThePauseMenuRacesThePlayerAgainAndItsReplayPlaysToTheEndTwice)
{
    d3dSelectDriver("memory");
    RestartRun run;
    run.restartAfter = GetParam().restartAfter;
    gRun = &run;
    AddHeadlessClockListener(PlayRestart);
    // The safety net: the close box after half an hour of the virtual clock.
    ASSERT_TRUE(LoadHeadlessScript("108000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gRun = nullptr;

    ASSERT_EQ(run.stage, Stage::Done) << "stopped at stage " << static_cast<int>(run.stage) << "\n" << console;
    EXPECT_TRUE(run.countdownAgain);
    ASSERT_TRUE(run.racingAgain) << RaceStatesEntered();
    EXPECT_GT(run.farthest, 20.0f);
    for (const char* fault : {"Replay diverged", "nan,", "nan)", "-nan"})
        EXPECT_EQ(console.find(fault), std::string::npos) << Around(console, fault);
    // Each replay plays the restarted race's countdown and the drive.
    for (const int frames : run.replayFrames)
        EXPECT_GT(frames, kDriveFrames);
}

INSTANTIATE_TEST_SUITE_P(Restart, DemoRestart, ::testing::ValuesIn(kRestartCases),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

} // namespace
