// The players' stuck detector on a real car: no watch without a hit, setting a car on its roof
// upright once and not again within the cooldown, waiting while the car is wiped out, turning in
// place toward the steering (not in neutral), and leaving the watch beyond MoveThresh. Also the
// engine detector's own rules for a car on its roof.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/sim/GameStuck.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/driver/Controls.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"

#include <cmath>

namespace {

class GameStuckTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_test");
        car = &BuildCar();
        GameFrames(60);   // settled on its wheels
        stuck = dynamic_cast<vlGameStuck*>(car->GetStuck());
        ASSERT_NE(stuck, nullptr);
    }
    phRigidBody& Body() { return *car->GetCarSim()->GetBody(); }
    // The car upside down where it stands.
    void OnRoof()
    {
        Matrix34& m = Body().GetMatrix();
        m.b.Set(0.0f, -1.0f, 0.0f);
        m.a.Set(-1.0f, 0.0f, 0.0f);
        m.d.y += 1.0f;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            stuck->Update();
    }

    vlCar*       car = nullptr;
    vlGameStuck* stuck = nullptr;
};

TEST_F(GameStuckTest, ACarOnItsRoofAfterAHitIsSetUprightOnceWithinTheCooldown)
{
    EXPECT_FLOAT_EQ(stuck->PosThresh, 2.5f);
    EXPECT_FLOAT_EQ(stuck->MoveThresh, 3.0f);
    EXPECT_FLOAT_EQ(stuck->Translation, 0.3f);
    OnRoof();
    Frames(120);
    EXPECT_EQ(stuck->state, vehStuck::kIdle) << "never hit: never watched";

    stuck->CaptureStart();
    const float y = Body().GetPosition().y;
    Frames(17);   // 0.283 s
    EXPECT_LT(Body().GetMatrix().b.y, 0.0f);
    Frames(2);    // 0.3 s reached: state 4, then set upright
    EXPECT_NEAR(Body().GetMatrix().b.y, 1.0f, 1e-5f);
    EXPECT_NEAR(Body().GetPosition().y, y + 0.3f, 1e-5f);
    EXPECT_NEAR(Body().GetMatrix().c.Mag(), 1.0f, 1e-5f);
    EXPECT_EQ(Body().GetVelocity().Mag(), 0.0f);
    EXPECT_FLOAT_EQ(stuck->flipCooldown, vlGameStuck::kFlipCooldown);

    OnRoof();   // flipped again at once: no second flip within 5 s
    stuck->CaptureStart();
    Frames(60);
    EXPECT_LT(Body().GetMatrix().b.y, 0.0f);
    EXPECT_EQ(stuck->state, vehStuck::kIdle);
}

TEST_F(GameStuckTest, ACarOnItsNoseStandsUpFacingWhereItsRoofPointed)
{
    Matrix34& m = Body().GetMatrix();
    m.a.Set(1.0f, 0.0f, 0.0f);
    m.b.Set(0.0f, 0.0f, -1.0f);
    m.c.Set(0.0f, 1.0f, 0.0f);   // tail up: its heading is vertical
    m.d.y += 2.0f;
    stuck->CaptureStart();
    Frames(30);
    const Matrix34& upright = Body().GetMatrix();
    EXPECT_NEAR(upright.b.y, 1.0f, 1e-5f);
    EXPECT_NEAR(upright.a.Mag2(), 1.0f, 1e-5f);
    EXPECT_NEAR(upright.c.Mag2(), 1.0f, 1e-5f);
    EXPECT_NEAR(upright.c.z, 1.0f, 1e-5f);
}

TEST_F(GameStuckTest, SettingUprightWaitsForAWipeoutToEnd)
{
    OnRoof();
    car->GetCarSim()->SetState(vlCarSim::kWipedOut);
    stuck->CaptureStart();
    Frames(30);
    EXPECT_EQ(stuck->state, vehStuck::kUpright);
    EXPECT_LT(Body().GetMatrix().b.y, 0.0f);
    car->GetCarSim()->SetState(vlCarSim::kDriving);
    Frames(1);
    EXPECT_GT(Body().GetMatrix().b.y, 0.99f);
}

TEST_F(GameStuckTest, AnUprightCarTryingToMoveTurnsTowardItsSteeringButNotInNeutral)
{
    vlCarSim&   sim = *car->GetCarSim();
    vehControls input(0);   // the test car has no input of its own
    stuck->Init(&sim, &input, "vp_test");
    sim.throttle = 1.0f;
    input.steering = 1.0f;
    const Vector3 forward = Body().GetMatrix().c;
    stuck->CaptureStart();
    Frames(19);
    EXPECT_EQ(stuck->state, vehStuck::kTurning);
    Frames(30);
    EXPECT_LT(Body().GetMatrix().c.Dot(forward), 0.95f) << "turned about the world's up";
    EXPECT_NEAR(Body().GetMatrix().b.y, 1.0f, 1e-3f);

    stuck->Reset();
    sim.GetTransmission()->SelectNeutral();
    stuck->CaptureStart();
    Frames(60);
    EXPECT_EQ(stuck->state, vehStuck::kIdle);
}

TEST_F(GameStuckTest, ACarOnItsSideWithAWheelDownIsSetUprightNotTurnedWhileTheThrottleIsHeld)
{
    vlCarSim&   sim = *car->GetCarSim();
    vehControls input(0);
    stuck->Init(&sim, &input, "vp_test");
    sim.throttle = 1.0f;
    input.steering = 1.0f;
    ASSERT_GT(sim.NumWheelsOnGround(), 0);
    Matrix34& m = Body().GetMatrix();
    m.a.Set(0.0f, 1.0f, 0.0f);
    m.b.Set(-1.0f, 0.0f, 0.0f);   // lying on its side, its wheels' last contacts still down
    stuck->CaptureStart();
    Frames(19);
    EXPECT_NE(stuck->state, vehStuck::kTurning);
    EXPECT_NEAR(Body().GetMatrix().b.y, 1.0f, 1e-5f) << "set upright";

    // Turning in place when it falls over: watched again, then set upright.
    stuck->flipCooldown = 0.0f;
    stuck->CaptureStart();
    Frames(19);
    ASSERT_EQ(stuck->state, vehStuck::kTurning);
    m.a.Set(0.0f, 1.0f, 0.0f);
    m.b.Set(-1.0f, 0.0f, 0.0f);
    Frames(20);
    EXPECT_NEAR(Body().GetMatrix().b.y, 1.0f, 1e-5f) << "set upright after falling over";
}

TEST_F(GameStuckTest, MovingBeyondMoveThreshEndsTheWatch)
{
    OnRoof();
    stuck->CaptureStart();
    Frames(5);
    Body().GetMatrix().d.x += 3.5f;
    Frames(1);
    EXPECT_EQ(stuck->state, vehStuck::kIdle);
}

TEST_F(GameStuckTest, TheEngineDetectorSetsACarOnItsRoofUprightOnlyWithATranslation)
{
    const struct {
        float rotation, translation;
        int   state;
    } kCases[] = {{0.0f, 0.0f, vehStuck::kIdle}, {0.0f, 0.1f, vehStuck::kIdle}, {0.39f, 0.1f, vehStuck::kRollingBack}};
    for (const auto& c : kCases) {
        vehStuck plain;
        plain.Init(car->GetCarSim(), "vp_test");
        plain.Rotation = c.rotation;
        plain.Translation = c.translation;
        car->GetCarSim()->Reset();
        GameFrames(30);
        OnRoof();
        const float y = Body().GetPosition().y;
        plain.CaptureStart();
        for (int i = 0; i < 20; ++i)
            plain.Update();
        EXPECT_EQ(plain.state, c.state) << c.rotation << " " << c.translation;
        if (c.translation > 0.0f && c.rotation == 0.0f) {
            EXPECT_GT(Body().GetMatrix().b.y, 0.99f);
            EXPECT_NEAR(Body().GetPosition().y, y + 0.1f, 1e-5f);
        } else if (c.translation == 0.0f) {
            EXPECT_LT(Body().GetMatrix().b.y, 0.0f) << "never helped";
        }
    }
}

}   // namespace
