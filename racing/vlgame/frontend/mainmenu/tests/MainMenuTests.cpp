// The main menu's form over a small city (a cruise race, three arcade races of which the third is
// open, a battle list, one hookman with one race): its rows and successors, the locks by network,
// players and unlocks, a walk by keys from the first row to the car and the launch, the missing
// controller, and the race options it opens with their paths, locks and car sets.

#include "racing/vlaudio/vehicle/SirenSound.h"
#include "racing/vlgame/career/RaceSlots.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptions.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptionsRows.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Group = vlUiFlowControl::SelectionGroup;
constexpr int   kEnter = 28, kDown = 208, kRight = 205;
constexpr float kPi = 3.14159265358979f;

class MainMenuTest : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        vlCityData::City& city = vlCityData::GetInstance()->GetCity(kCityLosAngeles);
        city.raceCount = 9;
        const char* names[] = {"la_cruise", "la_sprint", "la_a", "la_b", "la_ctf", "la_bad", "la_cops", "la_c", "la_destroy"};
        const int   types[] = {0, kRaceCpOrdered, kRaceCpOrdered, kRaceCpOrdered, 10, 1, 12, kRaceCpOrdered, 13};
        for (int i = 0; i < 9; ++i) {
            city.raceNames[i] = names[i];
            city.races[i].raceType = types[i];
            // Its file, which the menu reads before it offers the race.
            Write(std::string("tune/race/losangeles/") + names[i] + ".rac", "racetype cp_ordered\n");
        }
        vlHookman& arcade = city.hookmen[vlCityData::kArcadeGroup];
        arcade.raceCount = 4;
        for (int i = 0; i < 4; ++i)
            arcade.races[i] = std::vector<int>{0, 2, 3, 1}[static_cast<std::size_t>(i)];
        vlHookman& battle = city.hookmen[vlCityData::kBattleGroup];
        battle.raceCount = 2;
        battle.races[0] = 4;
        battle.races[1] = 5;   // a kind the battle rows cannot hold
        city.hookmanCount = 1;
        city.hookmanNames[0] = "boss";
        city.hookmen[0].raceCount = 2;
        city.hookmen[0].races[0] = 6;
        city.hookmen[0].races[1] = 8;
        // Each car's collision bound, which the car rows look for before they offer a car.
        for (int car = 0; car < kCarCount; ++car)
            Write(std::string("bound/") + vlNameOf(vlCarNames, car) + "_bound.bnd", "");
    }
    void TearDown() override
    {
        vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
        HubTest::TearDown();
    }
    vlRaceConfig& Race() { return VLCONFIG.mRaceConfig; }
    vlFeMainMenu& Menu() { return *static_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu)); }
    vlFeMainMenu::Rows& Rows() { return *Menu().GetRows(); }
    vlFeRaceOptions& Options() { return *static_cast<vlFeRaceOptions*>(hub->GetScreen(eRaceOptions)); }
    void OnMainMenu()
    {
        Build(false);
        ASSERT_TRUE(Settle());
        ASSERT_EQ(hub->GetCurrentScreen(), eMainMenu);
    }
    void Press(int key)
    {
        di8Headless().Key(key, true);
        ioUpdate();
        Frames(1);
        di8Headless().Key(key, false);
        ioUpdate();
        ASSERT_TRUE(Settle());
        // The menus' glides, and the steps over locked items.
        for (int frame = 0; frame < 640 && !Menu().CanTakeInput(); ++frame)
            Frames(1);
    }
    // The texts' keys of the flow's path are not kept; the path's rows are compared instead.
    std::vector<Group*> Path(vlUiFlowControl* flow)
    {
        std::vector<Group*> rows;
        const vlUiFlowControl::Path& path = flow->GetCurrentPath();
        for (int i = 0; i < path.count; ++i)
            rows.push_back(path.groups[i].Get());
        return rows;
    }
    static std::vector<std::int32_t> Values(Group* row, bool openOnly = false)
    {
        std::vector<std::int32_t> values;
        for (int e = 0; e < row->GetEntryCount(); ++e)
            if (!openOnly || !row->GetEntry(e)->item->IsDisabled())
                values.push_back(row->GetEntry(e)->item->GetValue());
        return values;
    }
};

TEST_F(MainMenuTest, TheFormFollowsTheCityData)
{
    OnMainMenu();
    vlFeMainMenu::Rows& r = Rows();
    EXPECT_EQ(Values(r.first.Get()), (std::vector<std::int32_t>{kFeCareer, kFeArcade, kFeNetwork, kFeRaceEditor, 4}));
    // The cruise race leads the race types; the hookman row and the battle modes follow.
    EXPECT_EQ(Values(r.raceType[0].Get()), (std::vector<std::int32_t>{kFeCruise, kFeCityRace, kFeBattle, kFeEditorRace, kFeHookmanRace}));
    EXPECT_EQ(Menu().GetCruiseRace(0), 0);
    EXPECT_EQ(Values(r.arcadeRaces[0].Get()), (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(Values(r.arcadeRaces[0].Get(), true), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Values(r.flagRaces[0].Get()), (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(Printed("vlFeMainMenu::CreateBattleModeGroups(): unhandled race type: 1"));
    EXPECT_EQ(r.raceEditorSlots->GetEntryCount(), vlFeMainMenu::kRaceEditorSlots);
    EXPECT_EQ(r.singlePlayerVehicles->GetEntryCount(), 28);
    EXPECT_EQ(r.arcadeVehicles->GetEntryCount(), 32);
    // The turntable holds each car once, and every car row shows its highlighted car there.
    EXPECT_EQ(r.vehicles->GetIconCount(), kCarCount);
    EXPECT_FALSE(Printed("vlUiVehicle3d::AddIcon"));
    for (int i = 0; i < 4; ++i) {
        Group* row = r.VehicleRow(i);
        for (int e = 0; e < row->GetEntryCount(); ++e) {
            vlUiFlowControl::Item* item = row->GetEntry(e)->item.Get();
            item->SetDisabled(false);
            r.vehicles->SetCurrentIcon(row, item, false);
            ASSERT_GE(r.vehicles->GetCurrentIcon(), 0) << "row " << i << ", car " << item->GetValue();
            EXPECT_EQ(r.vehicles->GetIcon(r.vehicles->GetCurrentIcon()).key, item->GetValue());
        }
    }
    // Without the network's socket both network types are locked and lead nowhere.
    for (int e = 0; e < 2; ++e)
        EXPECT_TRUE(r.networkType->GetEntry(e)->item->IsDisabled());
    EXPECT_EQ(r.networkType->GetSuccessor(0), nullptr);
    EXPECT_TRUE(Printed("netIO::IsAvailable() failed!"));

    argParseString("vl2 -nonet");
    OnMainMenu();
    EXPECT_EQ(Values(Rows().first.Get()), (std::vector<std::int32_t>{kFeCareer, kFeArcade, kFeRaceEditor, 4}));
}

// A race whose file is missing, cut short or names no known race type cannot load: the arcade
// rows leave it out and say so, and offer the rest.
TEST_F(MainMenuTest, TheArcadeRowsOfferNoRaceWhoseFileDoesNotRead)
{
    std::filesystem::remove(folder / "tune/race/losangeles/la_a.rac");
    Write("tune/race/losangeles/la_b.rac", "");
    Write("tune/race/losangeles/la_sprint.rac", "racetype no_such_type\n");
    OnMainMenu();
    EXPECT_EQ(Rows().arcadeRaces[0].Get(), nullptr);
    EXPECT_EQ(Values(Rows().raceType[0].Get()).front(), kFeCruise);
    for (const char* race : {"la_a", "la_b", "la_sprint"})
        EXPECT_TRUE(Printed(std::string("race '") + race + "' does not read, left out")) << race;

    Write("tune/race/losangeles/la_b.rac", "RaceType CP_ORDERED NumOfLaps 2\n");
    OnMainMenu();
    EXPECT_EQ(Values(Rows().arcadeRaces[0].Get()), (std::vector<std::int32_t>{3}));
}

// A car whose files lack its bound would race hollow and unseen: no car row of the main menu or
// the race options offers it; a bound in its binary form counts.
TEST_F(MainMenuTest, TheCarRowsOfferOnlyCarsWhoseFilesAreThere)
{
    for (const int car : {1, 5, 28, 30})
        std::filesystem::remove(folder / (std::string("bound/") + vlNameOf(vlCarNames, car) + "_bound.bnd"));
    std::filesystem::rename(folder / "bound/vp_gto_bound.bnd", folder / "bound/vp_gto_bound.bbnd");
    OnMainMenu();
    std::vector<std::int32_t> offered;
    for (int car = 0; car < kCarCount; ++car)
        if (car != 1 && car != 5 && car != 28 && car != 30)
            offered.push_back(car);
    std::vector<std::int32_t> single;
    for (const std::int32_t car : offered)
        if (!vlConfig::IsCopCar(car))
            single.push_back(car);
    EXPECT_EQ(Values(Rows().singlePlayerVehicles.Get()), single);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Values(Rows().VehicleRow(i)), offered) << "row " << i;
    // The race options' opponents' cars alike.
    const vlFeRaceOptions::Rows& o = *Options().GetRows();
    for (Group* row : {o.teamAVehicles.Get(), o.teamBVehicles.Get(), o.cpuVehicle1.Get(), o.cpuVehicle2.Get()})
        EXPECT_EQ(Values(row), offered);
}

TEST_F(MainMenuTest, ACityWithOnlyACruiseStartsItsRaceTypesWithTheCruise)
{
    vlHookman& arcade = vlCityData::GetInstance()->GetCity(kCityLosAngeles).hookmen[vlCityData::kArcadeGroup];
    arcade.raceCount = 1;
    arcade.races[0] = 0;
    OnMainMenu();
    EXPECT_EQ(Values(Rows().raceType[0].Get()).front(), kFeCruise);
    EXPECT_EQ(Rows().arcadeRaces[0].Get(), nullptr);
    EXPECT_EQ(Menu().GetCruiseRace(0), 0);
}

// After a race the hub is built again: the main menu over the title, entered once (its form
// slides in once), and the bars sent to the main menu's layout by the move from the title.
TEST_F(MainMenuTest, AfterARaceTheMenuIsEnteredOnceOverTheTitleInTheMainMenusLayout)
{
    Build(false);
    // The bars stand in another layout first, so that the hub's move to the main menu's shows.
    hub->GetPerimeter()->SetLayout(0, 0, false);
    int  slidesIn = 0;
    bool slidingIn = false;
    for (int frame = 0; frame < 640; ++frame) {
        Frames(1);
        const int anim = Rows().central->GetAnimType();
        const bool now = anim == kCentralMenuEntryFromLeft || anim == kCentralMenuEntryFromRight;
        slidesIn += now && !slidingIn;
        slidingIn = now;
    }
    EXPECT_FALSE(hub->IsTransitionRunning());
    EXPECT_EQ(hub->GetStack(), (std::vector<std::int32_t>{eStackBottom, eTitleScreen, eMainMenu}));
    EXPECT_EQ(slidesIn, 1);
    EXPECT_EQ(hub->GetPerimeter()->GetLayout(), 2);
    EXPECT_EQ(hub->GetPerimeter()->GetTiming(), 2);
}

TEST_F(MainMenuTest, RacesForOnePlayerOnlyAreLockedInMultiplayer)
{
    OnMainMenu();
    Group* races = Rows().hookmanRaces[0][0].Get();
    EXPECT_EQ(Values(races, true), (std::vector<std::int32_t>{6, 8}));
    hub->SetSelection(kNumberOfPlayersVar, 2);
    Menu().RefreshRaceLocks();
    EXPECT_EQ(Values(races, true), (std::vector<std::int32_t>{}));
    EXPECT_TRUE(Rows().hookmen[0]->GetEntry(0)->item->IsDisabled());
    EXPECT_TRUE(Rows().raceType[0]->FindItemByValue(kFeHookmanRace)->IsDisabled());
}

TEST_F(MainMenuTest, KeysWalkFromArcadeToTheCarAndEnterLaunchesTheRace)
{
    OnMainMenu();
    EXPECT_EQ(hub->Selection(kMainSelectionVar), kFeArcade);
    // City, race type (cruise first: one step right to the city's races), race, settings, car.
    Press(kDown);
    Press(kDown);
    Press(kRight);
    EXPECT_EQ(hub->Selection(kArcadeRaceTypeVar), kFeCityRace);
    Press(kDown);
    EXPECT_EQ(hub->Selection(kRaceVar), 1);   // the only open race of the row
    // The default settings, then the car row.
    for (int step = 0; step < 3 && Rows().flow->GetCurrentGroup() != Rows().arcadeVehicles.Get(); ++step)
        Press(kDown);
    EXPECT_EQ(hub->Selection(kIsRaceCustomizedVar), 0);
    EXPECT_EQ(Rows().flow->GetCurrentGroup(), Rows().arcadeVehicles.Get());
    for (int step = 0; step < 8 && hub->Selection(kVehiclePlayer1Var) != 3; ++step)
        Press(kRight);
    ASSERT_EQ(hub->Selection(kVehiclePlayer1Var), 3);
    Press(kEnter);
    EXPECT_EQ(Race().mPlayers[0].mCar, 3);
    EXPECT_STREQ(Race().mRaceName, "la_sprint");
    EXPECT_EQ(VLCONFIG.mGameMode, kModeArcade);
    EXPECT_EQ(Posted(), (std::vector<int>{kRequestGame}));
}

TEST_F(MainMenuTest, AMissingControllerShowsItsMessageAndStartsNothing)
{
    OnMainMenu();
    vlControl::SelectDevice(vlControl::kController, 0);
    hub->SetSelection(kMainSelectionVar, kFeCareer);
    Rows().first->SelectItemByValue(kFeCareer);
    Rows().first->GetSelectedEntry()->item->SetDisabled(false);
    Menu().HandleEvent(Menu().GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_EQ(Menu().GetPendingState(), vlFeMainMenu::kPendingMissingController);
    EXPECT_TRUE(Rows().missingDevice->IsEnabled());
    // The box names the first player (the scratch string table shows the key itself).
    const std::string shown = BoxText("MM_MissingInputDeviceMsgBox");
    EXPECT_NE(shown.find("MM_ControllerMissing_1"), std::string::npos) << shown;
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
}

TEST_F(MainMenuTest, CustomSettingsOfALocalRaceWalkTheRaceOptions)
{
    OnMainMenu();
    hub->SetSelection(kArcadeRaceTypeVar, kFeCityRace);
    hub->SetSelection(kRaceVar, 1);
    ASSERT_TRUE(Options().PrepareForRace());
    vlFeRaceOptions::Rows& o = *Options().GetRows();
    vlUiFlowControl*       flow = Options().GetFlow();
    EXPECT_EQ(Path(flow), (std::vector<Group*>{o.weather.Get(), o.timeOfDay.Get(), o.traffic.Get(), o.pedestrians.Get(),
                                               o.powerUps.Get(), o.aiOpponents.Get(), o.cops.Get()}));
    // AI opponents off ends the path there.
    o.aiOpponents->SelectItemByValue(0);
    o.aiOpponents->ApplySelection();
    flow->Restart();
    EXPECT_EQ(Path(flow).back(), o.aiOpponents.Get());
    // Losing the cops keeps the cops and the opponents on.
    hub->SetSelection(kRaceVar, 6);
    ASSERT_TRUE(Options().PrepareForRace());
    EXPECT_TRUE(o.cops->FindItemByValue(0)->IsDisabled());
    EXPECT_TRUE(o.aiOpponents->FindItemByValue(0)->IsDisabled());
    // Cruise ends at the pedestrians.
    hub->SetSelection(kArcadeRaceTypeVar, kFeCruise);
    ASSERT_TRUE(Options().PrepareForRace());
    EXPECT_EQ(Path(flow).back(), o.pedestrians.Get());
    // A race outside the table keeps the screen closed.
    hub->SetSelection(kArcadeRaceTypeVar, kFeCityRace);
    hub->SetSelection(kRaceVar, 60);
    EXPECT_FALSE(Options().PrepareForRace());
    EXPECT_TRUE(Printed("vlFeRaceOptions::PrepareForRace() - no race 60 in city 0"));
}

TEST_F(MainMenuTest, ARaceEditorRaceOffersItsSlotsConditions)
{
    OnMainMenu();
    vlRaceRecord record = vlRaceRecord::Default(3);
    record.timeOfDay = 2;
    record.weather = 2;
    record.traffic = 3;
    record.pedestrians = 1;
    vlRaceSlots().Set(3, record);
    hub->SetSelection(kCityVar, 0);
    hub->SetSelection(kArcadeRaceTypeVar, kFeEditorRace);
    hub->SetSelection(kRaceEditorRaceVar, 3);
    ASSERT_TRUE(Options().PrepareForRace());
    EXPECT_EQ(vlRaceSlots().CurrentIndex(), 3);
    EXPECT_EQ(hub->Selection(kTimeOfDayVar), 2);
    EXPECT_EQ(hub->Selection(kWeatherVar), 2);
    EXPECT_EQ(hub->Selection(kTrafficVar), 3);
    EXPECT_EQ(hub->Selection(kPedestriansVar), 3);
    EXPECT_EQ(hub->Selection(kCopsVar), 0);
    // A slot without pedestrians offers none.
    record.pedestrians = 0;
    vlRaceSlots().Set(3, record);
    ASSERT_TRUE(Options().PrepareForRace());
    EXPECT_EQ(hub->Selection(kPedestriansVar), 0);
}

TEST_F(MainMenuTest, TheAllowedCarSetsAreThoseHoldingPlayerOnesCar)
{
    OnMainMenu();
    Group* row = Options().GetRows()->allowedCars.Get();
    struct Case {
        int                       car;
        std::vector<std::int32_t> open;
    } cases[] = {{6, {0, 1, 4, 6, 7}}, {30, {0, 8}}, {12, {0, 4, 6, 2, 5}}};
    for (const Case& c : cases) {
        hub->SetSelection(kVehiclePlayer1Var, c.car);
        vlFeRaceOptions::LockCarSetsByVehicle(row);
        EXPECT_EQ(Values(row, true), c.open) << c.car;
    }
}

// The video options' accept switches the display to the resolution row's mode while the menu
// runs, and the user options keep the new size for the next start.
TEST_F(MainMenuTest, TheVideoOptionsSwitchTheDisplayModeWhileTheMenuRuns)
{
    OnMainMenu();
    const int previous = PIPE.GetCurrentMode();
    ASSERT_GT(PIPE.GetModeCount(0), previous + 1);
    int width = 0, height = 0, bits = 0;
    PIPE.GetMode(0, previous + 1, &width, &height, &bits);
    hub->SetSelection(kMainSelectionVar, 4);
    Rows().first->SelectItemByValue(4);
    Rows().options->SetSelectedIndex(3);   // "CM_Video"
    ASSERT_EQ(Rows().options->GetSelectedEntry()->item->GetSecondValue(), 3);
    ASSERT_NE(Rows().resolution->SelectItemByValue(previous + 1), nullptr);
    Menu().HandleEvent(Menu().GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_EQ(PIPE.GetCurrentMode(), previous + 1);
    EXPECT_EQ(VLCONFIG.mUserOptions.GetScreenWidth(), width);
    EXPECT_EQ(VLCONFIG.mUserOptions.GetScreenHeight(), height);
    EXPECT_TRUE(Posted().empty());
    // A mode the display does not list changes nothing.
    Menu().SwitchResolution(PIPE.GetModeCount(0));
    EXPECT_EQ(PIPE.GetCurrentMode(), previous + 1);
    EXPECT_EQ(VLCONFIG.mUserOptions.GetScreenWidth(), width);
    Frames(1);
}

// Changing the audio driver plays the police siren circling outwards from 5 units in front of the
// listener, half a turn a second, until its phase passes 30 (about 9.5 s at pi a second).
TEST_F(MainMenuTest, TheAudioDriversTestSirenCirclesOutwardsAndStopsAfterAboutNineAndAHalfSeconds)
{
    OnMainMenu();
    const vlSirenSound* siren = Menu().GetTestSiren();
    ASSERT_NE(siren, nullptr);
    ASSERT_NE(siren->GetControl(), nullptr);
    EXPECT_FALSE(siren->active);
    Menu().StartTestSiren();
    Frames(1);
    EXPECT_TRUE(siren->active);
    const float   phase = kPi * kFrameTime;
    const Vector3 at = siren->GetControl()->GetPosition();
    EXPECT_NEAR(at.x, -(5.0f + 10.0f * phase) * std::sin(phase), 1e-3f);
    EXPECT_NEAR(at.z, -(5.0f + 10.0f * phase) * std::cos(phase), 1e-3f);
    const int stopFrame = static_cast<int>(30.0f / phase) + 1;   // the first frame past phase 30
    Frames(stopFrame - 2);
    EXPECT_TRUE(siren->active) << "stopped before " << (stopFrame - 1) * kFrameTime << " s";
    Frames(1);
    EXPECT_FALSE(siren->active) << "still playing after " << stopFrame * kFrameTime << " s";
    EXPECT_GT(Menu().GetTestSirenPhase(), 30.0f);
    EXPECT_NEAR(stopFrame * kFrameTime, 9.5f, 0.1f);
}

}  // namespace
