// The server browser over this process's query ports: what it lists of a game hosted on
// loopback, what it offers to join, how a search ends or is stopped, Player Setup, and the password
// window.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/screens/options/NetworkOptionsWindow.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/menus/JoinAddress.h"
#include "rpg/session/menus/MultiplayerGamesWindow.h"
#include "rpg/session/menus/ServerPasswordWindow.h"
#include "rpg/session/menus/ServerRows.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/hosting/MasterServerReporting.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include "platform/lobbykit/LobbyQueryReporting.h"
#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/winsock/Winsock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Spreads test processes over port blocks twelve apart, so that tests running side by side do not
// answer each other's searches. Process id 4321 gives 4321 % 2000 = 321, times 12 is 3852, so port
// 37852. The highest base is 34000 + 1999 * 12 = 57988, which fits 16 bits.
std::uint16_t TestQueryPort() { return static_cast<std::uint16_t>(34000 + getpid() % 2000 * 12); }

TEST(ServerRows, RowsCarrySixCellsAndJoinsAreCheckedByBuildAndRoom)
{
    SServerRowValues values;
    values.m_nPing = 12;
    values.m_HostName = "Demo Game";
    values.m_nPlayers = 2;
    values.m_nMaxPlayers = 4;
    values.m_MapName = "Multiplayer Start";
    values.m_Version = "1.0 Build 2993";
    EXPECT_STREQ(FormatServerRow(values).GetCString(), "12\tDemo Game\t2/4\tMultiplayer Start\tPublic\t1.0 Build 2993");
    values.m_bPassword = true;
    EXPECT_STREQ(FormatServerRow(values).GetCString(), "12\tDemo Game\t2/4\tMultiplayer Start\tPASSWORD\t1.0 Build 2993");
    // The leading tab leaves the ping cell empty and puts the text in the host name's cell.
    EXPECT_STREQ(FormatPlaceholderRow("No Server Found").GetCString(), "\tNo Server Found");

    // The two checks part in two places: an old build is offered and then refused, and a maximum
    // of 0 players is offered yet counts as full. Build 2992 is still accepted beside 2993, while
    // 2991 and 0 are too old.
    const struct {
        std::int32_t build, players, maxPlayers;
        bool         offered;
        EJoinRefusal refusal;
    } cases[] = {
        {2993, 2, 4, true, EJoinRefusal::kNone},   {2992, 3, 4, true, EJoinRefusal::kNone},
        {2991, 1, 4, true, EJoinRefusal::kOldBuild}, {2993, 4, 4, false, EJoinRefusal::kFull},
        {2993, 1, 0, true, EJoinRefusal::kFull},    {0, 1, 4, true, EJoinRefusal::kOldBuild},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsJoinOffered(c.players, c.maxPlayers), c.offered) << c.build << " " << c.players << "/" << c.maxPlayers;
        EXPECT_EQ(CheckJoin(c.build, c.players, c.maxPlayers), c.refusal) << c.build << " " << c.players << "/" << c.maxPlayers;
    }
}

// JoinAddressText gives back either the whole reported URL or the sender's bare dotted address.
// The URL is kept when its host is the sender itself or when both are loopback addresses; a name,
// a malformed address, a missing port or plain text falls back to the sender.
TEST(JoinAddress, TheReportedAddressIsJoinedOnlyOnTheMachineTheAnswerCameFrom)
{
    const auto url = [](const char* host) {
        return std::string("x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D;hostname=") + host +
               ";port=26784";
    };
    const struct {
        const char* sender;
        std::string reported;
        std::string joined;
    } cases[] = {
        {"127.0.0.1", url("127.0.0.2"), url("127.0.0.2")},          // another address of this machine
        {"192.168.1.5", url("192.168.1.5"), url("192.168.1.5")},    // the sender itself
        {"192.168.1.5", url("192.168.1.6"), "192.168.1.5"},         // a third machine
        {"192.168.1.5", url("127.0.0.1"), "192.168.1.5"},           // the player's own machine
        {"127.0.0.1", url("10.0.0.7"), "127.0.0.1"},
        {"127.0.0.1", url("localhost"), "127.0.0.1"},               // a name is never looked up
        {"127.0.0.1", url("127.0.0.2.5"), "127.0.0.1"},
        {"127.0.0.1", "x-directplay:/hostname=127.0.0.2", "127.0.0.1"},  // no port
        {"127.0.0.1", "127.0.0.2", "127.0.0.1"},                    // no URL
        {"127.0.0.1", "", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        const std::uint32_t sender = winsock::ntohl(winsock::inet_addr(c.sender));
        EXPECT_STREQ(JoinAddressText(sender, c.reported.c_str()).GetCString(), c.joined.c_str()) << c.sender << " " << c.reported;
    }
}

// The role-playing session, whose pending character the window names.
class CQurnGame : public CQURNLayerHolder {
public:
    CQurnGame() : CQURNLayerHolder(800u, 600u) {}
    CFrame* GetLoadingImage(const char*) override { return nullptr; }
};

// Runs the browser against a host in this process or in a forked one. The query ports, the join
// password and the window outlive a test body, so TearDown puts them back or destroys them.
class MultiplayerGamesWindowTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        SetQueryBasePort(TestQueryPort());
        // Both sides move together: games answer from this base port on, and the browser searches
        // the same range, whose last port is included. Moving one alone would leave the search
        // without answers.
        CMultiplayerGamesWindow::SetLanSearchPorts(TestQueryPort(), TestQueryPort() + kLobbyQueryPortCount - 1);
        IniWriteInt(ConfigFileName, "Net Game", "Network Connection Type", 1);
        m_page = new CJWindow(m_screen, "Menu");
        m_page->SetRect({0, 0, 100, 100});
        m_screen->AddChildAtTop(m_page, 0, nullptr, 0, 0, kPlaceNoGrow);
    }
    void TearDown() override
    {
        if (CJWindow* window = m_window.Get()) window->Destroy();
        if (m_host) m_host->GetNetSession()->Close();
        m_host.reset();
        SetQueryBasePort(kQueryBasePort);
        CClientOptionsToServerBlockReader::SetJoinPassword("");  // later joins of this process have none
        CMultiplayerGamesWindow::SetLanSearchPorts(kQueryBasePort, kQueryBasePort + kLobbyQueryPortCount - 1);
        ToolkitTest::TearDown();
    }

    // Hosts in this process and keeps the game in m_host, where FinishSearch polls it. A failed
    // ASSERT here ends this helper but not the calling test, which then goes on without a host
    // that answers.
    void HostDemoGame()
    {
        m_host = std::make_unique<CTestGame>();
        ASSERT_TRUE(WriteEmptyHall(*m_host));
        SHostSettings settings;
        settings.m_ServerName = "Demo Game";
        settings.m_StartMap = "Hall";
        settings.m_nMaxPlayers = 4;
        CScopedEnvironment address("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
        ASSERT_TRUE(m_host->GetNetSession()->PrepareObjects(true, nullptr));
        ASSERT_TRUE(m_host->StartNetworkGame(nullptr, nullptr, nullptr, Player("Alice"), settings));
    }

    // m_window watches the window, so a test can tell from a null Window() that it has closed,
    // where the returned plain pointer would be left dangling.
    CMultiplayerGamesWindow* Open()
    {
        auto* window = new CMultiplayerGamesWindow(m_screen);
        m_window.Set(window);
        m_page->ReplaceWith(window, true);
        return window;
    }
    CMultiplayerGamesWindow* Window() const { return static_cast<CMultiplayerGamesWindow*>(m_window.Get()); }

    // Frames, with the host answering, until the search has ended and the list took the rows.
    void FinishSearch()
    {
        // The limit turns a search that does not end into a failed check below instead of a hang.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Window()->IsRefreshing() && std::chrono::steady_clock::now() < limit) {
            // The host shares this thread, so it answers a query when it is polled here; a host in
            // another process needs no polling.
            if (m_host) m_host->GetNetSession()->Poll();
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(Window()->IsRefreshing());
        Frame(1);  // the rows are taken at the next update once the search is over
    }
    std::string Row(std::uint32_t index) const { return Window()->GetRows().GetItemName(index); }

    CJWindow*                  m_page = nullptr;
    CWindowRef<CJWindow>       m_window;
    std::unique_ptr<CTestGame> m_host;
};

TEST_F(MultiplayerGamesWindowTest, TheSearchListsTheAnsweringGameAndOffersToJoinItOnceSelected)
{
    HostDemoGame();
    CMultiplayerGamesWindow* window = Open();
    ASSERT_EQ(window->GetRows().GetCount(), 1u);
    EXPECT_EQ(Row(0), "\tSearching For Servers...");
    FinishSearch();
    ASSERT_EQ(window->GetRows().GetCount(), 1u);
    const std::string row = Row(0);
    // The ping before the first tab varies from run to run, so the comparison starts at that tab.
    // The host itself is the 1 in 1/4.
    EXPECT_EQ(row.substr(row.find('\t')), "\tDemo Game\t1/4\tHall\tPublic\t1.0 Build 2993");
    EXPECT_STREQ(window->GetStatusLabel()->GetCaptionText(), "Done");
    EXPECT_FALSE(window->GetJoinButton()->IsEnabled());
    window->GetServerList()->SelectIndex(0, false);
    EXPECT_TRUE(window->GetJoinButton()->IsEnabled());
    // Optional: with the variable set, the drawn screen is also copied to the path it names. The
    // frame is saved as Browser.tga and found under Data.
    if (const char* shot = std::getenv("SERVER_BROWSER_SHOT")) {
        m_screen->DrawToScreen();
        ASSERT_TRUE(m_screenFrame->SaveTga("Browser.tga", 0));
        std::filesystem::copy_file("Data/Browser.tga", shot, std::filesystem::copy_options::overwrite_existing);
    }
}

// The host listens on 127.0.0.2 alone, while its answer to the search leaves from the address
// the system picks for the browser (127.0.0.1): Join Game connects where the answer says the game
// listens, and the host, in a process of its own, sees the player arrive.
TEST_F(MultiplayerGamesWindowTest, JoinGameReachesAHostThatListensOnAnotherAddressThanItsAnswerCameFrom)
{
    // Two one-way pipes: the parent starts the child through go, and the child reports through
    // hosting that it is up.
    int go[2], hosting[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(hosting), 0);
    // The child builds its own game after the fork. Its exit code tells the failures apart: 21
    // when it could not host or report it, 22 when its frames ended without a second connection, 0
    // when the player arrived.
    CChildProcessGuard host(ForkSessionChild(go[0], [&] {
        CTestGame game;
        if (!HostNewGameOnHall(game, "127.0.0.2") || write(hosting[1], "h", 1) != 1) return 21;
        // Two connections are the host's own and the joining player's.
        const bool joined = RunFrames(game, [&] { return game.GetNetSession()->GetConnectionCount() == 2; });
        game.GetNetSession()->Close();
        return joined ? 0 : 22;
    }));
    close(hosting[1]);  // the child's alone: a child that cannot host ends the read below
    ASSERT_EQ(write(go[1], "g", 1), 1);
    char byte = 0;
    // Blocks until the child hosts, so the search below cannot start before there is a game to
    // answer it. If the child ends without writing, the closed pipe gives 0 and the test stops.
    ASSERT_EQ(read(hosting[0], &byte, 1), 1) << "the host answers searches";

    CTestGame client;
    CMultiplayerGamesWindow* window = Open();
    FinishSearch();
    ASSERT_EQ(window->GetRows().GetCount(), 1u);
    // An empty search also ends with one row, so it is the row's value that tells a game from the
    // placeholder.
    ASSERT_NE(window->GetRows().GetValue(0), kPlaceholderRow) << Row(0);
    window->GetServerList()->SelectIndex(0, false);
    {
        CScopedEnvironment address("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.3");
        window->JoinSelectedServer();
    }
    Frame();
    EXPECT_EQ(Window(), nullptr) << "a join that connected closes the window";
    EXPECT_TRUE(client.GetNetSession()->IsActive());
    // The client closes after this wait: closing earlier could take away the second connection
    // before the child has counted it.
    EXPECT_EQ(host.Wait(), 0) << "the host saw the player join";
    client.GetNetSession()->Close();
    for (int fd : {go[0], go[1], hosting[0]}) close(fd);
}

TEST_F(MultiplayerGamesWindowTest, ASearchThatFindsNothingEndsWithNoServerFoundAndEscapeStopsASearch)
{
    CMultiplayerGamesWindow* window = Open();
    FinishSearch();
    ASSERT_EQ(window->GetRows().GetCount(), 1u);
    EXPECT_EQ(Row(0), "\tNo Server Found");
    window->GetServerList()->SelectIndex(0, false);
    EXPECT_FALSE(window->GetJoinButton()->IsEnabled());

    window->StartRefresh();
    EXPECT_TRUE(window->IsRefreshing());
    // Key 27 is Escape. The first press ends the search and leaves the window open, as the frame
    // after it shows; the second, with no search running, closes it.
    EXPECT_TRUE(window->Key(27));
    EXPECT_FALSE(window->IsRefreshing()) << "Escape stops the search";
    Frame();
    ASSERT_NE(Window(), nullptr);
    window->Key(27);
    Frame();
    EXPECT_EQ(Window(), nullptr) << "Escape when idle closes the window";
}

TEST_F(MultiplayerGamesWindowTest, PlayerSetupTakesTheWindowsPlaceAndTheCharacterNameThenShowsTheNameSetThere)
{
    CQurnGame game;
    game.SetPendingCharacterProfile(new CAICharacterProfile);
    CMultiplayerGamesWindow* window = Open();
    FinishSearch();
    window->GetCharacterNameEdit()->SetCaption("Bob");
    // SetCaption changes the text from code, so the window is told of the edit by hand; it then
    // passes the name on to the pending character.
    window->NotifyParent(window->GetCharacterNameEdit(), 1);
    ASSERT_STREQ(game.GetPendingCharacterProfile()->GetUserAssignedName().GetCString(), "Bob");
    window->GetPlayerSetupButton()->Click();
    CNetworkOptionsWindow* options = nullptr;
    for (CJWindow* child = m_screen->GetFirstChild(); child && !options; child = child->GetNextSibling())
        options = dynamic_cast<CNetworkOptionsWindow*>(child);
    ASSERT_NE(options, nullptr);
    EXPECT_NE(window->GetParent(), m_screen) << "held out of the tree while the options are open";
    EXPECT_FALSE(window->IsShown());

    options->GetNameEdit()->SetCaption("Carol");
    EXPECT_TRUE(options->Key(27));
    Frame();
    // The very same window comes back, not a new one, so the pointer taken above still holds.
    ASSERT_EQ(Window(), window);
    EXPECT_EQ(window->GetParent(), m_screen);
    EXPECT_TRUE(window->IsShown());
    char name[32] = {};
    IniGetString(ConfigFileName, "Net Game", "Player Name", name, sizeof name);
    EXPECT_STREQ(name, "Carol");
    EXPECT_STREQ(window->GetCharacterNameEdit()->GetCaptionText(), "Carol") << "both edit the one stored name";
    EXPECT_STREQ(game.GetPendingCharacterProfile()->GetUserAssignedName().GetCString(), "Carol")
        << "as typed into the character name";
    // Locals such as game are destroyed before TearDown runs, so the window goes first, while the
    // game it refers to still exists. TearDown then finds m_window empty.
    window->Destroy();
}

TEST_F(MultiplayerGamesWindowTest, ThePasswordWindowStaysOpenUntilAPasswordIsTypedThenContinuesOnce)
{
    // Static, so the callback's lambda can count in it without a capture; it keeps its value
    // between repeated runs and is set to 0 for each.
    static int s_continued = 0;
    s_continued = 0;
    auto* password = new CServerPasswordWindow(m_page, new CFunctionCallback([] { ++s_continued; }));
    m_page->OpenModalWindowOnTop(password, 6);
    CWindowRef<CJWindow> open;
    open.Set(password);
    password->AcceptPassword();
    Frame();
    ASSERT_NE(open.Get(), nullptr) << "an empty password keeps the window open";
    EXPECT_EQ(s_continued, 0);
    password->GetPasswordEdit()->SetCaption("opensesame");
    password->AcceptPassword();
    // A second accept before the next frame must not run the callback again.
    password->AcceptPassword();
    Frame();
    EXPECT_EQ(open.Get(), nullptr);
    EXPECT_EQ(s_continued, 1);
}

}  // namespace
