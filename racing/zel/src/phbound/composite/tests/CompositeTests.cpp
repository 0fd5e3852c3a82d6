// Composite bounds: the file body with parts in any order, parts registered as archetypes, the
// tests handed to the parts and taken back, the pair tests tagged by part, and a box resting on
// a composite barrier in the simulator.

#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <memory>
#include <string>

namespace {

// Three 2 x 1 x 2 boxes side by side along x, listed out of order: part 2 by "position:", part 0
// by "matrix:", part 1 left where Init put it.
const char* kBarrier = "version: 1.10\ntype: COMPOSITE\nnumBounds: 3\ncentroid: 0 0.25 0\n"
                       "bound: 2\nversion: 1.10\ntype: box\nsize: 2 1 2\nposition: 2 0 0\n"
                       "bound: 0\nversion: 1.10\ntype: box\nsize: 2 1 2\n"
                       "matrix: 1 0 0 0 1 0 0 0 1 -2 0 0\n"
                       "bound: 1\nversion: 1.10\ntype: box\nsize: 2 1 2\n";

class CompositeTest : public SimulatorFixture {
protected:
    std::unique_ptr<phBoundComposite> Load(const std::string& text)
    {
        // Composites come only from bound files, not from an open tokenizer.
        WriteFile("bound/composite.bnd", text);
        phBound* bound = phBoundFile::Load("composite");
        return std::unique_ptr<phBoundComposite>(static_cast<phBoundComposite*>(bound));
    }
    static phBoundBox* Box(const Vector3& size)
    {
        auto* box = new phBoundBox;
        box->SetSize(size);
        return box;
    }
    // Two unit boxes: part 0 at x = -1, part 1 at x = +1, rotated a quarter turn about y.
    static std::unique_ptr<phBoundComposite> Pair()
    {
        auto composite = std::make_unique<phBoundComposite>(2);
        composite->SetBound(0, Box({1, 1, 1}));
        composite->SetBound(1, Box({1, 1, 1}));
        composite->GetLocalMatrix(0).d = Vector3{-1, 0, 0};
        composite->GetLocalMatrix(1).MakeRotateY(1.5707964f);
        composite->GetLocalMatrix(1).d = Vector3{1, 0, 0};
        composite->CalculateExtents();
        return composite;
    }
};

TEST_F(CompositeTest, ABarrierFileRegistersItsPartsBeforeItselfAndSavesBackEqual)
{
    WriteFile("bound/barrier.bnd", kBarrier);
    {
        phArchetypeMgr manager(4);
        phArchetype* barrier = manager.GetArchetype("barrier");
        ASSERT_TRUE(barrier);
        for (const char* part : {"barrier0", "barrier1", "barrier2"})
            EXPECT_TRUE(manager.Find(part)) << part;
        EXPECT_NEAR(barrier->GetMass(), 3 * 4 * 1000.0f * phArchetypeSettings::density, 1e-2f);   // volume x density x 1000
        const auto& composite = static_cast<const phBoundComposite&>(*barrier->GetBound());
        EXPECT_EQ(composite.GetKind(), phBound::kComposite);
        ExpectVector(composite.GetCurrentMatrix(0).d, -2, 0, 0);
        ExpectVector(composite.GetCurrentMatrix(1).d, 0, 0, 0);
        ExpectVector(composite.GetCurrentMatrix(2).d, 2, 0, 0);
        ExpectVector(composite.GetCurrentMatrix(2).a, 1, 0, 0);
        ExpectVector(composite.GetBoxMin(), -3, -0.5f, -1);
        ExpectVector(composite.GetBoxMax(), 3, 0.5f, 1);
        // Without "cg:" the CG follows the centroid given; the extents then centre the box.
        ExpectVector(composite.GetCGOffset(), 0, 0.25f, 0);

        const std::string saved = Written<datAsciiTokenizer>(
            [&](datAsciiTokenizer& out) { phBoundFile::Save(out, composite, phBoundFile::kVersion); });
        const auto again = Load(saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(Written<datAsciiTokenizer>(
                      [&](datAsciiTokenizer& out) { phBoundFile::Save(out, *again, phBoundFile::kVersion); }),
                  saved);
    }
    // The parts take the first three slots, so the composite itself does not fit in three.
    phArchetypeMgr small(3);
    EXPECT_FALSE(small.GetArchetype("barrier"));
    EXPECT_TRUE(small.Find("barrier0"));
}

TEST_F(CompositeTest, PartCountsAndIndexesOutsideTheBodyAreRefused)
{
    const char* cases[] = {
        "numBounds: 2\nbound: 2\nversion: 1.10\ntype: box\nsize: 1 1 1\n",
        "numBounds: 2\nbound: -1\nversion: 1.10\ntype: box\nsize: 1 1 1\n",
        "numBounds: -3\n",
        "numBounds: 1000\n",      // more parts than bytes left
        "numBounds: 100000000\n",
    };
    for (const char* body : cases)
        EXPECT_FALSE(Load(std::string("version: 1.10\ntype: COMPOSITE\n") + body)) << body;
    // A composite part cannot itself be a composite.
    const auto nested = Load("version: 1.10\ntype: COMPOSITE\nnumBounds: 1\nbound: 0\nversion: 1.10\n"
                             "type: COMPOSITE\nnumBounds: 0\n");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->GetBound(0), nullptr);
}

TEST_F(CompositeTest, CopyNeedsTheSlotsAndEmptyCompositesFindNothing)
{
    const auto pair = Pair();
    phBoundComposite one(1);
    one.Copy(*pair);
    EXPECT_EQ(one.GetBound(0), nullptr);
    EXPECT_NE(console.find("phBoundComposite:Copy - 2 parts into 1 slots refused"), std::string::npos);
    phBoundComposite two(2);
    two.Copy(*pair);
    EXPECT_EQ(two.GetBound(1), pair->GetBound(1));
    EXPECT_EQ(pair->GetBound(1)->RefCount(), 2);

    phBoundComposite empty(2);
    empty.CenterOnParts();
    ExpectVector(empty.GetCentroidOffset(), 0, 0, 0);
    empty.CalculateExtents();
    EXPECT_GT(empty.GetBoxMin().x, empty.GetBoxMax().x);
    Vector3 position, normal;
    float   depth = 0;
    EXPECT_FALSE(empty.TestSphere({0, 0, 0}, 1, position, normal, depth));
    phProbeHit hit{};
    EXPECT_FALSE(empty.TestProbe(phProbe{0, {0, 5, 0}, {0, -5, 0}}, &hit, 1.0f));
}

TEST_F(CompositeTest, TestsRunInEachPartsFrameAndComeBackTaggedWithThePart)
{
    const auto pair = Pair();
    phProbeHit hit{};
    ASSERT_TRUE(pair->TestProbe(phProbe{0, {1.2f, 5, 0.1f}, {1.2f, -5, 0.1f}}, &hit, 1.0f));
    EXPECT_EQ(hit.part, 1);
    ExpectVector(hit.position, 1.2f, 0.5f, 0.1f);
    ExpectVector(hit.normal, 0, 1, 0);
    EXPECT_EQ(pair->GetLastPart(), 1);

    // Along x through both: A is where it enters part 0, B where it leaves part 1.
    phProbeHit first{}, second{};
    ASSERT_EQ(pair->TestCrossing(phProbe{0, {-5, 0.1f, 0}, {5, 0.1f, 0}}, &first, &second), 2);
    EXPECT_EQ(first.part, 0);
    EXPECT_NEAR(first.position.x, -1.5f, 1e-5f);
    EXPECT_EQ(second.part, 1);
    EXPECT_NEAR(second.position.x, 1.5f, 1e-5f);

    // Over the gap between the parts at equal depth, the higher part wins.
    Vector3 position, normal;
    float   depth = 0;
    ASSERT_TRUE(pair->TestSphere({0, 0.2f, 0}, 0.6f, position, normal, depth));
    EXPECT_EQ(pair->GetLastPart(), 1);
    EXPECT_NEAR(depth, 0.1f, 1e-5f);
    ExpectVector(normal, -1, 0, 0);

    // An active part answers for the whole composite, in the composite's frame.
    pair->SetActivePart(pair->GetBound(0));
    EXPECT_FALSE(pair->TestSphere({1.2f, 0.9f, 0}, 0.5f, position, normal, depth));
    EXPECT_TRUE(pair->TestSphere({0, 0.9f, 0}, 0.5f, position, normal, depth));
}

TEST_F(CompositeTest, PairTestsTagImpactsWithThePartAndSkipPartsOutOfReach)
{
    phBoundComposite* barrier = Load(kBarrier).release();
    ASSERT_TRUE(barrier);
    phInst* fixed = Place(barrier, {0, 0, 0});
    phInst* ball = Sphere({2.2f, 0.9f, 0.1f}, 0.5f);
    phImpactList list;
    list.InitInstances(fixed, barrier, ball, ball->GetArchetype()->GetBound());
    ASSERT_TRUE(list.TestCollision());
    ASSERT_EQ(list.BoundA(), barrier);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Impact(i).elementA, 2) << i;
    EXPECT_EQ(list.Start(), 0);

    // A box resting across the seam of parts 1 and 2 comes to rest on top.
    level->AddFixedObject(fixed);
    phInst* box = Place(Box({1, 1, 1}), {1.1f, 1.5f, -0.3f});
    const std::uint16_t index = level->AddActiveObject(box, false);
    int slept = -1;
    for (int step = 1; step <= 400 && slept < 0; ++step) {
        simulator->Step();
        if (level->GetState(index) == phLevel::STATE_INACTIVE)
            slept = step;
    }
    EXPECT_GT(slept, 0);
    EXPECT_NEAR(box->GetMatrix()->d.y, 1.0f, 0.035f);
    EXPECT_NEAR(box->GetMatrix()->b.y, 1.0f, 1e-3f);
}

}   // namespace
