// "Demo Sprint" played from the title to the quit by keys alone, each one played through the
// session script as a person's would be: Enter on the title, a new save typed as "ABC", Enter on
// the main menu; two seconds into the race Escape and "restart" start it again, and the restarted
// race is driven by a driver that holds the arrow keys, steering for the next checkpoint where the
// log says it lies, round both laps over the finish line. Once the results show, Escape and
// "instant replay" replay the race to its end, and "quit" and "yes" on its page end the program.
// The driver wins, every opponent finishing well behind it. Pictures of the countdown, the first
// marker in view, the win line and the results equal the kept ones. The test only watches the
// program and decides its keys.

#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/SessionScriptTestSupport.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceProgress.h"
#include "racing/vlrace/race/RaceState.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// The session's bound: the close box after half an hour of the virtual clock.
constexpr unsigned long kSessionPasses = 60 * 60 * 30;
// Racing frames of the first start before the restart.
constexpr int kFirstRaceFrames = 120;
// Frames into a stage at which its picture is taken.
constexpr int kCountdownPictureFrame = 60, kMarkerPictureFrame = 90, kFinishPictureFrame = 30, kResultsPictureFrame = 60;
// Seconds by which every opponent finishes after the driver at the least.
constexpr float kWinningMargin = 5.0f;

enum class Stage { FrontEnd, FirstRace, Restart, Countdown, Race, Finished, Results, AskReplay, Replay, Quit, Confirm, Done };

struct PlayThrough {
    explicit PlayThrough(const std::filesystem::path& folder) : live(folder, kSessionPasses) {}
    LiveSessionKeys    live;
    const std::string* log = nullptr;
    std::size_t        logRead = 0;   // of the log, what the driver has read
    Stage              stage = Stage::FrontEnd;
    KeyPresser         keys;
    ScriptedDriver     driver{std::vector<ScriptedDriver::Point>{}};
    unsigned           lastFrame = 0;
    int                frames = 0;   // of the stage under way
    int                racingFrames = 0;   // of the race under way
    int                checkpointsAimedAt = 0;
    int                replayFrames = 0;
    bool               restartedCountdown = false;
    bool               finished = false;   // the player crossed the finish line
    bool               won = false;   // the race named the player its winner
    float              playerTime = 0.0f, firstOpponentTime = 0.0f;   // at the finish (seconds)
};
PlayThrough* gPlay = nullptr;

void KeyThroughTheScript(int key, bool down) { gPlay->live.Key(key, down); }

bool InState(int state) { return vlGameState::GetInstance()->GetState() == state; }
int  RaceState() { return vlRaceStateNow().state; }

void Next(PlayThrough& play, Stage stage)
{
    play.stage = stage;
    play.frames = 0;
}

// The next checkpoint where the log last said it lies, for the driver to steer for.
void ReadTheNextCheckpoint(PlayThrough& play)
{
    static const std::string kMark = "Next checkpoint ";
    for (std::size_t at = play.log->find(kMark, play.logRead); at != std::string::npos;
         at = play.log->find(kMark, play.logRead)) {
        const std::size_t end = play.log->find('\n', at);
        if (end == std::string::npos)
            return;
        int   checkpoint = 0;
        float x = 0, y = 0, z = 0;
        if (std::sscanf(play.log->c_str() + at, "Next checkpoint %d at %f %f %f", &checkpoint, &x, &y, &z) == 4) {
            play.driver.Aim({x, z});
            ++play.checkpointsAimedAt;
        }
        play.logRead = end;
    }
}

bool PlayerFinished()
{
    vlRaceBase* race = vlRaceManager::GetInstance() ? vlRaceManager::GetInstance()->GetRace() : nullptr;
    return race && race->GetProgress(0).finished;
}

bool Racing()
{
    return InState(kStateGame) && RaceState() >= vlRaceStateDerived::kRacing && vlGetPlayer(0) &&
           !vlGetTransitionState().active;
}

// Who won, the player's time and the first opponent's.
void ReadTheFinish(PlayThrough& play)
{
    vlRaceBase& race = *vlRaceManager::GetInstance()->GetRace();
    play.won = race.IsPlayerWinner(0);
    play.playerTime = race.GetProgress(0).finishTime;
    play.firstOpponentTime = std::numeric_limits<float>::max();
    for (int i = race.OpponentParticipant(0); i < race.GetParticipantCount(); ++i)
        play.firstOpponentTime = std::min(play.firstOpponentTime, race.GetProgress(i).finishTime);
}

void Drive(PlayThrough& play)
{
    ReadTheNextCheckpoint(play);
    if (!Racing())
        return;
    play.driver.Step(vlGetPlayer(0)->GetMatrix());
    ++play.racingFrames;
}

void PlayStage(PlayThrough& play)
{
    switch (play.stage) {
    case Stage::FrontEnd:   // the fixed script's keys lead to the race
        if (InState(kStateGame) && Racing())
            Next(play, Stage::FirstRace);
        break;
    case Stage::FirstRace:
        Drive(play);
        if (play.racingFrames > kFirstRaceFrames) {
            play.driver.Release();
            play.keys.Press(kKeyEscape);
            Next(play, Stage::Restart);
        }
        break;
    case Stage::Restart:
        if (ChoosePopupRow(OpenedPausePage(), "RestartRace", play.keys))
            Next(play, Stage::Countdown);
        break;
    case Stage::Countdown:
        ReadTheNextCheckpoint(play);
        if (!InState(kStateGame) || RaceState() != vlRaceStateDerived::kCountdown) {
            play.frames = 0;
        } else if (play.frames == kCountdownPictureFrame) {
            play.restartedCountdown = true;
            play.live.Screenshot("play_countdown");
            play.racingFrames = 0;
            Next(play, Stage::Race);
        }
        break;
    case Stage::Race:
        Drive(play);
        if (play.racingFrames == kMarkerPictureFrame)
            play.live.Screenshot("play_marker");
        if (PlayerFinished()) {
            play.finished = true;
            play.driver.Release();
            Next(play, Stage::Finished);
        } else if (play.frames > kDemoRaceFrameLimit) {
            Next(play, Stage::Done);
        }
        break;
    case Stage::Finished:   // the win line shows once everyone has finished
        if (RaceState() < vlRaceStateDerived::kAllFinished)
            play.frames = 0;
        else if (play.frames == kFinishPictureFrame) {
            ReadTheFinish(play);
            play.live.Screenshot("play_finish");
        }
        if (RaceState() == vlRaceStateDerived::kResults)
            Next(play, Stage::Results);
        else if (play.frames > kDemoRaceFrameLimit)
            Next(play, Stage::Done);
        break;
    case Stage::Results:
        if (play.frames == kResultsPictureFrame) {
            play.live.Screenshot("play_results");
        } else if (play.frames > kResultsPictureFrame) {
            play.keys.Press(kKeyEscape);
            Next(play, Stage::AskReplay);
        }
        break;
    case Stage::AskReplay:
        if (ChoosePopupRow(OpenedPausePage(), "InstantReplay", play.keys))
            Next(play, Stage::Replay);
        break;
    case Stage::Replay:
        if (InState(kStateReplay) && vlReplayManager::HasEnded())
            Next(play, Stage::Quit);
        else if (InState(kStateReplay))
            ++play.replayFrames;
        if (play.frames > kDemoRaceFrameLimit)
            Next(play, Stage::Done);
        break;
    case Stage::Quit:
        if (ChoosePopupRow(OpenedPausePage(), "PM_Quit", play.keys))
            Next(play, Stage::Confirm);
        break;
    case Stage::Confirm:
        if (vlPauseMenu::GetInstance() && ChoosePopupRow(vlPauseMenu::GetInstance()->GetConfirmPopup(), "Yes", play.keys))
            Next(play, Stage::Done);
        break;
    case Stage::Done: break;
    }
}

// Once a drawn frame, when the keys decided on the frame before have played: the next keys.
void Play()
{
    PlayThrough* play = gPlay;
    if (!play || !vlGameState::GetInstance() || !LiveSessionKeys::Ready() || PIPE.FrameCount() == play->lastFrame)
        return;
    play->lastFrame = PIPE.FrameCount();
    if (play->stage != Stage::FrontEnd) {
        ++play->frames;
        play->keys.Step();
        if (!play->keys.Busy())
            PlayStage(*play);
    } else {
        PlayStage(*play);
    }
    play->live.Play();
}

class DemoPlayThrough : public DemoFrontEndPictureFolder {};

TEST_F(DemoPlayThrough, KeysAloneLeadFromTheTitleThroughARestartedRaceDrivenRoundBothLapsAndItsReplayToTheQuit)
{
    // The way to the race, at fixed passes, until the driver's keys take over.
    SessionScript frontEnd(folder);
    frontEnd.At(90).Tap("Enter");
    frontEnd.At(450).Tap("Enter");
    frontEnd.At(580).TypeShifted("ABC", 30);
    frontEnd.At(670).Tap("Enter");
    frontEnd.At(985).Tap("Enter");
    frontEnd.At(kSessionPasses).Close();

    PlayThrough play(folder);
    play.log = &console;
    gPlay = &play;
    TestKeys() = KeyThroughTheScript;
    AddHeadlessClockListener(Play);
    ASSERT_TRUE(LoadHeadlessScript(frontEnd.Text(), nullptr));
    EXPECT_EQ(Main(), 0);
    gPlay = nullptr;

    ASSERT_EQ(play.stage, Stage::Done) << "stopped at stage " << static_cast<int>(play.stage) << "\n" << console;
    EXPECT_TRUE(play.restartedCountdown);
    EXPECT_TRUE(play.finished);
    EXPECT_TRUE(play.won);
    EXPECT_GT(play.firstOpponentTime, play.playerTime + kWinningMargin)
        << "the player finished in " << play.playerTime << " s";
    // The driver was told where each checkpoint of both laps lies.
    EXPECT_GE(play.checkpointsAimedAt, 4 * kDemoLaps);
    EXPECT_GT(play.replayFrames, 60 * 30);
    EXPECT_TRUE(Printed("Replay playback ended.") || Printed("'EndReplay' shown")) << console;
    for (const char* fault : {"nan,", "nan)", "-nan"})
        EXPECT_EQ(console.find(fault), std::string::npos) << fault;
    EXPECT_EQ(play.live.ShotsDifferingFromKept(), "");
    EXPECT_EQ(MissingFileLines(console), "");
}

} // namespace
