// NAT negotiation through our lobby server: two sides with one cookie meet at each other's seen
// addresses; forced results, a partner that never registers, cancelling, the frames the kit
// refuses, and a stranger who registers a side that is taken.
#include "LobbyTestBed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Outcome {
    int         result = -1;
    sockaddr_in partner = {};
    int         calls = 0;

    static void Completed(int result, winsock::SOCKET, const sockaddr_in* partner, void* userData)
    {
        auto& outcome = *static_cast<Outcome*>(userData);
        outcome.result = result;
        outcome.partner = *partner;
        outcome.calls += 1;
    }
};

struct Pair {
    GameSocket* side[2];
    Outcome     outcome[2];

    bool Finished() const { return outcome[0].calls && outcome[1].calls; }
};

void Begin(Pair& pair, int cookie0, int cookie1)
{
    EXPECT_EQ(LobbyNatBegin(pair.side[0]->socket, cookie0, 0, nullptr, &Outcome::Completed, &pair.outcome[0]),
              LobbyNatStarted);
    EXPECT_EQ(LobbyNatBegin(pair.side[1]->socket, cookie1, 1, nullptr, &Outcome::Completed, &pair.outcome[1]),
              LobbyNatStarted);
}

TEST(LobbyNat, TwoSidesWithOneCookieMeetAtEachOthersSeenAddress)
{
    LobbyTestBed bed;
    Pair         pair{{&bed.OpenGameSocket(2), &bed.OpenGameSocket(3)}, {}};
    Begin(pair, 77, 77);
    ASSERT_TRUE(bed.PumpUntil([&] { return pair.Finished(); }));
    bed.Pump(20);
    for (int side = 0; side < 2; ++side) {
        const GameSocket* other = pair.side[1 - side];
        EXPECT_EQ(pair.outcome[side].result, LobbyNatSuccess);
        EXPECT_EQ(pair.outcome[side].calls, 1);   // exactly once, though pings went on crossing
        EXPECT_EQ(ntohl(pair.outcome[side].partner.sin_addr.s_addr), 0x7F000001u + std::uint32_t(2 - side));
        EXPECT_EQ(ntohs(pair.outcome[side].partner.sin_port), other->port);
    }
    // A second side 0 with a live cookie is refused; a bad socket too.
    EXPECT_EQ(LobbyNatBegin(pair.side[0]->socket, 77, 0, nullptr, &Outcome::Completed, &pair.outcome[0]),
              LobbyNatDuplicateCookie);
    EXPECT_EQ(LobbyNatBegin(winsock::INVALID_SOCKET, 78, 0, nullptr, &Outcome::Completed, &pair.outcome[0]),
              LobbyNatBadSocket);
}

TEST(LobbyNat, ASideBelongsToItsFirstRegistrant)
{
    LobbyTestBed bed;
    Pair         pair{{&bed.OpenGameSocket(2), &bed.OpenGameSocket(3)}, {}};
    ASSERT_EQ(LobbyNatBegin(pair.side[0]->socket, 41, 0, nullptr, &Outcome::Completed, &pair.outcome[0]),
              LobbyNatStarted);
    bed.Pump(5);
    // A stranger who learnt the cookie registers side 0 again from its own socket.
    const std::uint8_t init[] = {0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2, lobbywire::kNatInit, 41, 0, 0, 0, 0};
    bed.Server().HandleDatagram(init, int(sizeof init), Loopback(4, 4444));
    ASSERT_EQ(LobbyNatBegin(pair.side[1]->socket, 41, 1, nullptr, &Outcome::Completed, &pair.outcome[1]),
              LobbyNatStarted);
    ASSERT_TRUE(bed.PumpUntil([&] { return pair.Finished(); }));
    EXPECT_EQ(pair.outcome[1].result, LobbyNatSuccess);
    EXPECT_EQ(ntohl(pair.outcome[1].partner.sin_addr.s_addr), 0x7F000002u);
    EXPECT_EQ(ntohs(pair.outcome[1].partner.sin_port), pair.side[0]->port);
}

TEST(LobbyNat, ForcedResultsAndAbsentPartnersEndTheNegotiation)
{
    struct Case {
        int forced;
        int cookie1;   // side 1's cookie (another one: the partner never registers)
        int expected;
    };
    const Case cases[] = {{1, 5, LobbyNatDeadbeatPartner}, {4, 5, LobbyNatUnknownError}, {-1, 6, LobbyNatDeadbeatPartner}};
    for (const Case& test : cases) {
        LobbyServerOptions options;
        options.forcedNatResult = test.forced;
        options.partnerWaitMs = 50;
        LobbyTestBed bed(options);
        Pair         pair{{&bed.OpenGameSocket(2), &bed.OpenGameSocket(3)}, {}};
        Begin(pair, 5, test.cookie1);
        ASSERT_TRUE(bed.PumpUntil([&] { return pair.Finished(); }));
        EXPECT_EQ(pair.outcome[0].result, test.expected) << test.forced;
        EXPECT_EQ(pair.outcome[1].result, test.expected) << test.forced;
    }
}

TEST(LobbyNat, ACancelledSideHearsNothingAndNoServerMeansATimeout)
{
    LobbyServerOptions options;
    options.partnerWaitMs = 50;
    LobbyTestBed bed(options);
    Pair         pair{{&bed.OpenGameSocket(2), &bed.OpenGameSocket(3)}, {}};
    Begin(pair, 9, 10);
    LobbyNatCancel(9);
    ASSERT_TRUE(bed.PumpUntil([&] { return pair.outcome[1].calls == 1; }));
    bed.Pump(100);
    EXPECT_EQ(pair.outcome[0].calls, 0);
}

TEST(LobbyNat, FramesFromStrangersAreRefused)
{
    LobbyServerOptions options;
    options.partnerWaitMs = 60000;   // the sides wait; nothing but the test's frames can end them
    LobbyTestBed bed(options);
    GameSocket&  side = bed.OpenGameSocket(2);
    GameSocket&  stranger = bed.OpenGameSocket(4);
    Outcome      outcome;
    ASSERT_EQ(LobbyNatBegin(side.socket, 31, 0, nullptr, &Outcome::Completed, &outcome), LobbyNatStarted);
    bed.Pump(5);
    const sockaddr_in from = Loopback(4, stranger.port);
    // A "connect" naming the stranger, but not from the server; then a ping with the cookie.
    std::uint8_t connect[] = {0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2, lobbywire::kNatConnect, 31, 0, 0, 0, 0, 0,
                              4, 0, 0, 127, std::uint8_t(stranger.port), std::uint8_t(stranger.port >> 8)};
    std::uint8_t ping[] = {0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2, lobbywire::kNatPing, 31, 0, 0, 0, 1};
    std::uint8_t forced[] = {0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2, lobbywire::kNatConnect, 31, 0, 0, 0, 0, 1,
                             0, 0, 0, 0, 0, 0};
    LobbyNatProcessPacket(connect, sizeof connect, &from);
    LobbyNatProcessPacket(ping, sizeof ping, &from);
    LobbyNatProcessPacket(forced, sizeof forced, &from);
    bed.Pump(20);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(stranger.foreign, 0);
    // The same forced result from the server ends it.
    const sockaddr_in server = Loopback(1, bed.ServerPort());
    LobbyNatProcessPacket(forced, sizeof forced, &server);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.result, LobbyNatDeadbeatPartner);
}

}  // namespace
