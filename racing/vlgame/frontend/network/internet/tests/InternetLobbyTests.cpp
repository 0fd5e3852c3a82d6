// The program's internet lobby on loopback against our lobby server in this process: a joiner
// logs in through the matchmaking module and learns its public address, a host announces a match
// that the server's report shows, the joiner's default search lists it with its values and
// addresses, and a server that stops ends the login as a lost connection.

#include "racing/vlgame/frontend/network/internet/FeInternetLobby.h"

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeInternetState.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

class InternetLobby : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        vlFeInternetGetState() = vlFeInternetState{};
        vlFeInternetModule::Get() = vlFeInternetModule{};
        StartServer();
        vlNetManagerDerived::Create();
        // The joiner's lobby is the module's; the host's, made after it, is the one the game
        // socket hands the server's queries to.
        vlFeInternet::SetLobbyMaker(&vlFeInternetLobby::Make);
        vlFeInternet::Create();
    }
    void TearDown() override
    {
        host.reset();
        vlFeInternet::Destroy();
        vlFeInternet::SetLobbyMaker(nullptr);
        vlNetManagerDerived::Destroy();
        server.reset();
        vlFeInternetGetState() = vlFeInternetState{};
        vlFeInternetModule::Get() = vlFeInternetModule{};
        ShellTest::TearDown();
    }

    // Our lobby server on a free loopback port, and the kit pointed at it.
    void StartServer()
    {
        LobbyServerOptions options;
        options.port = 0;
        server = std::make_unique<LobbyMasterServer>(options);
        int error = 0;
        ASSERT_TRUE(server->Open(error)) << error;
        server->SetLog([this](const std::string& line) { reports.push_back(line); });
        LobbyKitSetServer(kLoopback, server->Port());
    }
    // One frame of every side: the server, the host's lobby and game socket, the module.
    void Frame()
    {
        if (server)
            server->Poll(1);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (host)
            host->Think();
        vlNetManagerDerived::GetInstance()->Update();
        vlFeInternet::Update();
    }
    // Frames until `done`; the bound is only a safety net (the kit notices a stopped server
    // within seconds).
    bool Until(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 10000; ++frame) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }
    void LogInJoiner()
    {
        ASSERT_EQ(vlFeInternet::Login(Wide("JOINB").data()), 0);
        ASSERT_TRUE(Until([] { return vlFeInternet::IsLoggedIn(); }));
    }
    // The report line the server wrote for the host's match, or empty.
    std::string Report() const
    {
        for (auto line = reports.rbegin(); line != reports.rend(); ++line)
            if (line->rfind("report vlcar2pc ", 0) == 0)
                return *line;
        return "";
    }

    std::unique_ptr<LobbyMasterServer> server;
    std::unique_ptr<vlFeLobbyPort>     host;
    std::vector<std::string>           reports;
};

TEST_F(InternetLobby, AHostedMatchIsReportedAndTheDefaultSearchListsItWithItsValuesAndAddress)
{
    LogInJoiner();
    EXPECT_EQ(vlFeInternet::GetPublicAddress(), kLoopback);

    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    net->Host(Wide("HOSTA").data(), 4);
    host = vlFeInternetLobby::Make();
    ASSERT_TRUE(host->Init("HOSTA", "VLFHOSTA0123ABCD"));
    vlFeMatchAttributes match;
    match.city = 2;
    match.race = 3;
    match.timeOfDay = 0;
    match.cars = 6;
    ASSERT_TRUE(host->StartHosting(match));
    ASSERT_TRUE(Until([&] { return !Report().empty(); }));
    const std::string report = Report();
    for (const char* pair : {" hostname=HOSTA", " numplayers=1", " maxplayers=4", " city=2", " race=3", " tod=0", " cars=6",
                             " haspass=0", " protover=554041623"})
        EXPECT_NE(report.find(pair), std::string::npos) << pair << " in " << report;

    ASSERT_EQ(vlFeInternet::SearchByAttributes(vlFeMatchFilter{}, false), 0);
    ASSERT_TRUE(Until([] { return vlFeInternet::IsSearchComplete() && vlFeInternet::GetMatchCount() > 0; }));
    EXPECT_EQ(vlFeInternet::GetSearchState(), vlFeInternetState::kSearchComplete);
    ASSERT_EQ(vlFeInternet::GetMatchCount(), 1);
    EXPECT_EQ(Narrow(vlFeInternet::GetMatchHostName(0)), "HOSTA");
    EXPECT_EQ(vlFeInternet::GetMatchNumPlayers(0), 1);
    EXPECT_EQ(vlFeInternet::GetMatchMaxPlayers(0), 4);
    EXPECT_EQ(vlFeInternet::GetMatchCity(0), 2);
    EXPECT_EQ(vlFeInternet::GetMatchRace(0), 3);
    EXPECT_EQ(vlFeInternet::GetMatchCars(0), 6);
    EXPECT_FALSE(vlFeInternet::GetMatchHasPassword(0));
    // The server measured the host's answer: a real ping, not the unknown one.
    EXPECT_NE(vlFeInternet::GetMatchPingIcon(0), 1);
    // Reached directly at the host's game socket.
    EXPECT_FALSE(vlFeInternet::MatchNeedsNatNegotiation(0));
    sockaddr_in address{};
    ASSERT_EQ(vlFeInternet::GetMatchAttributeAddress(0, &address), 0);
    EXPECT_EQ(address.sin_port, net->GetIO().GetOwnAddress().sin_port);
    EXPECT_EQ(ntohl(address.sin_addr.s_addr), kLoopback);

    // Withdrawn, the match is gone from the next search.
    ASSERT_TRUE(host->StopHosting());
    ASSERT_EQ(vlFeInternet::SearchByAttributes(vlFeMatchFilter{}, false), 0);
    ASSERT_TRUE(Until([] { return vlFeInternet::IsSearchComplete(); }));
    EXPECT_EQ(vlFeInternet::GetMatchCount(), 0);
}

TEST_F(InternetLobby, AServerThatStopsEndsTheLoginAsALostConnectionAndALaterLoginStartsAfresh)
{
    LogInJoiner();
    server.reset();
    ASSERT_TRUE(Until([] { return !vlFeInternet::IsLoggedIn(); }));
    EXPECT_EQ(vlFeInternet::GetLoginState(), vlFeInternetState::kLoggedOut);
    EXPECT_TRUE(vlFeInternet::IsLobbyInitialised());   // the dead peer stays until the next login

    // A server again: the next login replaces the dead peer (the leak checker sees it go).
    StartServer();
    LogInJoiner();
}

}  // namespace
