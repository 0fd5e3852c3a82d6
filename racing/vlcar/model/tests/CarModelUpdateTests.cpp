// What a car model moves between frames: the ground frame under the car, the missile's flight
// and explosion, and the trunk lid thrown open by a drop, shown on a damaged trunk; and the
// gun's shots.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/impacts/EffectAdapters.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/core/FrameTimer.h"

#include <cmath>
#include <limits>

namespace {

class CarModelUpdateTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_test");
        datFrameTimer::Reset();
        datFrameTimer::FixedStep(10.0f, 1);
        datFrameTimer::Update();
        vlForceFieldManager::CreateInstance();
    }
    void TearDown() override
    {
        vlExplosions::Reset();
        vlForceFieldManager::DestroyInstance();
        GameCarFixture::TearDown();
    }
    static Matrix34& CarMatrix(vlCar& car) { return *car.GetCarSim()->GetInstance()->GetMatrix(); }
    // Updates of the model until its missile is gone, at most `limit`.
    static int UpdatesUntilTheMissileExplodes(vlCarModel& model, int limit)
    {
        int updates = 0;
        while (model.GetMissile().flying && updates < limit) {
            model.Update();
            ++updates;
        }
        return updates;
    }
};

TEST_F(CarModelUpdateTest, AMissileThatMeetsNothingExplodesAfterThreeSecondsOverAForceField)
{
    vlCar&          car = BuildCar();
    vlCarModel&     model = *car.GetCarModel();
    const Matrix34& at = CarMatrix(car);
    model.FireMissile(false);
    const vlCarModel::Missile& missile = model.GetMissile();
    ASSERT_TRUE(missile.flying);
    // 2 m ahead of the car (its back axis points backward) and 1 m above it.
    EXPECT_NEAR(missile.matrix.d.y, at.d.y + 1.0f - 2.0f * at.c.y, 1e-4f);
    EXPECT_NEAR(missile.matrix.d.z, at.d.z - 2.0f * at.c.z, 1e-4f);
    model.Update();
    const float timer = missile.timer;
    // A second missile while one flies is ignored.
    model.FireMissile(true);
    EXPECT_FLOAT_EQ(missile.timer, timer);

    // 3 s of 0.1 s frames, the first of them already run.
    const int updates = 1 + UpdatesUntilTheMissileExplodes(model, 40);
    EXPECT_GE(updates, 30);
    EXPECT_LE(updates, 31);
    const vlForceFieldManager& fields = *vlForceFieldManager::GetInstance();
    ASSERT_EQ(fields.LiveCount(), 1);
    EXPECT_FLOAT_EQ(fields.Field(0).Bound().GetForceCoef(), 24000.0f);
    EXPECT_NEAR(fields.Field(0).Bound().GetPosition().y, missile.matrix.d.y - 5.0f, 1e-3f);
    // The next missile may go.
    model.FireMissile(false);
    EXPECT_TRUE(missile.flying);
}

TEST_F(CarModelUpdateTest, AMissileFiredIntoTheGroundExplodesInTheUpdateThatFindsIt)
{
    vlCar& car = BuildCar();
    // The car's nose tipped 60 degrees down: the missile flies at the ground.
    Matrix34& at = CarMatrix(car);
    at.RotateX(-1.0471976f);
    vlCarModel& model = *car.GetCarModel();
    model.FireMissile(false);
    ASSERT_TRUE(model.GetMissile().flying);
    EXPECT_EQ(UpdatesUntilTheMissileExplodes(model, 5), 1);
    EXPECT_EQ(vlForceFieldManager::GetInstance()->LiveCount(), 1);
}

TEST_F(CarModelUpdateTest, ACarWithANonFiniteMatrixFiresNothing)
{
    vlCar& car = BuildCar();
    CarMatrix(car).d.x = std::numeric_limits<float>::quiet_NaN();
    car.GetCarModel()->FireMissile(false);
    EXPECT_FALSE(car.GetCarModel()->GetMissile().flying);
}

TEST_F(CarModelUpdateTest, TheGroundFrameLiesUnderTheCarOrFarBelowInAJump)
{
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    Matrix34&   at = CarMatrix(car);
    at.d.y = 1.0f;
    model.Update();
    // 5 cm above the ground, which the probe from 0.5 m above the car to 3 m below it met.
    const float ground = model.GroundMatrix().d.y - 0.05f;
    EXPECT_LT(ground, 1.0f);
    EXPECT_NEAR(model.GroundFraction(), (1.5f - ground) / 3.5f, 1e-4f);
    EXPECT_NEAR(model.GroundMatrix().b.y, 1.0f, 1e-4f);
    at.d.y = ground + 3.5f;
    model.Update();
    EXPECT_FLOAT_EQ(model.GroundFraction(), 1.0f);
    EXPECT_FLOAT_EQ(model.GroundMatrix().d.y, -10000.0f);
}

TEST_F(CarModelUpdateTest, ADropThrowsTheTrunkLidOpenAndGravityShutsIt)
{
    vlCar&      car = BuildCar();
    vlCarModel& model = *car.GetCarModel();
    Matrix34&   at = CarMatrix(car);
    model.Update();
    EXPECT_EQ(model.TrunkAngle(), 0.0f);
    // A rise leaves it shut; a drop of 0.1 m throws it at 2.75 degrees a frame, less gravity.
    at.d.y += 0.5f;
    model.Update();
    EXPECT_EQ(model.TrunkAngle(), 0.0f);
    at.d.y -= 0.1f;
    model.Update();
    EXPECT_NEAR(model.TrunkAngle(), 2.75f - 0.35f, 1e-5f);
    // Only a damaged trunk shows it, turned on its hinge.
    const Matrix34 shut = model.Type().PanelMatrix(vlCarModel::kTrunkPanel, at);
    EXPECT_LT((model.PanelPlacement(vlCarModel::kTrunkPanel).c - shut.c).Mag(), 1e-6f);
    model.Type().SetPanelState(vlCarModel::kTrunkPanel, vlCarModelType::kDamaged);
    const Matrix34 open = model.PanelPlacement(vlCarModel::kTrunkPanel);
    EXPECT_NEAR(open.c.Dot(shut.c), std::cos(2.4f * 0.017453292f), 1e-5f);
    EXPECT_NEAR(open.a.Dot(shut.a), 1.0f, 1e-5f);
    float widest = 0.0f;
    int   frames = 0;
    for (; model.TrunkAngle() > 0.0f && frames < 100; ++frames) {
        model.Update();
        widest = std::max(widest, model.TrunkAngle());
    }
    EXPECT_LT(frames, 100);
    EXPECT_GT(widest, 2.4f);
    EXPECT_LE(widest, 40.0f);
    // A long fall opens it to its stop at 40 degrees.
    at.d.y -= 2.0f;
    model.Update();
    model.Update();
    EXPECT_FLOAT_EQ(model.TrunkAngle(), 40.0f);
}

TEST_F(CarModelUpdateTest, AShotDamagesTheCarAheadButNeverTheShooter)
{
    vlCar& shooter = BuildCar();
    // The target 20 m ahead of the shooter (whose back axis points backward).
    const Matrix34& at = CarMatrix(shooter);
    const Vector3   ahead = at.d - at.c * 20.0f;
    vlCar&          target = BuildCar("vp_test", -1, ahead);
    scene->simulator->Step();
    // The shots' scatter, whatever earlier tests drew from the stream: the first shot hits.
    vlModelRandom().Seed(1);
    vlSparkSystems::ClearRequested();
    shooter.GetCarModel()->FireGun(false);
    EXPECT_GT(target.GetCarDamage()->impactStrength, 0.0f);
    // Sparks where it hit, the muzzle's spark and the tracer.
    EXPECT_EQ(vlSparkSystems::Requested(), 3 + 1 + 1);

    // Backwards the shot starts ahead of the shooter and passes through it unharmed.
    target.GetCarDamage()->impactStrength = 0.0f;
    shooter.GetCarModel()->FireGun(true);
    EXPECT_EQ(shooter.GetCarDamage()->impactStrength, 0.0f);
    EXPECT_EQ(target.GetCarDamage()->impactStrength, 0.0f);

    // A car whose matrix is not finite fires nothing.
    vlSparkSystems::ClearRequested();
    CarMatrix(shooter).d.y = std::numeric_limits<float>::infinity();
    shooter.GetCarModel()->FireGun(false);
    EXPECT_EQ(vlSparkSystems::Requested(), 0);
}

} // namespace
