// Constrained rigid bodies (pushes, forces and responses kept to their line or plane, the hinge's
// angle limit) and the two-body joint (its pushes and forces).

#include "racing/zel/src/phcore/bodies/BodyJoint.h"
#include "racing/zel/src/phcore/bodies/RigidBodyConstrained.h"

#include <gtest/gtest.h>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void ExpectNear(const Vector3& v, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, expected.x, tolerance);
    EXPECT_NEAR(v.y, expected.y, tolerance);
    EXPECT_NEAR(v.z, expected.z, tolerance);
}

TEST(ConstrainedBody, PushesForcesAndImpulsesKeepToTheLinearMode)
{
    const struct {
        int     mode;
        Vector3 moved;
    } cases[] = {{0, {0, 0, 0}}, {1, {0, 2, 0}}, {2, {1, 0, 3}}, {3, {1, 2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        phRigidBodyConstrained body;
        body.SetMass(2.0f, 1.0f, 1.0f, 1.0f);
        body.SetLinearConstraint(c.mode, {0, 1, 0});
        body.AddPush({1, 2, 3});
        body.ApplyPush();
        ExpectNear(body.GetPosition(), c.moved);
        if (c.mode == 0)
            ExpectNear(body.GetPush(), {1, 2, 3});   // still pending

        // A force and an impulse move it only along what the mode allows.
        phRigidBodyConstrained driven;
        driven.SetMass(2.0f, 1.0f, 1.0f, 1.0f);
        driven.SetLinearConstraint(c.mode, {0, 1, 0});
        driven.AddForce({6, 6, 6});
        driven.ApplyImpulse({2, 2, 2}, driven.GetPosition());
        driven.Update(kStep);
        const Vector3 v = driven.GetVelocity();
        EXPECT_EQ(v.x != 0.0f, c.mode >= 2);
        EXPECT_EQ(v.y != 0.0f, c.mode == 1 || c.mode == 3);
        EXPECT_EQ(v.z != 0.0f, c.mode >= 2);
    }
}

TEST(ConstrainedBody, CollisionMatricesAnswerOnlyTheAllowedResponse)
{
    phRigidBodyConstrained body;
    body.SetMass(2.0f, 1.0f, 1.0f, 1.0f);
    body.SetLinearConstraint(1, {0, 1, 0});
    body.SetAngularConstraint(0, {0, 1, 0});
    Matrix34 k;
    body.GetCollisionMatrix({1, 0, 0}, k);
    ExpectNear(k.a, {0, 0, 0});
    ExpectNear(k.b, {0, 0.5f, 0});
    ExpectNear(k.c, {0, 0, 0});

    // A hinge about y: an impulse along z at x = 1 turns it and moves that point along z only.
    phRigidBodyConstrained hinge;
    hinge.SetMass(2.0f, 1.0f, 1.0f, 1.0f);
    hinge.SetLinearConstraint(0, {0, 1, 0});
    hinge.SetAngularConstraint(1, {0, 1, 0});
    hinge.GetCollisionMatrix({1, 0, 0}, k);
    ExpectNear(k.a, {0, 0, 0});
    ExpectNear(k.b, {0, 0, 0});
    ExpectNear(k.c, {0, 0, 1});
}

TEST(ConstrainedBody, NearItsLimitAHingeAnswersNoTurnToAnImpactThatWouldTurnItFurtherOut)
{
    // A hinge about y limited to pi/2, turned by `angle`; the impact at x = 1 pushes along z
    // (+z turns it back, -z further out). The second partner feels the normal reversed.
    const struct {
        float   angle;
        Vector3 normal;
        bool    first, turns;
    } cases[] = {{1.50f, {0, 0, -1}, true, false}, {1.50f, {0, 0, 1}, true, true}, {1.50f, {0, 0, 1}, false, false},
                 {0.50f, {0, 0, -1}, true, true},  {1.50f, {0, 1, 0}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        SCOPED_TRACE(c.normal.z);
        phRigidBodyConstrained hinge;
        hinge.SetMass(2.0f, 1.0f, 1.0f, 1.0f);
        hinge.SetLinearConstraint(0, {0, 1, 0});
        hinge.SetAngularConstraint(1, {0, 1, 0});
        hinge.SetReferenceOrientation(1.5707964f);
        hinge.Rotate({0, c.angle, 0});
        phImpact impact{};
        (c.first ? impact.positionA : impact.positionB) = {1, 0, 0};
        impact.normal = c.normal;
        Matrix34 k, cross;
        hinge.GetCollisionMatrixAt(impact, k, c.first);
        hinge.GetCrossCollisionMatrix(impact, {1, 0, 0}, cross, c.first);
        for (const Matrix34* m : {&k, &cross})
            ExpectNear(m->c, {0, 0, c.turns ? 1.0f : 0.0f});
    }
}

// Drives a hinge about y at 2 rad/s; answers the angular velocity about y after the step at
// which the angle limit acted (0 when it never did within two seconds).
float SwingIntoLimit(phRigidBodyConstrained& body, bool withReference, float& angleAfter)
{
    body.SetMass(1.0f, 1.0f, 1.0f, 1.0f);
    body.SetLinearConstraint(0, {0, 1, 0});
    body.SetAngularConstraint(1, {0, 1, 0});
    if (withReference)
        body.SetReferenceOrientation(1.5707964f);
    body.SetAngularVelocity({0, 2, 0});
    for (int step = 0; step < 120; ++step) {
        body.Update(kStep);
        if (body.GetAngVelocity().y < 0.0f) {
            angleAfter = body.GetAngleFromReference();
            return body.GetAngVelocity().y;
        }
    }
    angleAfter = body.GetAngleFromReference();
    return 0.0f;
}

TEST(ConstrainedBody, AHingeReboundsFromItsLimitAtOnePointTwoTimesItsSpeed)
{
    phRigidBodyConstrained body;
    float angle = 0.0f;
    EXPECT_NEAR(SwingIntoLimit(body, true, angle), -2.0f * 1.2f, 1e-3f);
    EXPECT_NEAR(angle, 1.5707964f, 1e-3f);
    ExpectNear(body.GetPosition(), {0, 0, 0});

    // Without a reference orientation the hinge swings on.
    phRigidBodyConstrained free;
    EXPECT_EQ(SwingIntoLimit(free, false, angle), 0.0f);
    EXPECT_GT(angle, 2.0f);
}

class BodyJointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
    }
    // Body A at the origin and B at x = 1 + gap, anchored at their facing sides.
    void Attach(float massA, float massB, float gap)
    {
        a.SetMass(massA, 1, 1, 1);
        b.SetMass(massB, 1, 1, 1);
        b.SetPosition({1.0f + gap, 0, 0});
        joint.Attach(&a, &b, {0.5f, 0, 0}, {-0.5f, 0, 0});
        joint.Prepare();
    }
    phRigidBodyJointable a, b;
    phBodyJoint          joint;
};

TEST_F(BodyJointTest, PositionPushesCloseTheGapByTheOthersShareOfTheMass)
{
    const struct {
        float massA, massB, gap, pushA;
    } cases[] = {{1, 1, 1, 0.5f}, {3, 1, 1, 0.25f}, {1, 3, 1, 0.75f}, {2, 2, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.massA / c.massB);
        a = phRigidBodyJointable{};
        b = phRigidBodyJointable{};
        Attach(c.massA, c.massB, c.gap);
        EXPECT_EQ(a.GetJoint(), &joint);
        ExpectNear(joint.GetTarget(), {0.5f, 0, 0});
        joint.SolvePosition();
        ExpectNear(a.GetPush(), {c.pushA, 0, 0});
        ExpectNear(b.GetPush(), {-(c.gap - c.pushA), 0, 0});
    }
}

TEST_F(BodyJointTest, BodiesMovingTogetherFeelNoJointForceAndPartingOnesArePulledBack)
{
    Attach(1, 1, 0);
    a.SetVelocity({1, 2, 0});
    b.SetVelocity({1, 2, 0});
    joint.SolveVelocity();
    Vector3 force;
    a.GetForce(1.0f, force);
    ExpectNear(force, {0, 0, 0});

    b.SetVelocity({2, 2, 0});
    joint.SolveVelocity();
    a.GetForce(1.0f, force);
    EXPECT_GT(force.x, 0.0f);
    Vector3 onB;
    b.GetForce(1.0f, onB);
    EXPECT_LT(onB.x, 0.0f);
}

}   // namespace
