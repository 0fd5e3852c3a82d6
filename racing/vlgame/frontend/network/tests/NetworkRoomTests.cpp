// The LAN room through the hub, with a second manager on loopback as the other machine: the
// host's room (players, chat, the countdown and its stop, the start of the race) and the joining
// machine's room (finding the host, the delayed car choice, the host leaving); an internet host's
// countdown, and a joiner's cancel on host select reaching the host as a leave of reason 3.

#include "racing/vlgame/frontend/tests/HubTestSupport.h"

#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/network/FeChatListMenu.h"
#include "racing/vlgame/frontend/network/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/network/FePlayerListMenu.h"
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeInternetState.h"
#include "racing/vlgame/frontend/tests/FakeLobby.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/ui/EventIds.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the other machine's front end would be told.
struct OtherFrontEnd : vlNetFrontEnd {
    void HandleHostInfo(const netPacket&, const sockaddr_in&) override {}
    void NetworkingPostQuit(int, int reason, bool) override { quitReason = reason; }
    void ForwardChatMessage(const char* text, int, const std::uint16_t* name) override
    {
        chat.push_back(Narrow(name) + ": " + text);
    }
    void ReceivedNewRaceConfig() override { ++raceConfigs; }
    void ReceivedNewCustomRace() override {}
    void StartCountdown() override { ++countdownStarts; }
    void StopCountdown() override { ++countdownStops; }
    void GoToRace(int delayMs) override { goToRace = delayMs; }

    std::vector<std::string> chat;
    int                      raceConfigs = 0, countdownStarts = 0, countdownStops = 0, goToRace = -1;
    int                      quitReason = -1;
};

// The other machine: a manager of its own, its front end's record and the ticks at which
// PLAYER_CONFIG messages reached it.
class OtherMachine : public vlNetManagerDerived {
public:
    explicit OtherMachine(int port) : vlNetManagerDerived(static_cast<std::uint16_t>(port), 100) { SetFrontEnd(&fe); }
    ~OtherMachine() override { SetFrontEnd(nullptr); }

    // The host's race is one of `players`; the process's one race configuration is shared with
    // the machine under test, which resets it when it enters the room.
    void SendRaceConfig(int kind, std::uint32_t mask) override
    {
        if (players > 0)
            VLCONFIG.mRaceConfig.mNumPlayers = players;
        vlNetManagerDerived::SendRaceConfig(kind, mask);
    }
    void HandlePlayerConfig(netPacket& packet, int sender) override
    {
        playerConfigTicks.push_back(GetTickCount());
        vlNetManagerDerived::HandlePlayerConfig(packet, sender);
    }
    // A host that answers the search but drops every join request when `answerJoins` is false.
    int HandleJoinRequest(netPacket& packet, const sockaddr_in& from) override
    {
        return answerJoins ? vlNetManagerDerived::HandleJoinRequest(packet, from) : -1;
    }

    OtherFrontEnd              fe;
    std::vector<std::uint32_t> playerConfigTicks;
    int                        players = 0;
    bool                       answerJoins = true;
};

class NetworkRoom : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        // The frames' sleeps move the virtual clock at once: both machines live in this process.
        ASSERT_TRUE(LoadHeadlessScript("", nullptr));
        Machine().vlGameStateBase::EnterState(kStateFrontEnd);
        port = FreePortRun(2 * netIO::kPortsTried);
        ASSERT_NE(port, 0);
    }
    void TearDown() override
    {
        other.reset();
        hub.reset();
        vlNetManagerDerived::Destroy();
        HubTest::TearDown();
    }
    // One frame of the program: the network, then the front end; 16 ms pass.
    void Frame()
    {
        datClock::Update();
        if (vlNetManagerDerived* net = vlNetManagerDerived::GetInstance())
            net->Update();
        if (other)
            other->Update();
        hub->Update();
        Sleep(16);
    }
    bool Until(const std::function<bool()>& done, int frames = 1000)
    {
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }
    // The hub on the main menu, a LAN race of two chosen with `role`.
    void ChooseLanGame(int role)
    {
        Build(false);
        ASSERT_TRUE(Settle());
        hub->SetSelection(kMainSelectionVar, kFeNetwork);
        hub->SetSelection(kArcadeRaceTypeVar, kFeCityRace);
        hub->SetSelection(kCityVar, kCityLosAngeles);
        hub->SetSelection(kRaceVar, 1);
        hub->SetSelection(kNetworkTypeVar, eNetworkTypeLAN);
        hub->SetSelection(kLANRoleVar, role);
        hub->SetSelection(kNetworkNumberOfPlayersVar, 2);
        hub->RequestScreen(eWaitingForPlayersToJoin);
    }
    vlFeNetworkWaitForPlayersScreen* Room() const
    {
        return dynamic_cast<vlFeNetworkWaitForPlayersScreen*>(hub->GetScreen(eWaitingForPlayersToJoin));
    }
    void Press(std::uint32_t event) { Room()->HandleEvent(Room()->GetInput(), event, nullptr); }
    static std::string Line(const std::uint16_t* text) { return Narrow(text); }

    int                           port = 0;
    std::unique_ptr<OtherMachine> other;
};

TEST_F(NetworkRoom, TheHostsRoomListsTheJoinerChatsAndCountsDownIntoTheRace)
{
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    ChooseLanGame(eLANRoleHost);
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kInRoom; }));
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    ASSERT_TRUE(net->IsHost());

    other = std::make_unique<OtherMachine>(port + netIO::kPortsTried);
    other->Join(net->GetIO().GetOwnAddress(), Wide("J").data(), nullptr);
    ASSERT_TRUE(Until([&] { return other->GetMyIndex() == 1 && other->fe.raceConfigs > 0; }));
    vlFePlayerListMenu* list = Room()->GetPlayerList();
    ASSERT_TRUE(Until([&] { return list->GetShownRowCount() == 2 && Line(list->GetCellText(1, 1)) == "J"; }));

    // "HELLO" from the joiner shows as "J: HELLO" in both rooms.
    ASSERT_TRUE(other->SendChat(5, 0, "HELLO"));
    vlFeChatListMenu* chat = Room()->GetChatList();
    ASSERT_TRUE(Until([&] { return chat->GetLineCount() == 1 && !other->fe.chat.empty(); }));
    EXPECT_EQ(Line(chat->GetLine(0)), "J: HELLO");
    EXPECT_EQ(other->fe.chat, std::vector<std::string>{"J: HELLO"});

    // Back during the countdown stops it on both machines and the room stays.
    Press(uiEvent::kKeyAccept);
    EXPECT_TRUE(Room()->IsCountdownRunning());
    EXPECT_STREQ(Room()->GetShownCountdownText(), "3");
    ASSERT_TRUE(Until([&] { return other->fe.countdownStarts == 1; }));
    Press(uiEvent::kKeyBack);
    EXPECT_FALSE(Room()->IsCountdownRunning());
    ASSERT_TRUE(Until([&] { return other->fe.countdownStops == 1; }));
    EXPECT_EQ(hub->GetCurrentScreen(), eWaitingForPlayersToJoin);

    // 3, 2, 1, Go a second apart, then every machine loads the race and the host's front end
    // posts the race request with the network flag for its two players.
    Press(uiEvent::kKeyAccept);
    const std::uint32_t start = GetTickCount();
    for (const char* text : {"2", "1", "Go"}) {
        ASSERT_TRUE(Until([&] { return std::string(Room()->GetShownCountdownText()) == text; })) << text;
        const std::uint32_t at = GetTickCount() - start;
        const std::uint32_t due = text[0] == '2' ? 1000 : text[0] == '1' ? 2000 : 3000;
        EXPECT_GE(at, due) << text;
        EXPECT_LT(at, due + 100) << text;
    }
    ASSERT_TRUE(Until([&] { return other->fe.goToRace == vlNetManagerDerived::kGoToRaceDelayMs; }));
    ASSERT_TRUE(Until([&] { return !Posted().empty(); }));
    EXPECT_EQ(Posted(), std::vector<int>{kRequestGame});
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    EXPECT_EQ(race.mNetworkRace, 1);
    EXPECT_EQ(race.mNumPlayers, 2);
    EXPECT_EQ(race.mPlayers[0].mView, 0);
    EXPECT_EQ(race.mPlayers[1].mView, -1);
}

// The host's perimeter says everyone is connected only once no row waits for a player.
TEST_F(NetworkRoom, TheHostSaysEveryoneIsConnectedOnlyOnceEverySlotHoldsAPlayer)
{
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    ChooseLanGame(eLANRoleHost);
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kInRoom; }));
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    vlFePlayerListMenu*  list = Room()->GetPlayerList();
    const auto connection = [&] { return Line(hub->GetPerimeter()->GetButton(3)->GetPendingLabel()); };
    const auto text = [](const char* key) { return Line(reinterpret_cast<const std::uint16_t*>(vlFeLookup(key).c_str())); };
    ASSERT_TRUE(Until([&] { return list->GetShownRowCount() == 2; }));
    ASSERT_TRUE(Until([&] { return !connection().empty(); }));
    EXPECT_EQ(Line(list->GetCellText(1, 1)), text("JOIN_WaitingForPlayerToJoin"));
    EXPECT_EQ(connection(), text("BT_NAT_Waiting"));

    other = std::make_unique<OtherMachine>(port + netIO::kPortsTried);
    other->Join(net->GetIO().GetOwnAddress(), Wide("J").data(), nullptr);
    ASSERT_TRUE(Until([&] { return Line(list->GetCellText(1, 1)) == "J"; }));
    EXPECT_TRUE(Until([&] { return connection() == text("BT_NAT_Ready"); })) << connection();
}

TEST_F(NetworkRoom, AClickOnAnArrowOfTheOwnRowStepsTheCar)
{
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    ChooseLanGame(eLANRoleHost);
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kInRoom; }));
    vlFePlayerListMenu* list = Room()->GetPlayerList();
    ASSERT_TRUE(Until([&] { return list->GetOwnRow() >= 0 && list->GetCursorRow() == list->GetOwnRow(); }))
        << list->GetShownRowCount() << " rows, cursor " << list->GetCursorRow() << ", own " << list->GetOwnRow();
    ASSERT_TRUE(list->IsCarChoiceEnabled());
    ASSERT_GT(list->GetAllowedCount(), 2);
    int top = 0;
    ASSERT_TRUE(list->GetRowTop(0, &top));
    const vlUiMouse* mouse = vlUiMouse::GetInstance();
    ASSERT_NE(mouse, nullptr);
    // The arrows' cells: columns 2 and 4 of the own row.
    const auto cellX = [&](int column) {
        int x = list->GetX();
        for (int c = 0; c < column; ++c)
            x += list->GetColumnWidth(c);
        return x + list->GetColumnWidth(column) / 2;
    };
    // A click where the list's mapping puts the window position at (x, y) of the screen.
    const auto clickAt = [&](int x, int y) {
        int wx = 0, wy = 0;
        while (wx < 4096 && mouse->MapX(wx) < x)
            ++wx;
        while (wy < 4096 && mouse->MapY(wy) < y)
            ++wy;
        ioMouse().windowX = wx;
        ioMouse().windowY = wy;
        ioMouse().buttons = 1;
        Frame();
        ioMouse().previous = ioMouse().buttons;
        ioMouse().buttons = 0;
        Frame();
        ioMouse().previous = 0;
    };
    const int   y = top + list->GetRowHeight() / 2;
    const auto& own = VLCONFIG.mRaceConfig.mPlayers[0];
    const int   first = own.mCar;
    std::vector<int> allowed;
    for (int i = 0; i < list->GetAllowedCount(); ++i)
        allowed.push_back(list->GetAllowedCar(i));
    const auto at = std::find(allowed.begin(), allowed.end(), first);
    ASSERT_NE(at, allowed.end());
    const std::size_t i = static_cast<std::size_t>(at - allowed.begin());
    clickAt(cellX(4), y);
    EXPECT_EQ(own.mCar, allowed[(i + 1) % allowed.size()]);
    clickAt(cellX(2), y);
    clickAt(cellX(2), y);
    EXPECT_EQ(own.mCar, allowed[(i + allowed.size() - 1) % allowed.size()]);
    // A click on the car's name or below the row changes nothing.
    const int chosen = own.mCar;
    clickAt(cellX(3), y);
    clickAt(cellX(4), top + list->GetRowHeight() + 1);
    EXPECT_EQ(own.mCar, chosen);
    EXPECT_GT(list->GetCarChangeTime(), 0.0f);
}

TEST_F(NetworkRoom, TheJoinersRoomFindsTheHostSendsOneCarChoiceAndSearchesAgainWhenTheHostLeaves)
{
    // The other machine hosts on the port this one broadcasts to.
    other = std::make_unique<OtherMachine>(port);
    other->Host(Wide("Hosty").data(), 2);
    other->players = 2;
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    ChooseLanGame(eLANRoleJoin);
    ASSERT_TRUE(Until([&] { return hub->GetCurrentScreen() == eWaitingForPlayersToJoin; }));
    // The first query goes out 2 s after entering; the host's race arrives within 3 s, and the
    // room takes input once its texts have faded in.
    const std::uint32_t   start = GetTickCount();
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    ASSERT_TRUE(Until([&] { return net->GetMyIndex() == 1 && Room()->IsRaceConfigValid(); })) << console;
    EXPECT_LE(GetTickCount() - start, 3000u);
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kInRoom; }));

    // The cursor stands on the joiner's own row, below the host's, through the room's rebuilds.
    vlFePlayerListMenu* list = Room()->GetPlayerList();
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_EQ(list->GetOwnRow(), 1);
    EXPECT_EQ(list->GetCursorRow(), 1);

    // Three quick car changes make one PLAYER_CONFIG, a quarter of a second after the last.
    ASSERT_GT(list->GetAllowedCount(), 3);
    for (int change = 0; change < 3; ++change) {
        list->StepCar(1);
        Frame();
        Frame();
    }
    const std::uint32_t last = GetTickCount() - 32;
    const int           chosen = VLCONFIG.mRaceConfig.mPlayers[1].mCar;
    ASSERT_TRUE(Until([&] { return !other->playerConfigTicks.empty(); }));
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    ASSERT_EQ(other->playerConfigTicks.size(), 1u);
    EXPECT_GE(other->playerConfigTicks[0] - last, 250u);
    EXPECT_EQ(VLCONFIG.mRaceConfig.mPlayers[1].mCar, chosen);

    // The host leaving sends the joining machine back to searching.
    other->Quit(netReasonQuit);
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kSearching; }));
    EXPECT_LT(net->GetMyIndex(), 0);
}

// A host that answers the search but never the join: the joining room gives up 6 s after its
// join went out and shows the error box.
TEST_F(NetworkRoom, AJoinLeftUnansweredEndsInTheErrorBoxAfterSixSeconds)
{
    other = std::make_unique<OtherMachine>(port);
    other->Host(Wide("Hosty").data(), 2);
    other->answerJoins = false;
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    ChooseLanGame(eLANRoleJoin);
    ASSERT_TRUE(Until([&] { return Room() && Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kSearching; }));
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kJoining; }));
    const float joined = datClock::GetElapsed();
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kHostLost; }));
    EXPECT_GE(datClock::GetElapsed() - joined, vlFeNetworkWaitForPlayersScreen::kJoinTimeoutSeconds);
    EXPECT_STREQ(Room()->GetErrorKey(), "WP_JoinFailedMessage");
    EXPECT_LT(vlNetManagerDerived::GetInstance()->GetMyIndex(), 0);
}

// The host boots the player under the cursor only once it confirms: a cancelled box keeps the
// player, a confirmed one ejects it with reason 10 and its machine leaves the session.
TEST_F(NetworkRoom, TheHostBootsThePlayerUnderTheCursorOnlyWhenItConfirms)
{
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    ChooseLanGame(eLANRoleHost);
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kInRoom; }));
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    other = std::make_unique<OtherMachine>(port + netIO::kPortsTried);
    other->Join(net->GetIO().GetOwnAddress(), Wide("J").data(), nullptr);
    vlFePlayerListMenu* list = Room()->GetPlayerList();
    ASSERT_TRUE(Until([&] { return other->GetMyIndex() == 1 && list->GetShownRowCount() == 2 && list->IsRowBootable(1); }));
    const std::uint32_t bootKey = uiInput::GetEventIdMatchingKeyId(vlFeNetworkWaitForPlayersScreen::kBootKey);
    const auto answer = [&](std::uint32_t value) {
        vlFeMsgBoxResult result;
        result.value = value;
        Room()->HandleEvent(Room()->GetConfirmBox(), vlFeMsgBox::kAnswered, &result);
    };
    constexpr std::uint32_t kConfirm = 1, kCancel = 2;
    list->SetCursorRow(1);
    Press(bootKey);
    answer(kCancel);
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_TRUE(net->IsMember(1));
    EXPECT_EQ(other->GetMyIndex(), 1);
    list->SetCursorRow(1);
    Press(bootKey);
    answer(kConfirm);
    ASSERT_TRUE(Until([&] { return other->GetMyIndex() < 0; }));
    EXPECT_FALSE(net->IsMember(1));
    EXPECT_EQ(other->fe.quitReason, netReasonEjected);
}

// An internet host starts the countdown only while the lobby lists its match: a room whose
// announcement failed, or that never announced, cannot start a race nobody can find.
TEST_F(NetworkRoom, AnInternetHostCountsDownOnlyWhileTheLobbyListsItsMatch)
{
    constexpr int kInternetHostRole = 2;
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    Build(false);
    ASSERT_TRUE(Settle());
    hub->SetSelection(kMainSelectionVar, kFeNetwork);
    hub->SetSelection(kArcadeRaceTypeVar, kFeCityRace);
    hub->SetSelection(kCityVar, kCityLosAngeles);
    hub->SetSelection(kRaceVar, 1);
    hub->SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    hub->SetSelection(kInternetRoleVar, kInternetHostRole);
    hub->SetSelection(kNetworkNumberOfPlayersVar, 2);
    hub->RequestScreen(eWaitingForPlayersToJoin);
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kInRoom; }));
    ASSERT_TRUE(vlNetManagerDerived::GetInstance()->IsNatMode());
    struct Case {
        int  hostState;
        bool counts;
    };
    const Case cases[] = {
        {vlFeInternetState::kHostFailed, false},
        {vlFeInternetState::kNotHosting, false},
        {vlFeInternetState::kHosting, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostState);
        vlFeInternetGetState().hostState = c.hostState;
        Press(uiEvent::kKeyAccept);
        EXPECT_EQ(Room()->IsCountdownRunning(), c.counts);
    }
    vlFeInternetGetState() = vlFeInternetState{};
}

// A joiner whose host took its join in the moment the player cancelled the connecting box
// leaves the host's session with reason 3, and the host's front end hears that reason.
TEST_F(NetworkRoom, CancellingTheConnectingBoxAsTheWelcomeArrivesLeavesTheHostsSessionWithReasonThree)
{
    ASSERT_TRUE(PIPE.Begin());
    begun = true;
    other = std::make_unique<OtherMachine>(port + netIO::kPortsTried);
    other->Host(Wide("HOSTA").data(), 4);
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    vlFeInternetGetState() = vlFeInternetState{};
    vlFeInternetModule::Get() = vlFeInternetModule{};
    FakeLobby::Install();
    Build(false);
    vlFeInternet::Create();
    ASSERT_TRUE(Settle());
    // The host's match, listed with a password, reached directly at the host's game port.
    vlFeLobbyGame& match = FakeLobby::Last()->Add({{"hostname", "HOSTA"}, {"numplayers", "1"}, {"maxplayers", "4"},
                                                  {"city", "0"}, {"type", "0"}, {"race", "1"}, {"team", "0"},
                                                  {"cars", "0"}, {"haspass", "1"}});
    match.publicAddress = ntohl(other->GetIO().GetOwnAddress().sin_addr.s_addr);
    match.publicPort = ntohs(other->GetIO().GetOwnAddress().sin_port);
    hub->SetSelection(kMainSelectionVar, kFeNetwork);
    hub->SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    hub->RequestScreen(eHostSelect);
    auto* select = dynamic_cast<vlFeHostSelectScreen*>(hub->GetScreen(eHostSelect));
    // Host select's list slides in as it is drawn.
    const auto drawn = [&](const std::function<bool()>& done) {
        return Until([&] {
            hub->Draw();
            return done();
        });
    };
    ASSERT_TRUE(drawn([&] { return select->GetHostList()->GetShownRowCount() == 1 && select->CanTakeInput(); }));
    select->HandleEvent(select->GetInput(), uiEvent::kKeyAccept, nullptr);
    ASSERT_TRUE(drawn([&] { return select->GetState() == vlFeHostSelectScreen::kPassword; }));
    select->GetPasswordKeyboard()->SetText("SECRET");
    select->HandleEvent(select->GetPasswordKeyboard(), vlUiKeyboard::kTextAccepted, nullptr);

    // The join goes out; the host is slow to look at it, so the connecting box comes up.
    auto frontEndFrame = [&] {
        datClock::Update();
        hub->Update();
        hub->Draw();
        Sleep(16);
    };
    for (int frame = 0; frame < 200 && !select->IsConnectingBoxShown(); ++frame)
        frontEndFrame();
    ASSERT_EQ(select->GetState(), vlFeHostSelectScreen::kJoining);
    ASSERT_TRUE(select->IsConnectingBoxShown());
    // The host takes the join; its welcome reaches this machine in the same frame as the answer.
    for (int frame = 0; frame < 200 && !other->IsMember(1); ++frame) {
        other->Update();
        Sleep(16);
    }
    ASSERT_TRUE(other->IsMember(1));
    for (int frame = 0; frame < 200 && net->GetMyIndex() != 1; ++frame) {
        net->Update();
        Sleep(16);
    }
    ASSERT_EQ(net->GetMyIndex(), 1);
    vlFeMsgBoxResult cancel;
    cancel.value = vlFeHostSelectScreen::kOk;   // the box's one button, "IO_Cancel"
    select->HandleEvent(select->GetConnectingBox(), vlFeMsgBox::kAnswered, &cancel);
    EXPECT_EQ(net->GetMyIndex(), -1);
    ASSERT_TRUE(Until([&] { return other->fe.quitReason >= 0; }));
    EXPECT_EQ(other->fe.quitReason, 3);
    EXPECT_FALSE(other->IsMember(1));

    vlFeInternet::Destroy();
    vlFeInternet::SetLobbyMaker(nullptr);
    vlFeInternetGetState() = vlFeInternetState{};
    vlFeInternetModule::Get() = vlFeInternetModule{};
}

TEST_F(NetworkRoom, TheRaceDescriptionNamesCityPlayersKindRaceTeamsAndCarSet)
{
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    vlNetManagerDerived::Create();
    ChooseLanGame(eLANRoleHost);
    ASSERT_TRUE(Until([&] { return Room()->GetState() == vlFeNetworkWaitForPlayersScreen::kInRoom; }));
    const std::string city = std::string("!!CM_") + vlNameOf(vlCityNames, kCityLosAngeles) + "!!";
    struct Case {
        int         type, teamMode, network, restriction;
        const char* name;
        std::vector<std::string> rows;
        int         allowedCars;
    };
    const Case cases[] = {
        {kRaceRoam, kTeamMelee, eNetworkTypeLAN, 0, "race1", {city, "!!CM_2_Players!!", "!!JOIN_Cruise!!", "", "", ""}, 32},
        {kRaceCpOrdered, kTeamMelee, eNetworkTypeLAN, 7, "la_sprint",
         {city, "!!CM_2_Players!!", "!!JOIN_Circuit_Race!!", "!!CM_la_sprint!!", "", ""}, 3},
        {kRaceCaptureTheFlag, kTeamOpposingBalanced, eNetworkTypeInternet, 8, "race2",
         {city, "!!CM_2_Players!!", "!!CM_Battle_Mode_Capture_The_Flag!!", "!!CM_race2!!", "!!CM_TeamsBalanced!!",
          "!!CM_Net_Cars_Police!!"},
         3},
        // A race type the room has no words for, and a restriction of -1: described without its
        // kind, and no car to choose, instead of ending the program.
        {kRaceDestroy, kTeamMelee, eNetworkTypeLAN, -1, "race2", {city, "!!CM_2_Players!!", "!!CM_race2!!", "", "", ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vlRaceConfig& race = VLCONFIG.mRaceConfig;
        race.mCity = kCityLosAngeles;
        race.mNumPlayers = 2;
        race.mRaceType = c.type;
        race.mTeamMode = c.teamMode;
        race.mRaceOptionValue2 = c.restriction;
        race.mCustomRace = 0;
        race.SetRaceName(c.name);
        hub->SetSelection(kNetworkTypeVar, c.network);
        Room()->UpdateRaceInfo();
        for (int row = 0; row < vlFeNetworkWaitForPlayersScreen::kDescriptionRows; ++row)
            EXPECT_EQ(Line(Room()->GetDescriptionRow(row)), c.rows[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(Room()->GetPlayerList()->GetAllowedCount(), c.allowedCars);
    }
    // Without a peer index the rows are empty.
    vlNetManagerDerived::GetInstance()->Quit(netReasonQuit);
    Room()->UpdateRaceInfo();
    for (int row = 0; row < vlFeNetworkWaitForPlayersScreen::kDescriptionRows; ++row)
        EXPECT_EQ(Line(Room()->GetDescriptionRow(row)), "") << row;
}

TEST_F(NetworkRoom, TheChatBoxKeepsEightLinesOfAtMostFiftyColouredBySender)
{
    vlFeChatListMenu chat("NetLobbyChatBox", 20);
    const std::vector<std::uint16_t> name = Wide("Ann");
    chat.AddItem(9, name.data(), nullptr);
    ASSERT_EQ(chat.GetLineCount(), 1);
    EXPECT_EQ(Line(chat.GetLine(0)), "Ann: ");
    EXPECT_EQ(chat.GetLineColour(0), 1);   // peer 9 takes LineColor1
    // Line feeds from a peer end lines; of a message of more lines than the box holds the last
    // eight stay, and a line of more than 50 characters goes on in the next one.
    chat.AddItem(2, name.data(), "1\n2\n3\n4\n5\n6\n7\n8\n9");
    ASSERT_EQ(chat.GetLineCount(), vlFeChatListMenu::kLines);
    EXPECT_EQ(Line(chat.GetLine(0)), "2\n");
    EXPECT_EQ(Line(chat.GetLine(7)), "9");
    EXPECT_EQ(chat.GetLineColour(7), 2);
    chat.AddItem(3, name.data(), std::string(60, 'w').c_str());
    EXPECT_EQ(Line(chat.GetLine(6)), "Ann: " + std::string(45, 'w'));
    EXPECT_EQ(Line(chat.GetLine(7)), std::string(15, 'w'));
    chat.ClearLines();
    EXPECT_EQ(chat.GetLineCount(), 0);
}

} // namespace
