// The game network manager on loopback: the race's synchronisation waits, heartbeats and the
// ejection of a silent member, full send queues, and the dispatch of the game's commands.

#include "racing/vlnet/tests/NetManagerTestSupport.h"
#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/dat/Args.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The managers of a case share one process and one ReportCapture, so a line found in reports does
// not tell which of them printed it.
class NetManager : public ::testing::Test {
protected:
    void SetUp() override { argParseString("vl2"); }
    void TearDown() override
    {
        two.reset();
        one.reset();
        host.reset();
        argParseString("vl2");
    }
    // A host and two members that know each other, all in staging.
    void Session()
    {
        const int base = FreePortRun(3);
        ASSERT_NE(base, 0);
        // The three ports are consecutive and every manager broadcasts to the first one, which is
        // why the host itself has to sit on base.
        host = std::make_unique<TestNetManager>(base, base);
        one = std::make_unique<TestNetManager>(base + 1, base);
        two = std::make_unique<TestNetManager>(base + 2, base);
        ASSERT_TRUE(host->started && one->started && two->started);
        host->Host(Wide("A").data(), 4);
        one->Join(host->Address(), Wide("one").data(), nullptr);
        // Member one must hold index 1 before two asks to join, so that two becomes index 2. The
        // cases rely on these numbers in their send masks, slots and expected messages.
        ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return one->GetMyIndex() == 1; }));
        two->Join(host->Address(), Wide("two").data(), nullptr);
        ASSERT_TRUE(Pump({host.get(), one.get(), two.get()},
                         [&] { return two->GetMyIndex() == 2 && one->IsMember(2) && two->IsMember(1); }));
        // Joining may print lines of its own; dropping them lets a case search only for what it
        // caused.
        reports.Clear();
    }

    std::unique_ptr<TestNetManager> host, one, two;
    ReportCapture                   reports;
};

// Members that report ready whenever a phase starts, as their own waits would.
class ReadyMember : public TestNetManager {
public:
    using TestNetManager::TestNetManager;
    // Reports ready on every frame while a phase is starting, where WaitForSync reports once. The
    // host's wait calls Update in its loop, and that runs these members through others, so their
    // answers can arrive while the host is still inside WaitForSync.
    void Update() override
    {
        TestNetManager::Update();
        if (GetStartingPhase() != PHASE_INVALID)
            PhaseReady(GetStartingPhase());
    }
};

TEST_F(NetManager, TheHostsWaitsAtTheRaceSyncPointsEndWithEveryMemberInThePhase)
{
    const int base = FreePortRun(3);
    ASSERT_NE(base, 0);
    host = std::make_unique<TestNetManager>(base, base);
    one = std::make_unique<ReadyMember>(base + 1, base);
    two = std::make_unique<ReadyMember>(base + 2, base);
    host->Host(Wide("A").data(), 4);
    one->Join(host->Address(), Wide("one").data(), nullptr);
    two->Join(host->Address(), Wide("two").data(), nullptr);
    ASSERT_TRUE(Pump({host.get(), one.get(), two.get()}, [&] { return host->GetNumPeers() == 3; }));
    host->SetLoading(false);
    // Set only after the join, during which Pump runs the members itself. From here a host frame
    // runs them too, so pumping the host alone is enough below. The pointers are borrowed: no host
    // frame may run once the members are destroyed.
    host->others = {one.get(), two.get()};
    for (int phase : {PHASE_LOADING_GAME, PHASE_PLAYING}) {
        host->WaitForSync(phase);
        EXPECT_EQ(host->GetCurrentPhase(), phase);
        // The phase alone would not show that a member was lost during the wait.
        EXPECT_EQ(host->GetNumPeers(), 3) << phase;
        // The members pass on the host's GO; their confirmations may still be on their way.
        ASSERT_TRUE(Pump({host.get()}, [&] {
            return one->GetCurrentPhase() == phase && two->GetCurrentPhase() == phase;
        }));
    }
    // WaitForSync prints this when the phase being started differs from the one it waits for.
    EXPECT_EQ(reports.console.find("Expected starting"), std::string::npos);
}

TEST_F(NetManager, AMemberSilentInStagingIsAskedEveryFourHundredMsAfterSevenSecondsAndEjectedAtThirteen)
{
    for (bool heartbeats : {true, false}) {
        SCOPED_TRACE(heartbeats ? "heartbeats" : "noheartbeat");
        argParseString(heartbeats ? "vl2" : "vl2 -noheartbeat");
        Session();
        // Member 2 dies: from now on it neither runs nor answers.
        const std::uint32_t lastHeard = host->GetSlot(2).lastHeard;
        // Holds, for each request seen, the milliseconds since member 2 was last heard. Starting
        // lastSent at lastHeard means a request stamped with that same tick is not counted.
        std::vector<std::uint32_t> asked;
        std::uint32_t              lastSent = lastHeard;
        // Member 2 is left out of the list, so its Update is not called and nothing answers for
        // it. Without heartbeats the condition is never met and the pump runs to its bound, so its
        // result is not asserted.
        Pump({host.get(), one.get()}, [&] {
            if (host->GetSlot(2).lastSent != lastSent && host->IsMember(2)) {
                lastSent = host->GetSlot(2).lastSent;
                asked.push_back(lastSent - lastHeard);
            }
            return !host->IsMember(2);
        }, 2000);
        if (!heartbeats) {
            EXPECT_TRUE(host->IsMember(2) && asked.empty());
            two.reset();
            continue;
        }
        ASSERT_FALSE(host->IsMember(2));
        // Going by the limits in the test's name, silence is probed for about 6000 ms; at no more
        // than 420 ms a step that is some 14 requests, so ten is a loose floor.
        ASSERT_GE(asked.size(), 10u);
        EXPECT_GE(asked.front(), vlNetManager::kHeardWithinMs);
        EXPECT_LE(asked.front(), vlNetManager::kHeardWithinMs + 20);
        // A request goes out on the first frame after more than 400 ms, so the gap may exceed that
        // by the length of a frame but never equal it.
        for (std::size_t i = 1; i < asked.size(); ++i)
            EXPECT_TRUE(asked[i] - asked[i - 1] > 400 && asked[i] - asked[i - 1] <= 420) << asked[i] - asked[i - 1];
        // The virtual clock moves only when a frame sleeps, so reading it after the pump still
        // gives the time of the ejection.
        EXPECT_GE(GetTickCount() - lastHeard, vlNetManager::kSilenceLimitMs);
        // The silence is weighed at the next request's turn.
        EXPECT_LE(GetTickCount() - lastHeard, vlNetManager::kSilenceLimitMs + vlNetManager::kHeartbeatRetryMs + 20);
        EXPECT_NE(reports.console.find("Peer 2 not responding.  Disconnecting."), std::string::npos);
        // Member 1 learns of it with the reason of a lost connection.
        ASSERT_TRUE(Pump({host.get(), one.get()}, [&] { return !one->IsMember(2); }));
        EXPECT_NE(reports.console.find("Peer 2 left (reason 11)"), std::string::npos);
        EXPECT_TRUE(host->IsMember(1) && one->GetMyIndex() == 1);
        two.reset();
    }
}

TEST_F(NetManager, AFullSendQueueEjectsTheMemberOnTheHostAndMakesAMemberQuitTheHost)
{
    Session();
    netPacket packet = MakePacket(VLNET_RACE_STATE, 32);
    // Nobody acknowledges: member 1 is not run while the host fills its queue.
    int sent = 0;
    // Counts the sends that were accepted: 32 succeed and the 33rd returns false and ejects. The
    // mask 1u << 1 selects peer 1. The bound of 40 ends the loop if the queue never reports itself
    // full.
    while (host->SendRel(packet, 1u << 1) && sent < 40)
        ++sent;
    EXPECT_EQ(sent, 32);
    EXPECT_FALSE(host->IsMember(1));
    EXPECT_NE(reports.console.find("Send Queue to peer 1 filled up; ejecting peer 1"), std::string::npos);

    sent = 0;
    // Mask 1 is bit 0, the host. The host is not run here either, so nothing is acknowledged.
    while (two->SendRel(packet, 1) && sent < 40)
        ++sent;
    EXPECT_EQ(sent, 32);
    // A negative own index means the member is in no session; WaitForSync returns early on the
    // same test.
    EXPECT_LT(two->GetMyIndex(), 0);
    EXPECT_NE(reports.console.find("Send Queue to host filled up; quitting"), std::string::npos);
}

TEST_F(NetManager, GameCommandsShorterThanTheirSizeOrUnknownAreReportedAndDropped)
{
    Session();
    // HandleRaceState reads four bytes at offset 28, so 32 bytes is the shortest complete race
    // state and 31 is one short. Here handled means that the packet reached HandleRaceState, the
    // only handler TestNetManager records.
    const struct {
        int  command, length;
        bool handled;
    } cases[] = {
        {VLNET_RACE_STATE, 32, true},  {VLNET_RACE_STATE, 31, false}, {VLNET_LOAD_RACE, 200, false},
        {VLNET_RESET, 200, false},     {31, 200, false},              {65, 200, false},
        {255, 200, false},
    };
    for (const auto& c : cases) {
        host->raceStates.clear();
        reports.Clear();
        netPacket packet = MakePacket(c.command, c.length);
        coreStoreU32(packet.At(28), 7);
        // Handed straight to the dispatch as if from member 1, so no socket or send queue takes
        // part.
        host->ReceivePacket(packet, 1);
        EXPECT_EQ(host->raceStates.size(), c.handled ? 1u : 0u) << c.command << " " << c.length;
        if (!c.handled) {
            // A dropped packet must leave a trace, but either output will do.
            EXPECT_FALSE(reports.console.empty() && reports.debug.empty()) << c.command << " " << c.length;
        }
    }
}

} // namespace
