// The flag and the bomb of a network battle race: this process runs the game's own network
// manager and a loaded battle race; the other machine is a manager on loopback that only notes
// the flag messages it hears (its race is not in this process), and when it is the host the test
// answers for it. As host, this side's race decides its own player's requests and the member's
// and passes every outcome on; as a member, its race asks the host once and changes only when the
// host's copy arrives.

#include "racing/vlgame/services/NetManager.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/tests/GameStateTestSupport.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/vlrace/race/types/BattleRace.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FlagMessage {
    int command, sender;
    int player;      // the player it concerns
    int refused;     // a pickup's answer: 1 refused
    int other;       // a swap's new carrier
};

// The other machine: notes every flag message it hears and applies none.
class OtherMachine : public vlNetManagerDerived {
public:
    explicit OtherMachine(int port) : vlNetManagerDerived(static_cast<std::uint16_t>(port), 100) {}

    void HandlePickupFlag(netPacket& packet, int sender) override { Note(packet, sender, 28); }
    void HandleReturnFlag(netPacket& packet, int sender) override { Note(packet, sender, 28); }
    void HandleDropFlag(netPacket& packet, int sender) override { Note(packet, sender, 40); }
    void HandleSwapFlag(netPacket& packet, int sender) override { Note(packet, sender, 28); }
    void HandleResetFlag(netPacket& packet, int sender) override
    {
        resets.push_back({packet.header.m_Command, sender, *packet.At(28), *packet.At(29), *packet.At(29)});
    }
    // The host's copy of a flag event for `player`, reliably to member 1.
    void AnswerAsHost(int command, int length, int player, int second)
    {
        netPacket packet;
        BuildPacket(packet, command, length);
        *packet.At(28) = static_cast<std::uint8_t>(player);
        *packet.At(29) = static_cast<std::uint8_t>(second);
        SendRel(packet, 1u << 1);
    }

    std::vector<FlagMessage> heard;
    std::vector<FlagMessage> resets;   // the flag resets heard, apart from the other messages

private:
    void Note(netPacket& packet, int sender, int playerByte)
    {
        heard.push_back({packet.header.m_Command, sender, *packet.At(playerByte), *packet.At(29), *packet.At(29)});
    }
};

class NetBattleRace : public GameStateTest {
protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        for (const auto& [path, bytes] : TestCarFiles(vlNameOf(vlCarNames, VLCONFIG.mRaceConfig.mPlayers[0].mCar), {0, 1, 2, 3}))
            Write(path, bytes);
        if (!vlRaceStateDerived::GetInstance()) {
            vlRaceStateDerived::Create();
            ownRaceState = true;
        }
        vlNetManagerDerived::Create();
        const int port = FreePortRun(1);
        ASSERT_NE(port, 0);
        other = std::make_unique<OtherMachine>(port);
        Machine().vlGameStateBase::EnterState(kStateGame);
    }
    void TearDown() override
    {
        EndRace();
        other.reset();
        vlNetManagerDerived::Destroy();
        if (ownRaceState)
            vlRaceStateDerived::Destroy();
        GameStateTest::TearDown();
    }
    static vlNetManagerDerived& Game() { return *vlNetManagerDerived::GetInstance(); }
    bool Until(const std::function<bool()>& done) { return Pump({&Game(), other.get()}, done); }
    // This side hosts and the other machine joins it, or the other way round.
    void Meet(bool gameHosts)
    {
        vlNetManager& host = gameHosts ? static_cast<vlNetManager&>(Game()) : *other;
        vlNetManager& member = gameHosts ? static_cast<vlNetManager&>(*other) : Game();
        host.Host(Wide("host").data(), 2);
        member.Join(host.GetIO().GetOwnAddress(), Wide("member").data(), nullptr);
        ASSERT_TRUE(Until([&] { return member.GetMyIndex() == 1 && host.GetNumPeers() == 2; }));
    }
    // The battle race of both members' players with `local` as this side's, racing. The players
    // are built as in a race without a session, then the race takes them as network players.
    vlBattleRace& StartRace(int type, int local)
    {
        EndRace();
        // The object waits 60 m ahead of the start and is brought 60 m further.
        const std::string folder = std::string("tune/race/") + vlNameOf(vlCityNames, VLCONFIG.mRaceConfig.mCity) + "/";
        Write(folder + "battle.rac", std::string("racetype ") + (type == kRaceBombTag ? "bomb_tag" : "capture_the_flag") +
                                        " numopponents 0 numcheckpoints 2 checkpoint 0 0 60 8 10 5 0 "
                                        "checkpoint 0 0 120 8 10 5 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n");
        for (vlRaceConfig* race : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
            race->mNumPlayers = 2;
            race->mNetworkRace = 0;
            race->mRaceType = type;
            race->SetRaceName("battle");
        }
        vlPlayerManager::CreateInstance();
        vlRacerList::CreateInstance()->Build();
        for (vlRaceConfig* race : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
            race->mNetworkRace = 1;
            race->mLocalNetworkSlot = local;
        }
        vlRaceManager* races = vlRaceManager::Create();
        EXPECT_TRUE(races->Load()) << console;
        races->PlaceParticipants();
        vlRaceStateDerived::GetInstance()->Request(vlRaceStateDerived::kRacing);
        return *dynamic_cast<vlBattleRace*>(races->GetRace());
    }
    void EndRace()
    {
        vlRaceManager::Destroy();
        vlRacerList::DestroyInstance();
        vlPlayerManager::DestroyInstance();
    }
    // Moves the car as driving would: a reset would also clear what its power-ups carry.
    static void MoveTo(int player, float z)
    {
        vlCarSim& sim  = *vlGetPlayer(player)->GetCar()->GetCarSim();
        Matrix34  pose = vlGetPlayer(player)->GetMatrix();
        pose.d         = Vector3{0.0f, pose.d.y, z};
        sim.SetMatrix(pose);
    }
    static vlPowerUpState& PowerUps(int player) { return *vlGetPlayer(player)->GetCar()->GetPowerUpState(); }
    // Pumps until the other machine has heard `count` flag messages; the last one.
    FlagMessage Heard(std::size_t count)
    {
        EXPECT_TRUE(Until([&] { return other->heard.size() >= count; })) << console;
        EXPECT_EQ(other->heard.size(), count);
        return other->heard.empty() ? FlagMessage{-1, -1, -1, -1, -1} : other->heard.back();
    }

    static constexpr float kSpawnZ = 60.0f, kDeliveryZ = 120.0f;
    static constexpr int   kTypes[] = {kRaceCaptureTheFlag, kRaceBombTag};

    std::unique_ptr<OtherMachine> other;
    bool                          ownRaceState = false;
};

// Hosting, this side's race takes its own player's pickup at once and tells the member; the
// member's pickup while the host's player carries is refused to the member alone; the carrier
// bumped by the member's player hands it over; the member's delivery scores; the host's
// player's car letting go sends the object home. The member hears each outcome once.
TEST_F(NetBattleRace, TheHostsRaceDecidesEveryRequestAndPassesTheOutcomeOn)
{
    Meet(true);
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        other->heard.clear();
        vlBattleRace& race = StartRace(type, 0);
        ASSERT_TRUE(race.HasObject()) << console;

        MoveTo(0, kSpawnZ);
        race.UpdateRules();
        EXPECT_EQ(race.Carrier(), 0);
        EXPECT_TRUE(PowerUps(0).IsFlagCarrier());
        FlagMessage heard = Heard(1);
        EXPECT_EQ(heard.command, VLNET_PICKUP_FLAG);
        EXPECT_EQ(heard.player, 0);
        EXPECT_EQ(heard.refused, 0);

        other->SendPickupFlag(1, 0);
        heard = Heard(2);
        EXPECT_EQ(heard.command, VLNET_PICKUP_FLAG);
        EXPECT_EQ(heard.player, 1);
        EXPECT_EQ(heard.refused, 1);
        EXPECT_EQ(race.Carrier(), 0);

        race.StealFlag(0, 1);
        EXPECT_EQ(race.Carrier(), 1);
        EXPECT_FALSE(PowerUps(0).IsFlagCarrier());
        EXPECT_TRUE(PowerUps(1).IsFlagCarrier());
        heard = Heard(3);
        EXPECT_EQ(heard.command, VLNET_SWAP_FLAG);
        EXPECT_EQ(heard.player, 0);
        EXPECT_EQ(heard.other, 1);

        other->SendReturnFlag(1, true, 0, 0);
        heard = Heard(4);
        EXPECT_EQ(heard.command, VLNET_RETURN_FLAG);
        EXPECT_EQ(heard.player, 1);
        EXPECT_TRUE(race.ObjectAtHome());
        EXPECT_EQ(race.GetProgress(1).score, 1);

        race.UpdateRules();   // the host's player still waits at the spawn
        ASSERT_EQ(race.Carrier(), 0);
        Heard(5);
        PowerUps(0).DropFlag();
        race.UpdateRules();
        EXPECT_TRUE(race.ObjectAtHome());
        heard = Heard(6);
        EXPECT_EQ(heard.command, VLNET_DROP_FLAG);
        EXPECT_EQ(heard.player, 0);
        EXPECT_EQ(race.GetProgress(0).score, 0);
    }
}

// Hosting, a capture of the flag is followed by the host's reset of it, passed on to the member
// after the capture; a delivered bomb is not reset.
TEST_F(NetBattleRace, TheHostResetsACapturedFlagButNotADeliveredBomb)
{
    Meet(true);
    std::size_t heardCount = 0;
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        other->resets.clear();
        vlBattleRace& race = StartRace(type, 0);
        ASSERT_TRUE(race.HasObject()) << console;
        MoveTo(0, kSpawnZ);
        race.UpdateRules();
        ASSERT_EQ(Heard(++heardCount).command, VLNET_PICKUP_FLAG);
        MoveTo(0, kDeliveryZ);
        race.UpdateRules();
        ASSERT_EQ(Heard(++heardCount).command, VLNET_RETURN_FLAG);
        EXPECT_TRUE(race.ObjectAtHome());
        // The next pickup comes after any reset of the delivery.
        MoveTo(0, kSpawnZ);
        race.UpdateRules();
        ASSERT_EQ(Heard(++heardCount).command, VLNET_PICKUP_FLAG);
        if (type == kRaceCaptureTheFlag) {
            ASSERT_EQ(other->resets.size(), 1u);
            EXPECT_EQ(other->resets[0].sender, 0);
            EXPECT_EQ(other->resets[0].player, 0);      // the race's one flag
            EXPECT_EQ(other->resets[0].refused, 0xFF);  // the host's pass-on
        } else {
            EXPECT_TRUE(other->resets.empty());
        }
    }
}

// Hosting outside a battle race, a member's reset is not passed on: the member hears the
// refusal of its next request and no reset before it.
TEST_F(NetBattleRace, AResetOutsideABattleRaceIsNotPassedOn)
{
    Meet(true);
    other->SendResetFlag(0);
    other->SendPickupFlag(1, 0);
    const FlagMessage heard = Heard(1);
    EXPECT_EQ(heard.command, VLNET_PICKUP_FLAG);
    EXPECT_EQ(heard.refused, 1);
    EXPECT_TRUE(other->resets.empty());
}

// As a member, this side's race asks the host once for its player's pickup and delivery and
// changes only with the host's copy; a refused pickup lets it ask again.
TEST_F(NetBattleRace, AMembersRaceAsksTheHostOnceAndAppliesOnlyTheHostsCopy)
{
    Meet(false);
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        other->heard.clear();
        vlBattleRace& race = StartRace(type, 1);
        ASSERT_TRUE(race.HasObject()) << console;

        MoveTo(1, kSpawnZ);
        race.UpdateRules();
        race.UpdateRules();
        FlagMessage heard = Heard(1);
        EXPECT_EQ(heard.command, VLNET_PICKUP_FLAG);
        EXPECT_EQ(heard.sender, 1);
        EXPECT_EQ(heard.player, 1);
        EXPECT_TRUE(race.ObjectAtHome());

        other->AnswerAsHost(VLNET_PICKUP_FLAG, 40, 1, 1);
        ASSERT_TRUE(Until([&] {
            race.UpdateRules();
            return other->heard.size() == 2;
        }));
        EXPECT_TRUE(race.ObjectAtHome());

        other->AnswerAsHost(VLNET_PICKUP_FLAG, 40, 1, 0);
        ASSERT_TRUE(Until([&] { return race.Carrier() == 1; }));
        EXPECT_TRUE(PowerUps(1).IsFlagCarrier());

        MoveTo(1, kDeliveryZ);
        race.UpdateRules();
        heard = Heard(3);
        EXPECT_EQ(heard.command, VLNET_RETURN_FLAG);
        EXPECT_EQ(heard.player, 1);
        EXPECT_EQ(race.Carrier(), 1);
        EXPECT_EQ(race.GetProgress(1).score, 0);

        other->AnswerAsHost(VLNET_RETURN_FLAG, 44, 1, 1);
        ASSERT_TRUE(Until([&] { return race.ObjectAtHome(); }));
        EXPECT_EQ(race.GetProgress(1).score, 1);
        EXPECT_FALSE(PowerUps(1).IsFlagCarrier());
    }
}

} // namespace
