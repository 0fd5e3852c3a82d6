// A ball-elbow-ball chain hanging from a linked body, dropped through the simulator onto a floor:
// the body's composite bound has one box per link, which the test moves with the links each
// frame as the ragdoll will; contacts on those parts reach the links through their part, whose
// pushes turn them.

#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/LinkedBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"
#include "racing/zel/src/phcore/tests/LinkedChainSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace linked_chain;

constexpr float kPartRadius = 0.2f;   // half the side of a box at the middle of each link's bone

class LinkedChainDropTest : public SimulatorFixture {
protected:
    void SetUp() override
    {
        SimulatorFixture::SetUp();
        // Parts 0 to 2 follow the links; part 3, the body's own, no link owns.
        composite = new phBoundComposite(4);
        for (int part = 0; part < 4; ++part) {
            auto* box = new phBoundBox;
            box->SetSize(Vector3{2.0f * kPartRadius, 2.0f * kPartRadius, 2.0f * kPartRadius});
            composite->SetBound(part, box);
        }
        instance = Place(composite, {0, 3, 0}, 10.0f);
        ASSERT_TRUE(body.AllocLinks(3));
        tracker.Init(&body);
        collider.Init(instance, &body, &tracker);
        collider.SetMassFromArchetype();
        body.UpdateRootTransform();
        body.AttachLinks(set.get());
        PlaceParts();
        level->AddFixedObject(Place(Floor(), {0, 0, 0}));
        index = level->AddActiveObject(&collider, false);
        ASSERT_NE(index, phLevel::kNone);
    }
    static phBound* Floor()
    {
        auto* box = new phBoundBox;
        box->SetSize({20, 1, 20});
        return box;
    }
    // Each link part at the middle of its bone, in the body's frame.
    void PlaceParts()
    {
        for (int i = 0; i < 3; ++i) {
            QuatTransform middle = body.GetLink(i).current;
            middle.q.Transform(Vector3{0, -0.5f * kBone, 0}, middle.p);
            middle.p.Add(body.GetLink(i).current.p);
            Matrix34 world;
            middle.ToMatrix34(world);
            composite->GetLocalMatrix(i).ProductInverseRigid(world, body.GetMatrix());
        }
        composite->CalculateExtents();
    }
    float LowestPart() const
    {
        float lowest = 1e9f;
        for (int i = 0; i < 3; ++i) {
            Vector3 world;
            body.GetMatrix().Transform(composite->GetCurrentMatrix(i).d, world);
            lowest = std::min(lowest, world.y);
        }
        return lowest;
    }
    // One frame as the ragdoll drives it: the simulator, then the links, then their parts.
    void Frame()
    {
        simulator->Step();
        for (int i = 0; i < 3; ++i)
            turnedByPushes += body.GetLink(i).step.Mag2() > 0.0f;
        UpdateLinks(body, *set, 0.5f * 9.8f * kStep * kStep);
        PlaceParts();
    }

    std::unique_ptr<phLinkSet> set = Chain(1.0f, 4);   // part 3 is the body's own
    phBoundComposite*          composite = nullptr;    // the archetype's
    phInst*                    instance = nullptr;
    phLinkedBody               body;
    phSleepTracker             tracker;
    phCollider                 collider;
    std::uint16_t              index = phLevel::kNone;
    int                        turnedByPushes = 0;     // link-frames in which contact pushes turned a link
};

TEST_F(LinkedChainDropTest, TheChainLandsOnTheFloorWithinItsLimitsAndAnImpulseOnItsLastLinkReachesEveryJoint)
{
    float lowest = 10.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        ExpectWithinLimits(body);
        lowest = std::min(lowest, LowestPart());
    }
    // The floor's top is at 0.5: the parts came down onto it and were held there.
    EXPECT_LT(lowest, 0.5f + kPartRadius + 0.05f);
    EXPECT_GT(lowest, 0.5f + kPartRadius - 0.1f);
    EXPECT_GT(body.GetPosition().y, 0.5f);
    EXPECT_GT(turnedByPushes, 0) << "the contacts' pushes never reached the links";

    for (int i = 0; i < 3; ++i)
        body.GetLinks()[i].angularVelocity.Zero();
    const Vector3 tip = body.GetLink(2).current.p;
    ASSERT_TRUE(simulator->ApplyImpulseToObject(index, {0, 0, 5}, tip + Vector3{0, -kBone, 0}, 2));
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(body.GetLink(i).angularVelocity.Mag2(), 0.0f) << i;
}

}   // namespace
