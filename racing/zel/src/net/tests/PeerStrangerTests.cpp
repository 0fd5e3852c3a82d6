// The host against hostile senders on loopback: joiners that never answer, unusable key values,
// password guessing, datagrams the socket refuses, and replayed packets.

#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/net/KeyExchange.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sends a host raw datagrams that no proper peer would send and checks that they cost honest
// members nothing. SetUp opens a session of eight places, so a test can send at once. A Stranger
// only sends and reads datagrams and never completes a join, while Member gives a real, settled
// peer for tests that need a shared key. Nothing sent takes effect until the host's Update reads
// it; Feed skips the socket and hands a datagram straight to the host.
class PeerStranger : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = FreePortRun(4);
        ASSERT_NE(base, 0);
        host = std::make_unique<TestPeer>(base);
        ASSERT_TRUE(host->started);
        host->Host(Wide("H").data(), 8);
    }
    // A member that joined properly, and the host's record of it settled.
    std::unique_ptr<TestPeer> Member(const char* name)
    {
        // Members take base + 1 onwards; with the host on base, the run of four ports has room for
        // three of them.
        auto member = std::make_unique<TestPeer>(base + 1 + static_cast<int>(members++), base);
        EXPECT_TRUE(member->started);
        member->Join(host->Address(), Wide(name).data(), nullptr);
        // Index 0 is the host's and -1 means not joined, so only a positive index shows admission.
        EXPECT_TRUE(Pump({host.get(), member.get()}, [&] { return member->GetMyIndex() > 0; }));
        // The condition never holds, so the pump runs out its limit of 20 and returns false, which
        // is expected. The extra frames let the host take in the member's last answers.
        Pump({host.get(), member.get()}, [] { return false; }, 20);
        return member;
    }
    static std::uint64_t GoodPublicValue()
    {
        // The exponent is dropped because a stranger never works out the shared key; the public
        // value alone gets its request past the key check.
        std::uint64_t exponent = 0;
        return netKeyExchange::MakeKeyPair(exponent);
    }

    int                       base = 0;
    int                       members = 0;
    std::unique_ptr<TestPeer> host;
    ReportCapture             reports;
};

TEST_F(PeerStranger, JoinersFromOneAddressThatNeverAnswerLeaveRoomAndGoAtTheAnswerDeadline)
{
    // Seven joiners on one address send one request each and nothing more.
    std::vector<std::unique_ptr<Stranger>> strangers;
    // The vector keeps all seven sockets open, so they have seven different ports on one address.
    for (int i = 0; i < 7; ++i) {
        strangers.push_back(std::make_unique<Stranger>("127.0.0.5"));
        ASSERT_TRUE(strangers.back()->bound);
        ASSERT_TRUE(strangers.back()->Send(Datagram(JoinRequest(strangers.back()->Address(), GoodPublicValue()), 0),
                                           host->Address()));
    }
    host->Update();
    const std::uint32_t admitted = host->GetNow();
    // The host and one joiner. If each request got a place, 1 + 7 would fill the session and the
    // real joiner below would be refused.
    EXPECT_EQ(host->GetNumPeers(), 2) << "one slot for the address until its joiner answers";

    auto real = std::make_unique<TestPeer>(base + 1, base);
    ASSERT_TRUE(real->started);
    real->Join(host->Address(), Wide("real").data(), nullptr);
    ASSERT_TRUE(Pump({host.get(), real.get()}, [&] { return real->GetMyIndex() > 0 || !real->left.empty(); }));
    // The message is only built when the check fails, so left[0] exists whenever it is read.
    ASSERT_TRUE(real->left.empty()) << "refused with reason " << real->left[0].reason;
    // The silent joiner still holds index 1.
    EXPECT_EQ(real->GetMyIndex(), 2);

    // The silent joiner goes at its deadline; the one that answered stays.
    ASSERT_TRUE(Pump({host.get(), real.get()}, [&] { return !host->IsMember(1); }, 1000));
    EXPECT_GE(host->GetNow() - admitted, netPeerManager::kAnswerDeadlineMs);
    // Together with the line above, this allows a window of 100 ms: the silent joiner goes neither
    // early nor much too late.
    EXPECT_LT(host->GetNow() - admitted, netPeerManager::kAnswerDeadlineMs + 100);
    // Just one departure: the other six requests never became members.
    ASSERT_EQ(host->left.size(), 1u);
    EXPECT_EQ(host->left[0].reason, netReasonConnectionLost);
    ASSERT_TRUE(Pump({host.get(), real.get()}, [&] { return real->GetValidMask() == 0b101u; }));
    EXPECT_EQ(host->GetValidMask(), 0b101u);
}

TEST_F(PeerStranger, AJoinWhosePublicValueGivesNoUsableKeyIsRefused)
{
    Stranger stranger("127.0.0.5");
    ASSERT_TRUE(stranger.bound);
    const std::uint64_t kM = netKeyExchange::kModulus;
    // 0 and 1 stay 0 and 1 whatever the exponent, and kM - 1 can only give 1 or itself. The rest
    // lie outside the range and must be refused before any reduction: kM + 2 would shrink to 2,
    // which looks usable.
    const std::uint64_t kUnusable[] = {0, 1, kM - 1, kM, kM + 2, ~0ull};
    for (const std::uint64_t value : kUnusable) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(stranger.Send(Datagram(JoinRequest(stranger.Address(), value), 0), host->Address()));
        host->Update();
        EXPECT_EQ(stranger.Read().quitReasons, std::vector<int>{netReasonBadData});
        EXPECT_EQ(host->GetValidMask(), 1u);
    }
    // The largest value accepted. It comes from the address just refused six times, so bad values
    // do not count against a later join.
    ASSERT_TRUE(stranger.Send(Datagram(JoinRequest(stranger.Address(), kM - 2), 0), host->Address()));
    host->Update();
    EXPECT_TRUE(host->IsMember(1)) << "the last value of the group is one";
}

TEST_F(PeerStranger, AnAddressThatKeepsGuessingThePasswordWaitsLongerBeforeEachGuessIsChecked)
{
    host->SetPassword("Secret");
    Stranger guesser("127.0.0.6"), other("127.0.0.7");
    ASSERT_TRUE(guesser.bound && other.bound);
    const int kPutOff = 0, kAdmitted = -1;
    // Three wrong guesses are checked at once, then a wait begins. Guess e is checked at 1000 ms
    // and doubles the wait to 2000, so f at 2000 ms is put off and the right password at 3000 ms
    // gets in. The wait runs from the last guess checked: had f restarted it, the end would be
    // 4000 ms.
    const struct {
        std::uint32_t   waitMs;   // virtual time before the guess
        const char*     password;
        const Stranger* from;
        int             answer;   // a refusal's reason, kPutOff or kAdmitted
    } kGuesses[] = {
        {0, "a", &guesser, netReasonWrongPassword},
        {0, "b", &guesser, netReasonWrongPassword},
        {0, "c", &guesser, netReasonWrongPassword},
        {0, "d", &guesser, kPutOff},
        {0, "Secret", &guesser, kPutOff},
        {0, "z", &other, netReasonWrongPassword},   // another address is not slowed
        {1000, "e", &guesser, netReasonWrongPassword},
        {1000, "f", &guesser, kPutOff},             // the wait has doubled
        {1000, "Secret", &guesser, kAdmitted},
    };
    for (const auto& guess : kGuesses) {
        SCOPED_TRACE(guess.password);
        Sleep(guess.waitMs);
        ASSERT_TRUE(guess.from->Send(Datagram(JoinRequest(guess.from->Address(), GoodPublicValue(), guess.password), 0),
                                     host->Address()));
        host->Update();
        const Stranger::Answers answers = guess.from->Read();
        if (guess.answer == kAdmitted) {
            EXPECT_EQ(answers.commands, std::vector<int>{netCmdWelcome});
            EXPECT_TRUE(host->IsMember(1));
        } else if (guess.answer == kPutOff) {
            // A guess that is put off gets no answer at all, even when the password is right, so
            // the sender cannot tell which it was.
            EXPECT_TRUE(answers.commands.empty());
            EXPECT_EQ(host->GetValidMask(), 1u);
        } else {
            EXPECT_EQ(answers.quitReasons, std::vector<int>{guess.answer});
        }
    }
}

TEST_F(PeerStranger, DatagramsTheSocketRefusesOrEmptyOnesDelayNothingBehindThem)
{
    auto       member = Member("one");
    Stranger   stranger("127.0.0.5");
    ASSERT_TRUE(stranger.bound);
    // 600 bytes exceed the largest packet of 512, so receiving one fails, and an empty one gives a
    // length of 0. Neither means that the socket has nothing more to read.
    const std::vector<std::uint8_t> oversized(600, 0x80), empty;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(stranger.Send(oversized, host->Address()));
        ASSERT_TRUE(stranger.Send(empty, host->Address()));
    }
    ASSERT_TRUE(member->SendGame(40, 5, 1, false));
    // A single Update has to get past all 40 bad datagrams to reach the member's packet.
    host->Update();
    EXPECT_EQ(host->GameValues(40), std::vector<std::uint32_t>{5}) << "read in the same frame";
}

TEST_F(PeerStranger, AnUnreliablePacketIsHandledOnceHoweverOftenItArrives)
{
    auto member = Member("one");
    // The packets below are made by hand and need the pair's key to open as the member's own.
    const std::uint64_t key = host->GetPeer(1).m_SharedKey;
    ASSERT_NE(key, 0u);
    // The number the host expects next from this member, so that e counts as new.
    const std::uint32_t e = host->GetPeer(1).m_NextUnreliable;
    // Each packet carries its own number; 37 behind the newest it cannot be told from a repeat.
    const std::uint32_t kArrivals[] = {e, e, e, e + 5, e + 2, e + 2, e + 5, e + 10, e + 20, e + 30, e + 40, e + 3};
    for (const std::uint32_t n : kArrivals) {
        netPacket packet = MakePacket(40, 36, n);
        // The payload repeats the packet's number, so the received values show exactly which
        // packets were handled.
        coreStoreU32(packet.At(28), n);
        Feed(*host, Datagram(packet, key), member->Address());
    }
    // Seven of the twelve arrivals count. e + 2 is late but new, so it is handled after e + 5, in
    // order of arrival; e + 3 is also new, but 37 behind e + 40, and is dropped.
    EXPECT_EQ(host->GameValues(40), (std::vector<std::uint32_t>{e, e + 5, e + 2, e + 10, e + 20, e + 30, e + 40}));
}

} // namespace
