// Phases led by the host: everybody through the four steps, a lone host, a member that never
// gets ready, missing confirmations, and packets for another phase.

#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how a host leads a session from one phase to the next, with real peers on loopback. SetUp
// opens a session of four places; Session must run after it, as the members it makes join that
// host. A test then calls StartPhase on the host and pumps a chosen set of peers: one left out of
// the list falls silent, which is how timeouts are provoked. Outcomes are read from the phase
// getters, the starting, going and left records, and the captured console text.
class PeerPhase : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = FreePortRun(4);
        ASSERT_NE(base, 0);
        host = std::make_unique<TestPeer>(base);
        host->Host(Wide("H").data(), 4);
    }
    // Joins the members one at a time, so that the first is sure to get index 1 and the second
    // index 2.
    void Session()
    {
        one = std::make_unique<TestPeer>(base + 1, base);
        two = std::make_unique<TestPeer>(base + 2, base);
        one->Join(host->Address(), Wide("one").data(), nullptr);
        ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return one->GetMyIndex() == 1; }));
        two->Join(host->Address(), Wide("two").data(), nullptr);
        // The host's admission is not enough: both members must also have been introduced to each
        // other.
        ASSERT_TRUE(Pump({host.get(), one.get(), two.get()},
                         [&] { return two->GetMyIndex() == 2 && one->IsMember(2) && two->IsMember(1); }));
        // Tests search the console for phase messages, so text from the joining must not be left
        // in it.
        reports.Clear();
    }
    // A member that reports ready as soon as a phase starts.
    static void ReadyWhenAsked(TestPeer& member)
    {
        // Runs on each check of a pump's condition and does nothing while no phase is starting.
        if (member.GetStartingPhase() != PHASE_INVALID)
            member.PhaseReady(member.GetStartingPhase());
    }

    int                       base = 0;
    // The members stay null until Session runs; the lone-host test never makes them.
    std::unique_ptr<TestPeer> host, one, two;
    ReportCapture             reports;
};

TEST_F(PeerPhase, ALoneHostEntersThePhaseAtOnceSendingNothing)
{
    // With nobody to wait for, all steps finish inside this call, so the checks follow without a
    // pump.
    ASSERT_TRUE(host->StartPhase(PHASE_LOADING_GAME, 5000, 5000));
    EXPECT_EQ(host->GetCurrentPhase(), PHASE_LOADING_GAME);
    EXPECT_EQ(host->GetStartingPhase(), PHASE_INVALID);
    EXPECT_EQ(host->starting, std::vector<int>{PHASE_LOADING_GAME});
    // Two entries, as when the go timeout passes; a host that gets every confirmation records one.
    EXPECT_EQ(host->going, (std::vector<int>{PHASE_LOADING_GAME, PHASE_LOADING_GAME}));
    EXPECT_EQ(host->GetTraffic().packetsSent, 0u);
}

TEST_F(PeerPhase, AllMembersPassTheFourStepsIntoThePhase)
{
    Session();
    ASSERT_TRUE(host->StartPhase(PHASE_LOADING_GAME, 5000, 5000));
    ASSERT_TRUE(Pump({host.get(), one.get(), two.get()}, [&] {
        ReadyWhenAsked(*one);
        ReadyWhenAsked(*two);
        return host->GetCurrentPhase() == PHASE_LOADING_GAME && host->GetStartingPhase() == PHASE_INVALID &&
               one->GetCurrentPhase() == PHASE_LOADING_GAME && two->GetCurrentPhase() == PHASE_LOADING_GAME;
    }));
    EXPECT_EQ(one->starting, std::vector<int>{PHASE_LOADING_GAME});
    EXPECT_EQ(one->going, std::vector<int>{PHASE_LOADING_GAME});
    EXPECT_EQ(host->going, std::vector<int>{PHASE_LOADING_GAME});
    // Shows that confirmations moved the host on, not the go timeout.
    EXPECT_EQ(reports.console.find("Haven't gotten"), std::string::npos);
}

TEST_F(PeerPhase, AMemberThatNeverGetsReadyIsEjectedAfterTheReadyTimeout)
{
    Session();
    ASSERT_TRUE(host->StartPhase(PHASE_LOADING_GAME, 5000, 5000));
    // Member 2 hears the start but never answers.
    ASSERT_TRUE(Pump({host.get(), one.get()}, [&] {
        ReadyWhenAsked(*one);
        return one->GetCurrentPhase() == PHASE_LOADING_GAME && host->GetCurrentPhase() == PHASE_LOADING_GAME;
    }));
    // Must hold before left[0] is read, since the vector would otherwise be empty.
    ASSERT_FALSE(host->left.empty());
    EXPECT_EQ(host->left[0].index, 2);
    EXPECT_EQ(host->left[0].reason, netReasonConnectionLost);
    EXPECT_NE(reports.console.find("Peer 2 is not responding to PEER_PHASE_STARTING.  Booting..."), std::string::npos);
}

TEST_F(PeerPhase, MissingConfirmationsAreWaitedForOnlyUntilTheGoTimeout)
{
    Session();
    ASSERT_TRUE(host->StartPhase(PHASE_SYNCING, 5000, 5000));
    ASSERT_TRUE(Pump({host.get(), one.get(), two.get()}, [&] {
        return one->GetStartingPhase() == PHASE_SYNCING && two->GetStartingPhase() == PHASE_SYNCING;
    }));
    ASSERT_TRUE(one->PhaseReady(PHASE_SYNCING));
    ASSERT_TRUE(two->PhaseReady(PHASE_SYNCING));
    // The go is given; the members hear nothing more, so nobody confirms it.
    ASSERT_TRUE(Pump({host.get()}, [&] { return host->going.size() == 1; }));
    // Read before the next pump moves the clock on, so the difference below covers the whole wait.
    const std::uint32_t given = host->GetNow();
    ASSERT_TRUE(Pump({host.get()}, [&] { return host->GetCurrentPhase() == PHASE_SYNCING; }));
    EXPECT_GE(host->GetNow() - given, 5000u);
    EXPECT_EQ(host->going, (std::vector<int>{PHASE_SYNCING, PHASE_SYNCING}));
    EXPECT_NE(reports.console.find("Haven't gotten PEER_GO_ACK from peer 1.  Moving to next phase anyway..."),
              std::string::npos);
    // Each silent member gets a line of its own.
    EXPECT_NE(reports.console.find("Haven't gotten PEER_GO_ACK from peer 2."), std::string::npos);
}

TEST_F(PeerPhase, AReadyForAnotherPhaseChangesNothing)
{
    Session();
    ASSERT_TRUE(host->StartPhase(PHASE_SYNCING, 5000, 5000));
    ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return one->GetStartingPhase() == PHASE_SYNCING; }));
    // Built by hand so that it can name a phase other than the one starting; the byte at 28 is the
    // first after the header.
    netPacket ready = MakePacket(netCmdPhaseReady, netPhaseBytes);
    *ready.At(28) = PHASE_PLAYING;
    ASSERT_TRUE(one->SendRel(ready, 1));
    // An empty queue means the host has acknowledged the packet. Without this wait the checks
    // below could pass because nothing had arrived yet.
    ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return one->GetPeer(0).m_Queue.Empty(); }));
    // Bit 0 is the host's own; had the packet counted, member 1 would add bit 1 and make the mask
    // 3.
    EXPECT_EQ(host->GetPhaseReadyMask(), 1u);
    EXPECT_EQ(host->GetStartingPhase(), PHASE_SYNCING);
}

} // namespace
