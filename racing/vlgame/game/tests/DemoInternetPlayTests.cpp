// Two copies of the program on the demo meet through our lobby server, each in a process of its
// own with an address of its own on loopback: the server runs in the parent on 127.0.0.1, the
// host on 127.0.0.2 and the joiner on 127.0.0.3. Each plays the front end at the keys, as a player
// would: from the title through a new save game to the main menu, along its form to Networking,
// Internet and the login, the user name typed on the user names screen ("HOSTA" on the host,
// "JOINB" on the joiner), and once logged in back along the form. The host learns its public
// address and walks to Host, the demo city, four places, the city's races, "Demo Sprint", the
// default settings and the demo car, and its Enter opens the room, which the lobby announces; once
// the server has its report the joiner starts and walks to Join, the default filter and the demo
// car, and its Enter opens host select, where it sees the one listed match and joins it with
// Enter. Both rooms then list the two players, and the server's report of the match counts them;
// the host's Enter in its room then starts the race, and both programs leave the front end for it
// as internet members, sending their player states at the internet's rate, and drive the laps to
// the results, each seeing the other pass every checkpoint. With the server listing every host as
// behind a NAT that drops unsolicited packets, the join goes through NAT negotiation; with the
// negotiation's result forced to a failure, host select says that the host cannot be reached.
// Each side acts on what its screens, its lobby and its network manager show, never on the time;
// the parent orders the joiner's start by the server's report, and the sides quit once both rooms
// list two players and the server counted them (once both show the results, when they race), or
// once the joiner was refused. The sides allow for slow loading ("slowload"), as a sanitizer
// build on a busy machine loads the race for longer than the network's default wait.

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"
#include "racing/uikit/menus/ListMenu.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/network/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/network/FePlayerListMenu.h"
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeNetworkLoginScreen.h"
#include "racing/vlgame/frontend/network/internet/FeUserNames.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/NetRaceSideTestSupport.h"
#include "racing/vlgame/tests/ProgramSidesTestSupport.h"
#include "racing/vlgame/tests/SideClockTestSupport.h"
#include "racing/vlnet/Lobby.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/net/tests/TestPorts.h"
#include "racing/zel/src/ui/Base.h"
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
constexpr int         kLoginRole = 0, kInternetHostRole = 2, kInternetJoinRole = 3;
constexpr int         kKeyF2 = 0x3C;   // rubs out on the on-screen keyboard; Backspace is the way back
constexpr int         kKeyH = 0x23, kKeyO = 0x18, kKeyS = 0x1F, kKeyT = 0x14, kKeyJ = 0x24, kKeyI = 0x17, kKeyN = 0x31;

enum class Stage { Save, ToLogin, UserName, LoggingIn, Form, HostSelect, Room, Race };

// What one side saw on its way, written to the meeting folder for the parent.
struct SideRun {
    std::string        role;   // "host" or "join"
    fs::path           meet;
    Stage              stage = Stage::Save;
    KeyPresser         keys;
    SaveCreatingPlayer save;
    std::size_t        typed = 0;   // the user name's keys typed so far
    int                demoRace = -1;
    bool               loggedIn = false, loginFailed = false, accepted = false, negotiated = false;
    bool               hostingSaid = false, twoSaid = false, quitAsked = false;
    bool               race = false, slowLoadSet = false, startAsked = false, inRace = false;
    bool               raceInternet = false;   // the network manager's internet flag once in the race
    int                raceInterval = -1;      // and its player-state interval, in ms
    std::string        nick, row, players;     // players: the names the room lists, once it lists two
    std::string        refusal;                // the text of host select's error box after the join
    std::uint32_t      publicAddress = 0;
    NetRaceSide        raced;
    std::uint64_t      giveUp = 0;   // on the side's clock

    bool Host() const { return role == "host"; }
    // The user name's keys, each typed with Shift.
    std::vector<int> UserName() const
    {
        if (Host())
            return {kKeyH, kKeyO, kKeyS, kKeyT, kKeyA};
        return {kKeyJ, kKeyO, kKeyI, kKeyN, kKeyB};
    }
};
SideRun* gSide = nullptr;

// The main menu's walk to the login: Networking, Internet, Login.
std::vector<FormStep> LoginWalk(const vlFeMainMenu::Rows& rows)
{
    return {{rows.first.Get(), kMainSelectionVar, kFeNetwork},
            {rows.networkType.Get(), kNetworkTypeVar, eNetworkTypeInternet},
            {rows.loggedOut.Get(), kInternetRoleVar, kLoginRole}};
}

// Once logged in, the host's walk: Networking, Internet, Host, the demo city, the match's places,
// the city's races, the demo race, the default settings and the demo car; the joiner's:
// Networking, Internet, Join, the default filter and the demo car.
std::vector<FormStep> GameWalk(const SideRun& side, const vlFeMainMenu::Rows& rows)
{
    const int car = vlFindName(vlCarNames, kDemoCar);
    if (!side.Host())
        return {{rows.first.Get(), kMainSelectionVar, kFeNetwork},
                {rows.networkType.Get(), kNetworkTypeVar, eNetworkTypeInternet},
                {rows.loggedIn.Get(), kInternetRoleVar, kInternetJoinRole},
                {rows.filter.Get(), kIsRaceCustomizedVar, 0},
                {rows.arcadeVehicles.Get(), kVehiclePlayer1Var, car}};
    return {{rows.first.Get(), kMainSelectionVar, kFeNetwork},
            {rows.networkType.Get(), kNetworkTypeVar, eNetworkTypeInternet},
            {rows.loggedIn.Get(), kInternetRoleVar, kInternetHostRole},
            {rows.city.Get(), kCityVar, kCityLosAngeles},
            {rows.networkPlayers.Get(), kNetworkNumberOfPlayersVar, kPlaces},
            {rows.raceType[kCityLosAngeles].Get(), kArcadeRaceTypeVar, kFeCityRace},
            {rows.arcadeRaces[kCityLosAngeles].Get(), kRaceVar, side.demoRace},
            {rows.raceSettings.Get(), kIsRaceCustomizedVar, 0},
            {rows.arcadeVehicles.Get(), kVehiclePlayer1Var, car}};
}

// One key along the main menu's form; true once the walk's Enter was pressed.
bool WalkTheForm(SideRun& side, vlFeHUB* hub, bool toTheGame)
{
    if (!ScreenReady(hub, eMainMenu))
        return false;
    const vlFeMainMenu::Rows& rows = *static_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu))->GetRows();
    const int key = NextKeyAlong(*hub, *rows.flow, toTheGame ? GameWalk(side, rows) : LoginWalk(rows));
    side.keys.Press(key);
    return key == kKeyEnter;
}

// On the user names screen: the name it offers (the save game's) rubbed out with F2, the
// side's name typed with Shift, then Enter.
bool TypeTheUserName(SideRun& side, vlFeHUB* hub)
{
    auto* names = hub ? dynamic_cast<vlFeUserNames*>(hub->GetScreen(eNetworkUserNames)) : nullptr;
    if (!names || !ScreenReady(hub, eNetworkUserNames) || names->GetState() != vlFeUserNames::kTyping ||
        names->GetKeyboard()->IsFading())
        return false;
    if (side.typed == 0 && names->GetKeyboard()->GetText()[0]) {
        side.keys.Press(kKeyF2);
        return false;
    }
    const std::vector<int> name = side.UserName();
    if (side.typed < name.size()) {
        side.keys.Press(name[side.typed++], true);
        return false;
    }
    side.keys.Press(kKeyEnter);
    return true;
}

// Back at the main menu once the login screen is done: what the login learned.
bool AfterTheLogin(SideRun& side, vlFeHUB* hub)
{
    auto* login = hub ? dynamic_cast<vlFeNetworkLoginScreen*>(hub->GetScreen(eNetworkLogin)) : nullptr;
    if (login && login->GetState() == vlFeNetworkLoginScreen::kFailed)
        side.loginFailed = true;
    if (!login || login->GetState() != vlFeNetworkLoginScreen::kDone || !ScreenReady(hub, eMainMenu))
        return false;
    side.loggedIn = vlFeInternet::IsLoggedIn();
    side.loginFailed = !side.loggedIn;
    side.publicAddress = vlFeInternet::GetPublicAddress();
    if (const vlLobby* lobby = vlLobby::GetInstance())
        side.nick = lobby->GetNick();
    if (vlCityData* cities = vlCityData::GetInstance())
        cities->LookupRace(kCityLosAngeles, kDemoRace, &side.demoRace);
    return side.loggedIn;
}

// On host select: notes a NAT negotiation and the error box's text after the join; with
// `choose`, Enter on the one listed row once it shows, which it reads first.
void OnHostSelect(SideRun& side, vlFeHUB& hub, bool choose)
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
    if (!choose || side.accepted || select->GetState() != vlFeHostSelectScreen::kBrowsing ||
        !ScreenReady(&hub, eHostSelect) || !list || list->GetShownRowCount() < 1)
        return;
    side.row = Narrow(list->GetCellText(0, 2)) + " " + Narrow(list->GetCellText(0, 5)) + " of " +
               std::to_string(list->GetShownRowCount());
    side.keys.Press(kKeyEnter);
    side.accepted = true;
}

// In the room: the host says once it is up; each notes the players once the room lists two. With
// `startable`, the host's Enter starts the race once both rooms list the two and the server
// counted them.
void InTheRoom(SideRun& side, vlFeHUB& hub, vlNetManagerDerived& net, bool startable)
{
    auto* room = dynamic_cast<vlFeNetworkWaitForPlayersScreen*>(hub.GetScreen(eWaitingForPlayersToJoin));
    if (!room || hub.GetCurrentScreen() != eWaitingForPlayersToJoin ||
        room->GetState() != vlFeNetworkWaitForPlayersScreen::kInRoom)
        return;
    if (side.Host() && !side.hostingSaid && net.IsHost()) {
        Say(side.meet, side.role, "hosting");
        side.hostingSaid = true;
    }
    if (startable && side.race && side.Host() && side.twoSaid && !side.startAsked && Said(side.meet, "join", "two") &&
        Said(side.meet, "server", "counted") && ScreenReady(&hub, eWaitingForPlayersToJoin)) {
        side.keys.Press(kKeyEnter);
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

// The side's keys along its way through the front end, one at a time while the keys are idle.
void PlayTheFrontEnd(SideRun& side, vlFeHUB* hub, vlNetManagerDerived& net)
{
    const bool idle = !side.keys.Busy();
    switch (side.stage) {
    case Stage::Save:
        if (idle && side.save.Step(hub, side.keys))
            side.stage = Stage::ToLogin;
        break;
    case Stage::ToLogin:
        if (idle && WalkTheForm(side, hub, false))
            side.stage = Stage::UserName;
        break;
    case Stage::UserName:
        if (idle && TypeTheUserName(side, hub))
            side.stage = Stage::LoggingIn;
        break;
    case Stage::LoggingIn:
        if (AfterTheLogin(side, hub))
            side.stage = Stage::Form;
        break;
    case Stage::Form:
        if (idle && WalkTheForm(side, hub, true))
            side.stage = side.Host() ? Stage::Room : Stage::HostSelect;
        break;
    case Stage::HostSelect:
    case Stage::Room:
        if (hub) {
            OnHostSelect(side, *hub, idle && side.stage == Stage::HostSelect);
            InTheRoom(side, *hub, net, idle);
        }
        break;
    case Stage::Race: break;
    }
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
    if (!net)
        return;
    if (side->race && !side->slowLoadSet && hub) {
        vlConfig::SetCommandLine((std::string(kVlCommandLine) + " -slowload").c_str());
        side->slowLoadSet = true;
    }
    PlayTheFrontEnd(*side, hub, *net);
    // The race request has been handled: what the race goes on with.
    if (machine->GetState() == kStateGame && !side->inRace) {
        side->stage = Stage::Race;
        side->inRace = true;
        side->raceInternet = net->IsNatMode();
        side->raceInterval = net->GetSendInterval();
        Say(side->meet, side->role, "racing");
    }
    if (machine->GetState() == kStateGame) {
        side->raced.Step(*net);
        if (side->raced.results && !Said(side->meet, side->role, "results"))
            Say(side->meet, side->role, "results");
    }
    const char* other = side->Host() ? "join" : "host";
    const bool  bothInTheRoom = side->twoSaid && Said(side->meet, other, "two") && Said(side->meet, "server", "counted");
    const bool  bothInTheRace = side->raced.results && Said(side->meet, other, "results");
    const bool  gaveUp = programSides::OwnClock() > side->giveUp || side->loginFailed;
    const bool  refused = Said(side->meet, "join", "refused");
    QuitOnceDoneOrStuck((side->race ? bothInTheRace : bothInTheRoom) || refused || gaveUp, side->keys, side->quitAsked);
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

class DemoInternetPlay : public DemoFrontEndFolder {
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
        const auto limit = std::chrono::steady_clock::now() + programSides::kSideBackstop;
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
        meeting.joinerCode = joiner.Wait(programSides::kSideBackstop, answer);
        meeting.hostCode = host.Wait(programSides::kSideBackstop, answer);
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
    side.giveUp = programSides::OwnClock() + 12 * 60 * 1'000'000ull;
    programSides::KeepInStep(side.meet);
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
    // state every 133 ms, each as its own slot; the race loads the two joined places of the four,
    // and both drive the laps to the results.
    for (const char* role : {"host", "join"}) {
        SCOPED_TRACE(role);
        const bool host = std::string(role) == "host";
        EXPECT_EQ(meeting.Seen(role, "inRace"), "1") << meeting.Log(role);
        EXPECT_EQ(meeting.Seen(role, "raceInternet"), "1");
        EXPECT_EQ(meeting.Seen(role, "raceInterval"), "133");
        EXPECT_EQ(meeting.Seen(role, "launch"), host ? "1 2 0" : "1 2 1");
        ExpectRacedToTheResults([&](const char* what) { return meeting.Seen(role, what); }, meeting.Log(role),
                                host ? 1 : 0);
    }
}

// A host whose NAT drops unsolicited packets is joined through NAT negotiation; when the
// negotiation fails, host select says that the host cannot be reached and nobody joins. Each
// case is a meeting of its own, run as a test of its own so that they can run side by side.
struct NatCase {
    const char* name;
    int         forcedNatResult;
    const char* joinerPlayers, *refusal;
};
const NatCase kNatCases[] = {
    {"negotiated", -1, "HOSTA,JOINB", ""},
    {"unreachable", 1, "", "The host cannot be reached."},
};

class DemoInternetPlayBehindANat : public DemoInternetPlay, public ::testing::WithParamInterface<NatCase> {};

TEST_P(DemoInternetPlayBehindANat, TheJoinIsNegotiatedAndAFailedNegotiationSaysTheHostIsUnreachable)
{
    if (std::getenv(programSides::kRoleSetting))
        GTEST_SKIP() << "a side does not start sides of its own";
    const NatCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Nat, DemoInternetPlayBehindANat, ::testing::ValuesIn(kNatCases),
                         [](const ::testing::TestParamInfo<NatCase>& info) { return std::string(info.param.name); });

}  // namespace
