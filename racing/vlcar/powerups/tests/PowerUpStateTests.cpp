// The power-up state's actions with recording kinds in the power-up manager's table: immediate
// pickups and their flying icon, activation and its end, shots that find, lock on and hit a car
// (or end without one), the Shield's hit, passing a held power-up on a bump, and the flag.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <initializer_list>

#include "racing/vlcar/powerups/PowerUp.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarAero.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/powerups/PowerUpMgr.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

constexpr std::int32_t kIce = 1, kStealth = 4, kShield = 6, kMissile = 14;

// A kind that takes effect or not as told and counts what happens to it.
class RecordingKind : public vlPowerUp {
public:
    RecordingKind(std::int32_t type, bool shootable) : vlPowerUp(type, "kind") { Shootable = shootable; }
    bool Activate(vlCar&, int) override
    {
        ++activated;
        return takes;
    }
    void Deactivate(vlCar&) override { ++deactivated; }
    void EndShot(vlCar&) override { ++shotsEnded; }
    void Flash() override { ++flashes; }
    // The base shot update's search and lock, simply: lock on the first target found.
    void UpdateShot(vlCar& car) override
    {
        if (vlCar* target = car.GetPowerUpState()->FindTarget(ShootRange, lateralLimit))
            HitTarget(car, *target, type);
    }

    bool takes = true;
    int  activated = 0, deactivated = 0, shotsEnded = 0, flashes = 0;
};

class PowerUpStateTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_civica");
        vlPowerUpMgr::Create();
        for (std::int32_t type : {kIce, kStealth, kShield, kMissile}) {
            auto kind = std::make_unique<RecordingKind>(type, type == kIce || type == kMissile);
            kinds[type] = kind.get();
            vlPowerUpMgr::GetInstance()->SetKind(type, std::move(kind));
        }
    }
    void TearDown() override
    {
        vlRacerList::DestroyInstance();
        vlPlayerManager::DestroyInstance();
        vlPowerUpMgr::Destroy();
        GameCarFixture::TearDown();
    }
    // Two players' cars, the second `ahead` units in front of the first (cars face -z).
    void TwoPlayers(float ahead, float aside = 0.0f)
    {
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = 2;
        vlPlayerManager::CreateInstance();
        vlRacerList::CreateInstance()->Build();
        Place(0, {0.0f, 1.0f, 0.0f});
        Place(1, {aside, 1.0f, -ahead});
    }
    static void Place(int player, const Vector3& at)
    {
        phRigidBody* body = Car(player).GetCarSim()->GetBody();
        Matrix34     m;
        m.Identity();
        m.d = at;
        body->GetMatrix() = m;
    }
    static vlCar&          Car(int player) { return *vlGetPlayer(player)->GetCar(); }
    static vlPowerUpState& State(int player) { return *Car(player).GetPowerUpState(); }
    static void            Frames(vlPowerUpState& state, int n)
    {
        for (int i = 0; i < n; ++i)
            state.Update();
    }

    RecordingKind* kinds[vlPowerUpMgr::kKinds] = {};
};

TEST_F(PowerUpStateTest, ImmediatePickupFliesInAndAnActiveKindRunsOutAndFades)
{
    VLCONFIG.mLoadedRaceConfig.mWeaponMode = 2;
    TwoPlayers(50.0f);
    vlPowerUpState& state = State(0);
    const Vector3   pickup{10.0f, 1.0f, 0.0f};
    ASSERT_TRUE(state.Give(kStealth, false, &pickup));
    EXPECT_EQ(state.GetActiveType(), kStealth);
    EXPECT_EQ(state.GetHeldType(), vlPowerUpState::kNone);
    EXPECT_FLOAT_EQ(state.GetTimer(), 10.0f);
    EXPECT_EQ(state.GetIconPosition().x, 10.0f);
    Frames(state, 30);
    EXPECT_GT(state.GetIconPosition().x, 0.0f);
    Frames(state, 31);
    EXPECT_EQ(state.GetIconPosition().x, 0.0f);   // on the car 1 s after the pickup

    EXPECT_TRUE(state.Give(kShield, false, &pickup));   // consumed without effect while active
    EXPECT_EQ(state.GetActiveType(), kStealth);
    EXPECT_EQ(kinds[kShield]->activated, 0);

    Frames(state, 545);   // 10 s after the pickup, and a little
    EXPECT_EQ(state.GetActiveType(), vlPowerUpState::kNone);
    EXPECT_EQ(kinds[kStealth]->deactivated, 1);
    EXPECT_EQ(state.GetFadingType(), kStealth);
    Frames(state, 60);
    EXPECT_EQ(state.GetFadingType(), vlPowerUpState::kNone);

    kinds[kShield]->takes = false;   // a kind that cannot act leaves nothing active
    ASSERT_TRUE(state.Give(kShield, false, &pickup));
    EXPECT_EQ(state.GetActiveType(), vlPowerUpState::kNone);
}

TEST_F(PowerUpStateTest, AShotHitsTheCarAheadAndAShieldOnlyFlashes)
{
    TwoPlayers(10.0f);
    vlPowerUpState& shooter = State(0);
    vlPowerUpState& target = State(1);
    EXPECT_EQ(shooter.FindTarget(20.0f, 1.0f), &Car(1));
    EXPECT_EQ(shooter.FindTarget(5.0f, 1.0f), nullptr);   // out of range

    ASSERT_TRUE(shooter.Give(kIce, false, nullptr));
    ASSERT_TRUE(shooter.TryShoot(false));
    EXPECT_TRUE(shooter.IsShot());
    EXPECT_FLOAT_EQ(shooter.GetTimer(), 5.0f);
    shooter.Update();
    EXPECT_EQ(shooter.GetActiveType(), vlPowerUpState::kNone);
    EXPECT_EQ(kinds[kIce]->shotsEnded, 1);
    EXPECT_EQ(shooter.GetFadingType(), vlPowerUpState::kNone);   // a shot does not fade
    EXPECT_EQ(target.GetActiveType(), kIce);

    target.ActivateType(kShield);
    target.ApplyHit(kIce);
    EXPECT_EQ(target.GetActiveType(), kShield);
    EXPECT_EQ(kinds[kShield]->flashes, 1);

    // A stealthed car is never a target, and a shot without one ends after its time.
    target.Deactivate();
    target.ActivateType(kStealth);
    EXPECT_EQ(shooter.FindTarget(20.0f, 1.0f), nullptr);
    ASSERT_TRUE(shooter.Give(kMissile, false, nullptr));
    ASSERT_TRUE(shooter.TryShoot(true));
    Frames(shooter, 299);
    EXPECT_TRUE(shooter.IsShot());
    Frames(shooter, 2);
    EXPECT_FALSE(shooter.IsShot());
    EXPECT_EQ(kinds[kMissile]->shotsEnded, 1);
}

TEST_F(PowerUpStateTest, TargetsAreSoughtInFrontOrBehindWithinTheLateralLimit)
{
    TwoPlayers(10.0f, 0.5f);
    const vlPowerUpState& shooter = State(0);
    EXPECT_FLOAT_EQ(shooter.TargetScore(Car(1), 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(shooter.TargetScore(Car(1), 0.4f), vlPowerUpState::kNotATarget);
    Place(1, {0.0f, 1.0f, 10.0f});   // behind
    EXPECT_EQ(shooter.FindTarget(20.0f, 1.0f), nullptr);
    vlPowerUpState& backwards = State(0);
    ASSERT_TRUE(backwards.Give(kMissile, false, nullptr));
    backwards.Shoot(true);
    EXPECT_EQ(backwards.FindTarget(20.0f, 1.0f), &Car(1));
}

TEST_F(PowerUpStateTest, ABumpPassesTheHeldWeaponWhichGoesOffOnItsReceiver)
{
    VLCONFIG.mLoadedRaceConfig.mWeaponMode = 3;
    TwoPlayers(3.0f);
    ASSERT_TRUE(State(0).Give(kIce, false, nullptr));
    ASSERT_TRUE(State(1).Give(kStealth, false, nullptr));
    State(0).OnBump(50000.0f, {1.0f, 0.0f, 0.0f}, 1);
    EXPECT_EQ(State(0).GetHeldType(), vlPowerUpState::kNone);
    EXPECT_EQ(State(1).GetHeldType(), vlPowerUpState::kNone);   // replaced, then used at once
    EXPECT_EQ(State(1).GetActiveType(), kIce);
    State(1).SwapAndTriggerPickup(0, 1, 99);                      // nonsense from a peer
    EXPECT_EQ(State(1).GetActiveType(), kIce);
}

TEST_F(PowerUpStateTest, OnlyAMostlyLevelHardBumpShakesTheFlagLoose)
{
    VLCONFIG.mLoadedRaceConfig.mRaceType = 10;
    TwoPlayers(50.0f);
    vlPowerUpState& state = State(0);
    state.TakeFlag();
    state.OnBump(50000.0f, {50000.0f, 0.0f, 0.0f}, -1);
    EXPECT_TRUE(state.IsFlagCarrier());   // still immune
    Frames(state, 181);
    struct Case {
        float   impulse;
        Vector3 direction;
        bool    drops;
    };
    const Case cases[] = {
        {20000.0f, {20000.0f, 0.0f, 0.0f}, false},   // too soft for a car
        {50000.0f, {0.0f, 40000.0f, 0.0f}, false},   // from below
        {50000.0f, {40000.0f, 10000.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        state.TakeFlag();
        Frames(state, 181);
        state.OnBump(c.impulse, c.direction, -1);
        EXPECT_EQ(!state.IsFlagCarrier(), c.drops) << c.impulse << " " << c.direction.y;
        EXPECT_EQ(state.IsFlagDropped(), c.drops);
        state.ResetFlag();
    }
}

TEST_F(PowerUpStateTest, AFlagCarrierDragsOnlyWithTheHandicapOn)
{
    VLCONFIG.mLoadedRaceConfig.mRaceType = 10;
    for (const bool handicap : {false, true}) {
        VLCONFIG.mLoadedRaceConfig.mRaceOptionFlag = handicap ? 1 : 0;
        TwoPlayers(50.0f);
        vlPowerUpState& state = State(0);
        state.Reset();
        auto&       aero = static_cast<vlCarAero&>(*Car(0).GetCarSim()->GetAero());
        const float own = aero.CurrentDrag();
        state.TakeFlag();
        Frames(state, 1);
        EXPECT_FLOAT_EQ(aero.CurrentDrag(), own + (handicap ? 2.5f : 0.0f)) << handicap;
        state.ResetFlag();
        Frames(state, 1);
        EXPECT_FLOAT_EQ(aero.CurrentDrag(), own) << handicap;
        vlRacerList::DestroyInstance();
        vlPlayerManager::DestroyInstance();
    }
}

} // namespace
