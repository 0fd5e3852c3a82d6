// The racing game's race events and shared settings between real managers on loopback: the
// host's race configuration, the events members ask the host for and apply in its order, teams,
// chat, the room's countdown and ambient traffic, and the messages a member may not send.
// The managers share the one race configuration of the process, so a test changes it between a
// send and its arrival to see what the message carries.

#include "racing/vlgame/services/NetManager.h"

#include "racing/vlgame/tests/GameStateTestSupport.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class RoomNet : public vlNetManagerDerived {
public:
    explicit RoomNet(int port) : vlNetManagerDerived(static_cast<std::uint16_t>(port), 100) {}
    sockaddr_in Address() { return GetIO().GetOwnAddress(); }
    void        HandlePlayerAndInput(netPacket& packet, int sender) override
    {
        ++playerUpdates[sender & 7];
        vlNetManagerDerived::HandlePlayerAndInput(packet, sender);
    }
    int playerUpdates[kMaxPeers] = {};
    void HandlePickupFlag(netPacket& packet, int sender) override
    {
        if (GetMyIndex() != 0) {
            ++flagAnswers;
            lastRefused = *packet.At(29);
        }
        vlNetManagerDerived::HandlePickupFlag(packet, sender);
    }
    int flagAnswers = 0, lastRefused = -1;   // the host's answers to flag pickups
    // A message as a (possibly misbehaving) side would send it, reliably to `mask`.
    void SendRaw(int command, int length, std::uint32_t mask, const std::function<void(netPacket&)>& fill)
    {
        netPacket packet;
        BuildPacket(packet, command, length);
        fill(packet);
        SendRel(packet, mask);
    }
};

struct RoomHub : vlNetFrontEnd {
    void HandleHostInfo(const netPacket&, const sockaddr_in&) override {}
    void NetworkingPostQuit(int, int, bool) override {}
    void ForwardChatMessage(const char* text, int, const std::uint16_t* name) override
    {
        chat.push_back(Narrow(name) + ": " + text);
    }
    void ReceivedNewRaceConfig() override { ++raceConfigs; }
    void ReceivedNewCustomRace() override {}
    void StartCountdown() override { ++countdownStarts; }
    void StopCountdown() override {}
    void GoToRace(int) override {}

    int                      raceConfigs = 0, countdownStarts = 0;
    std::vector<std::string> chat;
};

class NetRaceEvents : public GameStateTest {
protected:
    static constexpr int kMembers = 4;

    void SetUp() override
    {
        GameStateTest::SetUp();
        Machine().vlGameStateBase::EnterState(kStateFrontEnd);
        base = FreePortRun(kMembers);
        ASSERT_NE(base, 0);
        static const char* const kNames[kMembers] = {"host", "one", "two", "three"};
        for (int i = 0; i < kMembers; ++i) {
            net[i] = std::make_unique<RoomNet>(base + i);
            net[i]->SetFrontEnd(&hubs[i]);
        }
        net[0]->Host(Wide(kNames[0]).data(), kMembers);
        for (int i = 1; i < kMembers; ++i) {
            net[i]->Join(net[0]->Address(), Wide(kNames[i]).data(), nullptr);
            ASSERT_TRUE(Until([&] { return net[i]->GetMyIndex() == i; }));
        }
        ASSERT_TRUE(Until([&] {
            for (auto& member : net)
                if (member->GetNumPeers() != kMembers)
                    return false;
            return true;
        }));
        // Every join sent each member then in the session the race configuration: all have
        // arrived before a test changes it.
        ASSERT_TRUE(Until([&] {
            for (int i = 1; i < kMembers; ++i)
                if (hubs[i].raceConfigs < kMembers - i)
                    return false;
            return true;
        }));
        for (RoomHub& hub : hubs)
            hub = RoomHub();
        console.clear();
    }
    void TearDown() override
    {
        for (auto& member : net) {
            member->SetFrontEnd(nullptr);
            member.reset();
        }
        GameStateTest::TearDown();
    }
    bool Until(const std::function<bool()>& done)
    {
        return Pump({net[0].get(), net[1].get(), net[2].get(), net[3].get()}, done);
    }
    // Pumps until `text` is reported.
    bool Reported(const std::string& text)
    {
        return Until([&] { return console.find(text) != std::string::npos; });
    }

    int                     base = 0;
    std::unique_ptr<RoomNet> net[kMembers];
    RoomHub                 hubs[kMembers];
};

TEST_F(NetRaceEvents, ARaceConfigCountsOnlyFromTheHostAndBadHostDataMakesAMemberQuit)
{
    vlRaceConfig& race = VLCONFIG.mRaceConfig;
    race.mCity = kCityLosAngeles;
    race.mRaceType = kRaceCaptureTheFlag;
    race.mNumPlayers = 4;
    race.mTeamMode = kTeamOpposingBalanced;
    race.SetRaceName("race2");
    race.mPlayers[2].mCar = 9;
    race.mPlayers[2].mTeam = 2;
    net[0]->SendRaceConfig(0, net[0]->GetValidMask());
    race.mCity = kCityTest2;
    race.mPlayers[2].mCar = 4;
    race.mPlayers[2].mTeam = 0;
    ASSERT_TRUE(Until([&] { return hubs[1].raceConfigs > 0; }));
    EXPECT_EQ(race.mCity, kCityLosAngeles);
    EXPECT_EQ(race.mPlayers[2].mCar, 9);
    EXPECT_EQ(race.mPlayers[2].mTeam, 2);
    EXPECT_STREQ(race.mRaceName, "race2");

    // A member's RACE_CONFIG, straight to another member, changes nothing.
    net[2]->SendRaw(VLNET_RACE_CONFIG, 128, 1u << 1, [](netPacket& p) {
        p.At(30)[0] = kCityTest2;
        p.At(35)[0] = 2;
    });
    ASSERT_TRUE(Reported("RACE_CONFIG from 2 is not the host's"));
    EXPECT_EQ(race.mCity, kCityLosAngeles);
    EXPECT_EQ(race.mNumPlayers, 4);
    EXPECT_EQ(net[1]->GetMyIndex(), 1);

    // Bad data from the host: member three leaves with reason 13 and nothing is taken.
    const struct {
        int          offset;
        std::uint8_t value;
    } bad[] = {{35, 9}, {30, 12}, {33, 14}, {110 + 3, 40}, {118, 32}};
    for (const auto& c : bad) {
        if (net[3]->GetMyIndex() < 0) {
            net[3]->Join(net[0]->Address(), Wide("three").data(), nullptr);
            ASSERT_TRUE(Until([&] { return net[3]->GetMyIndex() > 0; }));
        }
        const int members = net[0]->GetNumPeers();
        net[0]->SendRaw(VLNET_RACE_CONFIG, 128, 1u << net[3]->GetMyIndex(), [&](netPacket& p) {
            p.At(33)[0] = kRaceRoam;
            p.At(35)[0] = 2;
            p.At(c.offset)[0] = c.value;
        });
        ASSERT_TRUE(Until([&] { return net[3]->GetMyIndex() < 0 && net[0]->GetNumPeers() == members - 1; }))
            << c.offset;
        EXPECT_EQ(race.mRaceType, kRaceCaptureTheFlag) << c.offset;
    }
    // A name that does not end inside its 64 bytes.
    net[0]->SendRaw(VLNET_RACE_CONFIG, 128, 1u << 1, [](netPacket& p) { std::memset(p.At(46), 'x', 64); });
    ASSERT_TRUE(Until([&] { return net[1]->GetMyIndex() < 0; }));
    EXPECT_STREQ(race.mRaceName, "race2");
}

TEST_F(NetRaceEvents, AMembersCheckpointAppliesEverywhereOnlyWhenTheHostsCopyArrives)
{
    net[1]->SendCheckpoint(1, 5, 77);
    EXPECT_EQ(net[1]->GetConfirmedCheckpoint(1), -1);   // not before the host has it
    ASSERT_TRUE(Until([&] {
        for (auto& member : net)
            if (member->GetConfirmedCheckpoint(1) != 5)
                return false;
        return true;
    }));
    // A checkpoint for someone else's player is not sent, and a forged one is refused.
    net[1]->SendCheckpoint(2, 6, 0);
    net[1]->SendRaw(VLNET_CHECKPOINT, 40, 1, [](netPacket& p) {
        p.At(28)[0] = 2;
        p.At(29)[0] = 6;
    });
    ASSERT_TRUE(Reported("HandleCheckpoint - invalid player 2"));
    for (auto& member : net)
        EXPECT_EQ(member->GetConfirmedCheckpoint(2), -1);
}

// Without a battle race to give it, the host refuses a member's flag pickup: its answer, byte
// 29 = 1, goes back to that member alone. A pickup asked for another player is refused there.
TEST_F(NetRaceEvents, ARefusedFlagPickupGoesBackToTheAskingMemberAlone)
{
    net[2]->SendPickupFlag(2, 0);
    ASSERT_TRUE(Until([&] { return net[2]->flagAnswers == 1; }));
    EXPECT_EQ(net[2]->lastRefused, 1);
    net[1]->SendRaw(VLNET_PICKUP_FLAG, 40, 1, [](netPacket& packet) { *packet.At(28) = 3; });
    ASSERT_TRUE(Reported("HandlePickupFlag - invalid player 3"));
    EXPECT_EQ(net[1]->flagAnswers, 0);
    EXPECT_EQ(net[3]->flagAnswers, 0);
}

TEST_F(NetRaceEvents, ATeamRequestForAFullTeamLandsInTheOtherTeam)
{
    vlRaceConfig& race = VLCONFIG.mRaceConfig;
    race.mNumPlayers = 4;
    race.mTeamMode = kTeamOpposingBalanced;
    const int teams[] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
        race.mPlayers[i].mTeam = teams[i];
    net[1]->SendTeamRequest();
    ASSERT_TRUE(Until([&] { return hubs[1].raceConfigs > 0 && hubs[3].raceConfigs > 0; }));
    EXPECT_EQ(race.mPlayers[1].mTeam, 2);
    // Unbalanced: red may hold all but one.
    race.mTeamMode = kTeamOpposingUnbalanced;
    race.mPlayers[3].mTeam = 0;
    hubs[3] = RoomHub();
    net[3]->SendTeamRequest();
    ASSERT_TRUE(Until([&] { return hubs[3].raceConfigs > 0; }));
    EXPECT_EQ(race.mPlayers[3].mTeam, 1);
}

TEST_F(NetRaceEvents, ChatGoesThroughTheHostAndAMemberSpeaksOnlyForItself)
{
    ASSERT_TRUE(net[1]->SendChat(5, 0, "HELLO"));
    ASSERT_TRUE(Until([&] {
        for (const RoomHub& hub : hubs)
            if (hub.chat.empty())
                return false;
        return true;
    }));
    for (const RoomHub& hub : hubs)
        EXPECT_EQ(hub.chat, std::vector<std::string>{"one: HELLO"});
    EXPECT_FALSE(net[1]->SendChat(41, 0, std::string(41, 'a').c_str()));

    // Forged sender, a length past the field, and a text without its end all stop at the host.
    const struct {
        std::uint8_t from, length;
        const char*  report;
    } bad[] = {{2, 3, "HandleChat - invalid player 2"}, {1, 41, "HandleChat - text longer than its field: 41"}};
    for (const auto& c : bad) {
        console.clear();
        net[1]->SendRaw(VLNET_CHAT, 72, 1, [&](netPacket& p) {
            p.At(28)[0] = c.from;
            p.At(30)[0] = c.length;
            std::memset(p.At(31), 'z', 41);
        });
        ASSERT_TRUE(Reported(c.report)) << c.report;
    }
    for (const RoomHub& hub : hubs)
        EXPECT_EQ(hub.chat.size(), 1u);
}

TEST_F(NetRaceEvents, APlayerConfigChangesOnlyTheSendersOwnEntryWithinTheCarsAndColours)
{
    vlRaceConfig& race = VLCONFIG.mRaceConfig;
    race.mPlayers[1].mCar = 1;
    race.mPlayers[2].mCar = 1;
    net[1]->SendPlayerConfig(12, 3, 2);
    ASSERT_TRUE(Until([&] { return hubs[0].raceConfigs > 0; }));
    EXPECT_EQ(race.mPlayers[1].mCar, 12);
    EXPECT_EQ(race.mPlayers[1].mPalette, 3);
    const struct {
        std::uint8_t player, car, colour;
        const char*  report;
    } bad[] = {{2, 5, 0, "HandlePlayerConfig - invalid player 2"},
               {1, 32, 0, "HandlePlayerConfig - car, colour or kind out of range for player 1"},
               {1, 5, 200, "HandlePlayerConfig - car, colour or kind out of range for player 1"}};
    for (const auto& c : bad) {
        console.clear();
        net[1]->SendRaw(VLNET_PLAYER_CONFIG, 32, 1, [&](netPacket& p) {
            p.At(28)[0] = 2;
            p.At(29)[0] = c.player;
            p.At(30)[0] = c.car;
            p.At(31)[0] = c.colour;
        });
        ASSERT_TRUE(Reported(c.report)) << c.report;
    }
    EXPECT_EQ(race.mPlayers[1].mCar, 12);
    EXPECT_EQ(race.mPlayers[2].mCar, 1);
}

TEST_F(NetRaceEvents, SettingsAndStatesCountOnlyFromTheHost)
{
    // The countdown: the host's reaches every member; a member's reaches nobody.
    // (A RACE_CONFIG after it on the same reliable channel tells when the member has read it.)
    net[2]->SendRaw(VLNET_START_COUNTDOWN, 28, 1u << 1, [](netPacket&) {});
    net[2]->SendRaw(VLNET_RACE_CONFIG, 128, 1u << 1, [](netPacket&) {});
    ASSERT_TRUE(Reported("RACE_CONFIG from 2 is not the host's"));
    EXPECT_EQ(hubs[1].countdownStarts, 0);
    net[0]->SendStartCountdown();
    ASSERT_TRUE(Until([&] { return hubs[1].countdownStarts == 1 && hubs[2].countdownStarts == 1 && hubs[3].countdownStarts == 1; }));

    // A member may ask the host to pause for itself, but not to quit every side, to restart or
    // to pause in another player's name.
    console.clear();
    net[1]->SendGameState(kRequestQuit);
    ASSERT_TRUE(Reported("HandleGameState - a member may not request 22"));
    net[1]->SendRaceState(3);
    ASSERT_TRUE(Reported("HandleRaceState - a member may not set race state 3"));
    net[1]->SendRaw(VLNET_PAUSE_SIMULATION, 32, 1, [](netPacket& p) { p.At(28)[0] = 2; });
    ASSERT_TRUE(Reported("HandlePauseSimulation - member paused for player 2"));
    for (int i = 0; i < Machine().PendingCount(); ++i)
        EXPECT_NE(Machine().PendingRequest(i), kRequestQuit);
}

TEST_F(NetRaceEvents, AmbientEventsApplyInOrderAndUnknownKindsAreReported)
{
    net[0]->SendRaw(VLNET_AMBIENTS, 32 + 20 * 4, net[0]->GetValidMask() & ~1u, [](netPacket& p) {
        const std::uint8_t kinds[] = {1, 9, 3, 8};
        for (int e = 0; e < 4; ++e)
            p.At(32 + 20 * e)[0] = kinds[e];
    });
    ASSERT_TRUE(Until([&] { return net[3]->GetAppliedAmbientCount() == 2; }));
    EXPECT_NE(console.find("Ambient event 9 not handled"), std::string::npos);

    // The host's queue goes out as one message of at most 23 events (24 would not fit a datagram
    // once sealed); a 24th sends the 23 first, and every event arrives.
    console.clear();
    for (int i = 0; i < 24; ++i)
        net[0]->QueueAmbientDeactivate(i);
    EXPECT_NE(console.find("Flushing Ambient Requests prematurely"), std::string::npos);
    net[0]->FlushAmbients(false);   // one event waits: nothing goes yet
    ASSERT_TRUE(Until([&] { return net[1]->GetAppliedAmbientCount() == 2 + 23; }));
    net[0]->FlushAmbients(true);
    ASSERT_TRUE(Until([&] { return net[1]->GetAppliedAmbientCount() == 2 + 24; }));
    // A member's AMBIENTS is not the host's and applies nowhere.
    net[2]->SendRaw(VLNET_AMBIENTS, 52, 1u << 1, [](netPacket& p) { p.At(32)[0] = 8; });
    net[2]->SendRaw(VLNET_RACE_CONFIG, 128, 1u << 1, [](netPacket&) {});
    ASSERT_TRUE(Reported("RACE_CONFIG from 2 is not the host's"));
    EXPECT_EQ(net[1]->GetAppliedAmbientCount(), 2 + 24);
}

TEST_F(NetRaceEvents, PlayerStatesLeaveAtTheSendIntervalToEveryOtherMember)
{
    // Four members on a LAN: every 66 ms of frame time; frames here take 10 ms.
    ASSERT_EQ(net[1]->GetSendInterval(), 66);
    const std::uint8_t state[44] = {}, input[11] = {};
    constexpr int      kFrames = 140;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (auto& member : net)
            member->Update();
        net[1]->SendPlayerAndInput(state, input);
        Sleep(10);
    }
    ASSERT_TRUE(Until([&] { return net[3]->playerUpdates[1] >= 19; }));
    for (int i : {0, 2, 3}) {
        EXPECT_GE(net[i]->playerUpdates[1], 19) << i;
        EXPECT_LE(net[i]->playerUpdates[1], 21) << i;
    }
    EXPECT_EQ(net[1]->playerUpdates[1], 0);
}

} // namespace
