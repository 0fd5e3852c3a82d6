// Linked bodies and their ball and elbow joints: the link set's index checks, a body without
// links behaving as a rigid body, a ball-elbow-ball chain that falls and stops hard staying
// within its limits and spin, impulses travelling up the chain with the body's response, and
// resets to the rest pose.

#include "racing/zel/src/phcore/bodies/LinkedBody.h"
#include "racing/zel/src/phcore/tests/LinkedChainSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "racing/zel/src/math/Matrix34.h"

namespace {

using namespace linked_chain;

TEST(LinkSet, JointsWithIndexesOutsideTheSetAreRefused)
{
    phLinkSet set(3, 4);
    const struct {
        int link, part, parent;
        bool made;
    } cases[] = {{0, 0, -1, true}, {0, 1, -1, false}, {3, 1, 0, false}, {-1, 1, 0, false}, {1, 4, 0, false},
                 {1, -1, 0, false}, {1, 1, 1, false},  {2, 2, 1, false},  {1, 3, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(set.CreateElbowJoint(c.link, c.part, 1, 0, 0, {0, -1, 0}, 1, 0, 1, 0, c.parent), c.made)
            << c.link << " " << c.part << " " << c.parent;
    EXPECT_EQ(set.GetLinkOfPart(3), 1);
    EXPECT_EQ(set.GetLinkOfPart(2), -1);
    EXPECT_EQ(set.GetLinkOfPart(9), -1);
}

TEST(LinkedBody, WithoutLinksItMovesExactlyAsARigidBody)
{
    phLinkSet    none(0, 0);
    phLinkedBody linked;
    linked.AllocLinks(0);
    linked.AttachLinks(&none);
    phRigidBody plain;
    for (phRigidBody* body : {static_cast<phRigidBody*>(&linked), &plain}) {
        body->SetMass(3, 1, 2, 3);
        body->ApplyImpulse({1, 2, 3}, {0.5f, 0, 0});
        body->AddForce({0, -29.4f, 0});
        body->Update(kStep);
    }
    EXPECT_EQ(linked.GetPosition().x, plain.GetPosition().x);
    EXPECT_EQ(linked.GetPosition().y, plain.GetPosition().y);
    EXPECT_EQ(linked.GetAngVelocity().z, plain.GetAngVelocity().z);
}

TEST(LinkedBody, AChainThatFallsAndStopsHardStaysWithinItsLimitsAndSpin)
{
    const auto   set = Chain();
    phLinkedBody body;
    body.SetMass(10, 1, 1, 1);
    ASSERT_TRUE(body.AllocLinks(3));
    body.AttachLinks(set.get());
    EXPECT_NEAR(body.GetLink(1).current.p.y, -1.0f, 1e-5f);   // hanging at rest

    const float drop = 0.5f * 9.8f * kStep * kStep;
    for (int frame = 0; frame < 40; ++frame) {
        body.AddForce({0, -98, 0});
        body.Update(kStep);
        UpdateLinks(body, *set, drop);
        ExpectWithinLimits(body);
    }
    // The floor stops the body dead and knocks it sideways.
    body.SetVelocity({6, 0, 2});
    body.SetAngularVelocity({0, 0, 3});
    int limited = 0;
    for (int frame = 0; frame < 90; ++frame) {
        body.Update(kStep);
        UpdateLinks(body, *set, drop);
        limited += ExpectWithinLimits(body);
        if (frame == 5)
            body.SetVelocity({0, 0, 0});
    }
    EXPECT_GT(limited, 0) << "the links never reached a limit";
}

TEST(LinkedBody, AnImpulseOnTheLastLinkReachesEveryJoint)
{
    const auto   set = Chain();
    phLinkedBody body;
    body.SetMass(10, 1, 1, 1);
    body.AllocLinks(3);
    body.AttachLinks(set.get());
    const Vector3 point = body.GetLink(2).current.p + Vector3{0, -0.5f, 0};
    body.ApplyImpulse({0, 0, 5}, point, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(body.GetLink(i).angularVelocity.Mag2(), 0.0f) << i;
    // The body took it too.
    body.Update(kStep);
    EXPECT_GT(body.GetVelocity().z, 0.0f);

    // A part no link owns moves only the body.
    phLinkedBody other;
    other.SetMass(10, 1, 1, 1);
    other.AllocLinks(3);
    other.AttachLinks(set.get());
    other.ApplyImpulse({0, 0, 5}, point, 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(other.GetLink(i).angularVelocity.Mag2(), 0.0f) << i;
}

// A blow on a link turns the link and, by its angular response, the body, whose turn carries
// the link's anchor along in the next frame. The link swings from the blow alike whether or not
// the body turns under it: the anchor's motion from the same blow does not swing it once more.
TEST(LinkedBody, ALinkSwingsAlikeWhetherOrNotTheBodyTurnsUnderTheBlow)
{
    const Vector3 down{0, -kBone, 0};
    for (const bool elbow : {false, true}) {
        SCOPED_TRACE(elbow ? "elbow" : "ball");
        phLinkSet set(1, 1);
        if (elbow)
            ASSERT_TRUE(set.CreateElbowJoint(0, 0, kElbowLimit, 0, 0, down, 1, 0, 1, 0, -1));
        else
            ASSERT_TRUE(set.CreateBallJoint(0, 0, kBallLimit, Identity(), Identity(), down, 1, 0, 1, 0, -1));
        float swing[2];
        const float inertia[2] = {1.0f, 1e6f};   // a body that turns, and one that hardly does
        for (int k = 0; k < 2; ++k) {
            phLinkedBody body;
            body.SetMass(10, inertia[k], inertia[k], inertia[k]);
            body.AllocLinks(1);
            body.AttachLinks(&set);
            body.Update(kStep);
            UpdateLinks(body, set, 0.0f);
            body.ApplyImpulse({0, 0, 5}, body.GetLink(0).current.p + down, 0);
            body.Update(kStep);
            UpdateLinks(body, set, 0.0f);
            swing[k] = body.GetLink(0).angularVelocity.x;
        }
        EXPECT_LT(swing[0], -1.0f);   // the way the blow turned it
        EXPECT_NEAR(swing[0], swing[1], 1e-4f);
    }
}

class LinkedPushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        body = phLinkedBody{};
        body.SetMass(10, 1, 1, 1);
        body.AllocLinks(3);
        body.AttachLinks(set.get());
    }
    // The bottom of the last link and the direction across the elbow's lever at its end.
    Vector3 Tip() const { return body.GetLink(2).current.p + Vector3{0, -0.5f, 0}; }
    Vector3 AcrossElbow() const
    {
        Vector3 across = Cross(Vector3{1, 0, 0}, body.GetLink(2).current.p - body.GetLink(1).current.p);
        across.Normalize();
        return across;
    }
    std::unique_ptr<phLinkSet> set = Chain();
    phLinkedBody               body;
};

TEST_F(LinkedPushTest, LinksTakePushesAcrossTheirLeverAndTheBodyTheRest)
{
    const struct {
        Vector3 push;
        int     part;
        bool    bodyMoves;
    } cases[] = {{{0.02f, 0, 0}, 2, false}, {{0, 0, -0.03f}, 2, false}, {{0, -0.02f, 0}, 2, true},
                 {{0.02f, 0, 0}, 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        SCOPED_TRACE(c.push.y);
        SetUp();
        body.AddPush(c.push, Tip(), c.part);
        EXPECT_EQ(body.GetLink(2).step.Mag2() > 0.0f, !c.bodyMoves);
        if (c.bodyMoves)
            EXPECT_EQ(body.GetPush().Mag2(), c.push.Mag2());
        else
            EXPECT_NEAR(body.GetPush().Mag(), 0.0f, 1e-6f);
    }
}

TEST_F(LinkedPushTest, AGreatPushTurnsEachLinkAStepAtMostAndPassesTheRestUpTheChain)
{
    body.AddPush({2, 0, 0}, Tip(), 2);
    for (const int i : {0, 2})
        EXPECT_NEAR(body.GetLink(i).step.Mag(), phJoint::kMaxPushTurn, 1e-4f) << i;
    EXPECT_GT(body.GetPush().x, 1.0f);
    EXPECT_LT(body.GetPush().x, 2.0f);

    // The links turn by their steps at the next update and stay in their cones.
    const Vector3 before = Tip();
    UpdateLinks(body, *set, 0.0f);
    EXPECT_GT(Tip().x - before.x, 0.1f);
    ExpectWithinLimits(body);
}

TEST_F(LinkedPushTest, AnElbowKeepsTheLargerOfTwoPushesOfOneSignAndAddsAnOppositeOne)
{
    const Vector3 point = body.GetLink(2).current.p;   // the elbow link's end
    const float   turn = 0.02f / 0.5f;                 // a push of 2 cm half a metre out
    const struct {
        float second, step;
    } cases[] = {{0.01f, turn}, {0.03f, 1.5f * turn}, {-0.01f, 0.5f * turn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        SetUp();
        body.AddPush(AcrossElbow() * 0.02f, point, 1);
        body.AddPush(AcrossElbow() * c.second, point, 1);
        EXPECT_NEAR(body.GetLink(1).step.x, c.step, 1e-4f);
        EXPECT_NEAR(body.GetPush().Mag(), 0.0f, 1e-6f);
    }
    // Past the limit the elbow takes no more than the way to it.
    SetUp();
    body.AddPush(AcrossElbow() * 0.5f, point, 1);
    EXPECT_LE(body.GetLink(1).relative.x + body.GetLink(1).step.x, kElbowCentre + kElbowLimit + 1e-5f);
}

TEST(LinkedBody, RigidLinksKeepTheirRestPoseAndResetToIdentityRestoresIt)
{
    const auto   rigid = Chain(0.0f);
    phLinkedBody body;
    body.SetMass(10, 1, 1, 1);
    body.AllocLinks(3);
    body.AttachLinks(rigid.get());
    body.SetAngularVelocity({0, 0, 2});
    body.SetVelocity({3, 0, 0});
    for (int frame = 0; frame < 20; ++frame) {
        body.Update(kStep);
        UpdateLinks(body, *rigid, 0.01f);
    }
    QuatTransform inverse, local;
    inverse.Inverse(body.GetLink(1).current);
    local.Product(inverse, body.GetLink(2).current);
    EXPECT_NEAR(local.p.y, -0.5f, 1e-4f);
    EXPECT_NEAR(std::fabs(local.q.w), 1.0f, 1e-4f);

    const auto   flexible = Chain();
    phLinkedBody swinging;
    swinging.SetMass(10, 1, 1, 1);
    swinging.AllocLinks(3);
    swinging.AttachLinks(flexible.get());
    swinging.ApplyImpulse({0, 0, 5}, swinging.GetLink(2).current.p, 2);
    for (int frame = 0; frame < 10; ++frame) {
        swinging.Update(kStep);
        UpdateLinks(swinging, *flexible, 0.0f);
    }
    swinging.ResetToIdentity();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(swinging.GetLink(i).angularVelocity.Mag2(), 0.0f);
    EXPECT_NEAR(swinging.GetLink(1).current.p.y, -1.0f, 1e-5f);
    EXPECT_NEAR(swinging.GetLink(2).current.p.y, -1.0f - 0.5f * std::cos(0.3f), 1e-5f);   // under the elbow
    EXPECT_NEAR(swinging.GetLink(1).relative.x, 0.3f, 1e-6f);   // the elbow's initial angle is kept
}

}   // namespace
