// Two copies of the program on the demo meet through our lobby server, each in a process of its
// own with an address of its own on loopback: the server runs in the parent on 127.0.0.1, the
// host on 127.0.0.2 and the joiner on 127.0.0.3. The host logs in as "HOSTA", learns its public
// address and hosts an arcade race of four places, which the lobby announces; once the server has
// its report the joiner starts, logs in as "JOINB", opens host select with the default filter,
// sees the one listed match and joins it with Enter. Both rooms then list the two players, and the
// server's report of the match counts them; the host then starts the race from its room, and
// both programs leave the front end for it as internet members, sending their player states at
// the internet's rate, and drive the laps to the results, each seeing the other pass every
// checkpoint. With the server listing every host as behind a NAT that drops unsolicited
// packets, the join goes through NAT negotiation; with the negotiation's result forced to a
// failure, host select says that the host cannot be reached.
// Each side acts on what its screens, its lobby and its network manager show, never on the time;
// the parent orders the joiner's start by the server's report, and the sides quit once both rooms
// list two players and the server counted them (once both show the results, when they race), or
// once the joiner was refused. The sides allow for slow loading ("slowload"), as a sanitizer
// build on a busy machine loads the race for longer than the network's default wait.

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"
#include "racing/uikit/ListMenu.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/frontend/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/FeInternet.h"
#include "racing/vlgame/frontend/FeListMenus.h"
#include "racing/vlgame/frontend/FeNetworkLoginScreen.h"
#include "racing/vlgame/frontend/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/FePlayerListMenu.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/NetRaceSideTestSupport.h"
#include "racing/vlgame/tests/ProgramSidesTestSupport.h"
#include "racing/vlnet/Lobby.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/net/tests/TestPorts.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Text.h"

#include "platform/win32/headless/Headless.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using programSides::Said;
using programSides::Say;

constexpr const char* kPortSetting = "VL2_NET_PORT";   // the game port both sides use
constexpr const char* kRaceSetting = "VL2_NET_RACE";   // present when the sides go on to race
constexpr int         kPlaces = 4;
constexpr int         kInternetHostRole = 2, kInternetJoinRole = 3;

// What one side saw on its way, written to the meeting folder for the parent.
struct SideRun {
    std::string role;   // "host" or "join"
    fs::path    meet;
    bool        loginAsked = false, loggedIn = false, nextAsked = false, accepted = false, negotiated = false;
    bool        hostingSaid = false, twoSaid = false, quitAsked = false;
    bool        race = false, startAsked = false, inRace = false;
    bool        raceInternet = false;   // the network manager's internet flag once in the race
    int         raceInterval = -1;      // and its player-state interval, in ms
    std::string nick, row, players;   // players: the names the room lists, once it lists two
    std::string refusal;                // the text of host select's error box after the join
    std::uint32_t publicAddress = 0;
    NetRaceSide   raced;
    std::chrono::steady_clock::time_point giveUp;

    bool Host() const { return role == "host"; }
};
SideRun* gSide = nullptr;

bool ScreenSettled(vlFeHUB& hub, int screen) { return hub.GetCurrentScreen() == screen && !hub.IsTransitionRunning(); }

// On the title: the login under the side's name.
void AskForTheLogin(SideRun& side, vlFeHUB& hub)
{
    if (!ScreenSettled(hub, eTitleScreen))
        return;
    if (side.race)
        vlConfig::SetCommandLine((std::string(kVlCommandLine) + " -slowload").c_str());
    hub.SetSelection(kMainSelectionVar, kFeNetwork);
    hub.SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    VLCONFIG.mPlayerSettings.SetUserName(Wide(side.Host() ? "HOSTA" : "JOINB").data());
    hub.RequestScreen(eNetworkLogin);
    side.loginAsked = true;
}

// The internet race of four places in LA on the demo's race and car, in the role of this side.
void ChooseTheRace(const SideRun& side, vlFeHUB& hub)
{
    int race = -1;
    if (vlCityData* cities = vlCityData::GetInstance())
        cities->LookupRace(kCityLosAngeles, kDemoRace, &race);
    hub.SetSelection(kMainSelectionVar, kFeNetwork);
    hub.SetSelection(kArcadeRaceTypeVar, kFeCityRace);
    hub.SetSelection(kCityVar, kCityLosAngeles);
    hub.SetSelection(kRaceVar, race);
    hub.SetSelection(kVehiclePlayer1Var, vlFindName(vlCarNames, kDemoCar));
    hub.SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    hub.SetSelection(kInternetRoleVar, side.Host() ? kInternetHostRole : kInternetJoinRole);
    hub.SetSelection(kNetworkNumberOfPlayersVar, kPlaces);
}

// Back on the title once the login screen is done: the host opens its room, the joiner host select.
void AfterTheLogin(SideRun& side, vlFeHUB& hub)
{
    auto* login = dynamic_cast<vlFeNetworkLoginScreen*>(hub.GetScreen(eNetworkLogin));
    if (!login || login->GetState() != vlFeNetworkLoginScreen::kDone || !ScreenSettled(hub, eTitleScreen))
        return;
    side.loggedIn = vlFeInternet::IsLoggedIn();
    side.publicAddress = vlFeInternet::GetPublicAddress();
    if (const vlLobby* lobby = vlLobby::GetInstance())
        side.nick = lobby->GetNick();
    if (side.loggedIn) {
        ChooseTheRace(side, hub);
        hub.RequestScreen(side.Host() ? eWaitingForPlayersToJoin : eHostSelect);
    }
    side.nextAsked = true;
}

// On host select: the one listed row, read and chosen with Enter.
void ChooseTheListedMatch(SideRun& side, vlFeHUB& hub)
{
    auto* select = dynamic_cast<vlFeHostSelectScreen*>(hub.GetScreen(eHostSelect));
    if (!select || hub.GetCurrentScreen() != eHostSelect)
        return;
    side.negotiated = side.negotiated || select->GetState() == vlFeHostSelectScreen::kNegotiating;
    if (side.accepted && side.refusal.empty() && select->GetState() == vlFeHostSelectScreen::kErrorBox) {
        const auto* text = hub.GetRoot()->FindChildAs<uiDynamicText>("HostSelectError-Description", "uiDynamicText");
        side.refusal = text ? Narrow(text->GetText()) : "?";
        Say(side.meet, side.role, "refused");
    }
    vlFeHostListMenu* list = select->GetHostList();
    if (side.accepted || select->GetState() != vlFeHostSelectScreen::kBrowsing || !select->CanTakeInput() || !list ||
        list->GetShownRowCount() < 1)
        return;
    side.row = Narrow(list->GetCellText(0, 2)) + " " + Narrow(list->GetCellText(0, 5)) + " of " +
               std::to_string(list->GetShownRowCount());
    select->HandleEvent(select->GetInput(), uiEvent::kKeyAccept, nullptr);
    side.accepted = true;
}

void InTheRoom(SideRun& side, vlFeHUB& hub, vlNetManagerDerived& net)
{
    auto* room = dynamic_cast<vlFeNetworkWaitForPlayersScreen*>(hub.GetScreen(eWaitingForPlayersToJoin));
    if (!room || hub.GetCurrentScreen() != eWaitingForPlayersToJoin ||
        room->GetState() != vlFeNetworkWaitForPlayersScreen::kInRoom)
        return;
    if (side.Host() && !side.hostingSaid && net.IsHost()) {
        Say(side.meet, side.role, "hosting");
        side.hostingSaid = true;
    }
    // Once both rooms list the two players and the server counted them, the host starts the race.
    if (side.race && side.Host() && side.twoSaid && !side.startAsked && Said(side.meet, "join", "two") &&
        Said(side.meet, "server", "counted") && room->CanTakeInput()) {
        room->HandleEvent(room->GetInput(), uiEvent::kKeyAccept, nullptr);
        side.startAsked = true;
    }
    // The list has a row for every place; those still open say that they wait for a player.
    vlFePlayerListMenu* list = room->GetPlayerList();
    if (side.twoSaid || !list)
        return;
    const std::string waiting = Narrow(reinterpret_cast<const std::uint16_t*>(vlFeLookup("JOIN_WaitingForPlayerToJoin").c_str()));
    std::string players;
    int         count = 0;
    for (int row = 0; row < list->GetShownRowCount(); ++row)
        if (const std::string name = Narrow(list->GetCellText(row, 1)); name != waiting)
            players += (count++ ? "," : "") + name;
    if (count == 2) {
        side.players = players;
        Say(side.meet, side.role, "two");
        side.twoSaid = true;
    }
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
        if (!side->loginAsked && !vlFirstFrontEndAfterLegal())
            AskForTheLogin(*side, *hub);
        else if (side->loginAsked && !side->nextAsked)
            AfterTheLogin(*side, *hub);
        ChooseTheListedMatch(*side, *hub);
        InTheRoom(*side, *hub, *net);
    }
    // The race request has been handled: what the race goes on with.
    if (machine->GetState() == kStateGame && net && !side->inRace) {
        side->inRace = true;
        side->raceInternet = net->IsNatMode();
        side->raceInterval = net->GetSendInterval();
        Say(side->meet, side->role, "racing");
    }
    if (machine->GetState() == kStateGame && net) {
        side->raced.Step(*net);
        if (side->raced.results && !Said(side->meet, side->role, "results"))
            Say(side->meet, side->role, "results");
    }
    const char* other = side->Host() ? "join" : "host";
    const bool  bothInTheRoom = side->twoSaid && Said(side->meet, other, "two") && Said(side->meet, "server", "counted");
    const bool  bothInTheRace = side->raced.results && Said(side->meet, other, "results");
    const bool  gaveUp = std::chrono::steady_clock::now() > side->giveUp || (side->nextAsked && !side->loggedIn);
    const bool  refused = Said(side->meet, "join", "refused");
    if ((side->race ? bothInTheRace : bothInTheRoom) || refused || gaveUp) {
        machine->PostRequest(kRequestQuit);
        side->quitAsked = true;
    }
}

// Our lobby server on 127.0.0.1, answering in the parent while it waits on the sides; its report
// lines are kept.
struct ParentServer {
    std::unique_ptr<LobbyMasterServer> server;
    std::vector<std::string>           reports;

    // The last report line of the game hosted from `address`, or "".
    std::string LastReport(const char* address) const
    {
        for (auto line = reports.rbegin(); line != reports.rend(); ++line)
            if (line->rfind(std::string("report vlcar2pc ") + address + ":", 0) == 0)
                return *line;
        return "";
    }
};

// Whether the report line holds the word `keyValue` ("key=value").
bool Reports(const std::string& line, const std::string& keyValue)
{
    std::istringstream words(line);
    for (std::string word; words >> word;)
        if (word == keyValue)
            return true;
    return false;
}

// What the parent saw of one meeting: the sides' exit codes and the server's report that counted
// two players ("" when none did).
struct Meeting {
    fs::path    meet;
    int         hostCode = -1, joinerCode = -1;
    std::string counted;

    std::string Log(const char* role) const { return ReadWhole(meet / (std::string(role) + ".log")); }
    std::string Seen(const char* role, const char* what) const { return programSides::Seen(meet, role, what); }
};

class DemoInternetPlay : public DemoGameFolder {
protected:
    // Runs our lobby server with `options` and the two sides, the joiner once the server has the
    // hosted match's values so that its first search lists it; both meet in `name`, and with
    // `race` go on to race.
    void Meet(LobbyServerOptions options, const char* name, Meeting& meeting, bool race = false)
    {
        meeting.meet = folder / name;
        fs::create_directories(meeting.meet);
        const fs::path& meet = meeting.meet;
        const int port = FreePortRun(2 * netIO::kPortsTried);
        ASSERT_NE(port, 0);
        ParentServer lobby;
        options.port = 0;
        lobby.server = std::make_unique<LobbyMasterServer>(options);
        int error = 0;
        ASSERT_TRUE(lobby.server->Open(error)) << error;
        lobby.server->SetLog([&lobby](const std::string& line) { lobby.reports.push_back(line); });
        std::vector<std::string> settings = {std::string(kPortSetting) + "=" + std::to_string(port),
                                             "LOBBYKIT_SERVER=127.0.0.1:" + std::to_string(lobby.server->Port())};
        if (race)
            settings.push_back(std::string(kRaceSetting) + "=1");
        const std::string side = "DemoInternetPlay.OneSideStartedByTheTwoProcessTest";

        CChildProcessGuard host(programSides::StartSide(side, "host", "127.0.0.2", meet, settings));
        ASSERT_GT(host.Pid(), 0);
        bool       listed = false;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(4);
        while (!listed && std::chrono::steady_clock::now() < limit && ::waitpid(host.Pid(), nullptr, WNOHANG) == 0) {
            lobby.server->Poll(20);
            listed = Said(meet, "host", "hosting") && Reports(lobby.LastReport("127.0.0.2"), "numplayers=1");
        }
        ASSERT_TRUE(listed) << "the hosted match was never reported\n" << meeting.Log("host");
        CChildProcessGuard joiner(programSides::StartSide(side, "join", "127.0.0.3", meet, settings));
        ASSERT_GT(joiner.Pid(), 0);
        auto answer = [&] {
            lobby.server->Poll(0);
            const std::string report = lobby.LastReport("127.0.0.2");
            if (meeting.counted.empty() && Reports(report, "numplayers=2")) {
                meeting.counted = report;
                Say(meet, "server", "counted");
            }
        };
        meeting.joinerCode = joiner.Wait(std::chrono::minutes(13), answer);
        meeting.hostCode = host.Wait(std::chrono::minutes(1), answer);
    }
};

// One side, in a process the two-process test starts.
TEST_F(DemoInternetPlay, OneSideStartedByTheTwoProcessTest)
{
    const char* role = std::getenv(programSides::kRoleSetting);
    const char* port = std::getenv(kPortSetting);
    const char* meet = std::getenv(programSides::kMeetSetting);
    if (!role || !port || !meet)
        GTEST_SKIP() << "runs only as a side of TwoProgramsMeetThroughOurLobbyServerAndRace";
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(std::atoi(port)));
    SideRun side;
    side.role = role;
    side.meet = meet;
    side.race = std::getenv(kRaceSetting) != nullptr;
    // A bound far beyond what the run needs, so that a side that never meets the other ends.
    side.giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(12);
    gSide = &side;
    AddHeadlessClockListener(StepSide);
    const int code = Main();
    gSide = nullptr;
    std::ofstream(side.meet / (side.role + ".log")) << console;
    std::ofstream seen(side.meet / (side.role + ".seen"));
    seen << "loggedIn=" << side.loggedIn << "\nnick=" << side.nick << "\npublic=" << side.publicAddress
        << "\nrow=" << side.row << "\nnegotiated=" << side.negotiated << "\nplayers=" << side.players << "\nrefusal=" << side.refusal
        << "\ninRace=" << side.inRace << "\nraceInternet=" << side.raceInternet << "\nraceInterval=" << side.raceInterval
        << "\n";
    side.raced.Write(seen);
    EXPECT_EQ(code, 0);
}

TEST_F(DemoInternetPlay, TwoProgramsMeetThroughOurLobbyServerAndRace)
{
    if (std::getenv(programSides::kRoleSetting))
        GTEST_SKIP() << "a side does not start sides of its own";
    Meeting meeting;
    ASSERT_NO_FATAL_FAILURE(Meet(LobbyServerOptions{}, "meet", meeting, true));
    EXPECT_EQ(meeting.hostCode, 0) << meeting.Log("host");
    EXPECT_EQ(meeting.joinerCode, 0) << meeting.Log("join");

    // Both logged in under a nick made of the user name and eight hex digits, and learned the
    // address the server sees them at.
    EXPECT_TRUE(std::regex_match(meeting.Seen("host", "nick"), std::regex("VLFHOSTA[0-9A-Fa-f]{8}")))
        << meeting.Seen("host", "nick");
    EXPECT_TRUE(std::regex_match(meeting.Seen("join", "nick"), std::regex("VLFJOINB[0-9A-Fa-f]{8}")))
        << meeting.Seen("join", "nick");
    EXPECT_EQ(meeting.Seen("host", "public"), std::to_string(0x7F000002u));
    EXPECT_EQ(meeting.Seen("join", "public"), std::to_string(0x7F000003u));
    // The default filter lists the one match, with its host and count; Enter joins it directly.
    EXPECT_EQ(meeting.Seen("join", "row"), "HOSTA 1/4 of 1");
    EXPECT_EQ(meeting.Seen("join", "negotiated"), "0");
    EXPECT_NE(meeting.Log("join").find("Attempting to join host at 127.0.0.2:"), std::string::npos) << meeting.Log("join");
    // Both rooms list the two players, and the server's report counts them.
    EXPECT_EQ(meeting.Seen("host", "players"), "HOSTA,JOINB") << meeting.Log("host");
    EXPECT_EQ(meeting.Seen("join", "players"), "HOSTA,JOINB") << meeting.Log("join");
    EXPECT_TRUE(Reports(meeting.counted, "numplayers=2")) << meeting.counted;
    EXPECT_TRUE(Reports(meeting.counted, "maxplayers=4")) << meeting.counted;
    EXPECT_TRUE(Reports(meeting.counted, "hostname=HOSTA")) << meeting.counted;
    // The host's start takes both into the race as internet members, each sending its player
    // state every 133 ms, each as its own slot of the match's places; both drive the laps to the
    // results.
    for (const char* role : {"host", "join"}) {
        SCOPED_TRACE(role);
        const bool host = std::string(role) == "host";
        EXPECT_EQ(meeting.Seen(role, "inRace"), "1") << meeting.Log(role);
        EXPECT_EQ(meeting.Seen(role, "raceInternet"), "1");
        EXPECT_EQ(meeting.Seen(role, "raceInterval"), "133");
        EXPECT_EQ(meeting.Seen(role, "launch"), std::string("1 ") + std::to_string(kPlaces) + (host ? " 0" : " 1"));
        ExpectRacedToTheResults([&](const char* what) { return meeting.Seen(role, what); }, meeting.Log(role),
                                host ? 1 : 0);
    }
}

// A host whose NAT drops unsolicited packets is joined through NAT negotiation; when the
// negotiation fails, host select says that the host cannot be reached and nobody joins.
TEST_F(DemoInternetPlay, BehindANatTheJoinIsNegotiatedAndAFailedNegotiationSaysTheHostIsUnreachable)
{
    if (std::getenv(programSides::kRoleSetting))
        GTEST_SKIP() << "a side does not start sides of its own";
    struct Case {
        const char* name;
        int         forcedNatResult;
        const char* joinerPlayers, *refusal;
    };
    const Case cases[] = {
        {"negotiated", -1, "HOSTA,JOINB", ""},
        {"unreachable", 1, "", "The host cannot be reached."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyServerOptions options;
        options.noUnsolicited = true;
        options.forcedNatResult = c.forcedNatResult;
        Meeting meeting;
        ASSERT_NO_FATAL_FAILURE(Meet(options, c.name, meeting));
        EXPECT_EQ(meeting.hostCode, 0) << meeting.Log("host");
        EXPECT_EQ(meeting.joinerCode, 0) << meeting.Log("join");
        EXPECT_EQ(meeting.Seen("join", "row"), "HOSTA 1/4 of 1");
        EXPECT_EQ(meeting.Seen("join", "negotiated"), "1");
        EXPECT_EQ(meeting.Seen("join", "players"), c.joinerPlayers) << meeting.Log("join");
        EXPECT_EQ(meeting.Seen("join", "refusal"), c.refusal) << meeting.Log("join");
        EXPECT_EQ(meeting.counted.empty(), c.forcedNatResult >= 0) << meeting.counted;
        EXPECT_EQ(MissingFileLines(meeting.Log("join")), "");
    }
}

}  // namespace
