// Two copies of the program on the demo meet in the LAN room through the front end at the keys,
// as two players would, each in a process of its own with an address of its own on loopback:
// the host on 127.0.0.2, started first, the member on 127.0.0.3 once the host's room is up. Each
// goes from the title through a new save game of its own name ("ABC" on the host, "DEF" on the
// member) to the main menu. The host walks the form to Networking, LAN, Host, the demo city, two
// players, the city's races, "Demo Sprint", the default settings and the demo car, and its Enter
// opens the room; the member walks to Networking, LAN, Join and the demo car, and its Enter
// searches the LAN, finds the host's room and joins it. Both rooms then list both names, the
// member's race description names "Demo Sprint", and the host's Enter counts down into the race,
// which gets under way on both as the network race of two players. Each side acts on what its
// screens, its race and its network manager show, never on the time; the parent orders the two
// starts by the host's word that its room is up.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/FePlayerListMenu.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/ProgramSidesTestSupport.h"
#include "racing/vlrace/Player.h"
#include "racing/vlrace/PlayerManager.h"
#include "racing/vlrace/RaceState.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/net/tests/TestPorts.h"

#include "platform/win32/headless/Headless.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using programSides::kMeetSetting;
using programSides::kRoleSetting;
using programSides::Seen;
using programSides::WaitUntilSaid;

constexpr const char* kPortSetting = "VL2_NET_PORT";   // the game port both sides use
constexpr int         kKeyD = 0x20, kKeyE = 0x12, kKeyF = 0x21;

enum class Stage { Save, Form, Room, Race, Done };

// What one side saw on its way, written to the meeting folder for the parent.
struct SideRun {
    bool               host = false;
    fs::path           meet;
    Stage              stage = Stage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    int                demoRace = -1;
    bool               hostingSaid = false, describedSaid = false, racingSaid = false, quitAsked = false;
    std::string        names;         // both players' names as the room has them, once it has both
    int                roomRows = -1;   // the rows the room's player list shows then
    std::string        description;   // the member's race description, its rows one after another
    std::string        launch;        // the race as it got under way
    std::chrono::steady_clock::time_point giveUp;
};
SideRun* gSide = nullptr;

const char* Role(const SideRun& side) { return side.host ? "host" : "member"; }

void Say(const SideRun& side, const char* word) { programSides::Say(side.meet, Role(side), word); }

bool OtherSaid(const SideRun& side, const char* word)
{
    return programSides::Said(side.meet, side.host ? "member" : "host", word);
}

vlFeNetworkWaitForPlayersScreen* Room(vlFeHUB* hub)
{
    return hub ? dynamic_cast<vlFeNetworkWaitForPlayersScreen*>(hub->GetScreen(eWaitingForPlayersToJoin)) : nullptr;
}

// The host's walk: Networking, LAN, Host, the demo city, two players, the city's races, the demo
// race, the default settings and the demo car; the member's: Networking, LAN, Join, the demo car.
std::vector<FormStep> Walk(const SideRun& side, const vlFeMainMenu::Rows& rows)
{
    const int car = vlFindName(vlCarNames, kDemoCar);
    if (!side.host)
        return {{rows.first.Get(), kMainSelectionVar, kFeNetwork},
                {rows.networkType.Get(), kNetworkTypeVar, eNetworkTypeLAN},
                {rows.lanRole.Get(), kLANRoleVar, eLANRoleJoin},
                {rows.arcadeVehicles.Get(), kVehiclePlayer1Var, car}};
    return {{rows.first.Get(), kMainSelectionVar, kFeNetwork},
            {rows.networkType.Get(), kNetworkTypeVar, eNetworkTypeLAN},
            {rows.lanRole.Get(), kLANRoleVar, eLANRoleHost},
            {rows.city.Get(), kCityVar, kCityLosAngeles},
            {rows.networkPlayers.Get(), kNetworkNumberOfPlayersVar, 2},
            {rows.raceType[kCityLosAngeles].Get(), kArcadeRaceTypeVar, kFeCityRace},
            {rows.arcadeRaces[kCityLosAngeles].Get(), kRaceVar, side.demoRace},
            {rows.raceSettings.Get(), kIsRaceCustomizedVar, 0},
            {rows.arcadeVehicles.Get(), kVehiclePlayer1Var, car}};
}

void WalkTheForm(SideRun& side, vlFeHUB* hub)
{
    if (!ScreenReady(hub, eMainMenu))
        return;
    if (side.demoRace < 0 && vlCityData::GetInstance())
        vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoRace, &side.demoRace);
    const auto* menu = dynamic_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu));
    const int   key = NextKeyAlong(*hub, *menu->GetRows()->flow, Walk(side, *menu->GetRows()));
    side.keys.Press(key);
    if (key == kKeyEnter)
        side.stage = Stage::Room;
}

// In the room: the host says once it is up; both note the names once both are in, the member its
// race description; the host's Enter starts the countdown once the member has read it.
void InTheRoom(SideRun& side, vlFeHUB* hub, vlNetManagerDerived& net)
{
    vlFeNetworkWaitForPlayersScreen* room = Room(hub);
    if (!room || !ScreenReady(hub, eWaitingForPlayersToJoin) || room->GetState() != vlFeNetworkWaitForPlayersScreen::kInRoom)
        return;
    if (side.host && !side.hostingSaid && net.IsHost()) {
        Say(side, "hosting");
        side.hostingSaid = true;
    }
    const vlFePlayerListMenu* list = room->GetPlayerList();
    const bool bothIn = (net.GetValidMask() & 3u) == 3u && net.GetPeerName(1) && net.GetPeerName(1)[0] && list &&
                        list->GetShownRowCount() == 2;
    if (!bothIn)
        return;
    side.names = Narrow(net.GetPeerName(0)) + " " + Narrow(net.GetPeerName(1));
    side.roomRows = list->GetShownRowCount();
    if (!side.host && !side.describedSaid && room->IsRaceConfigValid()) {
        for (int row = 0; row < vlFeNetworkWaitForPlayersScreen::kDescriptionRows; ++row)
            if (const std::uint16_t* text = room->GetDescriptionRow(row); text && text[0])
                side.description += (side.description.empty() ? "" : "|") + Narrow(text);
        Say(side, "described");
        side.describedSaid = true;
    }
    if (side.host && OtherSaid(side, "described")) {
        side.keys.Press(kKeyEnter);
        side.stage = Stage::Race;
    }
}

// Under way: the race as each side loaded it; a side is done once the other is under way too.
void InTheRace(SideRun& side)
{
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    if (vlGameState::GetInstance()->GetState() != kStateGame || vlRaceStateNow().state < vlRaceStateDerived::kRacing ||
        !vlGetPlayer(loaded.LocalPlayer()))
        return;
    if (!side.racingSaid) {
        side.launch = std::string(loaded.mRaceName) + " " + std::to_string(loaded.mNetworkRace) + " " +
                      std::to_string(loaded.mNumPlayers) + " " + std::to_string(loaded.mLocalNetworkSlot);
        Say(side, "racing");
        side.racingSaid = true;
    }
    if (OtherSaid(side, "racing"))
        side.stage = Stage::Done;
}

void StepSide()
{
    SideRun*     side = gSide;
    vlGameState* machine = vlGameState::GetInstance();
    if (!side || !machine || side->quitAsked)
        return;
    side->keys.Step();
    vlFeHUB*             hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (!side->keys.Busy() && net) {
        switch (side->stage) {
        case Stage::Save:
            if (side->save.Step(hub, side->keys))
                side->stage = Stage::Form;
            break;
        case Stage::Form: WalkTheForm(*side, hub); break;
        case Stage::Room: InTheRoom(*side, hub, *net); break;
        case Stage::Race: break;
        case Stage::Done: break;
        }
    }
    // The member's room takes no key once the countdown runs: it moves on with the host's.
    if (!side->host && side->stage == Stage::Room && side->describedSaid)
        side->stage = Stage::Race;
    if (side->stage == Stage::Race)
        InTheRace(*side);
    // A bound far beyond what the run needs, so that a side that never meets the other ends.
    QuitOnceDoneOrStuck(side->stage == Stage::Done || std::chrono::steady_clock::now() > side->giveUp, side->keys,
                        side->quitAsked);
}

class DemoLanMenus : public DemoFrontEndFolder {};

// One side, in a process the two-process test starts.
TEST_F(DemoLanMenus, OneSideStartedByTheTwoProcessTest)
{
    const char* role = std::getenv(kRoleSetting);
    const char* port = std::getenv(kPortSetting);
    const char* meet = std::getenv(kMeetSetting);
    if (!role || !port || !meet)
        GTEST_SKIP() << "runs only as a side of TwoPlayersMeetInTheLanRoomThroughTheMenusAndStartDemoSprint";
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(std::atoi(port)));
    SideRun side;
    side.host = std::string(role) == "host";
    side.meet = meet;
    if (!side.host)
        side.save.name = {kKeyD, kKeyE, kKeyF};
    side.giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    gSide = &side;
    AddHeadlessClockListener(StepSide);
    const int code = Main();
    gSide = nullptr;
    std::ofstream(side.meet / (std::string(role) + ".log")) << console;
    std::ofstream(side.meet / (std::string(role) + ".seen"))
        << "stage=" << static_cast<int>(side.stage) << "\nnames=" << side.names << "\nroomRows=" << side.roomRows
        << "\ndescription=" << side.description << "\nlaunch=" << side.launch << "\n";
    EXPECT_EQ(code, 0);
}

pid_t StartSide(const char* role, const char* address, int port, const fs::path& meet)
{
    return programSides::StartSide("DemoLanMenus.OneSideStartedByTheTwoProcessTest", role, address, meet,
                                   {std::string(kPortSetting) + "=" + std::to_string(port)});
}

TEST_F(DemoLanMenus, TwoPlayersMeetInTheLanRoomThroughTheMenusAndStartDemoSprint)
{
    if (std::getenv(kRoleSetting))
        GTEST_SKIP() << "a side does not start sides of its own";
    const fs::path meet = folder / "meet";
    fs::create_directories(meet);
    const int port = FreePortRun(2 * netIO::kPortsTried);
    ASSERT_NE(port, 0);

    CChildProcessGuard host(StartSide("host", "127.0.0.2", port, meet));
    ASSERT_GT(host.Pid(), 0);
    // The member binds its port after the host, which takes the first of the run.
    auto log = [&](const char* role) { return ReadWhole(meet / (std::string(role) + ".log")); };
    ASSERT_TRUE(WaitUntilSaid(meet, "host", "hosting", host.Pid(), std::chrono::minutes(5)))
        << "the host's room never came up\n" << log("host");
    CChildProcessGuard member(StartSide("member", "127.0.0.3", port, meet));
    ASSERT_GT(member.Pid(), 0);
    const int memberCode = member.Wait(std::chrono::minutes(11));
    const int hostCode = host.Wait(std::chrono::minutes(1));
    EXPECT_EQ(hostCode, 0) << log("host");
    EXPECT_EQ(memberCode, 0) << log("member");

    const std::string race = std::string(kDemoRace);
    for (const char* role : {"host", "member"}) {
        SCOPED_TRACE(role);
        const bool host = std::string(role) == "host";
        EXPECT_EQ(Seen(meet, role, "stage"), std::to_string(static_cast<int>(Stage::Done))) << log(role);
        // Each room lists both players under the names of their save games.
        EXPECT_EQ(Seen(meet, role, "names"), "ABC DEF");
        EXPECT_EQ(Seen(meet, role, "roomRows"), "2");
        // The network race of two players on "Demo Sprint", each side in its own slot.
        EXPECT_EQ(Seen(meet, role, "launch"), race + " 1 2 " + (host ? "0" : "1"));
        EXPECT_NE(log(role).find("WaitForSync(PLAYING)"), std::string::npos);
        EXPECT_EQ(MissingFileLines(log(role)), "");
    }
    // The member's room describes the host's choice: the demo city and "Demo Sprint".
    const std::string description = Seen(meet, "member", "description");
    EXPECT_NE(description.find("Los Angeles"), std::string::npos) << description;
    EXPECT_NE(description.find("Demo Sprint"), std::string::npos) << description;
}

} // namespace
