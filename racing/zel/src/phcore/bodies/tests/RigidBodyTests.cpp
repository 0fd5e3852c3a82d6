/*
 * Checks how a rigid body turns masses, impulses, forces and pushes into motion, with numbers
 * small enough to work out by hand. Each case builds its own body, so no state passes from one to
 * the next. Impulses and contact forces are followed by a call to Update before the velocities are
 * read, since that is the step that brings them in. Pushes are separate: they gather on the body
 * and move its position when ApplyPush runs.
 */
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include "racing/zel/src/phcore/bodies/RigidBody.h"

#include <cmath>

namespace {

using RigidBodyTest = PhysicsFixture;

// A mass of 0 gets the largest float as its inverse instead of infinity. The inertias 100, 1, 1
// come back with the small ones raised to 5, here a twentieth of the largest, and inverted to 0.2.
// The box gives 12 / 12 * (2 * 2 + 2 * 2) = 8.
TEST_F(RigidBodyTest, MassAndInertiaAreGuardedAndClamped)
{
    phRigidBody body;
    body.SetMass(0.0f, 100.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(body.GetInvMass(), 3.4028235e38f);
    EXPECT_FLOAT_EQ(body.GetAngInertia().y, 5.0f);
    EXPECT_FLOAT_EQ(body.GetInvAngInertia().z, 0.2f);
    body.SetMassBox(12.0f, 2.0f, 2.0f, 2.0f);
    EXPECT_NEAR(body.GetAngInertia().x, 8.0f, 1e-5f);
}

TEST_F(RigidBodyTest, SpeedLimitsScaleVelocityAndMomentum)
{
    phRigidBody body;
    body.SetMass(2.0f, 1.0f, 1.0f, 1.0f);
    body.SetVelocity(Vector3{600.0f, 0.0f, 0.0f});
    // The limit acts before the move: 500 * 0.01 gives a position of 5, where 600 would give 6.
    body.Update(0.01f);
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 500.0f);
    EXPECT_FLOAT_EQ(body.GetMomentum().x, 1000.0f);
    EXPECT_FLOAT_EQ(body.GetPosition().x, 5.0f);

    // Spin is limited per component: y drops from 8 to 5 while z keeps its 1.
    phRigidBody spinning;
    spinning.SetAngularVelocity(Vector3{0.0f, 8.0f, 1.0f});
    spinning.Update(0.001f);
    EXPECT_FLOAT_EQ(spinning.GetAngVelocity().y, 5.0f);
    EXPECT_FLOAT_EQ(spinning.GetAngMomentum().y, 5.0f) << "momentum rebuilt from the clamped rates";
    EXPECT_NEAR(spinning.GetAngVelocity().z, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, PushesAlongOneDirectionMerge)
{
    // Pushes of one sign keep the larger one, opposite ones add up.
    const struct {
        Vector3 first, second;
        float   expectedY;
    } cases[] = {
        {{0, 1, 0}, {0, 1, 0}, 1.0f},
        {{0, -1, 0}, {0, 1, 0}, 0.0f},
        {{0, 1, 0}, {0, 2, 0}, 2.0f},
    };
    for (const auto& c : cases) {
        phRigidBody body;
        body.AddPush(c.first);
        body.AddPush(c.second);
        EXPECT_FLOAT_EQ(body.GetPush().y, c.expectedY);
        body.ApplyPush();
        EXPECT_FLOAT_EQ(body.GetPosition().y, c.expectedY);
        EXPECT_FLOAT_EQ(body.GetPushThisFrame().y, c.expectedY);
    }
}

TEST_F(RigidBodyTest, ImpulsesOffCentreSpinTheBody)
{
    phRigidBody body;
    body.ApplyImpulse(Vector3{0.0f, 0.0f, 1.0f}, Vector3{1.0f, 0.0f, 0.0f});
    body.Update(0.0001f);
    EXPECT_FLOAT_EQ(body.GetVelocity().z, 1.0f);
    EXPECT_FLOAT_EQ(body.GetAngVelocity().y, -1.0f);   // r x J = (1,0,0) x (0,0,1)
    Vector3 point;
    // The turn adds (0, -1, 0) x (1, 0, 0) = (0, 0, 1) to the body's own 1 along z.
    body.GetLocalVelocity(body.GetPosition() + Vector3{1.0f, 0.0f, 0.0f}, point);
    EXPECT_NEAR(point.z, 2.0f, 1e-3f);
}

TEST_F(RigidBodyTest, TheCollisionMatrixMapsAnImpulseToThePointsVelocityChange)
{
    phRigidBody body;
    body.SetMass(2.0f, 1.0f, 1.0f, 1.0f);
    const Vector3 point{0.0f, 1.0f, 0.0f};
    Matrix34 k;
    body.GetCollisionMatrix(point, k);
    body.ApplyImpulse(Vector3{1.0f, 0.0f, 0.0f}, point);
    body.Update(1e-6f);
    Vector3 velocity;
    body.GetLocalVelocity(point, velocity);
    EXPECT_NEAR(velocity.x, k.a.x, 1e-4f);   // 1/m + r^2/I = 0.5 + 1
    EXPECT_NEAR(k.a.x, 1.5f, 1e-6f);
    // Stopping a speed of -3 through a response of 1.5 takes 3 / 1.5 = 2.
    EXPECT_FLOAT_EQ(body.GetStoppingImpulse(Vector3{1.0f, 0.0f, 0.0f}, -3.0f, point), 2.0f);
}

TEST_F(RigidBodyTest, TheMatrixIsOrthonormalisedAfter512Steps)
{
    phRigidBody body;
    body.SetAngularVelocity(Vector3{0.3f, 0.2f, 0.1f});
    for (int i = 0; i < 513; ++i)
        body.Update(1.0f / 60.0f);
    // A counter that just counted up would read 513 here.
    EXPECT_LE(body.GetOrthonormalCounter(), 255);
    const Matrix34& m = body.GetMatrix();
    EXPECT_NEAR(m.a.Mag(), 1.0f, 1e-6f);
    EXPECT_NEAR(m.a.Dot(m.b), 0.0f, 1e-6f);
}

TEST_F(RigidBodyTest, ContactDampingHoldsBackTheVelocityChange)
{
    // A force that would add 1 m/s in the frame against a contact whose force drops by 60 N per
    // m/s of the contact point's speed: the implicit step gives the change that balances both.
    phRigidBody body;
    // With a mass of 1 the step solves v = (60 - 60 v) / 60, so v = 0.5.
    Matrix34 damping;
    damping.Zero();
    damping.a.x = 60.0f;
    damping.b.y = 60.0f;
    damping.c.z = 60.0f;
    body.ApplyContactForce(Vector3{60.0f, 0.0f, 0.0f}, body.GetPosition(), damping, nullptr);
    body.Update(1.0f / 60.0f);
    EXPECT_NEAR(body.GetVelocity().x, 0.5f, 1e-5f);
    EXPECT_NEAR(body.GetAngVelocity().Mag(), 0.0f, 1e-6f);
}

}   // namespace
