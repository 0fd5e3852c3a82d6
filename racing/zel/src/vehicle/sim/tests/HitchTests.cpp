// The hitch between two free bodies: still bodies stay put, a gap beyond the slack closes from
// both sides, a relative velocity is taken out a third per frame, the joint's point response,
// and a singular response that adds nothing.

#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include "racing/zel/src/vehicle/sim/Hitch.h"

namespace {

class HitchTest : public PhysicsFixture {
protected:
    // Unit masses and inertias at the two positions, joined at the two local anchors.
    void Join(const Vector3& positionA, const Vector3& positionB, const Vector3& anchorA, const Vector3& anchorB)
    {
        a.SetPosition(positionA);
        b.SetPosition(positionB);
        hitch.Init(&a, &b, anchorA, anchorB);
    }

    phRigidBodyJointable a, b;
    vehHitch             hitch;
};

TEST_F(HitchTest, StillBodiesWithCoincidingAnchorsGetNoForceAndStayPut)
{
    Join({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(hitch.IsBroken());
    hitch.Update();
    for (const phRigidBody* body : {static_cast<phRigidBody*>(&a), static_cast<phRigidBody*>(&b)}) {
        EXPECT_EQ(body->GetImpulse().Mag(), 0.0f);
        Vector3 torque;
        body->GetTorque(0.0f, torque);
        EXPECT_EQ(torque.Mag(), 0.0f);
    }
    EXPECT_EQ(a.GetPosition().x, 0.0f);
    EXPECT_EQ(b.GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(hitch.GetTarget().x, 1.0f);
}

TEST_F(HitchTest, AnchorsATenthApartMoveEachBodyTwelveAndAHalfMillimetresTowardTheOther)
{
    Join({0.0f, 0.0f, 0.0f}, {2.1f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    hitch.Update();
    EXPECT_NEAR(a.GetPosition().x, 0.0125f, 1e-6f);
    EXPECT_NEAR(b.GetPosition().x, 2.1f - 0.0125f, 1e-6f);
    EXPECT_NEAR(hitch.GetTarget().x, 1.05f, 1e-6f);
}

TEST_F(HitchTest, RelativeVelocityIsTakenOutAThirdPerFrameWithoutRotation)
{
    // Anchors at the centres: the response is the two inverse masses alone.
    Join({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    b.SetVelocity({3.0f, 0.0f, 0.0f});
    hitch.Update();
    const float expected = 3.0f / 3.0f / 2.0f;   // relative speed, a third, over the summed inverse masses
    EXPECT_NEAR(a.GetImpulse().x, expected, 1e-5f);
    EXPECT_NEAR(b.GetImpulse().x, -expected, 1e-5f);
}

TEST_F(HitchTest, PointResponseAtTheAnchorIsHalvedBetweenEqualBodies)
{
    Join({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Matrix34 own, joined;
    a.GetCollisionMatrix({0.0f, 0.0f, 0.0f}, own);
    a.GetJointCollisionMatrix({0.0f, 0.0f, 0.0f}, joined);
    EXPECT_FLOAT_EQ(own.a.x, 1.0f);
    EXPECT_FLOAT_EQ(joined.a.x, 0.5f);
    EXPECT_FLOAT_EQ(joined.b.y, 0.5f);
    EXPECT_FLOAT_EQ(joined.a.y, 0.0f);
}

TEST_F(HitchTest, SingularResponseAddsNothing)
{
    Join({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    // Neither body responds to anything at the anchor.
    a.SetMassProperties(1.0f, 0.0f, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
    b.SetMassProperties(1.0f, 0.0f, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
    b.SetVelocity({3.0f, 0.0f, 0.0f});
    hitch.Update();
    EXPECT_EQ(a.GetImpulse().Mag(), 0.0f);
    EXPECT_TRUE(b.GetImpulse().IsFinite());
    Matrix34 joined;
    a.GetJointCollisionMatrix({0.0f, 0.0f, 0.0f}, joined);
    EXPECT_TRUE(joined.a.IsFinite() && joined.b.IsFinite() && joined.c.IsFinite());
}

} // namespace
