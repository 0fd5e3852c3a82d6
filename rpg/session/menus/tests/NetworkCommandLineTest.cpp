// The host settings record and the command-line start of a network game: what the command line
// says, the record's defaults and stored name, and hosting or joining from it on loopback.
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/session/menus/NetworkCommandLine.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/frames/MessageBox.h"

#include "platform/winsock/Winsock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The command line and g_HostSettings belong to the whole process, so SetUp saves the one and
// resets the other, and TearDown puts the line back. A test makes m_game itself when it needs one,
// through MakeGame when failure boxes are to be looked for.
class CommandLineTest : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_SavedCommandLine = GetCommandLineText();
        g_HostSettings = SHostSettings{};
    }
    void TearDown() override
    {
        if (m_game && m_game->GetNetSession()) m_game->GetNetSession()->Close();
        m_game.reset();
        SetCommandLineText(m_SavedCommandLine.c_str());
        FontTest::TearDown();
    }

    // A game with a screen, on which the failure boxes stand.
    void MakeGame()
    {
        m_screen = MakeTarget(640, 480);
        m_font = MakeFont();
        // The game gets plain pointers to the frame and the font, so both must outlive it; the
        // members are declared in the order that destroys m_game first.
        m_game = std::make_unique<CTestGame>();
        m_game->InitWindows(m_screen.get(), nullptr, nullptr, m_font.get(), nullptr);
    }

    // The message box in front of the screen when it has the title and the text, else null.
    CJMessageBox* FrontMessage(const char* title, const char* text) const
    {
        // The first child is the one in front. The cast gives null for any other kind of window,
        // and the text is matched as the name of a child of the box.
        auto* box = dynamic_cast<CJMessageBox*>(m_game->GetScreenWindow()->GetFirstChild());
        return box && std::string(box->GetCaptionText()) == title && box->FindChildByName(CStr(text)) ? box : nullptr;
    }

    std::unique_ptr<CFrame>  m_screen;
    std::unique_ptr<CFont>   m_font;
    std::string              m_SavedCommandLine;
    std::unique_ptr<CTestGame> m_game;
};

TEST_F(CommandLineTest, TheOptionsAreReadWithQuotedValuesAndOnlyWhenTheyStandAlone)
{
    // Whole words count: -hosting and -connected set nothing, and -hostname alone names a server
    // without hosting. -connect without a value still asks to connect, with an empty address.
    // Quotes join Demo Game into one value and are dropped from it.
    struct {
        const char* line;
        bool        connect, host;
        const char* address, *name, *serverName;
    } cases[] = {
        {"QURN -host -hostname \"Demo Game\" -name Alice", false, true, "", "Alice", "Demo Game"},
        {"QURN -connect 127.0.0.2 -name Bob", true, false, "127.0.0.2", "Bob", ""},
        {"QURN -connect", true, false, "", "", ""},
        {"QURN -hostname Lone", false, false, "", "", "Lone"},
        {"QURN -hosting -connected", false, false, "", "", ""},
        {"QURN", false, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SetCommandLineText(c.line);
        const SNetworkCommandLine line = ReadNetworkCommandLine();
        EXPECT_EQ(line.m_bConnect, c.connect) << c.line;
        EXPECT_EQ(line.m_bHost, c.host) << c.line;
        EXPECT_STREQ(line.m_ConnectAddress.GetCString(), c.address) << c.line;
        EXPECT_STREQ(line.m_PlayerName.GetCString(), c.name) << c.line;
        EXPECT_STREQ(line.m_ServerName.GetCString(), c.serverName) << c.line;
    }
    SetCommandLineText("QURN -name Alice");
    EXPECT_FALSE(HandleNetworkCommandLine()) << "neither -host nor -connect: no creator";
}

TEST_F(CommandLineTest, ResetGivesTheUnnamedServerUntilANameIsStoredAndKeepsPasswordAndMap)
{
    // Each field starts away from its default, so a field the reset leaves alone can be told from
    // one it sets.
    g_HostSettings.m_Password = "secret";
    g_HostSettings.m_StartMap = "Somewhere";
    g_HostSettings.m_nGameType = 3;
    g_HostSettings.m_nMaxPlayers = 2;
    g_HostSettings.m_bPublish = true;
    ResetHostSettings();
    EXPECT_STREQ(g_HostSettings.m_ServerName.GetCString(), "Unnamed Varnhold Server");
    EXPECT_EQ(g_HostSettings.m_nGameType, 0u);
    EXPECT_EQ(g_HostSettings.m_nMaxPlayers, 4u);
    EXPECT_FALSE(g_HostSettings.m_bPublish);
    EXPECT_STREQ(g_HostSettings.m_Password.GetCString(), "secret");
    EXPECT_STREQ(g_HostSettings.m_StartMap.GetCString(), "Somewhere");

    g_HostSettings.m_ServerName = "Ayla's Hall";
    SaveHostServerName();
    // Emptied so that the name can come back from the stored setting alone, not from what the
    // record still held.
    g_HostSettings.m_ServerName = "";
    ResetHostSettings();
    EXPECT_STREQ(g_HostSettings.m_ServerName.GetCString(), "Ayla's Hall");
}

TEST_F(CommandLineTest, HostFromTheCommandLineHostsAPublishedGameForFourWithoutPassword)
{
    SetCommandLineText("QURN -host -hostname \"Demo Game\" -name Alice");
    // A plain reset keeps the password, as the test above shows, so the command-line start has to
    // clear it itself.
    g_HostSettings.m_Password = "left over";
    // Written before the start, which takes the player's colour from the network options; 120 must
    // come out in m_nColour1.
    g_GameSettings.WriteInt("Net Game", "Player Color 1", 120);
    m_game = std::make_unique<CTestGame>();
    CScopedEnvironment address("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
    ASSERT_TRUE(StartNetworkGameFromCommandLine());
    const SHostSettings& hosted = m_game->GetNetSession()->GetHostSettings();
    EXPECT_STREQ(hosted.m_ServerName.GetCString(), "Demo Game");
    EXPECT_STREQ(hosted.m_Password.GetCString(), "");
    EXPECT_STREQ(hosted.m_StartMap.GetCString(), "Multiplayer/Multiplayer Start");
    EXPECT_EQ(hosted.m_nMaxPlayers, 4u);
    // The reset leaves publishing off, so it is the command-line start that turns it on.
    EXPECT_TRUE(hosted.m_bPublish);
    EXPECT_STREQ(m_game->GetNetSession()->GetLocalPlayer().m_Name.GetCString(), "Alice");
    EXPECT_EQ(m_game->GetNetSession()->GetLocalPlayer().m_nColour1, 120u) << "the network options' colour";
}

TEST_F(CommandLineTest, AFailedJoinSaysSoWithoutAnEarlierPasswordAndAHostThatCannotStartAnswersFalse)
{
    // Something else holds the session port on the host's address: hosting cannot start there.
    using namespace winsock;
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0202, &data), 0);
    const SOCKET holder = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // An earlier test's host may have left this port's connections waiting out their close.
    const int reuse = 1;
    ASSERT_EQ(setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse), 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(CDirectPlay8Session::GetPort());
    at.sin_addr.s_addr = inet_addr("127.0.0.2");
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    // Bound alone, the port could still be taken by another socket with SO_REUSEADDR on Linux; a
    // listening holder makes the host's bind fail.
    ASSERT_EQ(listen(holder, 1), 0);

    MakeGame();
    SetCommandLineText("QURN -connect 127.0.0.9 -name Bob");
    CClientOptionsToServerBlockReader::SetJoinPassword("an earlier game's");
    EXPECT_FALSE(StartNetworkGameFromCommandLine());
    EXPECT_STREQ(CClientOptionsToServerBlockReader::GetJoinPassword(), "") << "each join starts without password";
    CJMessageBox* box = FrontMessage("Error", "Could not connect to server.");
    ASSERT_NE(box, nullptr);
    // Closed so the second failure's box is looked for on its own.
    box->Close();

    // Set after the join, so it applies to the host alone and steers it onto the address whose
    // port is held.
    CScopedEnvironment address("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
    SetCommandLineText("QURN -host -name Alice");
    EXPECT_FALSE(StartNetworkGameFromCommandLine()) << "a host that could not be created is no success";
    EXPECT_NE(FrontMessage("Error", "Could not create server."), nullptr);
    // Held until the host attempt is over; closed earlier, the port would be free and hosting
    // could succeed.
    closesocket(holder);
    WSACleanup();
}

}  // namespace
