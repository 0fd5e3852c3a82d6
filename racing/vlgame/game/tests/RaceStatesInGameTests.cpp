// A checkpoint race through the running game's frames: the race layer requests the fly-through,
// entering the game state starts the pre-race wait, and the game's frames step the race state
// through the countdown, the two checkpoints and the finish to the results; the pause key while
// racing pauses the game and opens the pause menu for its player. The race replayed: its finish
// camera and end-of-replay page, and the replay keys with the game's sounds.

#include "racing/vlgame/game/Game.h"

#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/system/Clock.h"

#include <cstdlib>
#include <filesystem>
#include <optional>


namespace {

constexpr int kPauseKey = 25;   // the keyboard's default pause key
constexpr int kDownKey = 208, kEnterKey = 28, kEscapeKey = 1;

class RaceStatesInGame : public RaceInGameTest {
protected:
    void MoveCarTo(float z)
    {
        vlGetPlayer(0)->SetResetPosition(0.0f, 0.0f, z, 0.0f);
        vlGetPlayer(0)->Reset();
        for (int frame = 0; frame < 5; ++frame)
            Frame();
    }
    // A key pressed over one frame and let go over the next.
    void Press(int key)
    {
        di8Headless().Key(key, true);
        ioUpdate();
        Frame();
        di8Headless().Key(key, false);
        ioUpdate();
        Frame();
    }
    // Down until the row is highlighted on the page (at most once round it), then Enter.
    void ChooseAtTheKeys(const vlPopup& page, const char* row)
    {
        for (int presses = 0; page.GetSelection() != page.FindRow(row) && presses < page.RowCount(); ++presses)
            Press(kDownKey);
        ASSERT_EQ(page.GetSelection(), page.FindRow(row)) << row;
        Press(kEnterKey);
    }
    // "GE_EXIT_TO_FE" on the page, then "Yes" on the question it asks: the front end is requested.
    void ExitToTheFrontEndAtTheKeys(const vlPopup& page)
    {
        ChooseAtTheKeys(page, "GE_EXIT_TO_FE");
        const vlPopup* question = vlPauseMenu::GetInstance()->GetConfirmPopup();
        ASSERT_TRUE(question->IsOpen());
        ChooseAtTheKeys(*question, "Yes");
        EXPECT_EQ(Machine().PendingRequest(0), kRequestFrontEnd);
    }
    // A sprint of one car entered and racing. Its frames are not drawn, so the load veil (during
    // which no pause is read) would never end: it is ended here.
    void RaceASprint()
    {
        for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
            Write(path, bytes);
        EnterSprint({60});
        FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
        ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
        vlGetTransitionState().active = false;
    }
    // A sprint of one car raced to its results, the transition to them over.
    void RaceASprintToTheResults()
    {
        for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
            Write(path, bytes);
        EnterSprint({60});
        FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
        MoveCarTo(60.0f);
        FramesUntil(vlRaceStateDerived::kResults, 60 * 10);
        EXPECT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kResults) << RaceStatesEntered();
        vlGetTransitionState().active = false;
    }
    // A sprint raced to its results, then made what a member has once its host left: a network
    // race without a session, where the session paused the game here and showed why; the page
    // stays up over four seconds' worth of frames. The page returned is the lost host's.
    const vlPopup& LoseTheHostAtTheResults()
    {
        RaceASprintToTheResults();
        VLCONFIG.mRaceConfig.mNetworkRace = 1;
        VLCONFIG.mRaceConfig.mLocalNetworkSlot = 0;
        Machine().PostRequest(kRequestPauseLocal);
        Machine().ProcessRequests();
        vlPauseMenu::GetInstance()->ShowDisconnect(1);
        for (int frame = 0; frame < 60 * 4; ++frame)
            Frame();
        const vlPopup& page = *vlPauseMenu::GetInstance()->GetThirdPopup();
        EXPECT_STREQ(page.GetTitle(), "PM_Host_Quit");
        EXPECT_TRUE(Machine().IsLocallyPaused());
        return page;
    }
};

TEST_F(RaceStatesInGame, SprintRunsThroughTheGamesFrames)
{
    for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
        Write(path, bytes);
    EnterSprint({60, 120});
    ASSERT_NE(vlGetPlayer(0), nullptr) << console;
    EXPECT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kBeforeCountdown);
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;
    MoveCarTo(60.0f);
    MoveCarTo(120.0f);
    FramesUntil(vlRaceStateDerived::kResults, 60 * 10);
    EXPECT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kResults);

    EXPECT_EQ(RaceStatesEntered(), "Flythrough BeforeCountdown Countdown Racing FirstFinished AllFinished ShowSplashScreen "
                      "ShowAbilitySplashScreen SaveToMemCard Results ");
    for (const char* line : {"line 2: 3", "line 1: 2", "line 0: 1", "Checkpoint 0 hit by player 0",
                             "Checkpoint 1 hit by player 0", "Finish order [0]", "Result line: hud_you_win"})
        EXPECT_EQ(TimesPrinted(line), 1) << line;
    // Placed through both checkpoints within the first second: the time reads "hud_time_up".
    EXPECT_EQ(TimesPrinted("Result 1: racer 0, time hud_time_up, winner"), 1);
}

// The replay asked for at the results plays the race from its start: no one has finished yet, so
// the player keeps its input and the replay reads each recorded frame whole.
TEST_F(RaceStatesInGame, AReplayFromTheResultsStartsTheRaceAfreshAndKeepsToItsRecording)
{
    for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
        Write(path, bytes);
    EnterSprint({60});
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    // Carried through the checkpoint, its start kept for the replay.
    vlCarSim* sim = vlGetPlayer(0)->GetCar()->GetCarSim();
    sim->GetBody()->GetMatrix().d.z = 60.0f;
    sim->SyncInstance();
    FramesUntil(vlRaceStateDerived::kResults, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kResults);

    RequestReplay();
    vlRaceBase* race = vlRaceManager::GetInstance()->GetRace();
    EXPECT_EQ(race->GetProgress(0).finished, 0);
    EXPECT_EQ(race->GetFinishCount(), 0);
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    EXPECT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    EXPECT_NE(vlGetPlayer(0)->GetInput()->deviceKind, -1);
    EXPECT_FALSE(Printed("Replay diverged!")) << console;
}

// The sprint driven through its checkpoint, then replayed twice: the director films the finish
// from where the car crossed the line, starting 2.5 s (at the latest 2.0 s) before the recorded
// finish, both replays get the same shots, and each ends on the pause menu's end-of-replay page.
// With a game heap, so that the replay's buffer holds the whole race.
class ReplayedRaceInGame : public RaceStatesInGame {
protected:
    ReplayedRaceInGame() { withHeap = true; }
};

TEST_F(ReplayedRaceInGame, TheReplayEndsWithTheFinishCameraAndTheEndOfReplayPage)
{
    for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
        Write(path, bytes);
    VLCONFIG.mRaceConfig.mPlayers[0].mLocalController = VLCONFIG.mRaceConfig.mPlayers[0].mView = 0;
    EnterSprint({-80});   // ahead of the car: more than 3 s away
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    vlGetTransitionState().active = false;   // the load veil, which holds the input, is lifted
    di8Headless().Key(vlKey::kUp, true);
    ioUpdate();
    FramesUntil(vlRaceStateDerived::kResults, 60 * 30);
    di8Headless().Key(vlKey::kUp, false);
    ioUpdate();
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kResults) << vlGetPlayer(0)->GetMatrix().d.z;
    vlMovieDirector& director = vlGetPlayer(0)->GetCamera()->Replay().Director();
    ASSERT_TRUE(director.FinishRecorded());
    const float finish = director.Finish().finishTime;
    EXPECT_GE(finish, 3.0f);

    std::vector<int> shots[2];
    for (auto& run : shots) {
        RequestReplay();
        vlGetTransitionState().active = false;
        // The race-over page paused the game; the replay runs once it is left.
        if (Machine().IsSimPaused()) {
            Machine().PostRequest(kRequestResume);
            Machine().ProcessRequests();
        }
        vlMovieDirector& filming = vlGetPlayer(0)->GetCamera()->Replay().Director();
        bool   finishing = false;
        int    passes = 0;
        while (!vlReplayManager::HasEnded() && passes < 60 * 60) {
            Frame();
            ++passes;
            if (passes % 20 == 0) {   // what the camera shows, every third of a second
                run.push_back(filming.CameraMan().MotionType());
                run.push_back(static_cast<int>(filming.CameraMan().Position().x * 100.0f));
                run.push_back(static_cast<int>(filming.CameraMan().Position().z * 100.0f));
            }
            if (filming.InFinishMode() && !finishing) {
                finishing = true;
                const float lead = finish - vlRaceStateDerived::GetInstance()->RaceClock();
                EXPECT_LT(lead, 2.5f);
                EXPECT_GE(lead, 2.0f - 1.0f / 60.0f - 1e-4f);
                const float toFinish = (filming.CameraMan().Position() - filming.Finish().finishMatrix.d).Mag();
                EXPECT_LT(toFinish, 30.0f);
            }
        }
        EXPECT_TRUE(finishing);
        EXPECT_FALSE(Printed("Replay diverged!"));
        // The page offers no way back into the finished replay: to end it, to watch it again,
        // or to leave for the front end or the desktop.
        const vlPopup* page = vlPauseMenu::GetInstance()->GetPausePopup();
        EXPECT_STREQ(page->GetTitle(), "EndReplay");
        std::vector<std::string> rows;
        for (int row = 0; row < page->RowCount(); ++row)
            rows.emplace_back(page->GetRow(row).Label());
        EXPECT_EQ(rows, (std::vector<std::string>{"EndReplay", "RestartReplay", "GE_EXIT_TO_FE", "PM_Quit"}));
    }
    EXPECT_GT(shots[0].size(), 30u);
    EXPECT_EQ(shots[0], shots[1]);
}

// The replay's keys through the game's frames, its sounds following: down pauses the replay and
// silences the game's sounds, down again resumes both; right pauses and then runs one frame per
// press, which plays silently, the sounds staying paused until down resumes the replay.
TEST_F(ReplayedRaceInGame, TheReplayKeysPauseAndStepItAndTheSoundsFollow)
{
    for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
        Write(path, bytes);
    EnterSprint({-300});
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    vlGetTransitionState().active = false;
    di8Headless().Key(vlKey::kUp, true);
    ioUpdate();
    for (int frame = 0; frame < 120; ++frame)
        Frame();
    di8Headless().Key(vlKey::kUp, false);
    ioUpdate();

    RequestReplay();
    vlGetTransitionState().active = false;
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    const vlAudioManager& audio = *vlAudioManager::GetInstance();
    // A frame as the main loop runs it: the machine's requests, the world, then the audio.
    const auto frame = [this] {
        Machine().ProcessRequests();
        Frame();
        PIPE.AfterPresent().CallAll(false);
    };
    const auto silent = [&audio] {
        for (int group = 0; group < vlAudioManager::kGroupCount; ++group)
            if (group != vlAudioManager::kPauseGroup &&
                audio.GetGroup(static_cast<vlAudioManager::Group>(group))->GetEffectiveVolume() != 0.0f)
                return false;
        return true;
    };
    const auto press = [&](int key) {
        di8Headless().Key(key, true);
        ioUpdate();
        frame();
        di8Headless().Key(key, false);
        ioUpdate();
        Machine().ProcessRequests();
    };
    const vlReplayManager& replay = *vlReplayManager::GetInstance();
    const auto played = [] { return static_cast<int>(datReplay::FramesPlayed()); };
    frame();
    ASSERT_FALSE(silent());

    press(vlKey::kDown);
    EXPECT_TRUE(Machine().IsSimPaused());
    frame();
    EXPECT_TRUE(silent());
    press(vlKey::kDown);
    EXPECT_FALSE(Machine().IsSimPaused());
    frame();
    EXPECT_FALSE(silent());

    press(vlKey::kRight);
    EXPECT_TRUE(Machine().IsSimPaused());
    EXPECT_TRUE(replay.StepMode());
    const int held = played();
    frame();
    EXPECT_EQ(played(), held);
    EXPECT_TRUE(silent());
    for (int step = 1; step <= 3; ++step) {
        press(vlKey::kRight);   // this frame stays paused; the next runs, and its end pauses again
        frame();
        Machine().ProcessRequests();
        EXPECT_TRUE(Machine().IsSimPaused()) << step;
        EXPECT_EQ(played(), held + step) << step;
        EXPECT_TRUE(silent()) << step;
    }
    press(vlKey::kDown);
    EXPECT_FALSE(Machine().IsSimPaused());
    EXPECT_FALSE(replay.StepMode());
    frame();
    EXPECT_FALSE(silent());
    EXPECT_FALSE(Printed("Replay diverged!"));
}

TEST_F(RaceStatesInGame, PauseKeyWhileRacingPausesAndOpensThePauseMenu)
{
    ASSERT_NO_FATAL_FAILURE(RaceASprint());
    di8Headless().Key(kPauseKey, true);
    ioUpdate();
    Frame();
    di8Headless().Key(kPauseKey, false);
    ioUpdate();
    vlPauseMenu* menu = vlPauseMenu::GetInstance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetOpener(), 0) << console;
    EXPECT_STREQ(menu->GetPausePopup()->GetTitle(), "PauseMenu");
    EXPECT_EQ(Machine().PendingRequest(0), kRequestPause);

    // Paused, the cars' inputs stand still: the press that paused does not count again (it
    // would resume at once), and the pause menu hears the arrow keys.
    Machine().ProcessRequests();
    ASSERT_TRUE(Machine().IsSimPaused());
    Frame();
    EXPECT_EQ(Machine().PendingCount(), 0);
    const int first = menu->GetPausePopup()->GetSelection();
    di8Headless().Key(kDownKey, true);
    ioUpdate();
    Frame();
    di8Headless().Key(kDownKey, false);
    ioUpdate();
    Frame();
    EXPECT_NE(menu->GetPausePopup()->GetSelection(), first);
    EXPECT_TRUE(menu->GetPausePopup()->IsOpen());
    EXPECT_EQ(Machine().PendingCount(), 0);
}

// Escape on a page opened from the pause page goes back to the pause page, as the back key does;
// there it resumes the race.
TEST_F(RaceStatesInGame, EscapeOnTheAudioPageGoesBackToThePausePageAndThenResumes)
{
    ASSERT_NO_FATAL_FAILURE(RaceASprint());
    Press(kEscapeKey);
    Machine().ProcessRequests();
    ASSERT_TRUE(Machine().IsSimPaused());
    vlPauseMenu& menu = *vlPauseMenu::GetInstance();
    ChooseAtTheKeys(*menu.GetPausePopup(), "CM_AudioOptions");
    ASSERT_TRUE(menu.GetThirdPopup()->IsOpen());
    ASSERT_STREQ(menu.GetThirdPopup()->GetTitle(), "CM_AudioOptions");

    Press(kEscapeKey);
    EXPECT_FALSE(menu.GetThirdPopup()->IsOpen());
    EXPECT_TRUE(menu.GetPausePopup()->IsOpen());
    EXPECT_TRUE(menu.IsPausePopupUp());
    EXPECT_EQ(Machine().PendingCount(), 0);

    Press(kEscapeKey);
    EXPECT_FALSE(menu.GetPausePopup()->IsOpen());
    ASSERT_EQ(Machine().PendingCount(), 1);
    EXPECT_EQ(Machine().PendingRequest(0), kRequestResume);
}

// An offline race's results lead nowhere by themselves: there the pause key goes on to the race-over
// page, whose keys are heard although the cars stand and read no device, and whose "exit to the
// front end" and "yes" leave for the front end.
TEST_F(RaceStatesInGame, AtTheResultsThePauseKeyOpensTheRaceOverPageWhoseKeysLeadToTheFrontEnd)
{
    RaceASprintToTheResults();
    Press(kPauseKey);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRaceOver) << RaceStatesEntered();
    const vlPopup* page = vlPauseMenu::GetInstance()->GetPausePopup();
    ASSERT_TRUE(page->IsOpen());
    EXPECT_STREQ(page->GetTitle(), "Race Over");
    EXPECT_FALSE(Machine().IsSimPaused());

    ExitToTheFrontEndAtTheKeys(*page);
}

// A network race whose host left once this player had finished: the game pauses here and the
// lost host's page takes the players' control, yet the page hears its keys while the results come
// round again, and its "exit to the front end" and "yes" leave for the front end.
TEST_F(RaceStatesInGame, AtANetworkRacesResultsTheLostHostsPageHearsItsKeysAndLeadsToTheFrontEnd)
{
    const vlPopup& page = LoseTheHostAtTheResults();
    ASSERT_TRUE(page.IsOpen());

    ExitToTheFrontEndAtTheKeys(page);
}

// The same page's "ContinueRace": the game runs here again, and the results come back at once in
// the page's place.
TEST_F(RaceStatesInGame, AtANetworkRacesResultsContinuingPastTheLostHostBringsTheResultsBack)
{
    const vlPopup& page = LoseTheHostAtTheResults();
    ASSERT_TRUE(page.IsOpen());
    const int shown = TimesPrinted("Finish order [0]");

    ChooseAtTheKeys(page, "ContinueRace");
    ASSERT_EQ(Machine().PendingCount(), 1);
    EXPECT_EQ(Machine().PendingRequest(0), kRequestResumeLocal);
    Machine().ProcessRequests();
    EXPECT_FALSE(Machine().IsLocallyPaused());
    EXPECT_TRUE(page.IsOpen());
    EXPECT_EQ(page.GetKind(), vlPopup::kResults);
    EXPECT_EQ(TimesPrinted("Finish order [0]"), shown + 1);
}

// The sprint with a loaded save game that asks to be saved at the race's end, in a user-data
// folder where its file cannot be replaced (a folder stands in its place). Each frame runs the
// save game's pass and the race's save display as the main loop and its draw do.
class SaveAtRaceEnd : public RaceStatesInGame {
protected:
    void SetUp() override
    {
        RaceStatesInGame::SetUp();
        const char* config = std::getenv("XDG_CONFIG_HOME");
        savedConfig = config ? std::optional<std::string>(config) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        const std::string userData = vlUserDataFolder(true);
        ASSERT_FALSE(userData.empty());
        std::filesystem::create_directories(userData + "/ANNA.sav");
        vlMemCard::GetInstance()->SetCurrentSaveName("ANNA");
        VLCONFIG.mPlayerSettings.SetDirty(true);
    }
    void TearDown() override
    {
        if (savedConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        RaceStatesInGame::TearDown();
    }
    void SavingFrame()
    {
        Frame();
        vlMemCard::GetInstance()->Update();
        Sleep(20);
        const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
        if (state->GetState() == vlRaceStateDerived::kSaveToMemCard && state->IsSaving())
            vlRaceManager::GetInstance()->GetRace()->DrawSaveStatus();
    }
    // The result popup once the save has failed and the question is up; null when it never is.
    const vlPopup* WaitForQuestion()
    {
        for (int frame = 0; frame < 60 * 5; ++frame) {
            const vlPopup* popup = vlRaceManager::GetInstance()->GetRace()->GetResultPopup();
            if (popup && popup->IsOpen() && popup->ButtonCount() == 2)
                return popup;
            SavingFrame();
        }
        return nullptr;
    }
    void Press(int key)
    {
        di8Headless().Key(key, true);
        ioUpdate();
        SavingFrame();
        di8Headless().Key(key, false);
        ioUpdate();
        SavingFrame();
    }

    std::optional<std::string> savedConfig;
};

constexpr int kRightKey = 205;

TEST_F(SaveAtRaceEnd, AFailedSaveAsksRetryOrCancelAndBothAnswersLeadOn)
{
    for (const auto& [path, bytes] : TestCarFiles("vp_civica", {0, 1, 2, 3}))
        Write(path, bytes);
    EnterSprint({60});
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;
    MoveCarTo(60.0f);
    for (int frame = 0; frame < 60 * 10 && vlRaceStateNow().state < vlRaceStateDerived::kSaveToMemCard; ++frame)
        SavingFrame();
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kSaveToMemCard) << console;

    const vlPopup* question = WaitForQuestion();
    ASSERT_NE(question, nullptr) << console;
    EXPECT_STREQ(question->GetTitle(), "HUD_IO_GenericSaveError");

    // Enter takes the highlighted Retry: the save runs again and fails again.
    console.clear();
    Press(kEnterKey);
    EXPECT_EQ(RaceStatesEntered(), "SaveToMemCard ") << console;
    EXPECT_EQ(vlMemCard::GetInstance()->GetState(), vlMemCard::kSave);
    question = WaitForQuestion();
    ASSERT_NE(question, nullptr) << console;

    // Right moves the highlight to Cancel, and Enter goes on to the results.
    Press(kRightKey);
    EXPECT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kSaveToMemCard);
    Press(kEnterKey);
    EXPECT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kResults) << console;
}

}   // namespace
