/*
 * Checks how the simulator turns contacts between two partners into impulses, position pushes and
 * combined material values. The tests build a short impact list by hand, set its friction and
 * elasticity, run a solver step such as ComputeImpulse or SolveImpactList, and read the result
 * back from the impacts. With a mass of 1 an expected impulse equals the expected change of
 * velocity. The fixture's mover, list and simulator are shared by the helpers, and Start has to
 * run before a contact is made with the mover's collider.
 */
#include "racing/zel/src/phcore/tests/LevelTestSupport.h"

#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phcore/materials/Material.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/Simulator.h"

namespace {

// A moving sphere of mass 1 (radius 0.5) at the origin and partners built by hand.
class ResponseTest : public LevelFixture {
protected:
    // The collider is given the addresses of its two siblings in Start, so a Mover must stay where
    // it is while a list or the simulator still uses it.
    struct Mover {
        phRigidBody    body;
        phSleepTracker tracker;
        phCollider     collider;
    };
    void SetUp() override
    {
        LevelFixture::SetUp();
        simulator = std::make_unique<phSimulator>();
    }
    // Init comes before SetMassFromArchetype because the mass is taken through the instance. The
    // velocity is set last, and calling Start again on the same mover begins a new case.
    void Start(Mover& m, phInst* instance, const Vector3& velocity)
    {
        m.tracker.Init(&m.body);
        m.collider.Init(instance, &m.body, &m.tracker);
        m.collider.SetMassFromArchetype();
        m.body.SetVelocity(velocity);
    }
    // One contact on the ground below the mover (ground is partner B, normal up).
    phImpact& GroundContact(phImpactList& list, phInst* ground, float depth, float friction, float elasticity)
    {
        // This sets the pair up anew for each contact, so a test that wants a second contact on
        // the same list adds it with AddImpact instead of calling this helper again.
        list.InitColliderInstance(&mover.collider, ground, ground->GetArchetype()->GetBound());
        list.AddImpact(Vector3{0.0f, -0.5f, 0.0f}, Vector3{0.0f, -0.5f - depth, 0.0f}, Vector3{0.0f, 1.0f, 0.0f},
                       depth, 0, 0, 0);
        phImpact& impact = list.Impact(list.Count() - 1);
        // Friction and elasticity are written straight onto the impact, so tests can call
        // ComputeImpulse without combining materials first.
        impact.friction = friction;
        impact.elasticity = elasticity;
        return impact;
    }

    std::unique_ptr<phSimulator> simulator;
    Mover                        mover;
    phImpactList                 list;
};

TEST_F(ResponseTest, RestitutionGrowsWithTheApproachSpeedUpToTheRampSpeed)
{
    // Centre -10.5 plus radius 10 puts the top of the ground at -0.5, exactly where the ball's
    // lowest point is.
    phInst* ground = Sphere(Vector3{0.0f, -10.5f, 0.0f}, 10.0f);
    phInst* ball = Sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f);
    struct Case {
        float speed;
        float scale;
    };
    for (const Case c : {Case{1.0f, 1.2f}, Case{5.0f, 1.5f}, Case{0.0f, 0.0f}}) {
        Start(mover, ball, Vector3{0.0f, -c.speed, 0.0f});
        phImpact& impact = GroundContact(list, ground, 0.0f, 0.0f, 0.5f);
        simulator->ComputeImpulse(list, 0, 1.0f);
        EXPECT_NEAR(impact.impulse.y, c.speed * c.scale, 1e-4f) << c.speed;
        EXPECT_NEAR(impact.impulse.x, 0.0f, 1e-6f);
    }
}

// In steps of 0.05, 0.33 is 6.6 steps and goes to 7 (0.35), while 0.47 is 9.4 steps and goes to 9
// (0.45).
TEST_F(ResponseTest, MaterialsSnapToTwentiethsAndValuesBeyondAnIntStayAsTheyAre)
{
    phInst* ground = Sphere(Vector3{0.0f, -10.5f, 0.0f}, 10.0f);
    Start(mover, Sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f), Vector3{0.0f, 0.0f, 0.0f});
    phImpact& impact = GroundContact(list, ground, 0.0f, 0.0f, 0.0f);
    phMaterialBase* material = phMaterialMgr::GetDefaultMaterial();   // both sides'
    material->SetFriction(0.33f);
    material->SetElasticity(0.47f);
    phSimulator::CombineMaterials(list);
    EXPECT_FLOAT_EQ(material->Friction(), 0.35f);
    EXPECT_FLOAT_EQ(material->Elasticity(), 0.45f);
    // Both partners use the same material, so the combined friction is the product 0.35 * 0.35 =
    // 0.1225.
    EXPECT_FLOAT_EQ(impact.friction, 0.35f * 0.35f);
    material->SetFriction(3e9f);
    phSimulator::CombineMaterials(list);
    EXPECT_EQ(material->Friction(), 3e9f);
    // The default material is reached through a static accessor and is not part of the fixture, so
    // the huge friction has to be taken off it again. The checks above are EXPECTs, which let the
    // test reach this point even when one fails.
    material->SetFriction(0.5f);
    material->SetElasticity(0.1f);
}

TEST_F(ResponseTest, ABallRestingOnTheGroundGetsOnlyThePushForItsDepth)
{
    phInst* ground = Sphere(Vector3{0.0f, -10.5f, 0.0f}, 10.0f);
    Start(mover, Sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f), Vector3{0.0f, 0.0f, 0.0f});
    phImpact& impact = GroundContact(list, ground, 0.2f, 0.5f, 0.5f);
    simulator->ComputeImpulse(list, 0, 1.0f);
    EXPECT_EQ(impact.impulse.Mag2(), 0.0f);
    // The push is the depth less the margin the list allows the pair. The ground has no collider,
    // so the mover takes all of it.
    EXPECT_NEAR(impact.pushA.y, 0.2f - list.PairMargin(), 1e-6f);
    EXPECT_EQ(impact.pushB.Mag2(), 0.0f);
}

// The sliding speeds 3 and 2 must survive untouched; only the approach speed of 1 along the normal
// is cancelled.
TEST_F(ResponseTest, WithoutFrictionTheImpulseIsAlongTheNormal)
{
    phInst* ground = Sphere(Vector3{0.0f, -10.5f, 0.0f}, 10.0f);
    Start(mover, Sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f), Vector3{3.0f, -1.0f, 2.0f});
    phImpact& impact = GroundContact(list, ground, 0.0f, 0.0f, 0.0f);
    simulator->ComputeImpulse(list, 0, 1.0f);
    EXPECT_NEAR(impact.impulse.x, 0.0f, 1e-5f);
    EXPECT_NEAR(impact.impulse.z, 0.0f, 1e-5f);
    EXPECT_NEAR(impact.impulse.y, 1.0f, 1e-4f);
}

TEST_F(ResponseTest, TwoImpactsAtOnePointAreSolvedAsOne)
{
    phInst* ground = Sphere(Vector3{0.0f, -10.5f, 0.0f}, 10.0f);
    Start(mover, Sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f), Vector3{0.0f, -1.0f, 0.0f});
    GroundContact(list, ground, 0.0f, 0.5f, 0.0f);
    // This contact has the same points and normal as the first and differs in its last two
    // numbers, so the match must come from the position.
    list.AddImpact(Vector3{0.0f, -0.5f, 0.0f}, Vector3{0.0f, -0.5f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f}, 0.0f, 0, 1, 1);
    EXPECT_TRUE(phSimulator::RemoveDuplicates(list));
    EXPECT_EQ(list.Count(), 1);
}

// Each layout is balanced about the vertical axis through the body's centre, so equal downward
// impulses on the ground add up to no torque on the sphere.
TEST_F(ResponseTest, TwoOrThreeContactsUnderAFallingBodyStopItWithoutSpin)
{
    // The ground is a box, partner A; the falling sphere is partner B, and normals point down.
    auto* slab = new phBoundBox;
    slab->SetSize(Vector3{20.0f, 1.0f, 20.0f});
    phInst* ground = Place(slab, Vector3{0.0f, -1.0f, 0.0f});
    phInst* body = Sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f);
    // Two contacts (a body across a seam of the ground) give a singular system: equal and
    // opposite impulses between them move nothing.
    const std::vector<std::vector<Vector3>> layouts = {
        {{0.5f, -0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}},
        {{0.3f, -0.4f, 0.0f}, {-0.15f, -0.4f, 0.25980762f}, {-0.15f, -0.4f, -0.25980762f}},
    };
    for (const std::vector<Vector3>& points : layouts) {
        SCOPED_TRACE(points.size());
        // A fresh mover for each layout keeps the motion left by the previous one out of the
        // result.
        Mover falling;
        Start(falling, body, Vector3{0.0f, -2.0f, 0.0f});
        phImpactList contacts;
        contacts.InitColliderInstance(&falling.collider, ground, slab);
        // The collider is passed first but must end up as partner B. The downward normals and the
        // signs checked below depend on that, so the test stops here if it fails.
        ASSERT_EQ(contacts.ColliderB(), &falling.collider);
        for (const Vector3& p : points) {
            contacts.AddImpact(p, p, Vector3{0.0f, -1.0f, 0.0f}, 0.0f, 0, 0, contacts.Count());
            contacts.Impact(contacts.Count() - 1).friction = 0.5f;
            contacts.Impact(contacts.Count() - 1).elasticity = 0.0f;
        }
        simulator->SolveImpactList(contacts);
        // The solver may leave fewer contacts than were added, so the checks go over what remains
        // and compare the sum.
        ASSERT_GE(contacts.Count(), 1);
        Vector3 total{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < contacts.Count(); ++i) {
            const Vector3& impulse = contacts.Impact(i).impulse;   // on the ground
            total.Add(impulse);
            // Straight down, no pair of opposed pushes along the ground.
            EXPECT_LE(impulse.y, 0.0f);
            EXPECT_NEAR(impulse.x, 0.0f, 1e-3f);
            EXPECT_NEAR(impulse.z, 0.0f, 1e-3f);
        }
        // Stopping mass 1 at speed 2 takes an impulse of 2, negative here because it is the one
        // acting on the ground.
        EXPECT_NEAR(total.y, -2.0f, 1e-3f);
        simulator->ApplyImpulses(contacts);
        falling.body.Update(1.0f / 60.0f);
        EXPECT_NEAR(falling.body.GetVelocity().y, 0.0f, 1e-3f);
        EXPECT_NEAR(falling.body.GetAngVelocity().Mag(), 0.0f, 1e-3f);
    }
}

TEST_F(ResponseTest, ADownwardPushIsHandedToThePartnerBelow)
{
    Mover car;
    phInst* crate = Sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f);
    phInst* carBody = Sphere(Vector3{0.0f, -1.0f, 0.0f}, 0.5f);
    Start(mover, crate, Vector3{0.0f, 0.0f, 0.0f});
    Start(car, carBody, Vector3{0.0f, 0.0f, 0.0f});
    list.InitColliders(&mover.collider, &car.collider);
    ASSERT_EQ(list.ColliderA(), &mover.collider);
    list.AddImpact(Vector3{0.0f, -0.5f, 0.0f}, Vector3{0.0f, -0.3f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f}, 0.2f, 0, 0, 0);
    phImpact& impact = list.Impact(0);
    impact.friction = impact.elasticity = 0.0f;
    simulator->ComputeImpulse(list, 0, 1.0f);
    const float p = 0.2f - list.PairMargin();
    EXPECT_EQ(impact.pushA.y, 0.0f);
    EXPECT_NEAR(impact.pushB.y, p, 1e-6f);
}

}   // namespace
