// The program's own internet lobby, made at start-up: on the demo, from the main menu of a new
// save game, the login screen logs in to our lobby server (in this process on a free loopback
// port, answering once a tick) under the stored user name, learns the public address and
// finishes with its success text.

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/FeInternet.h"
#include "racing/vlgame/frontend/FeNetworkLoginScreen.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include "platform/win32/headless/Headless.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct LoginPlayer {
    SaveCreatingPlayer                 save;
    KeyPresser                         keys;
    std::unique_ptr<LobbyMasterServer> server;
    bool                               loginAsked = false, quitAsked = false;
    int                                screenState = -1;   // the login screen's last state
    std::uint32_t                      publicAddress = 0;
};
LoginPlayer* gLogin = nullptr;

void PlayTheLogin()
{
    LoginPlayer* player = gLogin;
    vlFeHUB*     hub = vlFeHUB::Get();
    if (!player)
        return;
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
    player->screenState = login->GetState();
    if (player->screenState == vlFeNetworkLoginScreen::kDone || player->screenState == vlFeNetworkLoginScreen::kFailed) {
        player->publicAddress = vlFeInternet::GetPublicAddress();
        vlGameState::GetInstance()->PostRequest(kRequestQuit);
        player->quitAsked = true;
    }
}

class DemoInternetLogin : public DemoFrontEndFolder {};

TEST_F(DemoInternetLogin, TheLoginScreenLogsInToOurLobbyServerUnderTheStoredName)
{
    LoginPlayer        player;
    LobbyServerOptions options;
    options.port = 0;
    player.server = std::make_unique<LobbyMasterServer>(options);
    int error = 0;
    ASSERT_TRUE(player.server->Open(error)) << error;
    LobbyKitSetServer(0x7F000001, player.server->Port());
    gLogin = &player;
    AddHeadlessClockListener(PlayTheLogin);
    // The close is only a safety net: the player's quit should end the run first.
    ASSERT_TRUE(LoadHeadlessScript("4000 close\n", nullptr));
    const int code = Main();
    gLogin = nullptr;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(MissingFileLines(console), "");
    EXPECT_EQ(player.screenState, vlFeNetworkLoginScreen::kDone) << console;
    EXPECT_NE(console.find("Logged in successfully"), std::string::npos);
    EXPECT_EQ(console.find("Failed to login"), std::string::npos);
    EXPECT_EQ(player.publicAddress, 0x7F000001u);
}

}  // namespace
