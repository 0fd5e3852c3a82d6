// The fifteen power-up kinds on real cars: the table and its tune file, control overrides, the
// damage multipliers of Quad Damage and Shield, Stealth's flags and flicker, Bouncy's damping,
// Swap Position, the Pulse's force field, and the base shot's lock against the Guns.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpKinds.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vleffects/car/TurboBlur.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/vlrace/powerups/PickUpTypes.h"
#include "racing/vlrace/powerups/PowerUpMgr.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <cmath>

namespace {

// The numbers are the kinds' places in the manager's table, so the order must stay that of the
// types: kPulse is 11, kMissile 14.
enum : std::int32_t { kNitro, kIce, kReverse, kSwap, kStealth, kDisruptor, kShield, kQuad, kBouncy, kGo, kStop,
                      kPulse, kDecoy, kGuns, kMissile };

// A test writes its tune file, if it has one, and then calls Players, which builds the kind table
// and the cars. TearDown destroys the table, so a test may change a kind's fields without touching
// the next test.
class PowerUpKindsTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_civica");
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order in Players. The blur mask is static, so a
        // viewport left set by one test would otherwise carry over.
        vlRacerList::DestroyInstance();
        vlPlayerManager::DestroyInstance();
        vlPowerUpMgr::Destroy();
        vlTurboBlur::Reset();
        GameCarFixture::TearDown();
    }
    // The players' cars, each 10 units ahead of the one before (cars face -z).
    void Players(int count)
    {
        vlPowerUpMgr::Create();
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = count;
        vlPlayerManager::CreateInstance();
        vlRacerList::CreateInstance()->Build();
        for (int i = 0; i < count; ++i)
            Place(i, {0.0f, 1.0f, -10.0f * float(i)});
    }
    static void Place(int player, const Vector3& at)
    {
        Matrix34 m;
        m.Identity();
        m.d = at;
        Body(player).GetMatrix() = m;
    }
    static vlCar&          Car(int player) { return *vlGetPlayer(player)->GetCar(); }
    static phRigidBody&    Body(int player) { return *Car(player).GetCarSim()->GetBody(); }
    static vlPowerUpState& State(int player) { return *Car(player).GetPowerUpState(); }
    static void            Frames(vlPowerUpState& state, int n)
    {
        // Update takes its time step from the frame timer. The counts in these tests take a frame
        // as 1/60 s, so 15 frames are 0.25 s.
        for (int i = 0; i < n; ++i)
            state.Update();
    }
};

TEST_F(PowerUpKindsTest, TheTableHoldsTheFifteenKindsAndTheirTuneBlocks)
{
    // Teleport is the block of the kind named Pulse, whose ActiveTime of 3 is checked below. Ice's
    // block turns Shootable off, hence its false in the table, and gives a negative time that must
    // be refused.
    WriteFile("tune/powerup.vlPowerUpMgr",
              "type: a\nvlPowerUpMgr {\n Teleport {\n  ActiveTime 3\n }\n Ice {\n  Shootable 0\n  ShootTime -2\n }\n}\n");
    Players(1);
    const struct {
        std::int32_t type;
        const char*  name;
        bool         shootable;
    } kCases[] = {{kNitro, "+1 Nitro", false},  {kIce, "Ice", false},          {kReverse, "Reverse Steering", true},
                  {kSwap, "Swap Position", false}, {kStealth, "Stealth", false}, {kDisruptor, "Disruptor", true},
                  {kShield, "Shield", false},    {kQuad, "Quad Damage", false}, {kBouncy, "Bouncy", true},
                  {kGo, "Go", true},             {kStop, "Stop", true},        {kPulse, "Pulse", false},
                  {kDecoy, "Decoy", false},      {kGuns, "Guns", true},        {kMissile, "Missile", true}};
    for (const auto& c : kCases) {
        const vlPowerUp* kind = vlPowerUpMgr::Find(c.type);
        ASSERT_NE(kind, nullptr) << c.type;
        EXPECT_EQ(kind->type, c.type);
        EXPECT_STREQ(kind->name, c.name);
        EXPECT_EQ(kind->Shootable, c.shootable) << c.name;
    }
    EXPECT_FLOAT_EQ(vlPowerUpMgr::Find(kPulse)->ActiveTime, 3.0f);
    EXPECT_FLOAT_EQ(vlPowerUpMgr::Find(kIce)->ShootTime, 5.0f);   // -2 is no time: the default
    EXPECT_FLOAT_EQ(vlPowerUpMgr::Find(kGo)->ActiveTime, 10.0f);
    EXPECT_TRUE(vlPowerUpMgr::Find(kNitro)->immediateUse);
    EXPECT_FALSE(vlPowerUpMgr::Find(kPulse)->ShowsActiveEffect());
    // Types on both sides of 0..14 must give null: vlPowerUpState looks up its active and fading
    // types without a range test, kNone (16) among them.
    EXPECT_EQ(vlPowerUpMgr::Find(15), nullptr);
    EXPECT_EQ(vlPowerUpMgr::Find(-1), nullptr);
}

TEST_F(PowerUpKindsTest, OverrideKindsSteerTheSimulationUntilTheyEnd)
{
    Players(1);
    vlCarSim& sim = *Car(0).GetCarSim();
    const struct {
        std::int32_t  type;
        std::uint32_t overrides;
    } kCases[] = {{kIce, 0x80}, {kReverse, 0x40}, {kStop, 0x02}, {kGo, 0x09}};
    for (const auto& c : kCases) {
        // ActivateType skips holding and shooting, so the effect is tested alone. Comparing with
        // zero after each kind also shows that the next case starts without leftover bits; Go sets
        // two, 0x08 and 0x01.
        State(0).ActivateType(c.type);
        EXPECT_EQ(State(0).GetActiveType(), c.type);
        EXPECT_EQ(sim.controlOverrides, c.overrides) << c.type;
        State(0).Deactivate();
        EXPECT_EQ(sim.controlOverrides, 0u) << c.type;
    }
}

TEST_F(PowerUpKindsTest, QuadDamageOnTheHitterGivesSixteenTimesAndAShieldNone)
{
    Players(2);
    vlCar&        hitter = Car(0);
    vlCar&        victim = Car(1);
    vlCarDamage&  damage = *victim.GetCarDamage();
    const Vector3 at = Body(1).GetPosition();
    // A hit without power-ups gives the measure for the next two. It must be above zero, or
    // sixteen times it would prove nothing.
    damage.ApplyImpact(at, {9000.0f, 0.0f, 0.0f}, &hitter, true, false);
    const float plain = damage.total;
    ASSERT_GT(plain, 0.0f);

    victim.Reset();
    State(0).ActivateType(kQuad);
    damage.ApplyImpact(at, {9000.0f, 0.0f, 0.0f}, &hitter, true, false);
    EXPECT_NEAR(damage.total, 16.0f * plain, 1.0f);

    victim.Reset();
    // The hitter's Quad Damage is still active, so the shield's zero must hold against the factor
    // of 16.
    State(1).ActivateType(kShield);
    damage.ApplyImpact(at, {9000.0f, 0.0f, 0.0f}, &hitter, true, false);
    EXPECT_EQ(damage.total, 0.0f);
    State(0).Deactivate();
    State(1).Deactivate();
    EXPECT_EQ(hitter.GetCarDamage()->damageDealt, 1.0f);
    EXPECT_EQ(damage.damageTaken, 1.0f);
}

TEST_F(PowerUpKindsTest, TwoShieldsShareOneFlashAndItsRipples)
{
    Players(2);
    State(0).ActivateType(kShield);
    State(1).ActivateType(kShield);
    auto& shield = static_cast<vlPowerUpShield&>(*vlPowerUpMgr::Find(kShield));
    EXPECT_FLOAT_EQ(shield.flash, 1.0f);
    Car(0).GetCarDamage()->impactStrength = 5000.0f;   // value 0.5: a ripple, no sparks
    Car(0).GetCarDamage()->impactPoint = {0.0f, 0.0f, 2.0f};
    Car(1).GetCarDamage()->impactStrength = 5000.0f;
    // Both cars have a hit to show, but lastRipple belongs to the shared kind, so car 0's ripple
    // also holds back car 1's and slot 1 stays unused.
    State(0).Update();
    State(1).Update();   // within 0.25 s of the first: no second ripple
    EXPECT_TRUE(shield.ripples[0].IsLive());
    EXPECT_FLOAT_EQ(shield.ripples[0].size, 0.25f);
    EXPECT_FLOAT_EQ(shield.ripples[0].position.z, 2.0f);
    EXPECT_FALSE(shield.ripples[1].IsLive());
    EXPECT_FLOAT_EQ(shield.flash, 1.0f);   // held at 1
}

TEST_F(PowerUpKindsTest, StealthMeetsOnlyTheGroundAndFlickersInItsLastSecond)
{
    Players(1);
    vlCar&             car = Car(0);
    const std::uint32_t include = car.GetArchetype()->IncludeFlags();
    // Must come before ActivateType, which copies ActiveTime into the state's timer.
    vlPowerUpMgr::Find(kStealth)->ActiveTime = 0.5f;   // under a second: flickers at once
    State(0).ActivateType(kStealth);
    EXPECT_EQ(car.GetArchetype()->IncludeFlags(), vlPowerUpStealth::kStealthInclude);
    EXPECT_TRUE(car.GetCarModel()->stealth);
    EXPECT_FALSE(car.GetCarModel()->iconVisible);
    int seen = 0, hidden = 0;
    // These 20 frames are 0.33 s, inside the 0.5 s, so the changes counted are the flicker and not
    // the end. The 20 frames after them pass 0.5 s and end it.
    for (int i = 0; i < 20; ++i) {
        State(0).Update();
        (car.GetCarModel()->stealth ? hidden : seen) += 1;
    }
    EXPECT_GT(seen, 0);
    EXPECT_GT(hidden, 0);
    Frames(State(0), 20);
    EXPECT_EQ(State(0).GetActiveType(), vlPowerUpState::kNone);
    EXPECT_EQ(car.GetArchetype()->IncludeFlags(), include);
    EXPECT_FALSE(car.GetCarModel()->stealth);
    EXPECT_TRUE(car.GetCarModel()->iconVisible);
}

TEST_F(PowerUpKindsTest, BouncyPutsBackTheFrontAndBackDampingApart)
{
    Players(1);
    vlCarSim& sim = *Car(0).GetCarSim();
    ASSERT_EQ(sim.GetNumWheels(), 4);
    // Four different values show what is kept: one for the front pair and one for the back, from
    // wheels 0 and 2. At the end wheel 1 gets 0.3 instead of its 0.35, and wheel 3 gets 0.5
    // instead of 0.55.
    sim.GetWheel(0).Tune().SuspensionDampCoef = 0.3f;
    sim.GetWheel(1).Tune().SuspensionDampCoef = 0.35f;
    sim.GetWheel(2).Tune().SuspensionDampCoef = 0.5f;
    sim.GetWheel(3).Tune().SuspensionDampCoef = 0.55f;
    State(0).ActivateType(kBouncy);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(sim.GetWheel(i).Tune().SuspensionDampCoef, 0.01f) << i;
    State(0).Deactivate();
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(sim.GetWheel(i).Tune().SuspensionDampCoef, i < 2 ? 0.3f : 0.5f) << i;
}

TEST_F(PowerUpKindsTest, BouncySoftensTheSuspensionsDampingWhileItLasts)
{
    Players(1);
    vehWheel& wheel = Car(0).GetCarSim()->GetWheel(2);
    // The suspension's force while it is pressed in: its damping takes the compression speed.
    const auto pressed = [&] {
        // The two updates at 0 clear the compression left by the previous call, so each
        // measurement sees the same step from 0 to 0.02 and the forces can be compared.
        for (float x : {0.0f, 0.0f, 0.02f})
            wheel.UpdateSuspension(x, true, 1.0f, 0.0f);
        return wheel.GetSuspensionForce();
    };
    const float normal = pressed();
    State(0).ActivateType(kBouncy);
    EXPECT_LT(pressed(), normal);
    State(0).Deactivate();
    EXPECT_FLOAT_EQ(pressed(), normal);
}

TEST_F(PowerUpKindsTest, SwapPositionChangesPlacesWithSlotOneOnlyWhenItIsAnotherCar)
{
    Players(2);
    // Car 1 alone is given a velocity, so finding it on car 0 afterwards shows that motion changes
    // hands along with the place.
    Body(1).SetVelocity({0.0f, 0.0f, -20.0f});
    State(0).ActivateType(kSwap);
    // Activate does nothing but answer true for this kind; the exchange happens in this call.
    State(0).Deactivate();
    EXPECT_FLOAT_EQ(Body(0).GetPosition().z, -10.0f);
    EXPECT_FLOAT_EQ(Body(1).GetPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(Body(0).GetVelocity().z, -20.0f);
    EXPECT_FLOAT_EQ(Body(1).GetVelocity().z, 0.0f);

    State(1).ActivateType(kSwap);   // slot 1's own car swaps with itself
    State(1).Deactivate();
    EXPECT_FLOAT_EQ(Body(1).GetPosition().z, 0.0f);
}

TEST_F(PowerUpKindsTest, SwapPositionWithSlotOneEmptyDoesNothing)
{
    Players(1);
    // With one player there is no racer in slot 1, so ending the Swap must leave the car where it
    // was placed.
    State(0).ActivateType(kSwap);
    State(0).Deactivate();
    EXPECT_FLOAT_EQ(Body(0).GetPosition().z, 0.0f);
}

TEST_F(PowerUpKindsTest, DisruptorBlursOnlyAPlayersView)
{
    Players(1);
    State(0).ActivateType(kDisruptor);
    EXPECT_TRUE(vlTurboBlur::IsViewportSet(0));
    State(0).Deactivate();
    EXPECT_EQ(vlTurboBlur::ViewportMask(), 0u);
    // Marks the player's car as an opponent's. Activate still answers true, which makes the type
    // active, but no viewport is blurred.
    Car(0).opponent = 1;
    State(0).ActivateType(kDisruptor);
    EXPECT_EQ(State(0).GetActiveType(), kDisruptor);   // active all the same
    EXPECT_EQ(vlTurboBlur::ViewportMask(), 0u);
}

TEST_F(PowerUpKindsTest, PulseFollowsTheCarWithAForceField)
{
    Players(1);
    // The Pulse requests its field from this manager, so it must exist before the activation. The
    // fixture's TearDown does not destroy it, so the test does.
    vlForceFieldManager::CreateInstance();
    State(0).ActivateType(kPulse);
    // The scratch word holds an id and not a pointer; Resolve gives null once the field it named
    // has run out.
    const vlForceField* live = vlForceFieldManager::GetInstance()->Resolve(State(0).scratch[vlPowerUpPulse::kFieldWord]);
    ASSERT_NE(live, nullptr);
    const vlForceField& field = *live;
    EXPECT_TRUE(field.Bound().IsActive());
    // No tune file is written here, so these are the kind's defaults for strength, minRadius and
    // maxRadius, followed by its lift of 0.05 in y.
    EXPECT_FLOAT_EQ(field.Bound().GetForceCoef(), 125000.0f);
    EXPECT_FLOAT_EQ(field.Bound().GetMinForceRadius(), 20.0f);
    EXPECT_FLOAT_EQ(field.Bound().GetStopRadius(), 30.0f);
    EXPECT_NEAR(field.Bound().GetPosition().y, Body(0).GetPosition().y + 0.05f, 1e-5f);
    Place(0, {3.0f, 1.0f, 0.0f});
    State(0).Update();
    EXPECT_FLOAT_EQ(field.Bound().GetPosition().x, 3.0f);
    vlForceFieldManager::DestroyInstance();
}

TEST_F(PowerUpKindsTest, EachPulseMovesOnlyItsOwnFieldAndExplosion)
{
    Players(2);
    vlForceFieldManager::CreateInstance();
    vlForceFieldManager& fields = *vlForceFieldManager::GetInstance();
    State(0).ActivateType(kPulse);
    State(1).ActivateType(kPulse);
    vlExplosion* effects[2] = {vlExplosions::Resolve(State(0).scratch[vlPowerUpPulse::kEffectWord]),
                               vlExplosions::Resolve(State(1).scratch[vlPowerUpPulse::kEffectWord])};
    ASSERT_NE(effects[0], nullptr);
    ASSERT_NE(effects[1], nullptr);
    // With one shared explosion the checks below could not tell which car an effect follows.
    ASSERT_NE(effects[0], effects[1]);
    // Each car's explosion follows that car, whichever car's Pulse started last.
    Place(0, {3.0f, 1.0f, 0.0f});
    Place(1, {-3.0f, 1.0f, -10.0f});
    State(0).Update();
    State(1).Update();
    EXPECT_FLOAT_EQ(effects[0]->matrix.d.x, 3.0f);
    EXPECT_FLOAT_EQ(effects[1]->matrix.d.x, -3.0f);

    // The fields run out long before the Pulses end; a field handed to another requester in
    // the same slot stays where that requester put it.
    for (int frame = 0; frame < 600 && fields.IsAnyLive(); ++frame)
        fields.Update();
    // The limit of 600 frames turns a field that would not end into a failure here instead of an
    // endless loop. The states are not updated in the loop, so both Pulses are still active and
    // keep their old ids.
    ASSERT_FALSE(fields.IsAnyLive());
    EXPECT_EQ(fields.Resolve(State(0).scratch[vlPowerUpPulse::kFieldWord]), nullptr);
    vlForceField* other = fields.GetActiveForceField({50.0f, 0.0f, 50.0f}, 1, 1000.0f, 1.0f, 1.0f, 2.0f);
    ASSERT_NE(other, nullptr);
    // Both Pulses try to follow their cars again, but their ids no longer resolve, so the new
    // field must stay at 50.
    State(0).Update();
    State(1).Update();
    EXPECT_FLOAT_EQ(other->Bound().GetPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(other->Bound().GetPosition().z, 50.0f);
    vlExplosions::Reset();
    vlForceFieldManager::DestroyInstance();
}

TEST_F(PowerUpKindsTest, AMissileHitsAQuarterSecondAfterItsLockAndGunsFireUntilTheirTime)
{
    Players(2);
    ASSERT_TRUE(State(0).Give(kMissile, false, nullptr));
    ASSERT_TRUE(State(0).TryShoot(false));
    State(0).Update();   // locks on the car ahead
    EXPECT_EQ(State(0).GetTarget(), &Car(1));
    // The lock timer starts from 0 and these 15 frames bring it to 0.25 s, which is not yet past
    // the limit; the sixteenth goes past it and the shot ends.
    Frames(State(0), 15);   // 0.25 s: not yet
    EXPECT_TRUE(State(0).IsShot());
    State(0).Update();
    EXPECT_FALSE(State(0).IsShot());

    ASSERT_TRUE(State(0).Give(kGuns, false, nullptr));
    ASSERT_TRUE(State(0).TryShoot(false));
    // 290 frames are 4.83 s; the 20 further down bring the shot to 5.17 s, past its end.
    Frames(State(0), 290);   // under the 5 s shot time
    EXPECT_TRUE(State(0).IsShot());
    // Shoot dropped the missile's lock on car 1, and the Guns take none of their own.
    EXPECT_EQ(State(0).GetTarget(), nullptr);
    Frames(State(0), 20);
    EXPECT_FALSE(State(0).IsShot());
}

TEST_F(PowerUpKindsTest, NitroPickedUpPastItsCapacityStillAddsACharge)
{
    Players(1);
    vlNitro& nitro = *Car(0).GetCarSim()->GetNitro();
    nitro.SetCharges(nitro.Capacity());
    // Give would refuse nitro at full charges. Calling OnPickup directly goes round that test, so
    // the count ends one above the capacity.
    vlPowerUpMgr::Find(kNitro)->OnPickup(Car(0));
    EXPECT_EQ(nitro.Charges(), nitro.Capacity() + 1);
    EXPECT_EQ(State(0).GetHeldType(), vlPowerUpState::kNone);
}

TEST_F(PowerUpKindsTest, ActiveKindsSparkleInTheirColourAboutTheCarAndFadingOnesDoNot)
{
    Players(1);
    // Away from the origin, so that sparkles placed about the origin instead of the car would fail
    // the reach checks.
    Place(0, {40.0f, 2.0f, -7.0f});
    vlPowerUp& quad = *vlPowerUpMgr::Find(kQuad);
    const Vector3 car = Car(0).GetMatrix()->d;
    const int     before = vlSparks::Cursor();
    quad.DrawActive(Car(0), nullptr);
    // The cursor runs round a ring of kCount records, and adding kCount before the remainder keeps
    // the difference right when it wraps: in a ring of 100, from 98 to 3 is (3 - 98 + 100) % 100 =
    // 5.
    ASSERT_EQ((vlSparks::Cursor() - before + vlSparks::kCount) % vlSparks::kCount, vlPowerUp::kSparkles);
    const float colour[4] = {vlPickUpTypes::Colour(kQuad).x, vlPickUpTypes::Colour(kQuad).y,
                             vlPickUpTypes::Colour(kQuad).z, vlPickUpTypes::Colour(kQuad).w};
    for (int i = 0; i < vlPowerUp::kSparkles; ++i) {
        const vlSparkRecord& spark = vlSparks::Record((before + i) % vlSparks::kCount);
        const Vector3        offset = spark.position - car;
        EXPECT_LE(std::fabs(offset.x), vlPowerUp::kSparkleReach) << i;
        EXPECT_LE(std::fabs(offset.z), vlPowerUp::kSparkleReach) << i;
        EXPECT_GE(offset.y, 0.0f) << i;
        EXPECT_LE(offset.y, vlPowerUp::kSparkleReach) << i;
        EXPECT_EQ(spark.colourA, vlPackSparkColor(colour)) << i;
    }
    // Without its icon, hidden (Stealth), or fading, a kind adds no sparkles.
    quad.DrawIcon = false;
    quad.DrawActive(Car(0), nullptr);
    vlPowerUpMgr::Find(kStealth)->DrawActive(Car(0), nullptr);
    vlPowerUpMgr::Find(kIce)->DrawFade(Car(0), car, 0.5f);
    // Still counted from before the first draw: the total has not grown, so the three calls above
    // added nothing.
    EXPECT_EQ((vlSparks::Cursor() - before + vlSparks::kCount) % vlSparks::kCount, vlPowerUp::kSparkles);
}

}   // namespace
