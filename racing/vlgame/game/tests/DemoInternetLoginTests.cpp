// The program's own internet lobby, made at start-up: on the demo, from the main menu of a new
// save game, the login screen logs in to our lobby server (in this process on a free loopback
// port, answering once a tick) under the stored user name, learns the public address and
// finishes with its success text. When the server then stops, the lobby finds the connection
// lost: the network error popup opens, and its answer returns to the main menu. When another
// machine logs on under the program's nick, the popup tells of a second logon instead.

#include "platform/lobbykit/LobbyDefaultKeys.h"
#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeNetErrorMessage.h"
#include "racing/vlgame/frontend/network/internet/FeNetworkLoginScreen.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlnet/Lobby.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include "platform/win32/headless/Headless.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What ends the program's logon once it is logged in.
enum class LogonEnd { kNothing, kServerStops, kSecondLogon };

struct LoginPlayer {
    SaveCreatingPlayer                 save;
    KeyPresser                         keys;
    std::unique_ptr<LobbyMasterServer> server;
    LobbyPeer*                         secondLogon = nullptr;   // another machine's, under the program's nick
    bool                               loginAsked = false, quitAsked = false;
    int                                screenState = -1;   // the login screen's last state
    std::uint32_t                      publicAddress = 0;
    // After the login: the logon ended, the popup seen and answered, the main menu back.
    LogonEnd                           end = LogonEnd::kNothing;
    bool                               ended = false, popupAnswered = false;
    bool                               backAtMainMenu = false;
    int                                popupKind = -1;

    ~LoginPlayer() { LobbyShutdown(secondLogon); }
};

// Another machine logs on under `nick`, as the program did.
LobbyPeer* LogOnElsewhere(const char* nick)
{
    const LobbyCallbacks none = {};
    const bool           rooms[3] = {false, false, false};
    LobbyPeer*           peer = LobbyInitialize(&none);
    if (peer && !(LobbySetNick(peer, nick) && LobbySetTitle(peer, "vlcar2pc", kLobbyDefaultKeyRacing, "vlcar2pc",
                                                               kLobbyDefaultKeyRacing, 0, 20, true, rooms, rooms))) {
        ADD_FAILURE() << "the second logon did not start";
    }
    return peer;
}
LoginPlayer* gLogin = nullptr;

void PlayTheLogin()
{
    LoginPlayer* player = gLogin;
    vlFeHUB*     hub = vlFeHUB::Get();
    if (!player)
        return;
    if (player->server)
        player->server->Poll(0);
    if (!hub || player->quitAsked)
        return;
    player->keys.Step();
    if (player->keys.Busy() || !player->save.Step(hub, player->keys))
        return;
    auto* login = dynamic_cast<vlFeNetworkLoginScreen*>(hub->GetScreen(eNetworkLogin));
    if (!login)
        return;
    if (!player->loginAsked) {
        if (hub->IsTransitionRunning())
            return;
        VLCONFIG.mPlayerSettings.SetUserName(Wide("HOSTA").data());
        hub->RequestScreen(eNetworkLogin);
        player->loginAsked = true;
        return;
    }
    if (!player->ended) {
        player->screenState = login->GetState();
        if (player->screenState != vlFeNetworkLoginScreen::kDone && player->screenState != vlFeNetworkLoginScreen::kFailed)
            return;
        player->publicAddress = vlFeInternet::GetPublicAddress();
        if (player->end != LogonEnd::kNothing && player->screenState == vlFeNetworkLoginScreen::kDone) {
            if (hub->GetCurrentScreen() != eMainMenu || hub->IsTransitionRunning())
                return;
            if (player->end == LogonEnd::kServerStops)
                player->server.reset();
            else if (const vlLobby* lobby = vlLobby::GetInstance())
                player->secondLogon = LogOnElsewhere(lobby->GetNick());
            player->ended = true;
            return;
        }
    } else if (!player->popupAnswered) {
        auto* popup = dynamic_cast<vlFeNetErrorMessage*>(hub->GetScreen(eNetErrorPopup));
        if (!popup || hub->GetCurrentScreen() != eNetErrorPopup || hub->IsTransitionRunning() || popup->IsTransitioning())
            return;
        player->popupKind = popup->GetKind();
        player->keys.Press(kKeyEnter);
        player->popupAnswered = true;
        return;
    } else {
        if (hub->GetCurrentScreen() != eMainMenu || hub->IsTransitionRunning())
            return;
        player->backAtMainMenu = true;
    }
    vlGameState::GetInstance()->PostRequest(kRequestQuit);
    player->quitAsked = true;
}

class DemoInternetLogin : public DemoFrontEndFolder {
protected:
    // Runs the program with our lobby server until the player quits; the program's exit code.
    // `frames` bounds the run as a safety net: the player's quit should end it first.
    int Play(LoginPlayer& player, int frames)
    {
        LobbyServerOptions options;
        options.port = 0;
        player.server = std::make_unique<LobbyMasterServer>(options);
        int error = 0;
        if (!player.server->Open(error)) {
            ADD_FAILURE() << "the lobby server does not open: " << error;
            return -1;
        }
        LobbyKitSetServer(0x7F000001, player.server->Port());
        // Without a script the session would idle in real time: no run then.
        if (!LoadHeadlessScript(std::to_string(frames) + " close\n", nullptr)) {
            ADD_FAILURE() << "the safety net's script does not load";
            return -1;
        }
        gLogin = &player;
        AddHeadlessClockListener(PlayTheLogin);
        const int code = Main();
        gLogin = nullptr;
        return code;
    }
};

TEST_F(DemoInternetLogin, TheLoginScreenLogsInToOurLobbyServerUnderTheStoredName)
{
    LoginPlayer player;
    EXPECT_EQ(Play(player, 4000), 0);
    EXPECT_EQ(MissingFileLines(console), "");
    EXPECT_EQ(player.screenState, vlFeNetworkLoginScreen::kDone) << console;
    EXPECT_NE(console.find("Logged in successfully"), std::string::npos);
    EXPECT_EQ(console.find("Failed to login"), std::string::npos);
    EXPECT_EQ(player.publicAddress, 0x7F000001u);
}

// In a process of its own, as a second program run in one process does not start as the first.
class DemoInternetLobbyLost : public DemoInternetLogin {};

TEST_F(DemoInternetLobbyLost, AStoppedServerOpensTheErrorPopupWhoseAnswerReturnsToTheMainMenu)
{
    LoginPlayer player;
    player.end = LogonEnd::kServerStops;
    // The lobby finds the connection lost after some seconds without an answer: a wider net.
    EXPECT_EQ(Play(player, 12000), 0);
    EXPECT_EQ(MissingFileLines(console), "");
    ASSERT_EQ(player.screenState, vlFeNetworkLoginScreen::kDone) << console;
    EXPECT_TRUE(player.ended);
    EXPECT_EQ(player.popupKind, vlFeNetErrorMessage::kConnectionLost) << console;
    EXPECT_TRUE(player.popupAnswered);
    EXPECT_TRUE(player.backAtMainMenu);
}

// In a process of its own too.
class DemoInternetDuplicateLogon : public DemoInternetLogin {};

TEST_F(DemoInternetDuplicateLogon, ASecondLogonUnderTheProgramsNickOpensThePopupThatSaysSo)
{
    LoginPlayer player;
    player.end = LogonEnd::kSecondLogon;
    EXPECT_EQ(Play(player, 8000), 0);
    EXPECT_EQ(MissingFileLines(console), "");
    ASSERT_EQ(player.screenState, vlFeNetworkLoginScreen::kDone) << console;
    ASSERT_NE(player.secondLogon, nullptr);
    EXPECT_EQ(player.popupKind, vlFeNetErrorMessage::kDuplicateLogon) << console;
    EXPECT_TRUE(player.popupAnswered);
    EXPECT_TRUE(player.backAtMainMenu);
}

}  // namespace
