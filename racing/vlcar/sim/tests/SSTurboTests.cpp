// The slipstream turbo between two players' cars: the slipstream's envelope and speeds,
// charging, holding and losing a charge, firing with and without throttle and the widened view,
// and tune divisors of 0.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vleffects/car/TurboBlur.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

// Inverts the turbo's own factor so that speeds here can be written in mph: 120 mph times this is
// about 53.6 m/s.
constexpr float kMph = 1.0f / vlSSTurbo::kMph;   // m/s in one mph

// Player 0's car is the one that drafts and fires, and player 1's car gives the slipstream. The
// tests place both bodies by hand and step only the turbo, so a gap and speed once set stay put.
class SSTurboTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_civica");
        // The race is set to two players before the managers are created, since the tests reach
        // both cars through vlGetPlayer.
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = 2;
        VLCONFIG.mLoadedRaceConfig.mPlayers[1].mView = -1;
        vlPlayerManager::CreateInstance();
        vlRacerList::CreateInstance()->Build();
        GameFrames(60);   // on their wheels
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp. The blur amounts are static and would
        // otherwise carry over into the next test.
        vlRacerList::DestroyInstance();
        vlPlayerManager::DestroyInstance();
        vlTurboBlur::Reset();
        GameCarFixture::TearDown();
    }
    static vlCar&       Car(int player) { return *vlGetPlayer(player)->GetCar(); }
    static vlCarSim&    Sim(int player) { return *Car(player).GetCarSim(); }
    static phRigidBody& Body(int player) { return *Sim(player).GetBody(); }
    static vlSSTurbo&   Turbo() { return *Sim(0).GetTurbo(); }
    // Car 0 at (x, 0) going `mph` straight ahead (-z); car 1 `behind` metres in front of it.
    static void Follow(float behind, float mph, float x = 0.0f)
    {
        Matrix34 m;
        m.Identity();
        // The settled height is read before either matrix is overwritten, so both cars stand level
        // at their resting height.
        const float y = Body(0).GetPosition().y;
        // Forward is -z, so a positive distance puts car 1 ahead; -1 puts it a metre behind car 0.
        m.d.Set(0.0f, y, -behind);
        Body(1).GetMatrix() = m;
        m.d.Set(x, y, 0.0f);
        Body(0).GetMatrix() = m;
        Body(0).SetVelocity({0.0f, 0.0f, -mph * kMph});
        // The velocity was written straight to the body, so the speed is refreshed here instead of
        // waiting for a simulation frame. The qualified name calls the base class's version
        // directly.
        Sim(0).vehSim::UpdateSpeed();
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Turbo().Update();
    }
};

TEST_F(SSTurboTest, TheSlipstreamIsStrongestRightBehindAFastCarAndEndsAt38Metres)
{
    // The bands fit a product of falloffs. At 1 m and 70 mph, 37/38 of the length times (70 - 20)
    // / 100 gives 0.487. At 19 m and x 2, half the length times 1 - 2 / 2.3125 gives 0.0676. Where
    // both bounds are 0 the strength must be exactly 0.
    const struct {
        float behind, mph, x, low, high;
    } kCases[] = {
        {1.0f, 120.0f, 0.0f, 0.97f, 1.0f},    // 1 m behind at 120 mph: near 1
        {38.0f, 120.0f, 0.0f, 0.0f, 0.0f},    // the envelope's end
        {39.0f, 120.0f, 0.0f, 0.0f, 0.0f},
        {-1.0f, 120.0f, 0.0f, 0.0f, 0.0f},    // ahead of it
        {1.0f, 19.0f, 0.0f, 0.0f, 0.0f},      // below 20 mph
        {1.0f, 70.0f, 0.0f, 0.47f, 0.49f},    // half the speed range
        {19.0f, 120.0f, 2.0f, 0.067f, 0.068f},   // half-width 2.3125 at half the length
        {19.0f, 120.0f, 2.4f, 0.0f, 0.0f},
    };
    for (const auto& c : kCases) {
        Follow(c.behind, c.mph, c.x);
        const float s = Turbo().SlipstreamStrength(Car(1));
        EXPECT_GE(s, c.low) << c.behind << " m, " << c.mph << " mph, x " << c.x;
        EXPECT_LE(s, c.high) << c.behind << " m, " << c.mph << " mph, x " << c.x;
        // Starting at -1 shows that the strength is written even when no slipstream is found: it
        // must then read 0.
        float  found = -1.0f;
        vlCar* car = nullptr;
        EXPECT_EQ(Turbo().FindSlipstream(found, car), s > 0.0f);
        EXPECT_EQ(car, s > 0.0f ? &Car(1) : nullptr);
        EXPECT_FLOAT_EQ(found, s);
    }
}

TEST_F(SSTurboTest, AChargeHeldAfterTheSlipstreamFadesWithinTheChargedFalloff)
{
    Follow(1.0f, 120.0f);
    EXPECT_FALSE(Turbo().CanFire());
    int frames = 0;
    while (!Turbo().IsCharged() && frames < 600) {
        Turbo().Update();
        ++frames;
    }
    // The two rates add up to 1.4 of a charge a second, so 0.714 s or about 43 frames; a strength
    // slightly below 1 stretches that a little.
    EXPECT_NEAR(frames, 45, 3);   // about 1 / (1/0.75 + 1/15) s
    EXPECT_TRUE(Turbo().CanFire());
    EXPECT_EQ(Turbo().Follower(), nullptr);
    EXPECT_EQ(Turbo().Source(), &Car(1));
    EXPECT_EQ(Sim(1).GetTurbo()->Follower(), &Car(0));

    Follow(100.0f, 120.0f);   // out of the slipstream: held for stayFullTime
    // 59 frames are 0.983 s, and the charge must not have started to fall by then.
    Frames(59);
    EXPECT_FLOAT_EQ(Turbo().Charge(), 1.0f);
    Frames(60);   // then gone within chargedFalloffTime
    EXPECT_EQ(Turbo().Charge(), 0.0f);
    EXPECT_FALSE(Turbo().IsCharged());
}

TEST_F(SSTurboTest, AFiredTurboPushesOnlyWithThrottleAndWidensTheView)
{
    Follow(1.0f, 120.0f);
    // More than the 45 or so frames a charge takes, so the first pass fires a charge earned in the
    // slipstream.
    Frames(60);
    for (const float throttle : {0.0f, 1.0f}) {
        // The first pass spends the charge, so the second gets one by hand; the level and the
        // charged flag are set together.
        if (throttle > 0.0f) {
            Turbo().charge = 1.0f;
            Turbo().charged = 1;
        }
        Sim(0).throttle = throttle;
        ASSERT_TRUE(Turbo().TryFire()) << throttle;
        EXPECT_EQ(Car(0).GetCarAudio()->GetHudRequest(), vlCarAudio::kHudTurbo);
        Vector3 before;
        // Forces already gathered on the body are not cleared, so the push is judged by the
        // difference across one Update.
        Body(0).GetForce(1.0f, before);
        Turbo().Update();
        Vector3 after;
        Body(0).GetForce(1.0f, after);
        if (throttle == 0.0f)
            EXPECT_EQ(after.z, before.z) << "no push without throttle";
        else
            EXPECT_LT(after.z, before.z - 1000.0f) << "pushed forward (-z)";
        EXPECT_GT(Turbo().FovAdd(), 0.0f);
        EXPECT_FLOAT_EQ(vlTurboBlur::GetAmount(0), 0.75f);
        // Starts at 1 because the Update above already used a frame of the shot; 1.5 s at 60
        // frames a second makes 90.
        int frames = 1;
        while (Turbo().IsFiring() && frames < 600) {
            Turbo().Update();
            ++frames;
        }
        EXPECT_NEAR(frames, 90, 2) << "spent in turboUseTime";
        EXPECT_EQ(Turbo().Charge(), 0.0f);
    }
    EXPECT_FLOAT_EQ(Turbo().FovAdd(), 30.0f);   // turboFOV reached after fovOutTime
}

TEST_F(SSTurboTest, TuneDivisorsOfZeroFallBackToTheirDefaults)
{
    // The boost amount of 50 shares the block with the zeros and must survive, so the fallback
    // works value by value and does not drop the whole block.
    WriteTune("vp_zero", "type: a\nvehCarSim {\n SSTurbo {\n  turboRegenTime 0\n  turboUseTime 0\n  envelopeD1 0\n"
                         "  envelopeD2 0\n  fovInTime 0\n  turboBoostAmount 50\n }\n}\n");
    WriteCar("vp_zero");
    vlCar&           car = BuildCar("vp_zero");
    const vlSSTurbo& turbo = *car.GetCarSim()->GetTurbo();
    EXPECT_FLOAT_EQ(turbo.turboRegenTime, 0.75f);
    EXPECT_FLOAT_EQ(turbo.turboUseTime, 1.5f);
    EXPECT_FLOAT_EQ(turbo.envelopeD1, 38.0f);
    EXPECT_FLOAT_EQ(turbo.envelopeD2, 1.0f);
    EXPECT_FLOAT_EQ(turbo.fovInTime, 2.0f);
    EXPECT_FLOAT_EQ(turbo.turboBoostAmount, 50.0f);
}

}   // namespace
