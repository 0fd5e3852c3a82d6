// A car's particle effects: when a damaged engine smokes and burns, the particles a frame asks
// for with the fractions carried over, the rain drop's shape, the fire and smoke a standing
// burning car and a flying missile leave, the puff where a bullet hits, and a car that outlives
// the particle manager.

#include "racing/vleffects/tests/GameCarEffectsTest.h"

#include "racing/vlcar/model/CarEffects.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxSystem.h"

#include <limits>

namespace {

class CarEffectsTest : public GameCarEffectsTest {
protected:
    void SetUp() override
    {
        GameCarEffectsTest::SetUp();
        for (const char* rule : {"rainParticle", "engineFire", "engineSmoke", "missileFire", "missileSmoke",
                                 "bulletSmoke", "bulletFlash"})
            WriteFile(std::string("tune/vehicle/") + rule + ".ptx", "type: a\nptx {\nLife 2\nRadiusBirth 0.5 0.5\n}\n");
        vlSwPtxManager::Create();
        vlForceFieldManager::CreateInstance();
    }
    void TearDown() override
    {
        vlExplosions::Reset();
        vlForceFieldManager::DestroyInstance();
        gameCars.clear();
        vlSwPtxManager::Destroy();
        GameCarEffectsTest::TearDown();
    }
    static int Live(const vlCarModel& model, vlCarEffects::Emitter emitter)
    {
        const swPtxSystem* system = model.Effects()->System(emitter);
        return system ? system->LiveCount() : -1;
    }
    // One drawn frame of the car, 10 m in front of the camera.
    static void DrawFrame(vlCarModel& model)
    {
        const Vector3& at = model.GetPosition();
        SetEffectsView(640, 480, {at.x, at.y, at.z + 10.0f});
        model.Draw(kCarPassGlows);
        model.Draw(kCarPassBody);
    }
};

TEST(CarEngineDamage, SmokesAboveSevenEleventhsOfTheMostDamageAndBurnsAboveNineUnlessInWater)
{
    constexpr float kMost = 1000.0f, kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float damage, most;
        bool  exploding, inWater, smoke, fire;
        float intensity;
    } const cases[] = {
        {kMost * 0.6363636f, kMost, false, false, false, false, 0.0f},
        {kMost * 0.8181818f, kMost, false, false, true, false, 0.5f},
        {kMost, kMost, false, false, true, true, 1.0f},
        {kMost, kMost, false, true, true, false, 1.0f},
        {kMost, kMost, true, false, false, false, 0.0f},
        // A most damage that would divide by zero, or is no number, shows nothing.
        {kMost, 0.0f, false, false, false, false, 0.0f},
        {kMost, kNaN, false, false, false, false, 0.0f},
        {kNaN, kMost, false, false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        const vlCarEffects::EngineDamage state = vlCarEffects::EngineDamageFor(c.damage, c.most, c.exploding, c.inWater);
        EXPECT_EQ(state.smoke, c.smoke) << c.damage << " of " << c.most;
        EXPECT_EQ(state.fire, c.fire) << c.damage << " of " << c.most;
        EXPECT_NEAR(state.intensity, c.intensity, 1e-4f) << c.damage << " of " << c.most;
    }
}

TEST(CarEffectCounts, FractionsCarryOverAndTheRainDropRisesAndFalls)
{
    float carry = 0.0f;
    int   counts[4] = {};
    for (int& count : counts)
        count = vlCarEffects::CountWithCarry(0.75f, carry);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 1);   // 1.5 carried
    EXPECT_EQ(counts[2], 1);   // 1.25
    EXPECT_EQ(counts[3], 0);   // exactly 1.0 waits for more
    EXPECT_EQ(vlCarEffects::CountWithCarry(-1.0f, carry), 0);
    EXPECT_EQ(vlCarEffects::CountWithCarry(std::numeric_limits<float>::quiet_NaN(), carry), 0);

    EXPECT_FLOAT_EQ(vlCarEffects::RainDropSize(0).y, 0.0f);
    EXPECT_FLOAT_EQ(vlCarEffects::RainDropSize(64).x, 0.43f);
    EXPECT_FLOAT_EQ(vlCarEffects::RainDropSize(64).y, 0.75f);
    EXPECT_NEAR(vlCarEffects::RainDropSize(127).y, 0.6f * 5.0f * (127.0f / 128.0f) / 128.0f, 1e-5f);
}

TEST_F(CarEffectsTest, ABurningCarStandingStillLeavesOneLongLivedFlameAndPuffAFrame)
{
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    // The rain rule took the drop's shape.
    EXPECT_FLOAT_EQ(model.Effects()->System(vlCarEffects::kRain)->Rule()->Step(64).sizeY, 0.75f);
    DrawFrame(model);
    EXPECT_EQ(Live(model, vlCarEffects::kEngineFire), 0);
    car.GetCarDamage()->total = car.GetCarDamage()->MaxDamage;
    DrawFrame(model);
    DrawFrame(model);
    EXPECT_EQ(Live(model, vlCarEffects::kEngineFire), 2);
    EXPECT_EQ(Live(model, vlCarEffects::kEngineSmoke), 2);
    // Four times its life on the spot (5 - 1 particle of path); the rule keeps its own.
    swPtxSystem& fire = *model.Effects()->System(vlCarEffects::kEngineFire);
    EXPECT_FLOAT_EQ(fire.GetParticle(fire.GetParticle(1).next).lifeRate, 1.0f / 8.0f);
    EXPECT_FLOAT_EQ(fire.Rule()->Life, 2.0f);
    // Back on the road, every particle is gone.
    model.Reset();
    EXPECT_EQ(Live(model, vlCarEffects::kEngineSmoke), 0);
}

TEST_F(CarEffectsTest, AFlyingMissileTrailsFireAndSmokeAndAShotPuffsWhereItHits)
{
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    model.FireMissile(false);
    model.Update();
    EXPECT_GT(Live(model, vlCarEffects::kMissileFire), 0);
    EXPECT_EQ(Live(model, vlCarEffects::kMissileFire), Live(model, vlCarEffects::kMissileSmoke));
    // A car 20 m ahead takes the shot (the back axis points backward).
    const Matrix34& at = *car.GetCarSim()->GetInstance()->GetMatrix();
    BuildCar("vp_test", -1, at.d - at.c * 20.0f);
    scene->simulator->Step();
    model.FireGun(false);
    EXPECT_EQ(Live(model, vlCarEffects::kBulletSmoke), 1);
    EXPECT_EQ(Live(model, vlCarEffects::kBulletFlash), 1);
}

TEST_F(CarEffectsTest, ACarWithoutWheelsInTheRainSpraysNothingAndStillBurns)
{
    WriteCar("vp_wheelless", {});
    // Rain makes every car spray from its wheels.
    vlRain rain(0);
    rain.active = true;
    ASSERT_TRUE(vlRain::CurrentActive());
    vlCar&      car = BuildCar("vp_wheelless");
    vlCarModel& model = *car.GetCarModel();
    ASSERT_EQ(car.GetCarSim()->GetNumWheels(), 0);
    car.GetCarDamage()->total = car.GetCarDamage()->MaxDamage;
    DrawFrame(model);
    EXPECT_EQ(Live(model, vlCarEffects::kRain), 0);
    EXPECT_EQ(Live(model, vlCarEffects::kEngineFire), 1);
}

TEST_F(CarEffectsTest, ACarThatOutlivesTheParticleManagerEmitsNothingAndLeavesTheNextOneAlone)
{
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    car.GetCarDamage()->total = car.GetCarDamage()->MaxDamage;
    vlSwPtxManager::Destroy();
    vlSwPtxManager::Create();
    const vlSwPtxManager::SystemId other = vlSwPtxManager::GetInstance()->AddSystem("tune/vehicle/engineFire", 8);
    EXPECT_EQ(model.Effects()->System(vlCarEffects::kEngineFire), nullptr);
    DrawFrame(model);
    model.FireMissile(false);
    model.Update();
    model.Reset();
    gameCars.clear();
    ASSERT_NE(vlSwPtxManager::Resolve(other), nullptr);
    EXPECT_EQ(vlSwPtxManager::Resolve(other)->LiveCount(), 0);
}

} // namespace
