// The race state machine with a checkpoint race: the whole single-player sequence from the
// fly-through to the results, the countdown's HUD numbers once each, the countdown's start
// clock, and a state outside the table stopping the program. The race manager's frame: the
// players on the start grid, a fallen car put back, a finished player without control, and a
// race clock timing players out; cars and abilities unlocked during the race announced; Escape
// pausing the race and the opener's Escape resuming it, in a network race only on this machine;
// going on past a lost host's page.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/Unlocking.h"
#include "racing/vlgame/services/AudioManager.h"

#include "platform/win32/system/output/Console.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/vlrace/race/types/CheckpointRace.h"
#include "racing/zel/src/input/Input.h"

#include <cstdint>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RaceStateTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_civica");
        SetConsoleCapture(&console);
    }
    void TearDown() override
    {
        SetConsoleCapture(nullptr);
        vlRaceStateDerived::Destroy();
        vlRaceManager::Destroy();
        vlPlayerManager::DestroyInstance();
        GameCarFixture::TearDown();
    }
    // The sprint: ordered checkpoints 60 m apart, no opponents.
    vlRaceStateDerived& StartSprint(const std::string& header = "")
    {
        WriteFile("tune/race/losangeles/sprint.rac",
                  "racetype cp_ordered " + header + " numopponents 0 numcheckpoints 2 checkpoint 0 0 60 8 10 5 0 "
                  "checkpoint 0 0 120 8 10 5 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n");
        for (vlRaceConfig* config : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
            config->mCity = kCityLosAngeles;
            config->mRaceType = kRaceCpOrdered;
            config->SetRaceName("sprint");
        }
        vlRaceStateDerived& state = *vlRaceStateDerived::Create();
        vlRaceManager* manager = vlRaceManager::Create();
        EXPECT_TRUE(manager->Load()) << console;
        vlPlayerManager::CreateInstance()->CreateHuds();
        manager->PlaceParticipants();
        return state;
    }
    void MoveCarTo(float z)
    {
        vlGetPlayer(0)->SetResetPosition(0.0f, 0.0f, z, 0.0f);
        vlGetPlayer(0)->Reset();
    }
    // The states entered, from the log, in order.
    std::vector<int> StatesEntered() const
    {
        std::vector<int> out;
        static const std::regex change(R"(Changing State: from \w+ to (\w+))");
        for (auto it = std::sregex_iterator(console.begin(), console.end(), change); it != std::sregex_iterator(); ++it)
            for (int s = 0; s < vlRaceStateDerived::kStateCount; ++s)
                if ((*it)[1] == vlRaceStateDerived::StateName(s))
                    out.push_back(s);
        return out;
    }
    int Count(const std::string& text) const
    {
        int n = 0;
        for (std::size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1))
            ++n;
        return n;
    }

    std::string console;
};

TEST_F(RaceStateTest, SprintRunsFromTheFlythroughToTheResults)
{
    vlRaceStateDerived& state = StartSprint();
    ASSERT_NE(dynamic_cast<vlCheckpointRace*>(vlRaceManager::GetInstance()->GetRace()), nullptr);
    state.Request(vlRaceStateDerived::kFlythrough);
    state.Step(kFrame);
    state.Request(vlRaceStateDerived::kBeforeCountdown);
    EXPECT_FALSE(vlGetPlayer(0)->GetHud()->IsDrawn());
    for (int frame = 0; frame < 60 * 5 && state.GetState() < vlRaceStateDerived::kRacing; ++frame)
        state.Step(kFrame);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    EXPECT_TRUE(vlGetPlayer(0)->GetHud()->IsDrawn());
    for (int frame = 0; frame < 30; ++frame) {
        if (frame == 10)
            MoveCarTo(120.0f);   // the second checkpoint first: ordered, it does not count
        if (frame == 15)
            MoveCarTo(60.0f);
        if (frame == 20)
            MoveCarTo(120.0f);
        state.Step(kFrame);
        vlRaceManager::GetInstance()->Update();   // the race's rules
    }
    ASSERT_EQ(state.GetState(), vlRaceStateDerived::kAllFinished) << console;
    for (int frame = 0; frame < 60 * 10 && state.GetState() < vlRaceStateDerived::kResults; ++frame)
        state.Step(kFrame);
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(StatesEntered(), expected);   // no save game: 9 goes on to 10
    for (const char* line : {"line 2: 3", "line 1: 2", "line 0: 1", "Checkpoint 0 hit by player 0", "Checkpoint 1 hit by player 0"})
        EXPECT_EQ(Count(line), 1) << line;
    EXPECT_LT(console.find("line 2: 3"), console.find("line 1: 2"));
    EXPECT_LT(console.find("line 1: 2"), console.find("line 0: 1"));
    EXPECT_TRUE(vlRaceManager::GetInstance()->GetRace()->IsPlayerWinner(0));
    EXPECT_EQ(Count("Finish order [0]"), 1);
    // Finished within a second of the start: the row reads "hud_time_up".
    EXPECT_EQ(Count("Result 1: racer 0, time hud_time_up, winner"), 1) << console;
    EXPECT_EQ(Count("Result line: hud_you_win"), 1);
    EXPECT_STREQ(vlGetPlayer(0)->GetHud()->GetMessage(vlRaceStateDerived::kLineWin), "hud_you_win");
}

// The sprint's markers: the first one shown to every player at the start and its place logged;
// a hit one is shown no more to the player who hit it, the next one is, and its place is logged
// once; a restart puts them back.
TEST_F(RaceStateTest, EachPlayersNextMarkerIsShownAndLoggedAndAHitOneIsNot)
{
    vlRaceStateDerived& state = StartSprint();
    auto& race = *dynamic_cast<vlCheckpointRace*>(vlRaceManager::GetInstance()->GetRace());
    for (int player : {0, 1, 7}) {
        EXPECT_TRUE(race.GetMarker(0).IsShown(player)) << player;
        EXPECT_FALSE(race.GetMarker(1).IsShown(player)) << player;
    }
    EXPECT_EQ(Count("Next checkpoint 0 at 0.00 0.00 60.00"), 1) << console;
    state.Request(vlRaceStateDerived::kRacing);
    MoveCarTo(60.0f);
    for (int frame = 0; frame < 3; ++frame)
        vlRaceManager::GetInstance()->Update();
    EXPECT_TRUE(race.GetMarker(0).IsHit(0));
    EXPECT_FALSE(race.GetMarker(0).IsShown(0));
    EXPECT_TRUE(race.GetMarker(1).IsShown(0));
    EXPECT_TRUE(race.GetMarker(0).IsShown(1));   // another player's markers are its own
    EXPECT_EQ(Count("Next checkpoint 1 at 0.00 0.00 120.00"), 1) << console;
    race.Reset();
    EXPECT_TRUE(race.GetMarker(0).IsShown(0));
    EXPECT_FALSE(race.GetMarker(0).IsHit(0));
    EXPECT_EQ(Count("Next checkpoint 0 at"), 2);
    // Outside the players nothing is shown or hit.
    EXPECT_FALSE(race.GetMarker(0).IsShown(8));
    EXPECT_FALSE(race.GetMarker(0).IsShown(-1));
}

// In a network race a machine counts its own player's checkpoint only as the host passes the
// hit on: a lone host sends it to itself and counts it once while the car stays in it; a copy
// of a hit already counted, or of a checkpoint the race lacks, changes nothing.
TEST_F(RaceStateTest, InANetworkRaceAHitCountsOnceAsTheHostPassesItOn)
{
    vlNetManagerDerived::Create();
    vlNetManagerDerived& net = *vlNetManagerDerived::GetInstance();
    static const std::uint16_t kHostName[] = {'A', 0};
    net.Host(kHostName, 2);
    for (vlRaceConfig* config : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
        config->mNetworkRace = 1;
        config->mLocalNetworkSlot = 0;
    }
    vlRaceStateDerived& state = StartSprint();
    state.Request(vlRaceStateDerived::kRacing);
    auto& race = *dynamic_cast<vlCheckpointRace*>(vlRaceManager::GetInstance()->GetRace());
    MoveCarTo(60.0f);
    for (int frame = 0; frame < 5; ++frame)
        vlRaceManager::GetInstance()->Update();
    EXPECT_EQ(race.GetProgress(0).checkpointsHit, 1);
    EXPECT_EQ(Count("Checkpoint 0 hit by player 0"), 1);
    EXPECT_EQ(net.GetConfirmedCheckpoint(0), 0);
    race.HitPlayerCheckpointLocal(0, 0);
    race.HitPlayerCheckpointLocal(2, 0);
    EXPECT_EQ(race.GetProgress(0).checkpointsHit, 1);
    EXPECT_EQ(Count("HitPlayerCheckpointLocal - checkpoint"), 2);
    for (vlRaceConfig* config : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig})
        config->mNetworkRace = 0;
    vlNetManagerDerived::Destroy();
}

TEST_F(RaceStateTest, TheRaceFramePlacesPlayersByTheDistanceStillToDrive)
{
    vlRaceStateDerived& state = StartSprint();
    state.Request(vlRaceStateDerived::kRacing);
    vlRaceBase& race = *vlRaceManager::GetInstance()->GetRace();
    const struct {
        float z;          // where the car is put
        float remaining;  // to the next checkpoint, then on to the last
    } steps[] = {{30.0f, 90.0f}, {60.0f, 60.0f}, {100.0f, 20.0f}, {120.0f, 0.0f}};
    for (const auto& step : steps) {
        MoveCarTo(step.z);
        state.Step(kFrame);
        vlRaceManager::GetInstance()->Update();   // the checkpoints, then the standings
        vlRaceManager::GetInstance()->Update();
        EXPECT_NEAR(race.GetProgress(0).remainingDistance, step.remaining, 0.5f) << step.z;
        EXPECT_EQ(race.GetProgress(0).place, 1);
    }
    EXPECT_TRUE(race.GetProgress(0).finished);
}

TEST_F(RaceStateTest, CountdownStartClock)
{
    struct Case {
        const char* header;
        int         mode;
        float       audioLength;
        float       clock;
    };
    const Case cases[] = {
        {"", kModeArcade, 0.0f, -3.0f},
        {"CountDownLength 2 AudioDelayCountdown", kModeAdventure, 4.0f, -2.8f},
        {"CountDownLength 2 AudioDelayCountdown", kModeAdventure, 3.0f, -2.0f},   // the audio fits
    };
    for (const Case& c : cases) {
        VLCONFIG.mGameMode = c.mode;
        vlRaceStateDerived& state = StartSprint(c.header);
        state.SetCountdownAudioLength(c.audioLength);
        state.Request(vlRaceStateDerived::kCountdown);
        EXPECT_NEAR(state.RaceClock(), c.clock, 1e-5f) << c.header;
        vlRaceStateDerived::Destroy();
        vlRaceManager::Destroy();
        vlPlayerManager::DestroyInstance();
    }
}

TEST_F(RaceStateTest, CountdownNumbersOnceEachEvenWhenAFrameStepsOverTwoMarks)
{
    vlRaceStateDerived& state = StartSprint();
    state.Request(vlRaceStateDerived::kCountdown);
    state.Step(0.5f);
    state.Step(1.6f);   // passes -2 and -1 at once
    state.Step(1.0f);
    EXPECT_EQ(state.GetState(), vlRaceStateDerived::kRacing);
    for (const char* line : {"line 2: 3", "line 1: 2", "line 0: 1"})
        EXPECT_EQ(Count(line), 1) << line;
}

TEST_F(RaceStateTest, TwoLocalPlayersSkipThePreRaceCameras)
{
    VLCONFIG.mRaceConfig.mNumPlayers = 2;
    vlRaceStateDerived& state = StartSprint();
    state.Request(vlRaceStateDerived::kBeforeCountdown);
    state.Step(kFrame);
    EXPECT_EQ(state.GetState(), vlRaceStateDerived::kCountdown);
}

TEST_F(RaceStateTest, PlayersStandOnTheStartGridInTheSameOrderEveryRun)
{
    for (vlRaceConfig* config : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
        config->mNumPlayers = 2;
        config->mPlayers[1].mCar = config->mPlayers[0].mCar;
    }
    StartSprint();
    vlRaceBase& race = *vlRaceManager::GetInstance()->GetRace();
    ASSERT_TRUE(race.mPlayerPresent[0] && race.mPlayerPresent[1]);
    const bool present[2] = {true, true};
    int order[2];
    ASSERT_EQ(vlRaceBase::StartGridOrder(kCityLosAngeles, VLCONFIG.mRaceConfig.mWeather, VLCONFIG.mRaceConfig.mTimeOfDay, 2, present, order), 2);
    // Heading 0 from "PlayerPosDir ... 0 0 -1": right is +x; the places 3 m apart on the line.
    EXPECT_FLOAT_EQ(vlGetPlayer(order[0])->GetResetPosition()[0], -1.5f);
    EXPECT_FLOAT_EQ(vlGetPlayer(order[1])->GetResetPosition()[0], 1.5f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(vlGetPlayer(i)->GetResetPosition()[2], 0.0f);
        EXPECT_NEAR(vlGetPlayer(i)->GetMatrix().d.x, vlGetPlayer(i)->GetResetPosition()[0], 0.01f);
    }
}

TEST_F(RaceStateTest, ACarBelowFortyMetresIsPutBackAndAFinishedPlayerLosesControl)
{
    vlRaceStateDerived& state = StartSprint();
    vlRaceManager&      manager = *vlRaceManager::GetInstance();
    vlPlayer&           player = *vlGetPlayer(0);
    vlCarSim&           sim = *player.GetCar()->GetCarSim();
    const float         startY = player.GetMatrix().d.y;
    state.Request(vlRaceStateDerived::kRacing);
    // Dropped into a hole: the start placement stays where the grid put it.
    const float* grid = player.GetResetPosition();
    const float  place[4] = {grid[0], grid[1], grid[2], grid[3]};
    for (float y : {-39.0f, -41.0f}) {
        sim.SetStartPosition({0.0f, y, 30.0f});
        sim.Reset();
        player.SetResetPosition(place[0], place[1], place[2], place[3]);
        manager.Update();
        if (y < vlRaceBase::kFallHeight)
            EXPECT_NEAR(player.GetMatrix().d.y, startY, 0.01f);
        else
            EXPECT_LT(player.GetMatrix().d.y, -30.0f);
    }

    EXPECT_FALSE(player.IsInputLocked());
    manager.GetRace()->GetProgress(0).finished = 1;
    manager.Update();
    EXPECT_TRUE(player.IsInputLocked());
}

TEST_F(RaceStateTest, ARaceClockTimesOutAPlayerOnlyWhileRacing)
{
    vlAudioManager::Create(false);
    vlRaceStateDerived& state = StartSprint("RaceStartTime 1");
    vlRaceManager&      manager = *vlRaceManager::GetInstance();
    vlRaceBase&         race = *manager.GetRace();
    race.mTimeLimitActive = true;
    vlRaceStateNow().frameTime = 0.6f;
    vlAudioManager&     audio = *vlAudioManager::GetInstance();
    const vlRaceSpeech& speech = *audio.GetSpeech();
    state.Request(vlRaceStateDerived::kResults);
    manager.Update();
    EXPECT_FLOAT_EQ(race.GetProgress(0).remainingTime, 1.0f);
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kResult);   // the results end the race for the audio
    audio.Say(vlRaceSpeech::kNoCue);
    state.Request(vlRaceStateDerived::kRacing);
    vlRaceStateNow().frameTime = 0.6f;
    manager.Update();
    manager.Update();
    EXPECT_EQ(race.GetProgress(0).timedOut, 1);
    EXPECT_EQ(race.GetProgress(0).finished, 1);
    EXPECT_FLOAT_EQ(race.GetProgress(0).remainingTime, 0.0f);
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kNoCue);   // a mark of 0 is not spoken

    // The announcer is told of each 5-second mark the clock crosses.
    race.GetProgress(0).Reset();
    race.GetProgress(0).remainingTime = 5.2f;
    vlRaceStateNow().frameTime = 0.3f;
    manager.Update();
    EXPECT_EQ(speech.GetLastCue(), vlRaceSpeech::kTimeLeft);
    EXPECT_EQ(speech.GetLastValue(), 5);
    // The players' sound controls go before the sound system, which deletes whatever is left.
    vlPlayerManager::DestroyInstance();
    vlAudioManager::Destroy();
}

TEST_F(RaceStateTest, TheRaceOutcomeReachesTheSpeech)
{
    vlAudioManager::Create(false);
    for (const auto& [finished, cue] : {std::pair{1, vlRaceSpeech::kWin}, std::pair{0, vlRaceSpeech::kLose}}) {
        vlRaceStateDerived& state = StartSprint();
        vlRaceBase&         race = *vlRaceManager::GetInstance()->GetRace();
        race.GetProgress(0).finished = static_cast<std::uint8_t>(finished);
        state.Request(vlRaceStateDerived::kAllFinished);
        const vlRaceSpeech& speech = *vlAudioManager::GetInstance()->GetSpeech();
        EXPECT_EQ(speech.GetLastCue(), cue) << finished;
        EXPECT_FALSE(speech.IsRaceTalkOn());
        vlRaceStateDerived::Destroy();
        vlRaceManager::Destroy();
        vlPlayerManager::DestroyInstance();
    }
    vlAudioManager::Destroy();
}

TEST_F(RaceStateTest, CarsAndAnAbilityUnlockedDuringTheRaceAreAnnounced)
{
    vlProgressManager::Create();   // no rules file: everything is unlocked now
    StartSprint();
    vlRaceBase& race = *vlRaceManager::GetInstance()->GetRace();
    const hudHud& hud = *vlGetPlayer(0)->GetHud();
    race.mCarsAtStart = vlProgressManager::GetInstance()->GetUnlocking().GetUnlockedCarMask() & ~(1ull << 3 | 1ull << 5);
    race.AwardCars();
    EXPECT_STREQ(hud.GetMessage(vlRaceBase::kLineUnlockText), "you_unlock_car");
    EXPECT_EQ(hud.GetMessage(vlRaceBase::kLineUnlockName), "SS_" + std::string(vlNameOf(vlCarNames, 3)));
    EXPECT_EQ(hud.GetMessage(vlRaceBase::kLineUnlockSecond), "SS_" + std::string(vlNameOf(vlCarNames, 5)));

    race.AwardAbilities();   // only in adventure mode
    EXPECT_STREQ(hud.GetMessage(vlRaceBase::kLineUnlockText), "you_unlock_car");
    VLCONFIG.mGameMode = kModeAdventure;
    race.mAbilitiesAtStart[vlRaceBase::kAbilityBurnout] = false;
    race.mAbilitiesAtStart[vlRaceBase::kAbilityNitro] = false;
    race.AwardAbilities();   // the first of the two
    EXPECT_STREQ(hud.GetMessage(vlRaceBase::kLineUnlockName), "Unlock_Burnout");
    EXPECT_STREQ(hud.GetMessage(vlRaceBase::kLineUnlockText), "you_unlock_ability");
    vlProgressManager::Destroy();
}

// The pause page and what it needs, for one test, taken down in the reverse order when it ends;
// with keys, the headless input devices opened first and closed last.
class PauseMenuOwners {
public:
    explicit PauseMenuOwners(bool keys) : m_keys(keys)
    {
        if (m_keys) {
            di8HeadlessReset();
            ioInit(nullptr);
        }
        vlGameState::Create();
        vlPopupMgr::Create();
        vlPauseMenu::Create();
    }
    ~PauseMenuOwners()
    {
        vlPauseMenu::Destroy();
        vlPopupMgr::Destroy();
        vlGameState::Destroy();
        if (m_keys)
            ioShutdown();
    }
    PauseMenuOwners(const PauseMenuOwners&) = delete;
    PauseMenuOwners& operator=(const PauseMenuOwners&) = delete;

    vlPauseMenu& Menu() const { return *vlPauseMenu::GetInstance(); }

private:
    bool m_keys;
};

// The race, as loaded and as configured, is a network race with this machine in slot 0 until
// the test ends.
class NetworkRaceConfig {
public:
    NetworkRaceConfig() { SetNetworkRace(1); }
    ~NetworkRaceConfig() { SetNetworkRace(0); }
    NetworkRaceConfig(const NetworkRaceConfig&) = delete;
    NetworkRaceConfig& operator=(const NetworkRaceConfig&) = delete;

private:
    static void SetNetworkRace(int network)
    {
        for (vlRaceConfig* config : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
            config->mNetworkRace = network;
            config->mLocalNetworkSlot = 0;
        }
    }
};

// This machine hosts a network game alone until the test ends.
class LoneNetworkHost {
public:
    LoneNetworkHost()
    {
        static const std::uint16_t kHostName[] = {'A', 0};
        vlNetManagerDerived::Create();
        vlNetManagerDerived::GetInstance()->Host(kHostName, 2);
    }
    ~LoneNetworkHost() { vlNetManagerDerived::Destroy(); }
    LoneNetworkHost(const LoneNetworkHost&) = delete;
    LoneNetworkHost& operator=(const LoneNetworkHost&) = delete;
};

// Escape pressed and let go around one race manager update.
void PressEscape()
{
    constexpr int kEscape = 1;
    di8Headless().Key(kEscape, true);
    ioUpdate();
    vlRaceManager::GetInstance()->Update();
    di8Headless().Key(kEscape, false);
    ioUpdate();
}

TEST_F(RaceStateTest, EscapeWhileRacingPausesAndTheOpenerResumes)
{
    const PauseMenuOwners owners(true);
    vlPauseMenu&          menu = owners.Menu();
    vlRaceStateDerived&   state = StartSprint();
    vlGameState&          game = *vlGameState::GetInstance();
    state.Request(vlRaceStateDerived::kRacing);
    PressEscape();
    ASSERT_EQ(game.PendingCount(), 1);
    EXPECT_EQ(game.PendingRequest(0), kRequestPause);
    EXPECT_EQ(menu.GetOpener(), 0);
    EXPECT_STREQ(menu.GetPausePopup()->GetTitle(), "PauseMenu");
    game.ProcessRequests();
    game.SetSimPaused(true);   // as the pause request does in the game's states
    PressEscape();
    ASSERT_EQ(game.PendingCount(), 1);
    EXPECT_EQ(game.PendingRequest(0), kRequestResume);
    EXPECT_EQ(menu.GetOpener(), -1);
}

// In a network race the pause key pauses only this machine's game, for the race goes on for the
// others: the local player's key pauses here and opens its pause page, its key again resumes here
// and gives the players their control back. A player who has finished cannot pause.
TEST_F(RaceStateTest, ANetworkPlayersPauseKeyPausesOnlyItsOwnGame)
{
    const LoneNetworkHost   host;
    const NetworkRaceConfig network;
    const PauseMenuOwners   owners(true);
    vlPauseMenu&            menu = owners.Menu();
    vlRaceStateDerived&     state = StartSprint();
    vlRaceManager&          manager = *vlRaceManager::GetInstance();
    vlGameState&            game = *vlGameState::GetInstance();
    state.Request(vlRaceStateDerived::kRacing);
    PressEscape();
    ASSERT_EQ(game.PendingCount(), 1);
    EXPECT_EQ(game.PendingRequest(0), kRequestPauseLocal);
    EXPECT_EQ(menu.GetOpener(), 0);
    EXPECT_EQ(Count("UpdatePauseUnpauseLocally() - pressed by player 0"), 1);
    EXPECT_TRUE(vlGetPlayer(0)->IsInputLocked());
    game.ProcessRequests();
    game.SetLocallyPaused(true);   // as the request does in the game's states
    PressEscape();
    ASSERT_EQ(game.PendingCount(), 1);
    EXPECT_EQ(game.PendingRequest(0), kRequestResumeLocal);
    EXPECT_EQ(menu.GetOpener(), -1);
    EXPECT_FALSE(vlGetPlayer(0)->IsInputLocked());
    game.ProcessRequests();

    manager.GetRace()->GetProgress(0).finished = 1;
    PressEscape();
    EXPECT_EQ(game.PendingCount(), 0);
    EXPECT_EQ(menu.GetOpener(), -1);
}

// "ContinueRace" on the lost host's page, the game paused here, by the race's state: racing goes
// on here with control; a finished player, and everyone once all have finished, sees the results
// again, the game running here again (the finished player alone without control); a player who
// had paused gets its pause page back, one still racing races on; a race that is over shows its
// page.
TEST_F(RaceStateTest, ContinuingPastALostHostGoesOnByTheRacesState)
{
    const NetworkRaceConfig network;
    const PauseMenuOwners   owners(false);
    vlPauseMenu&            menu = owners.Menu();
    vlRaceStateDerived&     state = StartSprint();
    vlGameState&        game = *vlGameState::GetInstance();
    vlRaceBase&         race = *vlRaceManager::GetInstance()->GetRace();
    const vlPopup&      third = *menu.GetThirdPopup();
    const struct {
        int         state;
        bool        finished, pausedBefore;
        bool        resumes, results, control;
        const char* page;   // the pause page then open, null for none
    } cases[] = {
        {vlRaceStateDerived::kRacing, false, false, true, false, true, nullptr},
        {vlRaceStateDerived::kFirstFinished, true, false, true, true, false, nullptr},
        {vlRaceStateDerived::kFirstFinished, false, true, false, false, false, "PauseMenu"},
        {vlRaceStateDerived::kFirstFinished, false, false, true, false, true, nullptr},
        {vlRaceStateDerived::kAllFinished, true, false, true, true, true, nullptr},
        {vlRaceStateDerived::kResults, true, false, true, true, true, nullptr},
        {vlRaceStateDerived::kRaceOver, true, false, false, false, false, "Race Over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vlRaceStateDerived::StateName(c.state) + std::string(c.pausedBefore ? ", paused" : ""));
        state.Request(c.state);
        race.GetProgress(0).finished = c.finished;
        game.ProcessRequests();
        game.SetLocallyPaused(true);
        menu.CloseOthers(nullptr);   // no page left from the case before
        if (c.pausedBefore)
            menu.Open(0);
        menu.ShowDisconnect(1);
        menu.Choose(0, third.FindRow("ContinueRace"));
        EXPECT_EQ(game.PendingCount(), c.resumes ? 1 : 0);
        EXPECT_EQ(game.PendingCount() > 0 && game.PendingRequest(0) == kRequestResumeLocal, c.resumes);
        EXPECT_EQ(third.IsOpen() && third.GetKind() == vlPopup::kResults, c.results);
        EXPECT_EQ(!vlGetPlayer(0)->IsInputLocked(), c.control);
        const vlPopup& pause = *menu.GetPausePopup();
        EXPECT_STREQ(pause.IsOpen() ? pause.GetTitle() : nullptr, c.page);
    }
}

// A network race's pause and resume come through the host: the lone host's own pause pauses
// the game and shows the menu as opened by its player; its resume closes the menu again.
TEST_F(RaceStateTest, ANetworkPauseAndResumeGoThroughTheHostToThePauseMenu)
{
    const LoneNetworkHost   host;
    vlNetManagerDerived&    net = *vlNetManagerDerived::GetInstance();
    const PauseMenuOwners   owners(true);
    vlPauseMenu&            menu = owners.Menu();
    vlRaceStateDerived&     state = StartSprint();
    vlGameState&        game = *vlGameState::GetInstance();
    state.Request(vlRaceStateDerived::kRacing);
    net.SendPauseSimulation();
    ASSERT_EQ(game.PendingCount(), 1);
    EXPECT_EQ(game.PendingRequest(0), kRequestPause);
    EXPECT_EQ(menu.GetOpener(), 0);
    game.ProcessRequests();
    net.SendResumeSimulation();
    ASSERT_EQ(game.PendingCount(), 1);
    EXPECT_EQ(game.PendingRequest(0), kRequestResume);
    EXPECT_EQ(menu.GetOpener(), -1);
}

using RaceStateDeathTest = RaceStateTest;

TEST_F(RaceStateDeathTest, AnUpdateOutsideTheStatesStops)
{
    vlRaceStateDerived& state = StartSprint();
    EXPECT_DEATH(state.Step(kFrame), "invalid State");
}

} // namespace
