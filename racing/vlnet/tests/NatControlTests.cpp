// The host's NAT negotiation between members in internet play, on loopback through the lobby
// kit and our lobby server in this process: the pairs in turn, introductions at the negotiated
// addresses, failures and ejection, "failnat", and the senders the handlers refuse.

#include "platform/lobbykit/internal/LobbyWire.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"
#include "racing/vlnet/LobbyDerived.h"
#include "racing/vlnet/tests/NetManagerTestSupport.h"
#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/dat/Args.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace {

// A manager whose socket hands NAT datagrams to the lobby, as the game's receive path does.
class NatMember : public TestNetManager {
public:
    NatMember(int port, int broadcastPort) : TestNetManager(port, broadcastPort) { SetNatMode(true); }
    bool HandleForeignPacket(int, const sockaddr_in& from, const std::uint8_t* datagram, int length) override
    {
        if (!lobbywire::StartsWith(datagram, std::size_t(length), lobbywire::kNatMagic, sizeof lobbywire::kNatMagic))
            return false;
        if (vlLobby* lobby = vlLobby::GetInstance())
            lobby->HandleNatPacket(datagram, length, from);
        return true;
    }
    int HostState() const { return m_NatHostState; }
    using vlNetManager::HandleNatResult;
    using vlNetManager::HandleNatStart;
};

class NatControl : public ::testing::Test {
protected:
    void TearDown() override
    {
        members.clear();
        vlLobby::Destroy();
        LobbyNatFreeNegotiations();
        argFreeAll();   // parsing adds to the options; "failnat" must not outlive its case
        argParseString("vl2");
    }

    // Our lobby server, the lobby, and a host with `count` members that join one by one.
    void Session(int count, const LobbyServerOptions& options = {}, const char* arguments = "vl2")
    {
        argParseString(arguments);
        LobbyServerOptions chosen = options;
        chosen.port = 0;
        server = std::make_unique<LobbyMasterServer>(chosen);
        int error = 0;
        ASSERT_TRUE(server->Open(error));
        LobbyKitSetServer(0x7F000001, server->Port());
        ASSERT_NE(vlLobbyDerived::Create(), nullptr);
        const int base = FreePortRun(count + 1);
        ASSERT_NE(base, 0);
        for (int i = 0; i <= count; ++i)
            members.push_back(std::make_unique<NatMember>(base + i, base));
        members[0]->Host(Wide("H").data(), 8);
        for (int i = 1; i <= count; ++i)
            members[std::size_t(i)]->Join(members[0]->Address(), Wide("m").data(), nullptr);
    }

    // Frames of the server, the lobby and every member until `done` (bounded).
    bool Run(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 4000; ++frame) {
            server->Poll(1);
            if (vlLobby* lobby = vlLobby::GetInstance())
                lobby->Think();
            for (auto& member : members)
                member->Update();
            if (done())
                return true;
            Sleep(10);
        }
        return false;
    }

    // The pairs the host began, in order, from its display lines.
    std::vector<std::pair<int, int>> Pairs() const
    {
        std::vector<std::pair<int, int>> pairs;
        const std::regex line("Must initiate NAT negotiation between peer (\\d) and peer (\\d)");
        for (auto it = std::sregex_iterator(reports.console.begin(), reports.console.end(), line);
             it != std::sregex_iterator(); ++it)
            pairs.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
        return pairs;
    }

    NatMember& M(int i) { return *members[std::size_t(i)]; }

    std::unique_ptr<LobbyMasterServer>      server;
    std::vector<std::unique_ptr<NatMember>> members;
    ReportCapture                           reports;
};

const std::vector<std::pair<int, int>> kInTurn = {{1, 2}, {1, 3}, {2, 3}};

TEST_F(NatControl, FourMembersAreNegotiatedPairByPairAndIntroducedAtTheNegotiatedAddresses)
{
    Session(3);
    ASSERT_TRUE(Run([&] {
        return M(0).GetNumPeers() == 4 && M(0).HostState() == vlNetManager::kNatIdle && Pairs().size() == 3 &&
               M(1).IsMember(2) && M(1).IsMember(3) && M(2).IsMember(3) && M(3).IsMember(1);
    }));
    EXPECT_EQ(Pairs(), kInTurn);
    EXPECT_TRUE(M(0).AllPeersReachable());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(M(0).GetConnectionState(i), 2) << i;
    // Member 1 reaches member 2 at 2's own socket.
    EXPECT_EQ(M(1).GetPeerAddress(2).sin_port, M(2).Address().sin_port);
    EXPECT_EQ(reports.console.find("Partner did not register"), std::string::npos);
}

TEST_F(NatControl, FailedPairsAreMarkedAndAMemberTwoOthersCannotReachIsEjected)
{
    struct Case {
        int         forced;      // the server's forced result, or -1
        const char* arguments;   // the members' command line
    };
    // A forced "partner did not register" from the server, and "failnat" 100 on every member
    // (their cookies never meet, so the server's partner wait runs out).
    const Case cases[] = {{1, "vl2"}, {-1, "vl2 -failnat=100"}};
    for (const Case& test : cases) {
        LobbyServerOptions options;
        options.forcedNatResult = test.forced;
        options.partnerWaitMs = 50;
        Session(3, options, test.arguments);
        // Every pair fails in turn; then member 1, whom both others failed to reach, goes. Once
        // it has gone, members 2 and 3 each failed with one other only, and stay.
        ASSERT_TRUE(Run([&] {
            return Pairs().size() == 3 && !M(0).IsMember(1) && M(0).HostState() == vlNetManager::kNatIdle;
        })) << test.arguments;
        EXPECT_EQ(Pairs(), kInTurn) << test.arguments;
        EXPECT_NE(reports.console.find("Peer 1 left (reason 11)"), std::string::npos);
        EXPECT_TRUE(M(0).IsMember(2) && M(0).IsMember(3));
        EXPECT_EQ(M(0).GetConnectionState(2), 4);
        EXPECT_EQ(M(0).GetConnectionState(3), 4);
        EXPECT_NE(reports.console.find("vlNetManager::HandleNatResult - Deadbeat Partner"), std::string::npos);
        if (test.forced < 0) {
            EXPECT_NE(reports.console.find("Intentionally failing NAT negotiation with peer"), std::string::npos);
        }
        TearDown();
        reports.Clear();
    }
}

TEST_F(NatControl, AMemberWithoutALobbyReportsAFailureInsteadOfHoldingThePair)
{
    Session(2);
    vlLobby::Destroy();   // the members have no lobby to negotiate with
    ASSERT_TRUE(Run([&] { return Pairs().size() == 1 && M(0).HostState() == vlNetManager::kNatIdle; }));
    EXPECT_NE(reports.console.find("vlNetManager::HandleNatStart - vlLobby::GetInstance()==0"), std::string::npos);
    EXPECT_EQ(M(0).GetConnectionState(1), 4);   // the pair is recorded as failed
    EXPECT_EQ(M(0).GetConnectionState(2), 4);
}

TEST_F(NatControl, NatMessagesFromTheWrongSenderAreRefused)
{
    Session(2);
    ASSERT_TRUE(Run([&] { return M(0).GetNumPeers() == 3 && M(0).HostState() == vlNetManager::kNatIdle &&
                                 M(1).IsMember(2); }));
    reports.Clear();
    netPacket start = MakePacket(VLNET_NAT_START, vlNetManager::kNatStartBytes);
    *start.At(32) = 1;
    *start.At(33) = 2;
    M(1).HandleNatStart(start, 2);   // from member 2, not the host
    netPacket result = MakePacket(VLNET_NAT_RESULT, vlNetManager::kNatResultBytes);
    *result.At(28) = 4;
    M(0).HandleNatResult(result, 1);   // no pair is being negotiated
    EXPECT_NE(reports.console.find("vlNetManager::HandleNatStart - not from the host"), std::string::npos);
    EXPECT_NE(reports.console.find("vlNetManager::HandleNatResult - not from the pair being negotiated"),
              std::string::npos);
    EXPECT_EQ(M(0).HostState(), vlNetManager::kNatIdle);
    EXPECT_EQ(M(0).GetConnectionState(1), 2);   // no failure was recorded
}

}  // namespace
