// The hub's side of network play: entering the room hosts the game the selections ask for, the
// internet match announced carries the race's attributes, and the controllers a game needs.

#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/input/Input.h"

#include <gtest/gtest.h>

namespace {

class HubNetwork : public HubTest {
protected:
    // Also cleans up when a failed ASSERT leaves a test's loop before its own Destroy. The net
    // manager goes before the base class takes down the game state.
    void TearDown() override
    {
        vlNetManagerDerived::Destroy();
        HubTest::TearDown();
    }
    // The hub on the main menu after a race, set up for a network game of four.
    void ChooseNetworkGame(int type, int lanRole, int internetRole)
    {
        Build(false);
        ASSERT_TRUE(Settle());
        hub->SetSelection(kMainSelectionVar, kFeNetwork);
        hub->SetSelection(kArcadeRaceTypeVar, kFeCityRace);
        hub->SetSelection(kCityVar, kCityLosAngeles);
        hub->SetSelection(kRaceVar, 1);
        hub->SetSelection(kNetworkTypeVar, type);
        // Both roles are set whatever the type, though only the role belonging to the type may
        // decide. The cases use this to give the other role a misleading value.
        hub->SetSelection(kLANRoleVar, lanRole);
        hub->SetSelection(kInternetRoleVar, internetRole);
        hub->SetSelection(kNetworkNumberOfPlayersVar, 4);
    }
};

TEST_F(HubNetwork, EnteringTheRoomHostsOnlyTheGameThisMachineLeads)
{
    struct Case {
        int  type, lanRole, internetRole;
        bool hosts;
    };
    // In the third case the LAN role says host, but the type is internet and its role 3 does not
    // lead, so nothing is hosted. The fourth is the reverse: the LAN role says join, while
    // internet role 2 hosts.
    const Case cases[] = {
        {eNetworkTypeLAN, eLANRoleHost, 0, true},
        {eNetworkTypeLAN, eLANRoleJoin, 0, false},
        {eNetworkTypeInternet, eLANRoleHost, 3, false},
        {eNetworkTypeInternet, eLANRoleJoin, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.lanRole) + "/" + std::to_string(c.internetRole));
        // A new net manager for each case keeps a game hosted in one from showing up as IsHost in
        // the next.
        vlNetManagerDerived::Create();
        ChooseNetworkGame(c.type, c.lanRole, c.internetRole);
        hub->RequestScreen(eWaitingForPlayersToJoin);
        ASSERT_TRUE(Settle());
        vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
        EXPECT_EQ(net->IsHost(), c.hosts);
        // The phase is 1 exactly when this machine hosts; the race is marked as a network race
        // below for joining machines too.
        EXPECT_EQ(net->GetCurrentPhase() == 1, c.hosts);
        EXPECT_EQ(VLCONFIG.mRaceConfig.mNetworkRace, 1);
        if (c.hosts && c.type == eNetworkTypeInternet) {
            const vlFeMatchAttributes* match = vlFeInternet::GetHostedMatch();
            ASSERT_NE(match, nullptr);
            EXPECT_EQ(match->maxPlayers, 4);
            EXPECT_EQ(match->race, 1);
        }
        // The hub is released before the net manager, the reverse of the order in which they were
        // made.
        hub.reset();
        vlNetManagerDerived::Destroy();
    }
}

TEST_F(HubNetwork, TheAnnouncedMatchNamesItsRaceBattleAndCustomSettings)
{
    // The first four values are selections to make; the rest are what the announced match must
    // then hold.
    struct Case {
        int  raceType, battleMode, customized, entryType;
        int  type, race, hookman, team, powerUps, weather, cars;
        bool privateEntry;
    };
    // A battle is announced as type 5 or 6 by its mode, 10 or 11, with team 0 and power-ups on
    // even when not customized. Cruise drops the race number, and only the hookman race passes on
    // its hookmen. Team, weather and cars follow the selections only in the customized rows, and a
    // private entry needs both customizing and entry type 2.
    const Case cases[] = {
        {kFeCityRace, 10, 0, 2, 0, 1, -1, -1, 0, 0, 0, false},
        {kFeHookmanRace, 10, 0, 2, 1, 1, 65538, -1, 0, 0, 0, false},
        {kFeBattle, 10, 0, 2, 5, 1, -1, 0, 1, 0, 0, false},
        {kFeBattle, 11, 0, 2, 6, 1, -1, 0, 1, 0, 0, false},
        {kFeCruise, 10, 0, 2, 4, -1, -1, -1, 0, 0, 0, false},
        {kFeCityRace, 10, 1, 2, 0, 1, -1, 2, 1, 2, 3, true},
        {kFeCityRace, 10, 1, 1, 0, 1, -1, 2, 1, 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.raceType) + "/" + std::to_string(c.customized) + "/" + std::to_string(c.entryType));
        ChooseNetworkGame(eNetworkTypeInternet, eLANRoleJoin, 2);
        hub->SetSelection(kArcadeRaceTypeVar, c.raceType);
        hub->SetSelection(kBattleModeVar, c.battleMode);
        // From here the values are mostly the same for each row, so a row expecting -1 or 0 shows
        // that a selection which does not apply is held back.
        hub->SetSelection(kRaceHookmenVar, 65538);
        hub->SetSelection(kIsRaceCustomizedVar, c.customized);
        hub->SetSelection(kEntryTypeVar, c.entryType);
        hub->SetSelection(kTeamModeVar, 2);
        hub->SetSelection(kPowerUpsModeVar, 1);
        hub->SetSelection(kWeatherVar, 2);
        hub->SetSelection(kAllowedCarsVar, 3);
        hub->ReportInternetGame();
        const vlFeMatchAttributes* match = vlFeInternet::GetHostedMatch();
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->type, c.type);
        EXPECT_EQ(match->race, c.race);
        EXPECT_EQ(match->hookman, c.hookman);
        EXPECT_EQ(match->team, c.team);
        EXPECT_EQ(match->powerUps, c.powerUps);
        EXPECT_EQ(match->weather, c.weather);
        EXPECT_EQ(match->cars, c.cars);
        EXPECT_EQ(match->entryFlag, c.privateEntry);
        EXPECT_EQ(match->city, kCityLosAngeles);
        // The local race configuration has to agree with the announcement: cars 3 when customized,
        // 0 otherwise, although the selection is 3 each time.
        EXPECT_EQ(VLCONFIG.mRaceConfig.mRaceOptionValue2, c.cars);
        EXPECT_EQ(vlFeHUB::SavedNetworkSelections().raceCustomized, c.customized != 0);
    }
}

TEST_F(HubNetwork, OnlyTheKeyboardPlayerHasAControllerWithoutJoysticks)
{
    Build(true);
    // The expected answers hold only with no joystick attached, so the test stops here if there is
    // one.
    ASSERT_EQ(ioJoystickCount(), 0);
    // The answer is the index of the first player without a controller, or -1 if none lacks one.
    // Player 0 has the keyboard, so both two and four players give 1.
    const struct {
        int count, missing;
    } cases[] = {{0, -1}, {1, -1}, {2, 1}, {4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(hub->FindMissingController(c.count), c.missing) << c.count;
}

}  // namespace
