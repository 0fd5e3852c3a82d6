// Joining a game that is full, as the program does it on the demo: a host on 127.0.0.2 that takes
// no more players refuses the join, and the program shows the main menu, ends the game and opens
// the alert with the host's reason in front of the menu. Host and client are sessions of this
// process on a port of its own; every step waits for an event, with a time limit only as a safety
// net.

#include "rpg/tests/DemoGame.h"

#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/frames/MessageBox.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// The host's side: it reads nothing, since nobody gets in.
class CFullHostCallbacks : public CNetSessionCallbacks {
public:
    bool            OnReceive(std::uint32_t, const std::uint8_t*, std::uint32_t) override { return true; }
    void            OnSessionTerminated(const char*, const char*) override {}
    void            OnPlayerJoined(std::uint32_t) override {}
    void            OnPlayerLeft(std::uint32_t) override {}
    CNetConnection* CreateConnection(bool) override { return new CNetConnection; }
};

CPlayerOptions Player(const char* name)
{
    CPlayerOptions options;
    options.m_Name = name;
    return options;
}

class DemoFullServer : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        CDirectPlay8Session::SetPort(TestSessionPort());
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
        CMousePointer::GetInstance().SetPosition(400, 300);
        CreateGameSession();
    }
    void TearDown() override
    {
        if (m_host) m_host->Close();
        delete GetGame();
        CDirectPlay8Session::SetPort(CDirectPlay8Session::kDefaultPort);
        ScreenTest::TearDown();
    }

    CQURNLayerHolder& Game() { return *static_cast<CQURNLayerHolder*>(GetGame()); }

    // A game on 127.0.0.2 whose only place is its host's.
    void HostFullGame()
    {
        m_host.reset(CreateNetSession(m_HostCallbacks));
        CScopedEnvironment bind("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
        SHostSettings settings;
        settings.m_ServerName = "Full Game";
        settings.m_nMaxPlayers = 1;
        ASSERT_TRUE(m_host->PrepareObjects(true, nullptr));
        ASSERT_NE(m_host->Host(Player("Alice"), settings), nullptr);
    }

    // The message box in front of the screen window, or null.
    CJMessageBox* FrontBox() { return dynamic_cast<CJMessageBox*>(Game().GetScreenWindow()->GetFirstChild()); }

    CFullHostCallbacks           m_HostCallbacks;
    std::unique_ptr<CNetSession> m_host;
};

TEST_F(DemoFullServer, AJoinToAFullGameEndsItShowsTheMainMenuAndTheReasonInFrontOfIt)
{
    ASSERT_NO_FATAL_FAILURE(HostFullGame());
    CMainMenuBase::GetCurrent()->Destroy();
    {
        CScopedEnvironment bind("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.3");
        ASSERT_TRUE(Game().GetNetSession()->PrepareObjects(false, nullptr));
        ASSERT_TRUE(Game().StartNetworkGame(nullptr, "127.0.0.2", nullptr, Player("Bob"), SHostSettings{}));
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!FrontBox() && std::chrono::steady_clock::now() < limit) {
        m_host->Poll();
        Sleep(20);
        Game().RunFrame();
    }
    CJMessageBox* box = FrontBox();
    ASSERT_NE(box, nullptr) << "the refusal opened no box";
    EXPECT_EQ(std::string(box->GetCaptionText()), "Alert");
    EXPECT_NE(box->FindChildByName(CStr("The server rejected you because the server is full.")), nullptr);
    const CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    ASSERT_NE(menu, nullptr) << "the main menu is shown again";
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(box->GetNextSibling(), menu) << "the alert stands in front of the main menu";
    EXPECT_FALSE(Game().IsInGame());
    EXPECT_FALSE(Game().GetNetSession()->IsActive());
}

}  // namespace
