// Sessions of the peer manager on loopback: finding the host, joining with the key exchange,
// introductions, refusals with their reasons, leaving and ejection.

#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs whole sessions between a host and up to five joiners on loopback and checks who gets in, at
// which index, and what everyone learns when somebody leaves. SetUp only starts the host's socket;
// a test must call Host with its own size before anyone joins. Joiner makes a peer, JoinByAddress
// sends its request, and JoinAndSettle pumps until all know each other, so joining one by one
// gives predictable indexes. Results show in the masks, names, keys and the left and received
// records.
class PeerSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = FreePortRun(12);
        ASSERT_NE(base, 0);
        host = std::make_unique<TestPeer>(base);
        ASSERT_TRUE(host->started);
    }
    // The slot is an offset from the base port, not a member index: a peer made for slot 4 can
    // become member 2.
    std::unique_ptr<TestPeer> Joiner(int slot)
    {
        auto joiner = std::make_unique<TestPeer>(base + slot, base);
        EXPECT_TRUE(joiner->started);
        return joiner;
    }
    // Returns without waiting for an answer; the caller has to pump both sides to see one.
    void JoinByAddress(TestPeer& joiner, const char* name, const char* password = nullptr)
    {
        joiner.Join(host->Address(), Wide(name).data(), password);
    }
    // Joins `joiner` and waits until it and every earlier member know each other.
    void JoinAndSettle(std::vector<TestPeer*> members, TestPeer& joiner, const char* name)
    {
        JoinByAddress(joiner, name);
        // The joiner must not be in the list already, as it is added here.
        std::vector<netPeerManager*> all(members.begin(), members.end());
        all.push_back(&joiner);
        ASSERT_TRUE(PumpAll(all, [&] {
            // Checks every ordered pair, each peer with itself included: three peers make nine
            // checks. An index below zero means not admitted yet and is tested first, so IsMember
            // is never asked about it.
            for (netPeerManager* m : all)
                for (netPeerManager* other : all)
                    if (other->GetMyIndex() < 0 || !m->IsMember(other->GetMyIndex()))
                        return false;
            return true;
        }));
    }
    // Updates all peers once before each check, and gives up after 3000 frames of Sleep(10), 30
    // seconds by that count. A condition met in the first frame costs no sleep.
    static bool PumpAll(const std::vector<netPeerManager*>& all, const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 3000; ++frame) {
            for (netPeerManager* m : all)
                m->Update();
            if (done())
                return true;
            Sleep(10);
        }
        return false;
    }

    int                       base = 0;
    std::unique_ptr<TestPeer> host;
    ReportCapture             reports;
};

TEST_F(PeerSession, AQueryFindsTheHostAndMembersIntroducedByItTalkDirectlyEncrypted)
{
    host->Host(Wide("A").data(), 4);
    auto first = Joiner(1);
    auto second = Joiner(2);
    first->QueryHosts();   // answered by HOST_INFO; this layer joins the first host that answers
    ASSERT_TRUE(Pump({host.get(), first.get()}, [&] { return first->GetMyIndex() == 1; }));
    JoinAndSettle({host.get(), first.get()}, *second, "C");
    EXPECT_EQ(second->GetMyIndex(), 2);
    // The first joiner came in through the query and never gave a name, so the others know it by
    // this one.
    EXPECT_EQ(Narrow(host->GetPeerName(1)), "somebody");
    EXPECT_EQ(Narrow(first->GetPeerName(0)), "A");
    EXPECT_EQ(Narrow(first->GetPeerName(2)), "C");
    EXPECT_EQ(Narrow(second->GetPeerName(1)), "somebody");
    // Every pair agreed on a key of its own.
    const std::uint64_t pair12 = first->GetPeer(2).m_SharedKey;
    // Checked before the comparison, because two sides without a key would also be equal.
    EXPECT_NE(pair12, 0u);
    EXPECT_EQ(second->GetPeer(1).m_SharedKey, pair12);
    EXPECT_EQ(host->GetPeer(1).m_SharedKey, first->GetPeer(0).m_SharedKey);
    EXPECT_EQ(host->GetPeer(2).m_SharedKey, second->GetPeer(0).m_SharedKey);
    // Keys belong to a pair, not to the host: its keys with members 1 and 2 must differ.
    EXPECT_NE(host->GetPeer(1).m_SharedKey, host->GetPeer(2).m_SharedKey);

    // One game packet of 36 bytes from 1 straight to 2: 41 bytes on the wire, none via the host.
    const std::uint32_t hostHeard = host->GetPeer(1).m_Traffic.packetsReceived;
    // The last argument is a mask of receivers; bit 2 alone means member 2.
    ASSERT_TRUE(first->SendGame(40, 77, 1u << 2));
    ASSERT_TRUE(Pump({host.get(), first.get(), second.get()}, [&] { return !second->received.empty(); }));
    EXPECT_EQ(second->received[0].sender, 1);
    EXPECT_EQ(second->GameValues(40), std::vector<std::uint32_t>{77});
    EXPECT_EQ(second->GetPeer(1).m_Traffic.bytesReceived, 41u);
    EXPECT_TRUE(host->received.empty());
    EXPECT_EQ(host->GetPeer(1).m_Traffic.packetsReceived, hostHeard);
}

TEST_F(PeerSession, RefusedJoinsCarryTheirReasonsToTheJoiner)
{
    // Each row sets up the host, the password offered and the expected outcome. In the full case a
    // size of 1 leaves no room, as the host takes the only place itself.
    const struct {
        const char* name;
        int         size;
        bool        sealed;
        const char* password;
        const char* offered;
        int         reason;   // 0: admitted
    } kCases[] = {
        {"sealed", 4, true, nullptr, nullptr, netReasonSealed},
        {"full", 1, false, nullptr, nullptr, netReasonFull},
        {"no password", 4, false, "Secret", nullptr, netReasonNoPassword},
        {"only the case differs", 4, false, "Secret", "secret", netReasonWrongPassword},
        {"right password", 4, false, "Secret", "Secret", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        host = std::make_unique<TestPeer>(base);
        host->Host(Wide("H").data(), c.size);
        // Seal and password have to be in place before the joiner's request is read.
        host->SetSessionSealed(c.sealed);
        host->SetPassword(c.password);
        // Lives for one case only, which frees its port for the next case's joiner.
        auto joiner = Joiner(1);
        JoinByAddress(*joiner, "J", c.offered);
        // Either outcome ends the wait, so a refusal does not have to run into the pump's limit.
        ASSERT_TRUE(Pump({host.get(), joiner.get()},
                         [&] { return !joiner->left.empty() || joiner->GetMyIndex() == 1; }));
        if (c.reason == 0) {
            EXPECT_TRUE(host->IsMember(1));
            continue;
        }
        EXPECT_EQ(joiner->left[0].index, 0);
        EXPECT_EQ(joiner->left[0].reason, c.reason);
        EXPECT_EQ(joiner->GetMyIndex(), -1);
        EXPECT_EQ(joiner->GetValidMask(), 0u);
        // Only the host's bit is left: a refused joiner holds no place.
        EXPECT_EQ(host->GetValidMask(), 1u);
    }
}

TEST_F(PeerSession, MembersZeroOneAndThreeAdmitTheNextAsTwoAndAFullSessionRefuses)
{
    host->Host(Wide("H").data(), 4);
    auto one = Joiner(1), two = Joiner(2), three = Joiner(3), four = Joiner(4), five = Joiner(5);
    JoinAndSettle({host.get()}, *one, "one");
    JoinAndSettle({host.get(), one.get()}, *two, "two");
    JoinAndSettle({host.get(), one.get(), two.get()}, *three, "three");
    ASSERT_EQ(three->GetMyIndex(), 3);
    // The leaver is not pumped afterwards, so what Quit sends by itself has to reach the others.
    two->Quit(netReasonClientQuit);
    // Bits 0, 1 and 3 are set and bit 2 is clear: all who remain agree that member 2 is gone.
    ASSERT_TRUE(Pump({host.get(), one.get(), three.get()},
                     [&] { return host->GetValidMask() == 0b1011 && one->GetValidMask() == 0b1011 &&
                                  three->GetValidMask() == 0b1011; }));
    EXPECT_EQ(one->left.back().index, 2);
    EXPECT_EQ(one->left.back().reason, netReasonClientQuit);
    JoinAndSettle({host.get(), one.get(), three.get()}, *four, "four");
    // The freed index is given out again, although this peer was the fourth to be made and member
    // 3 is still there.
    EXPECT_EQ(four->GetMyIndex(), 2);
    // Members 0 to 3 now fill all four places, so the next request must fail.
    JoinByAddress(*five, "five");
    ASSERT_TRUE(Pump({host.get(), five.get()}, [&] { return !five->left.empty(); }));
    EXPECT_EQ(five->left[0].reason, netReasonFull);
}

TEST_F(PeerSession, AnEjectedMemberResetsAndReportsItsOwnNameWhileOthersSeeItGo)
{
    host->Host(Wide("H").data(), 4);
    auto one = Joiner(1), two = Joiner(2), three = Joiner(3);
    JoinAndSettle({host.get()}, *one, "one");
    JoinAndSettle({host.get(), one.get()}, *two, "two");
    JoinAndSettle({host.get(), one.get(), two.get()}, *three, "three");

    // A QUIT from member 2 naming member 3 is refused by the host.
    netPacket bogus = MakePacket(netCmdQuit, netQuitBytes);
    *bogus.At(28) = 3;
    ASSERT_TRUE(two->SendRel(bogus, 1));
    ASSERT_TRUE(Pump({host.get(), two.get()}, [&] { return reports.console.find("Received bogus Quit") != std::string::npos; }));
    EXPECT_TRUE(host->IsMember(3));

    host->Eject(1, netReasonEjected);
    // Waits for all three, since the ejected member and the ones who stay each learn of it
    // separately.
    ASSERT_TRUE(Pump({host.get(), one.get(), two.get(), three.get()},
                     [&] { return !one->left.empty() && !two->left.empty() && !three->left.empty(); }));
    // The ejected member reports index 0 although it was member 1, while the others below see
    // index 1.
    EXPECT_EQ(one->left[0].index, 0);
    EXPECT_EQ(one->left[0].reason, netReasonEjected);
    // The name has to outlive the reset, or the report would come without it.
    EXPECT_EQ(one->left[0].name, "one");
    EXPECT_FALSE(one->left[0].wasHost);
    EXPECT_EQ(one->GetMyIndex(), -1);
    EXPECT_EQ(two->left[0].index, 1);
    EXPECT_EQ(two->left[0].reason, netReasonEjected);
    EXPECT_EQ(two->left[0].name, "one");
    EXPECT_EQ(host->left[0].index, 1);
    // Bits 0, 2 and 3: only member 1 has gone.
    EXPECT_EQ(host->GetValidMask(), 0b1101u);
}

TEST_F(PeerSession, IntroductionsAndWelcomesAreTakenFromTheHostAloneAndOnlyOnce)
{
    host->Host(Wide("H").data(), 4);
    auto one = Joiner(1), two = Joiner(2);
    JoinAndSettle({host.get()}, *one, "one");
    JoinAndSettle({host.get(), one.get()}, *two, "two");

    // Member 2 introduces a made-up member 3 to member 1.
    netPacket introduction = MakePacket(netCmdNewJoin, netNewJoinBytes, netReliableBit | 50);
    *introduction.At(28) = 3;
    // Hands the packet to member 1 as if it came from member 2's address. That sender is a known
    // member, so only the rule that the host alone introduces can stop it.
    Feed(*one, Datagram(introduction, 0), two->Address());
    EXPECT_FALSE(one->IsMember(3));

    // The host's WELCOME again, with other names: a repeat changes nothing.
    netPacket welcome = MakePacket(netCmdWelcome, netWelcomeBytes, netReliableBit | 1);
    *welcome.At(28) = 1;
    *welcome.At(29) = 8;
    // Index 1 is the one already held, but the size of 8 and both names differ from what member 1
    // knows, so a second WELCOME that was acted on would show in the checks below.
    netWriteName(welcome.At(38), Wide("Z").data());
    netWriteName(welcome.At(102), Wide("Y").data());
    Feed(*one, Datagram(welcome, 0), host->Address());
    EXPECT_EQ(one->GetMyIndex(), 1);
    EXPECT_EQ(one->GetMaxPeers(), 4u);
    EXPECT_EQ(Narrow(one->GetPeerName(0)), "H");
    EXPECT_EQ(Narrow(one->GetPeerName(1)), "one");
}

} // namespace
