// The demo played at the keyboard as a player would. The first start draws with OpenGL from an
// empty user-data folder: the title, Enter, a new save game typed as "ABC", the main menu, its
// form walked by the arrow keys to Arcade, the demo city, "Demo Sprint" and the demo car, Enter;
// once the race is under way the pause menu's "exit to the front end" and its "yes" bring the
// player back to the main menu. Seven pictures taken at fixed moments (the title, the save-game
// list, the main menu, the car row, the race under way, the pause page open over it and the main
// menu back from it) equal the kept ones. The second start (drawing nothing, to keep the long race cheap) finds the save listed
// first and loads it, walks the menu to the race again and drives it round both laps over the
// finish line; once both opponents have finished too the results show, and the pause key, the
// race-over page's "exit to the front end" and its "yes" bring the player back to the main menu.

#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlhud/PopupOpening.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceProgress.h"
#include "racing/vlrace/race/RaceState.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/headless/Headless.h"

#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

// Frames the title is shown before its picture: the smoke has drifted and the flare shines.
constexpr int kTitleFrames = 60;
// Frames the other front-end screens are shown, once they take keys, before their pictures; the
// car row waits until its car has paged in, faded in and turned.
constexpr int kSettleFrames = 30, kCarRowFrames = 240;
// Racing frames before the race's picture (and the pause of the first start).
constexpr int kRaceFrames = 90;
// Frames the results are shown before the pause key.
constexpr int kResultFrames = 60;

enum class Stage { Title, Save, Menu, CarRow, Race, Results, Pause, PausePage, Exit, Back, Done };
enum Shot { kTitle, kSaves, kMenu, kCarRow, kRace, kPausePage, kBack, kShots };
// The kept pictures, and how many pixels of each may differ: where the cars stand in the race
// rests on the last bits of the maths library, which picks its routines by processor, so the race
// may differ along the cars' edges, never by a car missing or moved.
struct KeptShot {
    const char* name;
    int         allowedPer10000;
};
constexpr KeptShot kKept[kShots] = {{"demo_session_title", 0}, {"demo_session_saves", 0}, {"demo_session_menu", 0},
                                    {"demo_session_carrow", 0}, {"demo_race", 100},        {"demo_session_pause", 100},
                                    {"demo_session_back", 0}};

struct SessionRun {
    // The first start takes the pictures and leaves the race by the pause menu; the second loads
    // the save, races over the finish line and leaves the results by the race-over page.
    bool               pictures = true;
    Stage              stage = Stage::Title;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    FrontEndExit       exit;
    ScriptedDriver     driver;
    FrameWait          wait;
    int                demoRace = -1;
    int                racingFrames = 0;
    bool               quitAsked = false;
    Picture            shots[kShots];
    // What the run saw on its way: the save loaded on the way to the main menu, the race the menu
    // started, whether the player crossed its finish line, and the screens back from it.
    std::string               firstSave, profile, saveName;
    bool                      saveActive = false;
    std::string               raceName;
    int                       playerCar = -1;
    bool                      finished = false;
    std::vector<std::int32_t> stackAfterRace;
};
SessionRun* gRun = nullptr;

vlFeMainMenu* MainMenu(vlFeHUB& hub) { return dynamic_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu)); }

// The picture of the moment, in the start that takes them.
void Take(SessionRun& run, Shot shot)
{
    if (run.pictures)
        run.shots[shot] = BackBufferPicture();
}

// The main menu's form walked towards the demo race and car; the car row's picture once its car
// has turned a while, then Enter.
void WalkToTheDemoCar(SessionRun& run, vlFeHUB& hub)
{
    if (run.demoRace < 0 && vlCityData::GetInstance())
        vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoRace, &run.demoRace);
    const int key = NextKeyTowardArcadeRace(hub, *MainMenu(hub)->GetRows(), run.demoRace, vlFindName(vlCarNames, kDemoCar));
    if (key != kKeyEnter) {
        run.keys.Press(key);
        return;
    }
    if (run.pictures && !run.wait.Done(kCarRowFrames))
        return;
    Take(run, kCarRow);
    run.keys.Press(kKeyEnter);
    run.stage = Stage::Race;
}

// One frame of the race, driven by the arrow keys: the first start takes its picture and pauses it,
// the second drives on until the player has crossed the finish line, then lets go of the keys
// and waits for the results.
void Drive(SessionRun& run)
{
    const int state = vlRaceStateNow().state;
    if (vlGameState::GetInstance()->GetState() != kStateGame || state < vlRaceStateDerived::kRacing || !vlGetPlayer(0))
        return;
    if (run.racingFrames == 0) {
        run.raceName = VLCONFIG.mRaceConfig.mRaceName;
        run.playerCar = VLCONFIG.mRaceConfig.mPlayers[0].mCar;
    }
    vlRaceBase* race = vlRaceManager::GetInstance() ? vlRaceManager::GetInstance()->GetRace() : nullptr;
    if (race && race->GetProgress(0).finished) {
        run.finished = true;
        run.driver.Release();
        if (state == vlRaceStateDerived::kResults)
            run.stage = Stage::Results;
        return;
    }
    run.driver.Step(vlGetPlayer(0)->GetMatrix());
    if (++run.racingFrames == kRaceFrames && run.pictures) {
        Take(run, kRace);
        run.driver.Release();
        run.stage = Stage::Pause;
    }
}

// On the main menu: the save the game plays under.
void ReadTheSave(SessionRun& run)
{
    run.profile = VLCONFIG.mPlayerSettings.GetProfileName();
    run.saveName = vlMemCard::GetInstance()->GetCurrentSaveName();
    run.saveActive = vlMemCard::GetInstance()->IsSaveActive();
}

void PlaySession()
{
    SessionRun*  run = gRun;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    run->keys.Step();
    vlFeHUB* hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    if (run->keys.Busy())
        return;
    switch (run->stage) {
    case Stage::Title:
        if (!vlFirstFrontEndAfterLegal() && ScreenReady(hub, eTitleScreen) && run->wait.Done(kTitleFrames)) {
            Take(*run, kTitle);
            run->stage = Stage::Save;
        }
        break;
    case Stage::Save:
        if (run->save.Step(hub, run->keys)) {
            ReadTheSave(*run);
            run->stage = Stage::Menu;
        }
        break;
    case Stage::Menu:
        if (ScreenReady(hub, eMainMenu) && run->wait.Done(kSettleFrames)) {
            Take(*run, kMenu);
            run->stage = Stage::CarRow;
        }
        break;
    case Stage::CarRow:
        if (ScreenReady(hub, eMainMenu))
            WalkToTheDemoCar(*run, *hub);
        break;
    case Stage::Race:
        Drive(*run);
        break;
    case Stage::Results:
        if (run->wait.Done(kResultFrames)) {
            run->keys.Press(kKeyPause);
            run->stage = Stage::Exit;
        }
        break;
    case Stage::Pause:   // once the load veil, which holds the keys, is lifted
        if (!vlGetTransitionState().active) {
            run->keys.Press(kKeyPause);
            run->stage = Stage::PausePage;
        }
        break;
    case Stage::PausePage:   // the page's picture once it has opened and been drawn so
        if (vlPopupOpeningNow().counter == vlPopupOpening::kCounterOpen && run->wait.Done(2)) {
            Take(*run, kPausePage);
            run->stage = Stage::Exit;
        }
        break;
    case Stage::Exit:
        if (run->exit.Step(run->keys))
            run->stage = Stage::Back;
        break;
    case Stage::Back:
        if (ScreenReady(hub, eMainMenu) && run->wait.Done(kSettleFrames)) {
            run->stackAfterRace = hub->GetStack();
            Take(*run, kBack);
            run->stage = Stage::Done;
        }
        break;
    case Stage::Done: break;
    }
    // A bound on the race, far beyond what it needs, so that a broken race ends the test.
    QuitOnceDoneOrStuck(run->stage == Stage::Done || run->racingFrames > kDemoRaceFrameLimit, run->keys, run->quitAsked);
}

class DemoSession : public DemoFrontEndPictureFolder {};

TEST_F(DemoSession, TitleSaveMenusAndDemoSprintLookAsKeptAndASecondStartLoadsTheSaveRacesToTheResultsAndBack)
{
    SessionRun run;
    run.save.atSaveList = [&run](vlFeSavegameSelect&) {
        if (!run.wait.Done(kSettleFrames))
            return false;
        run.shots[kSaves] = BackBufferPicture();
        return true;
    };
    gRun = &run;
    AddHeadlessClockListener(PlaySession);
    // The safety net: the close box after ten minutes of the virtual clock.
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gRun = nullptr;

    ASSERT_EQ(run.stage, Stage::Done) << "stopped at stage " << static_cast<int>(run.stage) << " (on the way to the main menu: "
                                      << run.save.StageNumber() << ")\n" << console;
    EXPECT_EQ(MissingFileLines(console), "");
    EXPECT_EQ(run.profile, "ABC");
    EXPECT_EQ(run.raceName, kDemoRace);
    EXPECT_EQ(run.playerCar, vlFindName(vlCarNames, kDemoCar));
    EXPECT_EQ(run.stackAfterRace, (std::vector<std::int32_t>{eStackBottom, eTitleScreen, eMainMenu}));
    if (std::strcmp(d3dDriverName(), "gl") == 0) {
        for (int shot = 0; shot < kShots; ++shot) {
            const Picture& picture = run.shots[shot];
            SCOPED_TRACE(kKept[shot].name);
            ASSERT_FALSE(picture.pixels.empty());
            const std::string taken = (folder / (std::string(kKept[shot].name) + ".tga")).string();
            EXPECT_LE(PixelsDifferingFromKept(picture, kKept[shot].name, taken),
                      picture.width * picture.height / 10000 * kKept[shot].allowedPer10000)
                << "taken: " << taken;
        }
    }

    // The next start lists the save first and its Enter loads it on the way to the main menu; the
    // race is driven over the finish line this time, to its results and from them to the menu.
    ResetForRun();
    vlFeHUB::FirstBuild() = true;
    d3dSelectDriver("memory");
    SessionRun again;
    again.pictures = false;
    again.stage = Stage::Save;
    again.save.atSaveList = [&again](vlFeSavegameSelect&) {
        again.firstSave = vlFeFindMemCard()->GetRow(0).fileName;
        return true;
    };
    gRun = &again;
    ASSERT_TRUE(LoadHeadlessScript("36000 close\n", nullptr));
    EXPECT_EQ(Main(), 0);
    gRun = nullptr;
    ASSERT_EQ(again.stage, Stage::Done) << "stopped at stage " << static_cast<int>(again.stage) << "\n" << console;
    EXPECT_EQ(again.firstSave, "ABC");
    EXPECT_EQ(again.profile, "ABC");
    EXPECT_EQ(again.saveName, "ABC");
    EXPECT_TRUE(again.saveActive);
    EXPECT_EQ(again.raceName, kDemoRace);
    EXPECT_TRUE(again.finished);
    const std::string states = RaceStatesEntered();
    EXPECT_NE(states.find("Racing FirstFinished AllFinished"), std::string::npos) << states;
    EXPECT_NE(states.find(" Results RaceOver"), std::string::npos) << states;
    // Every racer, the player and both opponents, has a row with its time.
    const std::string results = console.substr(0, console.find("from Results to RaceOver"));
    for (const char* racer : {"0", "1", "2"})
        EXPECT_TRUE(std::regex_search(results, std::regex(std::string(R"(Result [123]: racer )") + racer + ", time ")))
            << "racer " << racer << " unplaced in:\n" << results;
    EXPECT_EQ(again.stackAfterRace, (std::vector<std::int32_t>{eStackBottom, eTitleScreen, eMainMenu}));
    EXPECT_EQ(MissingFileLines(console), "");
}

} // namespace
