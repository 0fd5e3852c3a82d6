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
// leaves and quits once the joiner shows why. The joiner's page stays up while its results come
// round again, and it goes back through the page's "GE_EXIT_TO_FE" and "Yes" at the keys to the
// front end's main menu, outside the network game. Before the joiner says it shows the results,
// its car crashes and it shoots the host's car, and both reach the host and come back.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/powerups/PowerUp.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/network/FeChatListMenu.h"
#include "racing/vlgame/frontend/network/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/network/FePlayerListMenu.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/NetRaceSideTestSupport.h"
#include "racing/vlgame/tests/ProgramSidesTestSupport.h"
#include "racing/vlgame/tests/SideClockTestSupport.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/net/tests/TestPorts.h"
#include "racing/zel/src/ui/EventIds.h"

#include "platform/win32/headless/Headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
constexpr int         kJoinerColour = 5;
constexpr std::int32_t kShotKind = 7;   // "Quad": the hit car deals more damage, nothing else

// What one side saw on its way, written to the meeting folder for the parent.
struct SideRun {
    bool        host = false;
    fs::path    meet;
    bool        menuAsked = false, hostingSaid = false, chatSent = false, accepted = false, quitAsked = false;
    bool        countdownRunning = false, countedSaid = false;
    bool        resultsSaid = false;
    bool        hostLeft = false, disconnectSaid = false;
    std::string disconnectPage, hostLeftLine;   // what the joiner shows when the host leaves
    // The joiner's way back from that page: the page shown once its results came round again
    // (the race state's time in the results started over), its exit chosen at the keys, and the
    // front end's main menu taking keys outside the network game.
    KeyPresser   keys;
    FrontEndExit exit;
    float        resultsClock = 0.0f;
    bool         resultsCameRound = false, exitChosen = false, backAtMenu = false;
    std::string  pageAfterResults;
    NetRaceSide race;
    int         joinerCarOnHost = -1, joinerColourOnHost = -1;
    std::string chatLine, countdown, countdownShown, otherName;
    // The joiner's crash and shot once the race is over: on the joiner, the damage its car had
    // taken before, the damage it sent, what its car had taken right after the crash and once the
    // host's copy came back, and whether the shot hit the host's car there too; on the host, each
    // damage the joiner's car took in turn (the crash's push may bring further blows after it) and
    // whether its own car was hit.
    bool        fired = false, shotHit = false, hitHere = false;
    float       crashTaken = -1.0f, crashSent = 0.0f, crashBeforeHost = -1.0f, crashBack = 0.0f;
    std::vector<float> joinerDamagesHere;
    std::uint64_t      giveUp = 0;   // on the side's clock
};
SideRun* gSide = nullptr;

std::string Joined(const std::vector<float>& values)
{
    std::ostringstream text;
    for (float value : values)
        text << value << ' ';
    return text.str();
}

// Whether one of the numbers in the text lies within the tolerance of the value.
bool AnyNear(const std::string& numbers, float value, float tolerance)
{
    std::istringstream text(numbers);
    for (float number = 0.0f; text >> number;)
        if (std::fabs(number - value) <= tolerance)
            return true;
    return false;
}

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

// Once the race is over on the joiner, its car crashes hard enough for the damage to be sent and
// it fires a shot that hits the host's car: both go to the host, whose copies come back. The
// joiner's car takes the damage only then, and the shot hits the host's car on both machines.
// The host notes what reached it.
void CrashAndShoot(SideRun& side, vlNetManagerDerived& net)
{
    vlPlayer* joiner = vlGetPlayer(1);
    vlPlayer* host = vlGetPlayer(0);
    if (!joiner || !host || !joiner->GetCar() || !host->GetCar())
        return;
    vlCar&          own = *joiner->GetCar();
    vlCarDamage&    damage = *own.GetCarDamage();
    vlPowerUpState& target = *host->GetCar()->GetPowerUpState();
    if (side.host) {
        constexpr std::size_t kDamagesNoted = 32;
        if (side.joinerDamagesHere.size() < kDamagesNoted &&
            (side.joinerDamagesHere.empty() || side.joinerDamagesHere.back() != damage.lastTotal))
            side.joinerDamagesHere.push_back(damage.lastTotal);
        side.hitHere = side.hitHere || target.GetActiveType() == kShotKind;
        return;
    }
    // A blow within a second of the last one sent is not sent: the crash waits until the car
    // sends again.
    if (!side.race.results || (!side.fired && damage.resendGuard > 0.0f))
        return;
    if (!side.fired) {
        vlPowerUp::HitTarget(own, *host->GetCar(), kShotKind);
        // A blow from the side that does a third of the damage that destroys the car.
        const Matrix34& at = joiner->GetMatrix();
        const float     blow = damage.MaxDamage / damage.GetDamageMultiplier(nullptr);
        const int       sent = net.GetSentDamageCount();
        side.crashTaken = damage.lastTotal;
        damage.ApplyImpact(at.d, at.a * blow, nullptr, true, false);
        side.crashSent = net.GetSentDamageCount() > sent ? damage.total : 0.0f;
        side.crashBeforeHost = damage.lastTotal;
        side.fired = true;
    }
    side.shotHit = side.shotHit || target.GetActiveType() == kShotKind;
    if (side.crashBack == 0.0f && damage.lastTotal != side.crashTaken)
        side.crashBack = damage.lastTotal;
}

// Once both show the results the host leaves the race with reason 1 ("quit"); the joiner
// notes its disconnection page and the line it shows.
bool LeaveOrWatchTheHostLeave(SideRun& side, vlNetManagerDerived& net)
{
    if (!side.race.results || !OtherSaid(side, "results"))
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

// The joiner on the host-left page: once its results came round again under the page, it notes
// the page then shown and chooses "GE_EXIT_TO_FE" and "Yes" at the keys. Done once the front end's
// main menu takes keys outside the network game, or once far more keys were pressed than that needs.
bool GoBackThroughThePage(SideRun& side, vlFeHUB* hub, const vlNetManagerDerived& net)
{
    if (side.exitChosen) {
        side.backAtMenu = ScreenReady(hub, eMainMenu) && !net.InNetworkGame();
        return side.backAtMenu;
    }
    const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    if (!side.resultsCameRound && state) {
        side.resultsCameRound = state->GetState() == vlRaceStateDerived::kResults && state->TimeInState() < side.resultsClock;
        side.resultsClock = state->TimeInState();
        const vlPauseMenu* menu = vlPauseMenu::GetInstance();
        const vlPopup*     page = menu ? menu->GetThirdPopup() : nullptr;
        if (side.resultsCameRound && page && page->IsOpen())
            side.pageAfterResults = page->GetTitle();
        return false;
    }
    if (!side.keys.Busy())
        side.exitChosen = side.exit.Step(side.keys);
    return side.keys.presses > 20;
}

void StepSide()
{
    SideRun*     side = gSide;
    vlGameState* machine = vlGameState::GetInstance();
    if (!side || !machine || side->quitAsked)
        return;
    side->keys.Step();
    vlFeHUB*             hub = vlFeHUB::Get();
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (machine->GetState() == kStateFrontEnd && hub && net && !side->disconnectSaid) {
        if (!side->menuAsked && !vlFirstFrontEndAfterLegal())
            AskForTheRoom(*side, *hub);
        WatchCountdown(*side, *hub);
        InTheRoom(*side, *hub, *net);
    }
    bool done = false;
    if (machine->GetState() == kStateGame && net && !side->disconnectSaid) {
        side->race.Step(*net);
        CrashAndShoot(*side, *net);
        done = LeaveOrWatchTheHostLeave(*side, *net) && side->host;
    }
    if (side->disconnectSaid && net)
        done = GoBackThroughThePage(*side, machine->GetState() == kStateFrontEnd ? hub : nullptr, *net);
    // The joiner's word waits for its crash and shot to come back, so that the host has them
    // before it leaves.
    const bool backFromHost =
        side->host || (side->fired && side->crashSent == 0.0f) || (side->crashBack > 0.0f && side->shotHit);
    if (side->race.results && backFromHost && !side->resultsSaid) {
        Say(*side, "results");
        side->resultsSaid = true;
    }
    if (done || programSides::OwnClock() > side->giveUp) {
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
    side.giveUp = programSides::OwnClock() + 12 * 60 * 1'000'000ull;
    programSides::KeepInStep(side.meet);
    gSide = &side;
    AddHeadlessClockListener(StepSide);
    const int code = Main();
    gSide = nullptr;
    std::ofstream(side.meet / (std::string(role) + ".log")) << console;
    std::ofstream seen(side.meet / (std::string(role) + ".seen"));
    seen << "chat=" << side.chatLine << "\nother=" << side.otherName << "\ncountdown=" << side.countdown << "\ncounting=" << side.countdownRunning
        << "\njoinerCar=" << side.joinerCarOnHost << "\njoinerColour=" << side.joinerColourOnHost
        << "\ndisconnectPage=" << side.disconnectPage << "\nhostLeftLine=" << side.hostLeftLine
        << "\ncrashTaken=" << side.crashTaken << "\ncrashSent=" << side.crashSent << "\ncrashBeforeHost=" << side.crashBeforeHost << "\ncrashBack=" << side.crashBack
        << "\nshotHit=" << side.shotHit << "\njoinerDamages=" << Joined(side.joinerDamagesHere) << "\nhit=" << side.hitHere
        << "\npageAfterResults=" << side.pageAfterResults << "\nexitKeys=" << side.keys.presses
        << "\nbackAtMenu=" << side.backAtMenu << "\n";
    side.race.Write(seen);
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
    ASSERT_TRUE(WaitUntilSaid(meet, "host", "hosting", host.Pid()))
        << "the host's room never came up";
    CChildProcessGuard joiner(StartSide("join", "127.0.0.3", port, meet));
    ASSERT_GT(joiner.Pid(), 0);
    const int joinerCode = joiner.Wait(programSides::kSideBackstop);
    const int hostCode = host.Wait(programSides::kSideBackstop);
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
        const bool host = std::string(role) == "host";
        EXPECT_EQ(Seen(meet, role, "launch"), host ? "1 2 0" : "1 2 1");
        ExpectRacedToTheResults([&](const char* what) { return Seen(meet, role, what); }, log(role), host ? 1 : 0);
    }
    // The joiner's crash reaches the host through PLAYER_DAMAGE and comes back: the joiner's car
    // takes the damage it sent only with the host's copy, and the host's copy of that car takes
    // the same. The joiner's shot hits the host's car on the host and, with the host's copy, on
    // the joiner.
    const float sent = std::strtof(Seen(meet, "join", "crashSent").c_str(), nullptr);
    EXPECT_GT(sent, 0.0f);
    EXPECT_EQ(Seen(meet, "join", "crashBeforeHost"), Seen(meet, "join", "crashTaken"));
    EXPECT_NEAR(std::strtof(Seen(meet, "join", "crashBack").c_str(), nullptr), sent, sent * 0.01f);
    const std::string onHost = Seen(meet, "host", "joinerDamages");
    EXPECT_TRUE(AnyNear(onHost, sent, sent * 0.01f)) << "the joiner's car's damages on the host: " << onHost;
    EXPECT_EQ(Seen(meet, "host", "hit"), "1");
    EXPECT_EQ(Seen(meet, "join", "shotHit"), "1");
    // The host leaving the race with reason 1 shows "host_left" under its name and the pause
    // menu's disconnection page on the joiner.
    EXPECT_EQ(Seen(meet, "join", "hostLeftLine"), Seen(meet, "join", "other") + ": host_left");
    EXPECT_EQ(Seen(meet, "join", "disconnectPage"), "PM_Host_Quit");
    // The page stays up while the joiner's results come round again, and its exit at the keys
    // leaves the race for the front end's main menu, outside the network game.
    EXPECT_EQ(Seen(meet, "join", "pageAfterResults"), "PM_Host_Quit");
    EXPECT_EQ(Seen(meet, "join", "backAtMenu"), "1") << "keys pressed: " << Seen(meet, "join", "exitKeys");
}

} // namespace
