// A crash and a shot in a network race, between two real managers on loopback: the game's
// manager is the joiner's (player 1), a second one is the host's (player 0). What happens to
// the joiner's car only goes out as a message; the host applies it when the message arrives.
// Both sides share the process's one race, so only the host reads its socket before a check.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vleffects/car/TurboBlur.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/powerups/PowerUpMgr.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"

#include <memory>

namespace {

constexpr std::int32_t kDecoy = 12, kMissile = 14;

class HostNet : public vlNetManagerDerived {
public:
    explicit HostNet(int port) : vlNetManagerDerived(static_cast<std::uint16_t>(port), 100) {}
    sockaddr_in Address() { return GetIO().GetOwnAddress(); }
};

class NetCarHits : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_civica");
        const int base = FreePortRun(2);
        ASSERT_NE(base, 0);
        host = std::make_unique<HostNet>(base);
        host->Host(Wide("host").data(), 2);
        vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(base + 1));
        vlNetManagerDerived::Create();
        joiner = vlNetManagerDerived::GetInstance();
        joiner->Join(host->Address(), Wide("joiner").data(), nullptr);
        ASSERT_TRUE(Pump({host.get(), joiner}, [&] { return joiner->GetMyIndex() == 1 && host->IsMember(1); }));
        // The network race of both members as the joiner loads it, the host's car 10 m ahead.
        vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
        race.mNumPlayers = 2;
        race.mNetworkRace = 1;
        race.mLocalNetworkSlot = 1;
        vlPowerUpMgr::Create();
        vlPlayerManager::CreateInstance();
        vlRacerList::CreateInstance()->Build();
        Place(0, {0.0f, 1.0f, -10.0f});
        Place(1, {0.0f, 1.0f, 0.0f});
    }
    void TearDown() override
    {
        vlRacerList::DestroyInstance();
        vlPlayerManager::DestroyInstance();
        vlPowerUpMgr::Destroy();
        vlTurboBlur::Reset();
        vlNetManagerDerived::Destroy();
        vlNetManagerDerived::SetDefaultPort(vlNetManagerDerived::kDefaultPort);
        host.reset();
        GameCarFixture::TearDown();
    }
    static void Place(int player, const Vector3& at)
    {
        Matrix34 m;
        m.Identity();
        m.d = at;
        Car(player).GetCarSim()->GetBody()->GetMatrix() = m;
    }
    static vlCar& Car(int player) { return *vlGetPlayer(player)->GetCar(); }
    // Reads only the host's socket until `done`.
    bool HostReadsUntil(const std::function<bool()>& done) { return Pump({host.get()}, done); }

    std::unique_ptr<HostNet> host;
    vlNetManagerDerived*     joiner = nullptr;
    phInst                   wall;
};

// The joiner's car hits a wall at 40 m/s: the crash goes to the host as one PLAYER_DAMAGE, and
// the host's copy of that car takes the damage the joiner's car computed.
TEST_F(NetCarHits, ACrashOnTheJoinerDamagesItsCarOnTheHost)
{
    vlCar&   car = Car(1);
    phBound* bound = car.GetArchetype()->GetBound();
    phImpactList impacts;
    impacts.SetInstanceA(&car, bound);
    impacts.SetInstanceB(&wall, bound);
    Vector3 point = car.GetCarSim()->GetBody()->GetPosition();
    point.z += 2.0f;
    const Vector3 impulse{0.0f, 0.0f, -40.0f * car.GetCarSim()->GetMass()};
    impacts.AddForceImpact(point, point, {0.0f, 0.0f, -1.0f}, 0.01f, 0, 0, 0, impulse, false);
    car.OnImpact(impacts, &wall);

    EXPECT_EQ(joiner->GetSentDamageCount(), 1);
    const vlCarDamage& damage = *car.GetCarDamage();
    ASSERT_GT(damage.total, 0.0f);
    EXPECT_EQ(damage.lastTotal, 0.0f);   // not applied by the crash itself
    ASSERT_TRUE(HostReadsUntil([&] { return damage.lastTotal > 0.0f; }));
    EXPECT_FLOAT_EQ(damage.lastTotal, damage.total);
    EXPECT_EQ(Car(0).GetCarDamage()->lastTotal, 0.0f);
}

// The joiner fires a missile at the host's car ahead: its lock and hit run on the joiner, the
// hit reaches the host as SHOOT_PLAYER, and the host's car is hit there, which ends the decoy it
// has running.
TEST_F(NetCarHits, AShotFiredOnTheJoinerHitsItsTargetOnTheHost)
{
    vlPowerUpState& shooter = *Car(1).GetPowerUpState();
    vlPowerUpState& target = *Car(0).GetPowerUpState();
    target.ActivateType(kDecoy);
    ASSERT_EQ(target.GetActiveType(), kDecoy);
    ASSERT_TRUE(shooter.Give(kMissile, false, nullptr));
    ASSERT_TRUE(shooter.TryShoot(false));
    shooter.Update();
    ASSERT_EQ(shooter.GetTarget(), &Car(0));
    for (int frame = 0; frame < 60 && shooter.IsShot(); ++frame)
        shooter.Update();
    ASSERT_FALSE(shooter.IsShot());
    EXPECT_EQ(target.GetActiveType(), kDecoy);   // the joiner only sends the hit
    ASSERT_TRUE(HostReadsUntil([&] { return target.GetActiveType() == vlPowerUpState::kNone; }));
    EXPECT_EQ(shooter.GetActiveType(), vlPowerUpState::kNone);
}

} // namespace
