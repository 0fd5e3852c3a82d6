// The hub's side of network play: entering the room hosts the game the selections ask for, the
// internet match announced carries the race's attributes, and the controllers a game needs.

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/input/Input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Drives the hub with network selections and checks what reaches the net manager, the announced
// match, the race configuration and the controller check. ChooseNetworkGame builds the hub and
// sets the selections; a test then adjusts some of them and triggers one step, by requesting the
// waiting room or by calling that step on the hub directly. The net manager, VLCONFIG, the hosted
// match and the headless input are shared by the whole process, so state passes from one case to
// the next unless a loop resets it. Where a test uses a net manager, it is created before the hub
// and destroyed after it.
class HubNetwork : public HubTest {
protected:
    void TearDown() override
    {
        // This also runs after tests that destroyed the net manager themselves or did not create
        // one, so Destroy has to accept having no instance. When a failed ASSERT leaves a loop
        // early, this is the call that cleans up.
        vlNetManagerDerived::Destroy();
        HubTest::TearDown();
    }
    // The hub on the main menu after a race, set up for a network game of four.
    void ChooseNetworkGame(int type, int lanRole, int internetRole)
    {
        Build(false);
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with the selections unset.
        ASSERT_TRUE(Settle());
        hub->SetSelection(kMainSelectionVar, kFeNetwork);
        hub->SetSelection(kArcadeRaceTypeVar, kFeCityRace);
        hub->SetSelection(kCityVar, kCityLosAngeles);
        hub->SetSelection(kRaceVar, 1);
        hub->SetSelection(kNetworkTypeVar, type);
        // Both roles are set whatever the type is, so a test can give the role that does not apply
        // a misleading value.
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
    // The internet rows contradict their LAN role: LAN host with internet role 3 must not host,
    // LAN join with internet role 2 must. A hub that read the LAN role for an internet game would
    // fail both.
    const Case cases[] = {
        {eNetworkTypeLAN, eLANRoleHost, 0, true},
        {eNetworkTypeLAN, eLANRoleJoin, 0, false},
        {eNetworkTypeInternet, eLANRoleHost, 3, false},
        {eNetworkTypeInternet, eLANRoleJoin, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.lanRole) + "/" + std::to_string(c.internetRole));
        vlNetManagerDerived::Create();
        // The internet flag an earlier game of the other kind left behind.
        vlNetManagerDerived::GetInstance()->SetNatMode(c.type == eNetworkTypeLAN);
        ChooseNetworkGame(c.type, c.lanRole, c.internetRole);
        hub->RequestScreen(eWaitingForPlayersToJoin);
        ASSERT_TRUE(Settle());
        vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
        EXPECT_EQ(net->IsHost(), c.hosts);
        // This compares two booleans: a host must be in phase 1, and a machine that joins may be
        // in any phase but that one.
        EXPECT_EQ(net->GetCurrentPhase() == 1, c.hosts);
        // The race counts as a network race for joining machines too, so this check stands outside
        // the host condition.
        EXPECT_EQ(VLCONFIG.mRaceConfig.mNetworkRace, 1);
        // Only an internet host negotiates its members' links and sends at the internet's rate.
        if (c.hosts) {
            EXPECT_EQ(net->IsNatMode(), c.type == eNetworkTypeInternet);
        }
        if (c.hosts && c.type == eNetworkTypeInternet) {
            const vlFeMatchAttributes* match = vlFeInternet::GetHostedMatch();
            ASSERT_NE(match, nullptr);
            // The 4 and the race below come from ChooseNetworkGame's selections.
            EXPECT_EQ(match->maxPlayers, 4);
            EXPECT_EQ(match->race, 1);
        }
        // The hub goes before the net manager it was using, and the next case starts with new ones
        // of both.
        hub.reset();
        vlNetManagerDerived::Destroy();
    }
}

TEST_F(HubNetwork, AHostedGameTakesTheOnlineNameThenTheProfileNameThenAPlainOne)
{
    struct Case {
        int         type;
        const char* online;
        const char* profile;
        const char* host;
    };
    // The last row shows that an internet game skips the profile name: with no online name, "ANNA"
    // is passed over for "Internet Host", while a LAN game takes it. The sixteen-character name
    // has to arrive uncut.
    const Case cases[] = {
        {eNetworkTypeLAN, "Speedy", "ANNA", "Speedy"},
        {eNetworkTypeLAN, "", "ANNA", "ANNA"},
        {eNetworkTypeLAN, "", "", "LAN Host"},
        {eNetworkTypeLAN, "Sixteen Letters!", "", "Sixteen Letters!"},
        {eNetworkTypeInternet, "Speedy", "ANNA", "Speedy"},
        {eNetworkTypeInternet, "", "ANNA", "Internet Host"},
    };
    vlGameSettings& settings = VLCONFIG.mPlayerSettings;
    // The player settings outlive the test, so their stored bytes are kept here and written back
    // after the loop.
    std::uint8_t    kept[vlGameSettings::kStoredSize];
    vlGameSettings::CopyStored(kept, settings.Stored());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + c.online + "/" + c.profile);
        // Zero-filling supplies the terminator that the loop below does not copy, so a name must
        // be shorter than the array. Going through an unsigned byte keeps characters above 127
        // from being sign-extended.
        std::uint16_t online[vlGameSettings::kWideProfileSize] = {};
        for (int i = 0; c.online[i]; ++i)
            online[i] = static_cast<std::uint8_t>(c.online[i]);
        settings.SetUserName(online);
        settings.SetProfileName(c.profile);
        vlNetManagerDerived::Create();
        ChooseNetworkGame(c.type, eLANRoleHost, 2);
        hub->OpenNetworkGame();
        vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
        ASSERT_TRUE(net->IsHost());
        EXPECT_STREQ(net->GetPeerNameText(0), c.host);
        hub.reset();
        vlNetManagerDerived::Destroy();
    }
    settings.CopyStoredFrom(kept);
}

TEST_F(HubNetwork, TheAnnouncedMatchNamesItsRaceBattleAndCustomSettings)
{
    struct Case {
        int  raceType, battleMode, customized, entryType;
        int  type, race, hookman, team, powerUps, weather, cars;
        bool privateEntry;
    };
    // Custom values count only when the race is customized: the same selections give weather 0 and
    // cars 0 in the first row but 2 and 3 in the sixth. Entry type 2 likewise makes the match
    // private only there. Battles differ from the other uncustomized rows by announcing team 0 and
    // power-ups 1, and a cruise announces race -1.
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
        // The hookman and the custom values are the same in each round, so a -1 or 0 in the match
        // means the hub held the value back.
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
        EXPECT_EQ(VLCONFIG.mRaceConfig.mRaceOptionValue2, c.cars);
        EXPECT_EQ(vlFeHUB::SavedNetworkSelections().raceCustomized, c.customized != 0);
    }
}

TEST_F(HubNetwork, EachPlayersOwnDeviceMustBeThereAndAnUnpluggedOneIsMissing)
{
    struct Case {
        const char* name;
        int         joysticks;   // plugged in, in slot order
        int         unplugged;   // slot whose polls fail, or -1
        int         kind, index; // player 0's chosen device
        int         count, missing;
    };
    // Players after the first take the pads in slot order, skipping player 0's own. With three
    // pads and player 0 on pad 1, player 1 gets pad 0 and player 2 gets pad 2, so losing pad 2
    // reports player 2. In the six-player row four pads would reach player 4, yet 4 is the answer,
    // because the table ends before that player.
    const Case cases[] = {
        {"no player", 0, -1, vlControl::kController, 0, 0, -1},
        {"keyboard alone", 0, -1, vlControl::kKeyboardOnly, -1, 1, -1},
        {"keyboard, nobody else", 0, -1, vlControl::kKeyboardOnly, -1, 4, 1},
        {"mouse and two pads", 2, -1, vlControl::kMouse, -1, 3, -1},
        {"keyboard and two pads", 2, -1, vlControl::kKeyboardOnly, -1, 4, 3},
        {"more players than the table", 4, -1, vlControl::kKeyboardOnly, -1, 6, 4},
        {"second pad unplugged", 2, 1, vlControl::kKeyboardOnly, -1, 3, 2},
        {"player one's pad unplugged", 1, 0, vlControl::kController, 0, 1, 0},
        {"player one's pad not there", 1, -1, vlControl::kController, 1, 1, 0},
        {"others skip player one's pad", 3, -1, vlControl::kController, 1, 3, -1},
        {"others skip it and one is unplugged", 3, 2, vlControl::kController, 1, 3, 2},
    };
    // Choosing a device reads its mapping file from the user-data folder: the scratch folder's.
    const char*                saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may no longer hold it once setenv has
    // run.
    const std::optional<std::string> savedConfig = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    Build(true);
    // The input system starts again over each case's controllers, and at the end over none.
    const auto restartInput = [] {
        ioShutdown();
        ioInit(nullptr);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The controllers are listed before the input system restarts, so that it finds them as it
        // starts.
        di8HeadlessReset();
        for (int i = 0; i < c.joysticks; ++i) {
            di8JoystickInfo info;
            info.product = "Pad " + std::to_string(i);
            info.axes = 2;
            info.buttons = 8;
            di8Headless().joysticks.push_back({info});
        }
        restartInput();
        // The pad is lost after the restart, so it was found first and then fails its poll in the
        // update below.
        if (c.unplugged >= 0)
            di8Headless().joysticks[static_cast<std::size_t>(c.unplugged)].lost = true;
        ioUpdate();
        vlControl::SelectDevice(c.kind, c.index);
        EXPECT_EQ(hub->FindMissingController(c.count), c.missing);
    }
    // This comes before the environment is restored, since choosing a device reads a mapping file
    // and must still find the scratch folder.
    vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
    di8HeadlessReset();
    restartInput();
    // A variable that was not set is removed again, which is different from leaving it empty.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
