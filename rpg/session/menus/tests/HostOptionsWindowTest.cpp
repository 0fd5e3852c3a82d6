// The Host Options window: what it opens with, what it refuses, and the settings Start Game hosts
// with.
#include "rpg/session/menus/HostOptionsWindow.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/controls/SpinBox.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/lists/DropDownList.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Puts a fresh Host Options window in the place of a plain page, over host settings reset to their
// defaults. A test that hosts fills m_game; TearDown also allows for none.
class HostOptionsWindowTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The record is one for the whole process, so values from an earlier test would otherwise
        // show up here.
        g_HostSettings = SHostSettings{};
        g_HostSettings.m_bPublish = true;  // left over from an earlier game
        m_page = new CJWindow(m_screen, "Menu");
        m_page->SetRect({0, 0, 100, 100});
        m_screen->AddChildAtTop(m_page, 0, nullptr, 0, 0, kPlaceNoGrow);
        m_window = new CHostOptionsWindow(m_screen);
        m_page->ReplaceWith(m_window, true);
    }
    void TearDown() override
    {
        if (m_game) m_game->GetNetSession()->Close();
        m_game.reset();
        ToolkitTest::TearDown();
    }

    CJWindow*                  m_page = nullptr;
    CHostOptionsWindow*        m_window = nullptr;  // the screen's
    std::unique_ptr<CTestGame> m_game;
};

TEST_F(HostOptionsWindowTest, ItOpensWithTheUnnamedServerFourPlayersAndTheLocalNetworkAndRefusesBackslashes)
{
    EXPECT_STREQ(m_window->GetServerNameEdit()->GetCaptionText(), "Unnamed Varnhold Server");
    EXPECT_STREQ(m_window->GetPlayersSpinBox()->GetEdit()->GetCaptionText(), "4");
    // Id 0 is selected although the record was left with m_bPublish true, so the window does not
    // take its first choice from that flag.
    EXPECT_EQ(m_window->GetNetworkType()->GetSelectedId(), 0) << "LAN: TCP/IP";
    // Four is the ceiling as well as the opening value, so a step up leaves it.
    m_window->GetPlayersSpinBox()->Step(1.0f);
    EXPECT_EQ(m_window->GetPlayersSpinBox()->GetEdit()->GetCaptionAsInt(), 4);
    // Five steps down from 4 would reach -1 without a floor; the box stops at 2.
    for (int i = 0; i < 5; ++i) m_window->GetPlayersSpinBox()->Step(-1.0f);
    EXPECT_EQ(m_window->GetPlayersSpinBox()->GetEdit()->GetCaptionAsInt(), 2);
    m_screen->BringChildToFront(m_window);
    m_window->GetServerNameEdit()->SetCaption("");
    m_window->BringChildToFront(m_window->GetServerNameEdit());
    // The backslash is dropped while the letters around it are kept, so three keys leave two
    // characters.
    for (std::uint32_t code : {'A', '\\', 'B'}) m_window->GetServerNameEdit()->Key(code);
    EXPECT_STREQ(m_window->GetServerNameEdit()->GetCaptionText(), "AB");
}

TEST_F(HostOptionsWindowTest, StartGameHostsWithTheTypedSettingsAndStoresTheName)
{
    m_game = std::make_unique<CTestGame>();
    m_window->GetServerNameEdit()->SetCaption("Demo Game");
    m_window->GetPasswordEdit()->SetCaption("gate");
    m_window->GetPlayersSpinBox()->Step(-1.0f);
    m_window->GetNetworkType()->SelectId(1, true);
    // Set before PrepareObjects and held to the end of the test, so both the preparation and the
    // hosting run with this address.
    CScopedEnvironment address("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
    ASSERT_TRUE(m_game->GetNetSession()->PrepareObjects(true, nullptr));
    m_window->StartHosting();
    const SHostSettings& hosted = m_game->GetNetSession()->GetHostSettings();
    EXPECT_STREQ(hosted.m_ServerName.GetCString(), "Demo Game");
    EXPECT_STREQ(hosted.m_Password.GetCString(), "gate");
    EXPECT_EQ(hosted.m_nMaxPlayers, 3u);
    EXPECT_TRUE(hosted.m_bPublish) << "Internet publishes the game";
    EXPECT_STREQ(hosted.m_StartMap.GetCString(), "Multiplayer/Multiplayer Start");
    // The reset takes the name from the stored settings, where StartHosting must have put it;
    // otherwise the unnamed default would come back.
    ResetHostSettings();
    EXPECT_STREQ(g_HostSettings.m_ServerName.GetCString(), "Demo Game") << "the name typed is the next default";
}

}  // namespace
