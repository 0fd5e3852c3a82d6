// Two copies of the program on the demo, each in a process of its own with an address of its
// own on loopback, meet in the LAN room and race each other. The host (127.0.0.2) chooses
// Networking, LAN, Host, two players; the joiner (127.0.0.3) starts once the host's room is up,
// chooses LAN, Join, finds the host by its broadcast query and joins with its car and colour.
// "HELLO" from the joiner shows in both chat boxes; the host's accept counts 3, 2, 1, Go on the
// host's screen while the joiner's says the race is starting. Then both load the race, each
// with the other's car driven by what the other machine sends, and each drives its own car
// round the laps; each log shows the other car passing the checkpoints. Each side acts on what
// its screens, its race and its network manager show, never on the time; the parent orders the
// two starts by the host's word that its room is up. Once both show the results (a finished
// player of a network race cannot open the pause menu, so the race ends on them) the host
// leaves, and both quit once the joiner shows why.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/FeChatListMenu.h"
#include "racing/vlgame/frontend/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/FePlayerListMenu.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/ProgramSidesTestSupport.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/PauseMenu.h"
#include "racing/vlrace/Player.h"
#include "racing/vlrace/PlayerManager.h"
#include "racing/vlrace/RaceBase.h"
#include "racing/vlrace/RaceManager.h"
#include "racing/vlrace/RaceState.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/net/tests/TestPorts.h"
#include "racing/zel/src/ui/EventIds.h"

#include "platform/win32/headless/Headless.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using programSides::kMeetSetting;
using programSides::kRoleSetting;
using programSides::Seen;

constexpr const char* kPortSetting = "VL2_NET_PORT";   // the game port both sides use
constexpr int         kJoinerColour = 5;

// What one side saw on its way, written to the meeting folder for the parent.
struct SideRun {
    bool        host = false;
    fs::path    meet;
    bool        menuAsked = false, hostingSaid = false, chatSent = false, accepted = false, quitAsked = false;
    bool        countdownRunning = false, countedSaid = false;
    bool        otherCarInRace = false, finished = false, results = false, resultsSaid = false;
    bool        hostLeft = false, disconnectSaid = false;
    std::string disconnectPage, hostLeftLine;   // what the joiner shows when the host leaves
    int         raceState = -1, checkpointsHit = -1;   // the last seen in the race
    int         checkpoints = -1, playingPhase = -1;
    std::string launch;   // the loaded race's network flag, player count and local slot
    ScriptedDriver driver;
    int         joinerCarOnHost = -1, joinerColourOnHost = -1;
    std::string chatLine, countdown, countdownShown, otherName;
    std::chrono::steady_clock::time_point giveUp;
};
SideRun* gSide = nullptr;

vlFeNetworkWaitForPlayersScreen* Room(vlFeHUB& hub)
{
    return dynamic_cast<vlFeNetworkWaitForPlayersScreen*>(hub.GetScreen(eWaitingForPlayersToJoin));
}

void Say(const SideRun& side, const char* word) { programSides::Say(side.meet, side.host ? "host" : "join", word); }

bool OtherSaid(const SideRun& side, const char* word)
{
    return programSides::Said(side.meet, side.host ? "join" : "host", word);
}

// On the title: the LAN game of two players on the demo's race and car, in the role of this side.
void AskForTheRoom(SideRun& side, vlFeHUB& hub)
{
    if (hub.GetCurrentScreen() != eTitleScreen || hub.IsTransitionRunning())
        return;
    int race = -1;
    if (vlCityData* cities = vlCityData::GetInstance())
        cities->LookupRace(kCityLosAngeles, kDemoRace, &race);
    hub.SetSelection(kMainSelectionVar, kFeNetwork);
    hub.SetSelection(kArcadeRaceTypeVar, kFeCityRace);
    hub.SetSelection(kCityVar, kCityLosAngeles);
    hub.SetSelection(kRaceVar, race);
    hub.SetSelection(kVehiclePlayer1Var, vlFindName(vlCarNames, kDemoCar));
    hub.SetSelection(kVehicleColorPlayer1Var, side.host ? 0 : kJoinerColour);
    hub.SetSelection(kNetworkTypeVar, eNetworkTypeLAN);
    hub.SetSelection(kLANRoleVar, side.host ? eLANRoleHost : eLANRoleJoin);
    hub.SetSelection(kNetworkNumberOfPlayersVar, 2);
    hub.RequestScreen(eWaitingForPlayersToJoin);
    side.menuAsked = true;
}

void InTheRoom(SideRun& side, vlFeHUB& hub, vlNetManagerDerived& net)
{
    vlFeNetworkWaitForPlayersScreen* room = Room(hub);
    if (!room || hub.GetCurrentScreen() != eWaitingForPlayersToJoin ||
        room->GetState() != vlFeNetworkWaitForPlayersScreen::kInRoom)
        return;
    if (side.host && !side.hostingSaid && net.IsHost()) {
        Say(side, "hosting");
        side.hostingSaid = true;
    }
    const bool joined = (net.GetValidMask() & 3u) == 3u && net.GetPeerName(1) && net.GetPeerName(1)[0];
    if (!joined)
        return;
    side.otherName = Narrow(net.GetPeerName(side.host ? 1 : 0));
    if (side.host && side.joinerCarOnHost < 0) {
        side.joinerCarOnHost = VLCONFIG.mRaceConfig.mPlayers[1].mCar;
        side.joinerColourOnHost = VLCONFIG.mRaceConfig.mPlayers[1].mPalette;
    }
    if (!side.host && !side.chatSent && net.GetMyIndex() == 1 && room->IsRaceConfigValid())
        side.chatSent = net.SendChat(5, 0, "HELLO");
    vlFePlayerListMenu* list = room->GetPlayerList();
    if (side.host && !side.accepted && !side.chatLine.empty() && list && list->GetShownRowCount() == 2) {
        room->HandleEvent(room->GetInput(), uiEvent::kKeyAccept, nullptr);
        side.accepted = true;
    }
}

// The countdown's texts in the order they were shown, whether it runs, and the chat box's text.
void WatchCountdown(SideRun& side, vlFeHUB& hub)
{
    vlFeNetworkWaitForPlayersScreen* room = Room(hub);
    if (!room || hub.GetCurrentScreen() != eWaitingForPlayersToJoin)
        return;
    const std::string text = room->GetShownCountdownText();
    if (!text.empty() && text != side.countdownShown)
        side.countdown += (side.countdown.empty() ? "" : " ") + text;
    side.countdownShown = text;
    side.countdownRunning = side.countdownRunning || room->IsCountdownRunning();
    // The box wraps a line wider than its column: the message is all its lines together.
    if (vlFeChatListMenu* chat = room->GetChatList(); chat && chat->GetLineCount() > 0) {
        side.chatLine.clear();
        for (int line = 0; line < chat->GetLineCount(); ++line)
            side.chatLine += Narrow(chat->GetLine(line));
    }
}

// In the race: drives this side's car round the laps until it has finished, and notes the
// race as it loaded, the phase the sides reached, whether the other member's car is in it and
// whether the results show once both have finished.
void InTheRace(SideRun& side, vlNetManagerDerived& net)
{
    const int          state = vlRaceStateNow().state;
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    const int          local = loaded.LocalPlayer();
    const vlPlayer*    me = vlGetPlayer(local);
    vlRaceManager*     manager = vlRaceManager::GetInstance();
    vlRaceBase*        race = manager ? manager->GetRace() : nullptr;
    if (me && race && state < vlRaceStateDerived::kRacing)
        side.raceState = state;
    if (!me || !race || state < vlRaceStateDerived::kRacing)
        return;
    side.raceState = state;
    side.launch = std::to_string(loaded.mNetworkRace) + " " + std::to_string(loaded.mNumPlayers) + " " +
                  std::to_string(loaded.mLocalNetworkSlot);
    if (net.InNetworkGame())   // until the host leaves
        side.playingPhase = net.GetPhase();
    side.checkpoints = race->GetCheckpointCount();
    side.checkpointsHit = race->GetProgress(local).checkpointsHit;
    side.otherCarInRace = side.otherCarInRace || vlGetPlayer(1 - local);
    side.finished = side.finished || race->GetProgress(local).finished;
    side.results = side.finished && state == vlRaceStateDerived::kResults;
    if (side.finished)
        side.driver.Release();
    else
        side.driver.Step(me->GetMatrix());
}

// Once both show the results the host leaves the race with reason 1 ("quit"); the joiner
// notes its disconnection page and the line it shows.
bool LeaveOrWatchTheHostLeave(SideRun& side, vlNetManagerDerived& net)
{
    if (!side.results || !OtherSaid(side, "results"))
        return false;
    if (side.host) {
        if (!side.hostLeft)
            net.Quit(netReasonQuit);
        side.hostLeft = true;
        return OtherSaid(side, "disconnected");
    }
    // The results and the disconnection share one page: the message replaces the results once
    // the session is gone.
    const vlPauseMenu* menu = vlPauseMenu::GetInstance();
    const vlPopup*     page = menu ? menu->GetThirdPopup() : nullptr;
    if (net.InNetworkGame() || !page || !page->IsOpen() || page->GetKind() != vlPopup::kMessage)
        return false;
    side.disconnectPage = page->GetTitle();
    side.hostLeftLine = net.GetLastMessage();
    if (!side.disconnectSaid)
        Say(side, "disconnected");
    side.disconnectSaid = true;
    return true;
}

void StepSide()
{
    SideRun*     side = gSide;
    vlGameState* machine = vlGameState::GetInstance();
    if (!side || !machine || side->quitAsked)
        return;
    vlFeHUB*             hub = vlFeHUB::Get();
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (machine->GetState() == kStateFrontEnd && hub && net) {
        if (!side->menuAsked && !vlFirstFrontEndAfterLegal())
            AskForTheRoom(*side, *hub);
        WatchCountdown(*side, *hub);
        InTheRoom(*side, *hub, *net);
    }
    bool done = false;
    if (machine->GetState() == kStateGame && net) {
        InTheRace(*side, *net);
        done = LeaveOrWatchTheHostLeave(*side, *net);
    }
    if (side->results && !side->resultsSaid) {
        Say(*side, "results");
        side->resultsSaid = true;
    }
    if (done || std::chrono::steady_clock::now() > side->giveUp) {
        machine->PostRequest(kRequestQuit);
        side->quitAsked = true;
    }
}

class DemoNetwork : public DemoGameFolder {};

// One side, in a process the two-process test starts.
TEST_F(DemoNetwork, OneSideStartedByTheTwoProcessTest)
{
    const char* role = std::getenv(kRoleSetting);
    const char* port = std::getenv(kPortSetting);
    const char* meet = std::getenv(kMeetSetting);
    if (!role || !port || !meet)
        GTEST_SKIP() << "runs only as a side of TwoProgramsMeetInTheRoomChatCountDownAndRace";
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(std::atoi(port)));
    SideRun side;
    side.host = std::string(role) == "host";
    side.meet = meet;
    // A bound far beyond what the run needs, so that a side that never meets the other ends.
    side.giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(12);
    gSide = &side;
    AddHeadlessClockListener(StepSide);
    const int code = Main();
    gSide = nullptr;
    std::ofstream(side.meet / (std::string(role) + ".log")) << console;
    std::ofstream(side.meet / (std::string(role) + ".seen"))
        << "chat=" << side.chatLine << "\nother=" << side.otherName << "\ncountdown=" << side.countdown << "\ncounting=" << side.countdownRunning
        << "\njoinerCar=" << side.joinerCarOnHost << "\njoinerColour=" << side.joinerColourOnHost
        << "\notherCar=" << side.otherCarInRace << "\nfinished=" << side.finished << "\nraceState=" << side.raceState
        << "\ncheckpoints=" << side.checkpointsHit << " of " << side.checkpoints << "\nlaunch=" << side.launch
        << "\nphase=" << side.playingPhase << "\ndisconnectPage=" << side.disconnectPage
        << "\nhostLeftLine=" << side.hostLeftLine << "\n";
    EXPECT_EQ(code, 0);
}

// Starts this test binary's side test with the role's settings.
pid_t StartSide(const char* role, const char* address, int port, const fs::path& meet)
{
    return programSides::StartSide("DemoNetwork.OneSideStartedByTheTwoProcessTest", role, address, meet,
                                   {std::string(kPortSetting) + "=" + std::to_string(port)});
}

TEST_F(DemoNetwork, TwoProgramsMeetInTheRoomChatCountDownAndRace)
{
    if (std::getenv(kRoleSetting))
        GTEST_SKIP() << "a side does not start sides of its own";
    const fs::path meet = folder / "meet";
    fs::create_directories(meet);
    const int port = FreePortRun(2 * netIO::kPortsTried);
    ASSERT_NE(port, 0);

    CChildProcessGuard host(StartSide("host", "127.0.0.2", port, meet));
    ASSERT_GT(host.Pid(), 0);
    // The joiner binds its port after the host, which takes the first of the run.
    bool hosting = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!hosting && std::chrono::steady_clock::now() < limit && ::waitpid(host.Pid(), nullptr, WNOHANG) == 0) {
        hosting = fs::exists(meet / "host.hosting");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(hosting) << "the host's room never came up";
    CChildProcessGuard joiner(StartSide("join", "127.0.0.3", port, meet));
    ASSERT_GT(joiner.Pid(), 0);
    const int joinerCode = joiner.Wait(std::chrono::minutes(13));
    const int hostCode = host.Wait(std::chrono::minutes(1));
    auto log = [&](const char* role) { return ReadWhole(meet / (std::string(role) + ".log")); };
    EXPECT_EQ(hostCode, 0) << log("host");
    EXPECT_EQ(joinerCode, 0) << log("join");

    // The joiner's car and colour from its join request are in the host's table.
    EXPECT_EQ(Seen(meet, "host", "joinerCar"), std::to_string(vlFindName(vlCarNames, kDemoCar)));
    EXPECT_EQ(Seen(meet, "host", "joinerColour"), std::to_string(kJoinerColour));
    // Both chat boxes show the joiner's line under its name.
    const std::string joinerName = Seen(meet, "host", "other");
    EXPECT_EQ(Seen(meet, "host", "chat"), joinerName + ": HELLO");
    EXPECT_EQ(Seen(meet, "join", "chat"), joinerName + ": HELLO");
    // The host's room counts 3, 2, 1, Go; the joiner's says that the race is starting.
    EXPECT_EQ(Seen(meet, "host", "countdown"), "3 2 1 Go");
    EXPECT_EQ(Seen(meet, "join", "counting"), "1");
    // Both launch the network race of two players, each as its own slot, pass the sync points
    // of loading and playing, drive the laps with the other's car in the race, see it pass
    // every checkpoint, finish and show the results of both.
    for (const char* role : {"host", "join"}) {
        SCOPED_TRACE(role);
        const bool        host = std::string(role) == "host";
        const std::string text = log(role);
        EXPECT_EQ(Seen(meet, role, "launch"), host ? "1 2 0" : "1 2 1");
        EXPECT_NE(text.find("WaitForSync(LOADING_GAME)"), std::string::npos);
        EXPECT_NE(text.find("WaitForSync(PLAYING)"), std::string::npos);
        EXPECT_EQ(Seen(meet, role, "phase"), std::to_string(PHASE_PLAYING));
        EXPECT_EQ(Seen(meet, role, "otherCar"), "1");
        EXPECT_EQ(Seen(meet, role, "finished"), "1");
        EXPECT_EQ(Seen(meet, role, "raceState"), std::to_string(vlRaceStateDerived::kResults))
            << "race state " << Seen(meet, role, "raceState") << ", checkpoints " << Seen(meet, role, "checkpoints");
        const int checkpoints = std::atoi(Seen(meet, role, "checkpoints").c_str());
        EXPECT_GT(checkpoints, 0);
        for (int c = 0; c < checkpoints; ++c)
            EXPECT_NE(text.find("Checkpoint " + std::to_string(c) + " hit by player " + (host ? "1" : "0")),
                      std::string::npos)
                << "checkpoint " << c;
        EXPECT_NE(text.find("Result 2: racer"), std::string::npos);
        EXPECT_EQ(MissingFileLines(text), "");
    }
    // The host leaving the race with reason 1 shows "host_left" under its name and the pause
    // menu's disconnection page on the joiner.
    EXPECT_EQ(Seen(meet, "join", "hostLeftLine"), Seen(meet, "join", "other") + ": host_left");
    EXPECT_EQ(Seen(meet, "join", "disconnectPage"), "PM_Host_Quit");
}

} // namespace
