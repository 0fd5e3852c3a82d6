// "Demo Sprint" restarted and replayed from the pause menu at the keyboard, as a player meets it:
// the player drives into the first block's wall and stands there, and Escape and "restart" start
// the race again once an opponent has finished, or right after the crash. The restarted race
// counts down and races, and the player's car drives off on Up into the wall again; Escape and
// "instant replay" then replay that second run to its end without straying from it, and the end
// page's "restart replay" plays it once more to its end. A replay paused on its way, then let go
// on or started again from the pause page, plays the same race each time, frame by frame.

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
#include "racing/zel/src/core/Replay.h"

#include "platform/win32/headless/Headless.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Frames the restarted race is driven on Up before the replay is asked for.
constexpr int kDriveFrames = 600;
// Racing frames from and to which Right is held with Up.
constexpr int kRightFrom = 60, kRightTo = 110;
// Frames past which the restarted race gives up waiting for its countdown and racing.
constexpr int kRestartFrameLimit = 60 * 30;
// Frames a paused replay stays on its pause page.
constexpr int kPausedFrames = 90;
constexpr int kMaxPlaybacks = 5;

// One playback of the replay: Escape at a frame of the recording (0: never) opens its pause page,
// from which it goes on to its end, or starts again; or the down arrow pauses it there, and again
// lets it go on.
struct Playback {
    int  pauseAt = 0;
    bool restartThere = false;
    bool byArrow = false;
};

enum class Stage {
    Title, Waiting, Restart, Restarted, Driving, AskReplay, Replay, ReplayPaused, ReplayHeld, RestartReplay, ReplayAgain,
    Done
};

// Where the player's car stood after each frame of the recording that a playback played.
using Trace = std::map<std::uint32_t, Vector3>;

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
    std::vector<Playback> playbacks;
    int        playback = 0;   // the one under way
    bool       pausedOnce = false;   // the one under way has been paused
    std::uint32_t leftAt = 0;   // the frame of the recording at which the last playback was left
    // The frames each playback played before its end, and its car's way.
    int        replayFrames[kMaxPlaybacks] = {};
    bool       playedToTheEnd[kMaxPlaybacks] = {};
    Trace      traces[kMaxPlaybacks];
};
RestartRun* gRun = nullptr;

bool InState(int state) { return vlGameState::GetInstance()->GetState() == state; }

void Next(RestartRun& run, Stage stage)
{
    run.stage = stage;
    run.frames = 0;
}

// Up held from the start, with Right a while after it so that the car runs into the wall of the
// first block on its right, then on along it.
void DriveIntoTheWall(int racingFrame)
{
    di8Headless().Key(kKeyUp, racingFrame < kDriveFrames);
    di8Headless().Key(kKeyRight, racingFrame >= kRightFrom && racingFrame < kRightTo);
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

// One frame of a replay: counted and traced while it plays, true once it has ended.
bool Replayed(RestartRun& run)
{
    if (!InState(kStateReplay))
        return false;
    if (vlReplayManager::HasEnded())
        return true;
    ++run.replayFrames[run.playback];
    if (datReplay::IsPlaying() && vlGetPlayer(0))
        run.traces[run.playback][datReplay::FramesPlayed()] = vlGetPlayer(0)->GetMatrix().d;
    return run.frames > kDemoRaceFrameLimit;
}

// One frame of the playback under way: Escape once at its pause frame, on to the next playback at
// its end.
void Replay(RestartRun& run)
{
    const Playback& now = run.playbacks[run.playback];
    if (Replayed(run)) {
        run.playedToTheEnd[run.playback] = true;
        const bool last = run.playback + 1 == static_cast<int>(run.playbacks.size());
        Next(run, last ? Stage::Done : Stage::RestartReplay);
    } else if (now.pauseAt > 0 && !run.pausedOnce && InState(kStateReplay) && datReplay::IsPlaying() &&
               datReplay::FramesPlayed() >= std::uint32_t(now.pauseAt)) {
        run.pausedOnce = true;
        run.keys.Press(now.byArrow ? kKeyDown : kKeyEscape);
        Next(run, now.byArrow ? Stage::ReplayHeld : Stage::ReplayPaused);
    }
}

// The next playback starts: the end page or the pause page of the last one is still open until
// it does.
void StartNextPlayback(RestartRun& run)
{
    run.leftAt = datReplay::FramesPlayed();
    ++run.playback;
    run.pausedOnce = false;
    Next(run, Stage::ReplayAgain);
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
        Replay(*run);
        break;
    case Stage::ReplayPaused: {
        const bool restart = run->playbacks[run->playback].restartThere;
        if (run->frames > kPausedFrames &&
            ChoosePopupRow(OpenedPausePage(), restart ? "RestartReplay" : "ContinueReplay", run->keys)) {
            if (restart)
                StartNextPlayback(*run);
            else
                Next(*run, Stage::Replay);
        }
        break;
    }
    case Stage::ReplayHeld:
        if (run->frames > kPausedFrames) {
            run->keys.Press(kKeyDown);
            Next(*run, Stage::Replay);
        }
        break;
    case Stage::RestartReplay:
        if (ChoosePopupRow(OpenedPausePage(), "RestartReplay", run->keys))
            StartNextPlayback(*run);
        break;
    case Stage::ReplayAgain:
        if (InState(kStateReplay) && !vlReplayManager::HasEnded() && datReplay::IsPlaying() &&
            datReplay::FramesPlayed() < run->leftAt)
            Next(*run, Stage::Replay);
        else if (run->frames > kRestartFrameLimit)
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

// The first frame at which a playback's car stands elsewhere than in the first playback, -1 when
// none does.
long FirstStray(const Trace& first, const Trace& other)
{
    for (const auto& [frame, at] : other) {
        const auto recorded = first.find(frame);
        if (recorded != first.end() && (at.x != recorded->second.x || at.y != recorded->second.y ||
                                        at.z != recorded->second.z))
            return long(frame);
    }
    return -1;
}

struct RestartCase {
    const char*           name;
    int                   restartAfter;
    std::vector<Playback> playbacks;
};
const RestartCase kRestartCases[] = {
    {"OnceAnOpponentHasFinished", 0, {{}, {}}},
    {"RightAfterTheCrash", 300, {{}, {}}},
    // Paused after the start and gone on, paused and started again from the pause page, paused
    // right after the green light and gone on, played through, then held by the down arrow.
    {"PausedOnTheWay", 300, {{400, false}, {600, true}, {230, false}, {}, {500, false, true}}}};

class DemoRestart : public DemoGameFolder, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(DemoRestart, FromThePauseMenuRacesThePlayerAgainAndItsReplayPlaysThatRaceEveryTime)
{
    d3dSelectDriver("memory");
    RestartRun run;
    run.restartAfter = GetParam().restartAfter;
    run.playbacks = GetParam().playbacks;
    ASSERT_LE(run.playbacks.size(), std::size_t(kMaxPlaybacks));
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
    for (std::size_t i = 0; i < run.playbacks.size(); ++i) {
        // Each replay let go to its end plays the restarted race's countdown and the drive.
        if (!run.playbacks[i].restartThere) {
            EXPECT_TRUE(run.playedToTheEnd[i]) << "playback " << i;
            EXPECT_GT(run.replayFrames[i], kDriveFrames) << "playback " << i;
        }
        EXPECT_EQ(FirstStray(run.traces[0], run.traces[i]), -1) << "playback " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Restart, DemoRestart, ::testing::ValuesIn(kRestartCases),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

} // namespace
