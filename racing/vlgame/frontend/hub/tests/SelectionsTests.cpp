// The hub's selections: defaults, the launch that fills the race configuration and asks for
// the race, refused launches, battle opponents, custom settings and network thinning.

#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include <gtest/gtest.h>

namespace {

// Sets the hub's selections and checks what they turn into: the race configuration, the game mode,
// the posted requests and the screen stack. Launch tests go through ChooseRace and a request for
// eLaunchGame, while others call a single step such as SetupAIOpponents or ApplyCustomSettings on
// the hub. The race configuration belongs to VLCONFIG and outlives each hub, so tests plant or
// reset values before they check them. The saved network selections also outlive the hub, which is
// how choices return after a race.
class Selections : public HubTest {
protected:
    vlRaceConfig& Race() { return VLCONFIG.mRaceConfig; }
    // The hub on the main menu after a race, with the launch's selections.
    void ChooseRace(int main, int type, int city, int race)
    {
        Build(false);
        ASSERT_TRUE(Settle());
        hub->SetSelection(kMainSelectionVar, main);
        hub->SetSelection(kArcadeRaceTypeVar, type);
        hub->SetSelection(kCityVar, city);
        hub->SetSelection(kRaceVar, race);
        // One local player is the count a launch accepts here; a test that wants another sets it
        // after this call.
        hub->SetSelection(kNumberOfPlayersVar, 1);
    }
};

TEST_F(Selections, FirstBuildDefaultsAndEveryVariableIsFoundByName)
{
    Build(true);
    EXPECT_EQ(hub->Selection(kMainSelectionVar), kFeArcade);
    // The main menu's form follows the city: without a cruise race its race-type row starts with
    // the city's own races.
    EXPECT_EQ(hub->Selection(kArcadeRaceTypeVar), kFeCityRace);
    EXPECT_EQ(hub->Selection(kNetworkNumberOfPlayersVar), 2);
    EXPECT_EQ(hub->Selection(kBattleModeVar), 10);
    EXPECT_EQ(hub->Selection(kNetworkTypeVar), eNetworkTypeInternet);
    EXPECT_EQ(hub->Selection(kLANRoleVar), eLANRoleJoin);
    EXPECT_EQ(hub->Selection(kNetworkLoginVar), -1);
    EXPECT_EQ(hub->Selection(kFilterCityVar), -1);
    for (int i = 0; i < kFeSelectionCount; ++i) {
        // Comparing the widget found by name with the one found by index also catches two
        // selections sharing a name, since the lookup could return just one of them.
        uiWidget* found = vlUiGroup::FindVariable(vlFeSelectionName(i));
        ASSERT_NE(found, nullptr) << vlFeSelectionName(i);
        EXPECT_EQ(found, hub->GetSelection(i));
    }
}

TEST_F(Selections, ARaceOfTheCityListIsLaunchedFromTheHub)
{
    ChooseRace(kFeArcade, kFeCityRace, kCityLosAngeles, 1);
    hub->SetSelection(kVehiclePlayer1Var, 5);
    hub->RequestScreen(eLaunchGame);
    // One frame is enough for the launch, and the hub then stays on eLaunchGame instead of
    // returning to a menu.
    Frames(1);
    EXPECT_STREQ(Race().mRaceName, "la_sprint");
    EXPECT_EQ(Race().mCity, kCityLosAngeles);
    // ChooseRace selects no time of day or weather, so dusk and cloudy have to come from the
    // race's entry in the city list.
    EXPECT_EQ(Race().mTimeOfDay, kTodDusk);
    EXPECT_EQ(Race().mWeather, kWeatherCloudy);
    EXPECT_EQ(Race().mPlayers[0].mCar, 5);
    EXPECT_EQ(Race().mPlayers[0].mView, 0);
    EXPECT_EQ(Race().mNumPlayers, 1);
    EXPECT_EQ(VLCONFIG.mGameMode, kModeArcade);
    // Comparing the whole list shows that the launch posted its request once and nothing else.
    EXPECT_EQ(Posted(), (std::vector<int>{kRequestGame}));
    EXPECT_EQ(hub->GetCurrentScreen(), eLaunchGame);
}

TEST_F(Selections, ACruiseTakesTheCitysCruiseRace)
{
    // The city data is changed before the hub is built, because the main menu's form depends on
    // it. Race 0 becomes the cruise race and is placed second in the arcade group.
    vlCityData::City& city = vlCityData::GetInstance()->GetCity(kCityLosAngeles);
    city.races[0].raceType = 0;
    vlHookman& arcade = city.hookmen[vlCityData::kArcadeGroup];
    arcade.raceCount = 2;
    arcade.races[0] = 1;
    arcade.races[1] = 0;
    ChooseRace(kFeArcade, kFeCruise, kCityLosAngeles, 1);
    hub->RequestScreen(eLaunchGame);
    Frames(1);
    // Race 1 was selected, and the launch replaces it with the cruise race. The value is the
    // race's index in the city, 0, and not its position in the group, which is 1.
    EXPECT_EQ(hub->Selection(kRaceVar), 0);
    EXPECT_EQ(VLCONFIG.mGameMode, kModeCruise);
    EXPECT_EQ(vlCityData::GetInstance()->FindCruiseRace(kCityQualcomm), -1);
}

TEST_F(Selections, ALaunchForTwoLocalPlayersIsRefusedAndTheMenuStays)
{
    ChooseRace(kFeArcade, kFeCityRace, kCityLosAngeles, 1);
    hub->SetSelection(kNumberOfPlayersVar, 2);
    // The planted name shows that a refused launch leaves the configured race name alone.
    Race().SetRaceName("untouched");
    hub->RequestScreen(eLaunchGame);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Printed("vlFeHUB::QuitFeToGame() unsupported number of players: 2"));
    // The hub ran on until it settled, so a single message means the refusal is not repeated on
    // later frames.
    EXPECT_EQ(TimesPrinted("unsupported number of players"), 1);
    EXPECT_TRUE(Posted().empty());
    EXPECT_STREQ(Race().mRaceName, "untouched");
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
    EXPECT_TRUE(Shown(eMainMenu));
}

TEST_F(Selections, ARaceEditorSlotOutsideTheTableIsRefused)
{
    struct Case {
        int  city, slot;
        bool launched;
        int  record;
    };
    // Each city has 15 slots and the record is city * 15 + slot, so city 2 with slot 14 gives 44.
    // Slot 15 of city 1 would land on record 30 and slot 44 of city 0 on record 44, both inside
    // the table, yet they are refused because the slot is checked against its own city. City 3
    // would start at 45, past the end.
    const Case cases[] = {{0, 0, true, 0}, {2, 14, true, 44}, {1, 15, false, 0}, {0, 44, false, 0}, {0, -1, false, 0}, {3, 0, false, 0}};
    for (const Case& c : cases) {
        ChooseRace(kFeRaceEditor, kFeCityRace, c.city, 0);
        hub->SetSelection(kRaceEditorRaceVar, c.slot);
        // Posted requests pile up over the cases, so the count taken here marks where this case's
        // own begin. The console is cleared for the same reason.
        const std::size_t before = Posted().size();
        console.clear();
        hub->RequestScreen(eLaunchGame);
        Frames(2);
        // A launched case stays on eLaunchGame, so only a refused one is waited on until it is
        // back at the menu.
        if (!c.launched) {
            ASSERT_TRUE(Settle());
        }
        const std::vector<int> posted = Posted();
        // The size is tested first, so the index is not used when nothing new was posted.
        const bool launched = posted.size() > before && posted[before] == kRequestRaceEditor;
        EXPECT_EQ(launched, c.launched) << c.city << "/" << c.slot;
        if (c.launched) {
            EXPECT_EQ(Race().mCustomRaceSlot, c.record);
            EXPECT_EQ(VLCONFIG.mGameMode, kModeRaceEditor);
        } else {
            EXPECT_TRUE(Printed("is not in the table")) << c.city << "/" << c.slot;
            EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
        }
    }
}

TEST_F(Selections, BattleOpponentsSplitByTeamMode)
{
    struct Case {
        int              team, players, perTeam, ai;
        std::vector<int> cars;   // 1 for the first AI car, 2 for the second
    };
    // With teams the count comes from the seats: 2 * 4 - 2 local players = 6 opponents, two
    // filling the first team and four the second, although the AI count is 0. Without teams the AI
    // count of 4 is used as it stands.
    const Case cases[] = {
        // Two teams of four with two local players: six opponents, the first team's two first.
        {1, 2, 4, 0, {1, 1, 2, 2, 2, 2}},
        // No teams, one local player (odd): b, a, b, a.
        {0, 1, 0, 4, {2, 1, 2, 1}},
        // No teams, two local players (even): a, b, a, b.
        {0, 2, 0, 4, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        Build(false);
        hub->SetSelection(kTeamModeVar, c.team);
        hub->SetSelection(kNumPlayersPerTeamVar, c.perTeam);
        hub->SetSelection(kNumAIPlayersVar, c.ai);
        hub->SetSelection(kNumberOfPlayersVar, c.players);
        hub->SetSelection(kAIVehicle1Var, 11);
        hub->SetSelection(kAIVehicle2Var, 12);
        // SetupAIOpponents is called without a launch, so the player count in the configuration is
        // set by hand.
        Race().mNumPlayers = c.players;
        hub->SetupAIOpponents();
        EXPECT_EQ(Race().mOpponentCount, static_cast<int>(c.cars.size()));
        for (std::size_t i = 0; i < c.cars.size(); ++i)
            EXPECT_EQ(Race().GetOpponentCar(static_cast<int>(i)), c.cars[i] == 1 ? 11 : 12) << "team " << c.team << " car " << i;
    }
}

TEST_F(Selections, CustomSettingsOfTrafficAndPedsZeroClearTheirFlags)
{
    ChooseRace(kFeArcade, kFeCityRace, kCityLosAngeles, 1);
    hub->SetSelection(kIsRaceCustomizedVar, 1);
    hub->SetSelection(kTrafficVar, 0);
    hub->SetSelection(kPedestriansVar, 2);
    hub->SetSelection(kAIOpponentsOnOffVar, 0);
    // The reset comes first so that the custom settings are applied over default values.
    hub->ResetRaceConfig();
    hub->ApplyCustomSettings();
    EXPECT_EQ(Race().mTrafficLevel, 0);
    EXPECT_EQ(Race().mAmbients, 0);
    EXPECT_EQ(Race().mPedLevel, 2);
    // The level and its flag are separate: pedestrian level 2 is kept as 2 while the flag becomes
    // 1, and traffic level 0 clears the flag for ambients.
    EXPECT_EQ(Race().mPeds, 1);
    EXPECT_EQ(Race().mAI, 0);
    EXPECT_EQ(Race().mOpponentCount, 0);
    EXPECT_TRUE(vlFeHUB::SavedNetworkSelections().raceCustomized);

    // A network client shows the settings but takes the host's.
    hub->SetSelection(kMainSelectionVar, kFeNetwork);
    hub->SetSelection(kNetworkTypeVar, eNetworkTypeLAN);
    hub->SetSelection(kLANRoleVar, eLANRoleJoin);
    // Without a second reset the traffic level would still be 0 from the first half, and the
    // default of 4 expected below could not show that the client's own settings were ignored.
    hub->ResetRaceConfig();
    hub->ApplyCustomSettings();
    EXPECT_EQ(Race().mTrafficLevel, 4);
    EXPECT_FALSE(vlFeHUB::SavedNetworkSelections().raceCustomized);
}

TEST_F(Selections, LargerNetworkGamesThinTheWorld)
{
    struct Case {
        int  type, players;
        bool traffic, peds;
    };
    // The two network types thin in a different order. At three players a LAN game keeps traffic
    // and drops pedestrians, while an internet game does the reverse. The largest game of each
    // type here drops both.
    const Case cases[] = {
        {eNetworkTypeLAN, 8, false, false},
        {eNetworkTypeLAN, 3, true, false},
        {eNetworkTypeLAN, 2, true, true},
        {eNetworkTypeInternet, 3, false, true},
        {eNetworkTypeInternet, 5, false, false},
    };
    for (const Case& c : cases) {
        ChooseRace(kFeNetwork, kFeCityRace, kCityLosAngeles, 1);
        hub->SetSelection(kNetworkTypeVar, c.type);
        // Both roles are set to host, so this machine leads the game for either type and takes
        // slot 0.
        hub->SetSelection(kLANRoleVar, eLANRoleHost);
        hub->SetSelection(kInternetRoleVar, 2);
        hub->SetSelection(kNetworkNumberOfPlayersVar, c.players);
        hub->PrepareNetworkRace();
        EXPECT_EQ(Race().mAmbients != 0, c.traffic) << c.type << "/" << c.players;
        EXPECT_EQ(Race().mPeds != 0, c.peds) << c.type << "/" << c.players;
        EXPECT_EQ(Race().mNumPlayers, c.players);
        EXPECT_EQ(Race().mNetworkRace, 1);
        EXPECT_EQ(Race().mLocalNetworkSlot, 0);
    }
}

TEST_F(Selections, NetworkChoicesComeBackAfterARace)
{
    Build(true);
    hub->SetSelection(kMainSelectionVar, kFeNetwork);
    hub->SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    hub->SetSelection(kInternetRoleVar, 2);
    hub->SetSelection(kEntryTypeVar, 2);
    hub->SetSelection(kFilterRaceTypeVar, 0);
    hub->SetSelection(kFilterRaceHookmenVar, 7);
    hub->SetSelection(kFilterCityVar, 1);
    // The save has to happen before the second Build replaces this hub and its selections.
    hub->SaveNetworkSelections();
    // These lines stand in for a finished network race. The test does not select race 1 on the
    // first hub; it is set here in the configuration, where the rebuilt hub can find it.
    VLCONFIG.mGameMode = kModeArcade;
    Race().SetCityRace(kCityLosAngeles, 1);
    Race().mNetworkRace = 1;
    Build(false);
    EXPECT_EQ(hub->Selection(kNetworkTypeVar), eNetworkTypeInternet);
    EXPECT_EQ(hub->Selection(kInternetRoleVar), 2);
    EXPECT_EQ(hub->Selection(kEntryTypeVar), 2);
    EXPECT_EQ(hub->Selection(kFilterCityVar), 1);
    // The hookman filter is kept only for hookman races.
    EXPECT_EQ(hub->Selection(kFilterRaceHookmenVar), -1);
    EXPECT_EQ(hub->Selection(kMainSelectionVar), kFeNetwork);
    EXPECT_EQ(hub->Selection(kRaceVar), 1);
}

TEST_F(Selections, AQuickMatchHostTakesTheFiltersThatAreSet)
{
    Build(true);
    hub->SetSelection(kIsRaceCustomizedVar, 1);
    hub->SetSelection(kCityVar, 2);
    // A filter of -1 is unset and leaves the city at 2, while the weather filter is set and
    // overwrites the weather.
    hub->SetSelection(kFilterCityVar, -1);
    hub->SetSelection(kFilterWeatherVar, kWeatherRainy);
    hub->QuickMatchHost();
    EXPECT_EQ(hub->Selection(kCityVar), 2);
    EXPECT_EQ(hub->Selection(kWeatherVar), kWeatherRainy);
    EXPECT_EQ(hub->Selection(kNetworkNumberOfPlayersVar), 4);
    EXPECT_TRUE(hub->IsNetworkHost() == false);   // the main mode is still arcade
    // Hosting depends on the main mode as well as the role, so the answer changes with this one
    // selection.
    hub->SetSelection(kMainSelectionVar, kFeNetwork);
    EXPECT_TRUE(hub->IsNetworkHost());
}

TEST_F(Selections, LeavingTheNetworkErrorPopupGoesBackToTheMainMenu)
{
    ASSERT_TRUE(PIPE.Begin());   // the popup's answers slide in as they draw
    begun = true;
    Build(false);
    ASSERT_TRUE(Settle());
    hub->SetSelection(kMainSelectionVar, kFeNetwork);
    hub->SetSelection(kNetworkTypeVar, eNetworkTypeLAN);
    // The three screens are requested without settling between them, so the hub has to work
    // through them in order and end on the popup.
    for (std::int32_t id : {eHostSelect, eWaitingForPlayersToJoin, eNetErrorPopup})
        hub->RequestScreen(id);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eNetErrorPopup);
    hub->RequestBack();
    ASSERT_TRUE(Settle());
    // One step back removes the host screen and the waiting room along with the popup, and the
    // check below shows the main mode going from network to arcade.
    EXPECT_EQ(hub->GetStack(), (std::vector<std::int32_t>{eStackBottom, eTitleScreen, eMainMenu}));
    EXPECT_TRUE(Shown(eMainMenu));
    EXPECT_FALSE(Shown(eWaitingForPlayersToJoin));
    EXPECT_EQ(hub->Selection(kMainSelectionVar), kFeArcade);
}

}  // namespace
