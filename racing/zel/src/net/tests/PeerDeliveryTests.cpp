// Delivery by the peer manager: reliable packets through loss, in order and once; the per-frame
// limit; full queues; sequence windows; acknowledgements; the outgoing cap; and the checks every
// received datagram passes before anything acts on it.

#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

// A host and two members that know each other.
class PeerDelivery : public ::testing::Test {
protected:
    // Members join one after the other, so one always gets index 1 and two gets index 2; the
    // tests' masks and GetPeer calls rely on this. The wait ends only when both members know each
    // other, since some packets go straight from one to the other.
    void SetUp() override
    {
        const int base = FreePortRun(4);
        ASSERT_NE(base, 0);
        host = std::make_unique<TestPeer>(base);
        one = std::make_unique<TestPeer>(base + 1, base);
        two = std::make_unique<TestPeer>(base + 2, base);
        host->Host(Wide("H").data(), 4);
        one->Join(host->Address(), Wide("one").data(), nullptr);
        ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return one->GetMyIndex() == 1; }));
        two->Join(host->Address(), Wide("two").data(), nullptr);
        ASSERT_TRUE(Pump({host.get(), one.get(), two.get()},
                         [&] { return two->GetMyIndex() == 2 && one->IsMember(2) && two->IsMember(1); }));
        // Let the last acknowledgements settle.
        Pump({host.get(), one.get(), two.get()}, [] { return false; }, 150);
        // Drops the reports of the joining, so a test finds only what it caused itself.
        reports.Clear();
    }
    // The loss setting is shared by all peers. Resetting it here also covers a test that leaves
    // early on a failed assertion.
    void TearDown() override { WinsockSetDatagramLoss(0, 0); }

    std::unique_ptr<TestPeer> host, one, two;
    ReportCapture             reports;
};

TEST_F(PeerDelivery, TwoHundredReliablePacketsThroughThirtyPercentLossArriveOnceEachInOrder)
{
    WinsockSetDatagramLoss(30, 20240601);
    std::uint32_t sent = 0;
    const bool    delivered = Pump(
        {host.get(), one.get(), two.get()},
        [&] {
            // Refills the queue whenever acknowledgements have made room. The number advances only
            // after a successful send, so a refused value is tried again and the sequence has no
            // gap.
            while (sent < 200 && one->GetPeer(2).m_Queue.Size() < netReliableQueue::kCapacity &&
                   one->SendGame(41, sent, 1u << 2))
                ++sent;
            // At least 200, not exactly 200: a packet delivered twice also ends the wait and is
            // then caught by the comparison with 0 to 199.
            return two->GameValues(41).size() >= 200;
        },
        40000);
    WinsockSetDatagramLoss(0, 0);
    ASSERT_TRUE(delivered) << two->GameValues(41).size() << " of 200";
    std::vector<std::uint32_t> expected(200);
    std::iota(expected.begin(), expected.end(), 0u);
    EXPECT_EQ(two->GameValues(41), expected);
}

TEST_F(PeerDelivery, TheEleventhReliableSendOfAFrameLeavesInTheNextFrame)
{
    // Joining has already sent packets, so the test looks at differences from this count.
    const std::uint32_t before = one->GetPeer(0).m_Traffic.packetsSent;
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(one->SendGame(42, static_cast<std::uint32_t>(i), 1));
    // All eleven sends succeeded, but only ten left; the last waits in the queue until Update
    // starts the next frame.
    EXPECT_EQ(one->GetPeer(0).m_Traffic.packetsSent - before, 10u);
    one->Update();
    EXPECT_EQ(one->GetPeer(0).m_Traffic.packetsSent - before, 11u);
    ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return host->GameValues(42).size() == 11; }));
    EXPECT_EQ(host->GameValues(42).back(), 10u);
}

TEST_F(PeerDelivery, ThirtyTwoUnacknowledgedPacketsFailASendToTheWholeMask)
{
    // Member 2 stops answering; member 1 goes on.
    int queued = 0;
    // Two is left out of the pump, so nothing it is sent gets acknowledged. Reaching 32 takes
    // several rounds because member 1, who is in the same mask, has to free its own queue along
    // the way. At the end member 1's queue is empty and member 2's is full.
    ASSERT_TRUE(Pump({host.get(), one.get()}, [&] {
        while (queued < 32 && host->SendGame(43, static_cast<std::uint32_t>(queued), 0b110))
            ++queued;
        return queued == 32 && host->GetPeer(1).m_Queue.Empty();
    }));
    EXPECT_TRUE(host->GetPeer(2).m_Queue.Full());
    const std::uint32_t oneSent = host->GetPeer(1).m_Traffic.packetsSent;
    // One full queue in the mask refuses the send for everybody, so no packet reaches just some of
    // its recipients. The next line shows that an unreliable send is refused in the same way.
    EXPECT_FALSE(host->SendGame(43, 99, 0b110));
    EXPECT_FALSE(host->SendGame(43, 99, 0b110, false));
    EXPECT_NE(reports.console.find("Dropped reliable packet of type  to peer 2"), std::string::npos);
    EXPECT_EQ(host->GetPeer(1).m_Traffic.packetsSent, oneSent) << "nothing went to member 1 either";
    // With member 2 out of the mask the same host can send again.
    EXPECT_TRUE(host->SendGame(43, 100, 0b010));
}

TEST_F(PeerDelivery, APacketTooLongToSealIsRefusedAtTheSend)
{
    // Sealed packets take the next 8k + 1 bytes: 505 makes 505, 506 would make 513.
    const struct {
        int  length;
        bool sent;
    } cases[] = {{505, true}, {506, false}, {512, false}};
    // The limit comes from the sealed size, not from the delivery, so both kinds of send must give
    // the same answers.
    for (bool reliable : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.length) + (reliable ? " reliable" : ""));
            reports.Clear();
            const std::uint32_t before = one->GetPeer(0).m_Traffic.packetsSent;
            EXPECT_EQ(one->SendGame(44, 7, 1, reliable, c.length), c.sent);
            EXPECT_EQ(one->GetPeer(0).m_Traffic.packetsSent - before, c.sent ? 1u : 0u);
            if (!c.sent) {
                // A refused reliable packet must not stay queued, where it would hold up those
                // behind it.
                EXPECT_TRUE(one->GetPeer(0).m_Queue.Empty());
                EXPECT_NE(reports.console.find("is " + std::to_string(c.length) + " bytes, too long to seal"),
                          std::string::npos);
            }
            // Waits for the acknowledgement, so the next case starts with an empty queue.
            ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return one->GetPeer(0).m_Queue.Empty(); }));
        }
    // Of the six sends only the two of 505 bytes went out, one reliable and one unreliable.
    EXPECT_EQ(host->GameValues(44).size(), 2u);
    // A plain command goes as it is, whatever its length.
    const std::uint32_t before = one->GetPeer(0).m_Traffic.packetsSent;
    EXPECT_TRUE(one->SendGame(netCmdHostInfo, 7, 1, false, 512));
    EXPECT_EQ(one->GetPeer(0).m_Traffic.packetsSent - before, 1u);
}

TEST_F(PeerDelivery, SequenceNumbersOutsideTheirWindowsAreDropped)
{
    // An unreliable number may be up to 10 ahead: with 4 expected, 14 passes and moves the
    // expectation to 15, while 15 is refused. A late number passes without moving it back. A
    // reliable number has to match exactly, and a refusal leaves the expectation alone.
    const struct {
        bool          reliable;
        int           sender;
        std::uint32_t expected, number;
        bool          accepted;
        std::uint32_t expectedAfter;
    } kCases[] = {
        {false, 1, 4, 15, false, 4},   // more than 10 ahead
        {false, 1, 4, 14, true, 15},
        {false, 1, 4, 3, true, 4},     // late ones are still handled
        {false, 0, 4, 0, true, 4},     // the host's refusals carry 0
        {false, 1, 4, 0, false, 4},
        {true, 1, 5, 5, true, 6},
        {true, 1, 5, 7, false, 5},     // strictly in order: it comes again
        {true, 1, 5, 3, false, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.reliable ? "reliable " : "unreliable ") << c.number);
        // The counters are set directly, so each row starts from its own state and does not depend
        // on the rows before it.
        netPeer& peer = host->Peer(c.sender);
        (c.reliable ? peer.m_NextReliable : peer.m_NextUnreliable) = c.expected;
        peer.m_SeenUnreliable = 0;   // none of the numbers below the expected one has come yet
        // The reliable bit travels inside the sequence field, while the counters hold the bare
        // number: 5 with the bit set moves the expectation to 6.
        const netPacket packet = MakePacket(40, 32, c.number | (c.reliable ? netReliableBit : 0));
        const bool      accepted = c.reliable ? host->CheckReliableSequence(packet, c.sender)
                                              : host->CheckUnreliableSequence(packet, c.sender);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(c.reliable ? peer.m_NextReliable : peer.m_NextUnreliable, c.expectedAfter);
    }
}

TEST_F(PeerDelivery, AResentPacketAlreadyReceivedIsDroppedAndAcknowledgedOnceMore)
{
    // The packet has to leave before the loss is switched on, or it would be lost itself instead
    // of the acknowledgement.
    ASSERT_TRUE(one->SendGame(44, 1, 1));
    WinsockSetDatagramLoss(100, 1);   // the host's acknowledgement is lost
    host->Update();
    WinsockSetDatagramLoss(0, 0);
    ASSERT_EQ(host->GameValues(44).size(), 1u);
    // Until this interval has passed, Update would not send the unacknowledged packet again.
    Sleep(netPeerManager::kResendMs);
    one->Update();   // sends it again
    const std::uint32_t sentBefore = host->GetPeer(1).m_Traffic.packetsSent;
    host->Update();
    // Still one value: the duplicate was recognised by its number and not delivered a second time.
    EXPECT_EQ(host->GameValues(44).size(), 1u);
    EXPECT_EQ(host->GetPeer(1).m_Traffic.packetsSent - sentBefore, 1u) << "one bare ACK";
    one->Update();
    // The repeated acknowledgement is what empties the sender's queue; if duplicates were dropped
    // silently, the packet would be sent again and again.
    EXPECT_TRUE(one->GetPeer(0).m_Queue.Empty());
}

TEST_F(PeerDelivery, AReliablePacketToSeveralMembersIsOneBufferUntilTheLastAcknowledges)
{
    ASSERT_TRUE(host->SendGame(45, 5, 0b110));
    EXPECT_EQ(host->GetSendBuffers().GetUsedCount(), 1);
    // The pool was empty, so the packet sits in buffer 0, with one reference for each of the two
    // recipients.
    EXPECT_EQ(host->GetSendBuffers().GetRefCount(0), 2);
    // Only member 1 is pumped, so its reference goes while member 2's still keeps the buffer in
    // use.
    ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return host->GetPeer(1).m_Queue.Empty(); }));
    EXPECT_EQ(host->GetSendBuffers().GetUsedCount(), 1);
    ASSERT_TRUE(Pump({host.get(), two.get()}, [&] { return host->GetPeer(2).m_Queue.Empty(); }));
    EXPECT_EQ(host->GetSendBuffers().GetUsedCount(), 0);
}

TEST_F(PeerDelivery, OverTheOutgoingCapSendsSucceedWhileNothingLeavesAndTheyCountAsDropped)
{
    // One above the cap is enough to hold back the unreliable send below.
    host->SetOutRate(netPeerManager::kOutgoingCapKbit + 1);
    const std::uint32_t sent = host->GetTraffic().packetsSent;
    // The caller is told of success although nothing leaves; only the dropped counters, the total
    // and the peer's own, show the difference.
    EXPECT_TRUE(host->SendGame(46, 1, 0b010, false));
    EXPECT_EQ(host->GetTraffic().packetsSent, sent);
    EXPECT_EQ(host->GetTraffic().packetsDropped, 1u);
    EXPECT_EQ(host->GetPeer(1).m_Traffic.packetsDropped, 1u);
    // Gives member 1 time to receive, so that the empty list below means something.
    Pump({one.get()}, [] { return false; }, 20);
    EXPECT_TRUE(one->GameValues(46).empty());
}

TEST_F(PeerDelivery, DatagramsAreCheckedBeforeAnythingActsOnThem)
{
    // The key the host shares with member 1, so sealed datagrams made here open as if that member
    // had sent them.
    const std::uint64_t key = host->GetPeer(1).m_SharedKey;
    const sockaddr_in   member = one->Address();
    sockaddr_in         stranger = member;
    // The same address with another port belongs to no member.
    stranger.sin_port = htons(9);

    // A plain datagram of 100 bytes that says 96.
    netPacket plain = MakePacket(netCmdQueryHosts, 100);
    // A key of 0 makes a plain datagram. Byte 2 is the low byte of the length, so changing it
    // leaves 100 bytes that claim to be 96.
    std::vector<std::uint8_t> datagram = Datagram(plain, 0);
    datagram[2] = 96;
    Feed(*host, datagram, member);
    EXPECT_NE(reports.console.find("reported length 96 (actually 100) dropped (unencrypted)"), std::string::npos);

    // 97 encrypted bytes (8 x 12 + 1) carrying 92: accepted.
    host->Peer(1).m_NextReliable = 1000;
    // Acceptance moves the expected reliable number to 1001. Most of the reliable cases below
    // carry that number, so their sequence is right and only the check under test can refuse them.
    Feed(*host, Datagram(MakePacket(47, 92, netReliableBit | 1000), key), member);
    EXPECT_EQ(host->GameValues(47).size(), 1u);

    // Each row has one thing wrong, and report is the piece of the message that proves the
    // intended check refused it.
    const struct {
        const char* name;
        netPacket   packet;
        bool        sealed;
        sockaddr_in from;
        const char* report;
    } kDropped[] = {
        {"encrypted length 26", MakePacket(48, 26, netReliableBit | 1001), true, member, "reported length 26"},
        {"short QUIT", MakePacket(netCmdQuit, 30, 5), true, member, "shorter than its 32 bytes"},
        {"short phase", MakePacket(netCmdPhaseReady, 29, netReliableBit | 1001), true, member, "shorter than its 32"},
        {"short NEW_JOIN", MakePacket(netCmdNewJoin, 100, netReliableBit | 1001), false, member, "shorter than its 120"},
        {"short WELCOME", MakePacket(netCmdWelcome, 150, netReliableBit | 1001), false, member, "shorter than its 184"},
        {"short REQUEST_JOIN", MakePacket(netCmdRequestJoin, 140, netReliableBit | 1), false, stranger,
         "shorter than its 152"},
        {"plain QUIT from a member", MakePacket(netCmdQuit, 32, 6), false, member, "arrived unencrypted"},
        {"plain game command", MakePacket(48, 40, netReliableBit | 1001), false, member, "arrived unencrypted"},
        {"game command from no member", MakePacket(48, 40, 7), true, stranger, "unrecognized peer"},
    };
    for (const auto& c : kDropped) {
        SCOPED_TRACE(c.name);
        reports.Clear();
        Feed(*host, Datagram(c.packet, c.sealed ? key : 0), c.from);
        EXPECT_NE(reports.console.find(c.report), std::string::npos) << reports.console;
        EXPECT_TRUE(host->GameValues(48).empty());
    }
    // No QUIT among the refused datagrams removed anybody: slots 0, 1 and 2 are still valid.
    EXPECT_EQ(host->GetValidMask(), 0b111u);
    // The refused packets did not use up number 1001, so a proper packet with that number could
    // still be taken.
    EXPECT_EQ(host->GetPeer(1).m_NextReliable, 1001u);

    // A changed byte fails the digest.
    reports.Clear();
    datagram = Datagram(MakePacket(49, 40, 8), key);
    // Byte 20 lies in the cipher block of bytes 17 to 24. Deciphering scrambles that block and
    // flips one bit of byte 28, while the length in bytes 2 and 3 stays intact, so the length
    // check alone would not notice.
    datagram[20] ^= 1;
    Feed(*host, datagram, member);
    EXPECT_TRUE(host->GameValues(49).empty());

    // A QUIT naming an index past the session's is refused, not used.
    reports.Clear();
    // The expectation is set to the packet's own number, so the QUIT passes the sequence check and
    // reaches the code that reads its index.
    host->Peer(1).m_NextReliable = 2000;
    netPacket quit = MakePacket(netCmdQuit, 32, netReliableBit | 2000);
    *quit.At(28) = 200;
    Feed(*host, Datagram(quit, key), member);
    EXPECT_NE(reports.console.find("Received bogus Quit"), std::string::npos);
    // The session was opened for 4, so index 200 names no slot, and the sender must not be removed
    // in its place.
    EXPECT_EQ(host->GetValidMask(), 0b111u);
}

} // namespace
