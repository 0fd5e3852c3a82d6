// A hosted game answers the lobby's status queries: a browser's broadcast to this process's query
// ports finds it with the host settings' keys and the game's own, until the session closes; a
// published game is reported to our lobby server, again when a player joins.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/rules/character/GameType.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/hosting/MasterServerReporting.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/LobbyQueryReporting.h"
#include "platform/lobbykit/LobbyServerList.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"
#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Query ports of this process, apart from the game's own and from other test processes'.
std::uint16_t TestQueryPort() { return static_cast<std::uint16_t>(32000 + getpid() % 2000 * 12); }

// Gives each test a "Quest" game type on disk and query ports of its own. The game type list, the
// query port and the kit's server are shared by the whole process, so they are put back afterwards
// for the next test.
class MasterServerReportingTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Has to come before hosting, because the port is read when reporting starts. Process 1234
        // gets 32000 + 1234 * 12 = 46808; the highest first port possible is 55988, which still
        // fits 16 bits.
        SetQueryBasePort(TestQueryPort());
        std::filesystem::create_directories("Data/Resources/Game Types");
        std::ofstream("Data/Resources/Game Types/Quest.KGT") << "CQurnQuestGameType\n{\nGame Name=Quest\n}\n";
        GetGameTypeList().SetFolder("Game Types", "Resources|Game Types", 0);
        // Works only after the file is written and the list knows its folder.
        GetGameTypeList().FindOrReport("Quest", 0);
    }
    void TearDown() override
    {
        // Closing ends the reporting while the session still exists; the kit was given a pointer
        // to it and must not keep it longer.
        if (m_game) m_game->GetNetSession()->Close();
        m_game.reset();
        // Needed only when OpenLobbyServer pointed the kit at the fixture's server; the number is
        // 127.0.0.1.
        if (m_pServer) LobbyKitSetServer(0x7F000001, 27900);
        GetGameTypeList().UnloadAll();
        SetQueryBasePort(kQueryBasePort);
        DataFolderTest::TearDown();
    }

    void HostDemoGame(bool publish)
    {
        m_game = std::make_unique<CTestGame>();
        // The map has to be on disk before the game starts, since the settings name "Hall" as the
        // start map.
        ASSERT_TRUE(WriteEmptyHall(*m_game));
        SHostSettings settings;
        settings.m_ServerName = "Demo Game";
        settings.m_StartMap = "Hall";
        settings.m_nMaxPlayers = 4;
        settings.m_bPublish = publish;
        // Lasts to the end of this function, which covers both preparing and hosting, and does not
        // touch sessions made later.
        CScopedEnvironment address("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
        ASSERT_TRUE(m_game->GetNetSession()->PrepareObjects(true, nullptr));
        ASSERT_TRUE(m_game->StartNetworkGame(nullptr, nullptr, nullptr, Player("Alice"), settings));
    }

    // Searches this process's query ports, with the host answering, until the search ends; the
    // list (the caller frees it).
    LobbyServerList* Search()
    {
        LobbyServerList* list = LobbyServerListNew(kLobbyGameName, kLobbyGameName, "key", 10, nullptr, 1, nullptr);
        // The last port belongs to the range, hence the minus 1.
        LobbyServerListLanUpdate(list, true, TestQueryPort(), TestQueryPort() + kLobbyQueryPortCount - 1, 1);
        // Host and browser share this thread. PollUntil lets the session answer while the
        // condition drives the list, and neither would get anywhere without the other.
        EXPECT_TRUE(PollUntil({m_game->GetNetSession()}, [&] {
            LobbyServerListThink(list);
            return LobbyServerListState(list) == LobbyListIdle;
        }));
        return list;
    }

    // Our lobby server on a port of its own, which the lobby kit reports to; its log lines are kept.
    void OpenLobbyServer()
    {
        LobbyServerOptions options;
        // Port 0 lets the system choose a free port. The real number is known only after Open, so
        // the kit is pointed at the server last.
        options.port = 0;
        m_pServer = std::make_unique<LobbyMasterServer>(options);
        int error = 0;
        ASSERT_TRUE(m_pServer->Open(error)) << error;
        m_pServer->SetLog([&](const std::string& line) { m_Reports.push_back(line); });
        LobbyKitSetServer(0x7F000001, m_pServer->Port());
    }

    std::unique_ptr<CTestGame>         m_game;
    std::unique_ptr<LobbyMasterServer> m_pServer;
    std::vector<std::string>           m_Reports;
};

TEST_F(MasterServerReportingTest, AHostedGameAnswersWithItsSettingsAndGameTypeUntilItCloses)
{
    HostDemoGame(false);

    LobbyServerList* list = Search();
    ASSERT_EQ(LobbyServerListCount(list), 1);
    const struct {
        const char* key;
        const char* value;
    } expected[] = {{"hostname", "Demo Game"}, {"gamemode", "openplaying"}, {"numplayers", "1"},
                    {"maxplayers", "4"},       {"password", "0"},           {"mapname", "Hall"},
                    {"gameclass", "QurnQuestGameType"}, {"gametype", "Quest"}, {"gamever", "1.0 Build 2993"},
                    {"name_0", "Alice"}};
    // Listed servers are numbered from 1. A key missing from the answer comes back as "(none)", so
    // the failure shows that it was absent and not merely different.
    for (const auto& e : expected) EXPECT_STREQ(LobbyListedServerString(list, 1, e.key, "(none)"), e.value) << e.key;
    EXPECT_EQ(LobbyListedServerAddress(list, 1), 0x7F000001u) << "the answer's sender: this process's own address";
    LobbyServerListFree(list);

    // Close leaves the session object in place, so the second search can still poll it; only the
    // answers have stopped.
    m_game->GetNetSession()->Close();
    list = Search();
    EXPECT_EQ(LobbyServerListCount(list), 0) << "a closed session answers no more";
    LobbyServerListFree(list);
}

TEST_F(MasterServerReportingTest, APublishedGameIsReportedToTheLobbyServerAndListedThroughIt)
{
    LobbyServerOptions options;
    options.port = 0;
    LobbyMasterServer server(options);
    int error = 0;
    ASSERT_TRUE(server.Open(error)) << error;
    std::vector<std::string> reports;
    server.SetLog([&](const std::string& line) { reports.push_back(line); });
    // Set before the game is hosted, so that its first report already reaches this server.
    LobbyKitSetServer(0x7F000001, server.Port());
    HostDemoGame(true);
    // The server has no thread of its own here: it reads reports only when polled, in turn with
    // the host.
    ASSERT_TRUE(PollUntil({m_game->GetNetSession()}, [&] {
        server.Poll(1);
        return !reports.empty();
    }));
    // The spaces make each pair match as a whole, so " maxplayers=4 " does not match a limit of
    // 40. One more space is added to the line so that its last pair can match too.
    for (const char* pair : {" hostname=Demo Game ", " numplayers=1 ", " maxplayers=4 ", " password=0 ",
                             " gamever=1.0 Build 2993 ", " gamemode=openplaying "})
        EXPECT_NE((reports.back() + " ").find(pair), std::string::npos) << pair << " in " << reports.back();

    // Unlike Search, this list asks the lobby server instead of the local network, and it passes
    // the key that the settings give.
    LobbyServerList* list = LobbyServerListNew(kLobbyGameName, kLobbyGameName, GetLobbySecretKey().GetCString(), 10,
                                               nullptr, 1, nullptr);
    LobbyServerListUpdate(list, true);
    EXPECT_TRUE(PollUntil({m_game->GetNetSession()}, [&] {
        server.Poll(1);
        LobbyServerListThink(list);
        return LobbyServerListState(list) == LobbyListIdle;
    }));
    ASSERT_EQ(LobbyServerListCount(list), 1);
    EXPECT_STREQ(LobbyListedServerString(list, 1, "hostname", "(none)"), "Demo Game");
    LobbyServerListFree(list);
    // TearDown does this only for the fixture's own server, which this test does not open.
    LobbyKitSetServer(0x7F000001, 27900);
}

// Bob joins the published game from 127.0.0.3 in a process of his own: the report that his join
// sends counts both players, and the players answer names each with a ping and no teams.
TEST_F(MasterServerReportingTest, AJoiningPlayerIsCountedInTheReportAndNamedInThePlayersAnswer)
{
    // The first pipe lets the child start once the host is up; the second tells it that the checks
    // are over.
    int go[2], done[2];
    for (int* fds : {go, done}) ASSERT_EQ(pipe(fds), 0);
    // Before the host has any threads.
    CChildProcessGuard bob(ForkSessionChild(go[0], [&] {
        CGameClient client("bob", "127.0.0.3");
        // The exit codes tell a failed join, 31, from frames that ended before the parent's
        // signal, 32.
        if (!client.Join("127.0.0.2", "Bob")) return 31;
        // Bob keeps running frames until he is told to stop, so he still counts as a player while
        // the parent reads the report and searches.
        if (!RunFrames(client.Game(), [&] { return HasByte(done[0]); })) return 32;
        client.Game().GetNetSession()->Close();
        return 0;
    }));
    OpenLobbyServer();
    HostDemoGame(true);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    // The host alone may be reported first with one player, so the loop waits until the newest
    // line counts two. The check for an empty list comes first because back() needs an element.
    ASSERT_TRUE(RunFrames(*m_game, [&] {
        m_pServer->Poll(1);
        return !m_Reports.empty() && (m_Reports.back() + " ").find(" numplayers=2 ") != std::string::npos;
    }));
    for (const char* pair : {" hostname=Demo Game ", " maxplayers=4 ", " password=0 ", " gamever=1.0 Build 2993 "})
        EXPECT_NE((m_Reports.back() + " ").find(pair), std::string::npos) << pair << " in " << m_Reports.back();

    LobbyServerList* list = Search();
    ASSERT_EQ(LobbyServerListCount(list), 1);
    const struct {
        const char* key;
        const char* value;
    } expected[] = {{"numplayers", "2"}, {"name_0", "Alice"}, {"ping_0", "0"}, {"name_1", "Bob"}, {"team_t0", "(none)"}};
    // For team_t0 "(none)" is the wanted result: a game without teams must not send the key.
    for (const auto& e : expected) EXPECT_STREQ(LobbyListedServerString(list, 1, e.key, "(none)"), e.value) << e.key;
    // The value depends on the connection, so only its form is checked: at least one character,
    // and digits only.
    const std::string ping = LobbyListedServerString(list, 1, "ping_1", "(none)");
    EXPECT_TRUE(!ping.empty() && ping.find_first_not_of("0123456789") == std::string::npos) << ping;
    LobbyServerListFree(list);

    // Nothing above has written to `done`, so Bob is still running his frames when this call is
    // made; 0 means that he joined, stayed and closed in order.
    EXPECT_EQ(FinishClientChild(bob, *m_game, go, done), 0);
}

}  // namespace
