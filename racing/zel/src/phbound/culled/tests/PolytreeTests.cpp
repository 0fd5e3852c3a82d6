// The quadtree and octree bounds: their files, the probe walk and the selected tests, over a
// floor of four quads at y = 0 covering x, z in [-10, 10].

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundCulledGeometry.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/culled/tests/TreeFixture.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <memory>
#include <set>
#include <string>

namespace {

// Loads trees from text through the bound factory and compares their answers with values worked
// out by hand from the floor's geometry. One group of tests covers the text itself: saving,
// reloading, default limits and refusals. The others send probes, spheres, capsules and boxes
// through the cells; several then read the selection that a query leaves in the bound, so the
// order of queries matters there. This multiset collects the polygons reported by the probe hook
// and keeps repeats, which is how a polygon tested twice is noticed.
std::multiset<int> s_tested;
// A plain function without state of its own, so it records into the static set above.
void CountTest(int polygon) { s_tested.insert(polygon); }

// Root split into 8 leaves: the four quads in the lower-y leaves by their quarter, and the +x+z
// quad listed again in the leaf above it.
const char* kOctreeSection = "otNumCells: 9 \notNumPolys: 8 \notBoxMin: -10.000000\t-1.000000\t-10.000000 \n"
                             "otBoxMax: 10.000000\t1.000000\t10.000000 \notMaxHeight: 8 \notMaxPerCell: 15 \n"
                             "otMaxDuplication: 3.000000 \notMinCellSize: 0.500000 \n"
                             "s t 1 0 \nt 1 1 \nt 1 2 \nt 1 3 \nt 0 \nt 0 \nt 0 \nt 1 3 \n\n\n";

class PolytreeTest : public TreeFixture {
protected:
    void SetUp() override
    {
        // The set is static and outlives each test object, so it is emptied before every test.
        TreeFixture::SetUp();
        s_tested.clear();
    }
    void TearDown() override
    {
        // The hook is set on the class, not on one bound, and would otherwise go on counting in
        // later tests.
        phBoundOctree::SetProbeTestHook(nullptr);
        TreeFixture::TearDown();
    }
    // Puts the header, the floor's geometry and the given tree section together as one bound file.
    // The result is null when the loader refuses the text, which the refusal tests rely on.
    std::unique_ptr<phBound> Load(const std::string& type, const std::string& section)
    {
        return std::unique_ptr<phBound>(
            phBoundFile::Load(TextInput("version: 1.10\ntype: " + type + "\n" + FloorGeometryText() + section)));
    }
    static std::string Saved(const phBound& bound)
    {
        return Written<datAsciiTokenizer>([&](datAsciiTokenizer& out) { phBoundFile::Save(out, bound, 110); });
    }
};

TEST_F(PolytreeTest, AProbeDownOntoTheFloorHitsTheQuadBelowTestingItOnce)
{
    const auto bound = Load("OCTREE", kOctreeSection);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->GetKind(), phBound::kOctree);
    phBoundOctree::SetProbeTestHook(CountTest);
    // The probe passes through the upper +x+z leaf and then the lower one, and both list the same
    // quad. It meets y = 0 halfway down, hence fraction 0.5, and a single recorded test shows that
    // the second listing was skipped.
    const phProbe probe{0, {5, 5, 5}, {5, -5, 5}};
    phProbeHit hit{};
    ASSERT_TRUE(bound->TestProbe(probe, &hit, 1.0f));
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-6f);
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(hit.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.position.z, 5.0f, 1e-5f);
    EXPECT_EQ(hit.element, FloorQuadAt(5, 5));
    EXPECT_EQ(s_tested.size(), 1u);

    // A slanted probe from outside the box crossing two leaves: every polygon once at most.
    s_tested.clear();
    // Height falls from 0.5 to -0.5, so the floor is met at the midpoint, x = 0 and z = 0. The
    // four quads share that corner, so no particular element is expected.
    const phProbe across{0, {-15, 0.5f, -5}, {15, -0.5f, 5}};
    ASSERT_TRUE(bound->TestProbe(across, &hit, 1.0f));
    EXPECT_NEAR(hit.position.x, 0.0f, 1e-4f);
    for (const int polygon : s_tested)
        EXPECT_EQ(s_tested.count(polygon), 1u) << polygon;

    // This probe ends at y = 2, above the box's top at 1; the next one stays at x = 50, beyond its
    // side at 10.
    const phProbe above{0, {5, 5, 5}, {-5, 2, -5}};
    EXPECT_FALSE(bound->TestProbe(above, &hit, 1.0f));
    const phProbe outside{0, {50, 5, 5}, {50, -5, 5}};
    EXPECT_FALSE(bound->TestProbe(outside, &hit, 1.0f));
}

TEST_F(PolytreeTest, SavedTreesReadBackAlike)
{
    for (const char* type : {"OCTREE", "QUADTREE"}) {
        std::string section = kOctreeSection;
        // The quadtree section mixes ot and qt keywords to show that the reader takes both. Its
        // last leaf lists quad 3 twice, so the leaves use five of the six announced entries; the
        // announced six must still come back when saved.
        if (std::string(type) == "QUADTREE")
            section = "otNumCells: 5 \nqtNumPolys: 6 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \n"
                      "qtMaxHeight: 0 \notMaxPerCell: 0 \notMaxDuplication: 0 \notMinCellSize: 0.5 \n"
                      "s t 1 0 \nt 1 1 \nt 1 2 \nt 2 3 3 \n";
        const auto bound = Load(type, section);
        ASSERT_TRUE(bound) << type;
        // The first save brings the text into the writer's own form. Only the second save can be
        // compared exactly, since the input may differ from it in keywords, spacing and limits.
        const std::string first = Saved(*bound);
        const auto again = std::unique_ptr<phBound>(phBoundFile::Load(TextInput(first)));
        ASSERT_TRUE(again) << type;
        EXPECT_EQ(Saved(*again), first) << type;
        if (std::string(type) == "QUADTREE") {
            // Defaults replace the tool limits below 1; the quadtree writes its own keywords.
            EXPECT_NE(first.find("qtNumCells: 5 \nqtNumPolys: 6 \n"), std::string::npos) << first;
            // The minimum cell size keeps its ot keyword in a quadtree's file too.
            EXPECT_NE(first.find("qtMaxHeight: 8 \nqtMaxPerCell: 15 \nqtMaxDuplication: 3.000000 \n"
                                 "otMinCellSize: 0.500000 \ns t 1 0 \nt 1 1 \nt 1 2 \nt 2 3 3 \n\n"),
                      std::string::npos)
                << first;
        } else {
            // The octree section is already in the writer's form, so it must come back character
            // for character, tabs and closing blank lines included.
            EXPECT_NE(first.find(kOctreeSection), std::string::npos) << first;
        }
    }
}

TEST_F(PolytreeTest, TreesThatDoNotFitTheirSizesAreRefused)
{
    // Each section breaks one agreement between the sizes and the cells. A leaf of two polygons
    // overruns a single entry, polygon 4 is one past the floor's last, 3, and a split root makes 9
    // cells where 1 or 17 were announced.
    const struct {
        const char* name;
        const char* section;
    } cases[] = {
        {"runs beyond the entries",
         "otNumCells: 1 \notNumPolys: 1 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \notMaxHeight: 8 \n"
         "otMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \nt 2 0 1 \n"},
        {"polygon beyond the bound",
         "otNumCells: 1 \notNumPolys: 4 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \notMaxHeight: 8 \n"
         "otMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \nt 1 4 \n"},
        {"negative count",
         "otNumCells: 1 \notNumPolys: 4 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \notMaxHeight: 8 \n"
         "otMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \nt -1 \n"},
        {"more cells than announced",
         "otNumCells: 1 \notNumPolys: 4 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \notMaxHeight: 8 \n"
         "otMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \ns t 0 t 0 t 0 t 0 t 0 t 0 t 0 t 0 \n"},
        {"fewer cells than announced",
         "otNumCells: 17 \notNumPolys: 4 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \notMaxHeight: 8 \n"
         "otMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \ns t 0 t 0 t 0 t 0 t 0 t 0 t 0 t 0 \n"},
        {"entries beyond 16 bits",
         "otNumCells: 1 \notNumPolys: 70000 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \notMaxHeight: 8 \n"
         "otMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \nt 0 \n"},
    };
    for (const auto& c : cases) {
        console.clear();
        EXPECT_FALSE(Load("OCTREE", c.section)) << c.name;
        // The message shows that the tree reader refused the section, not an earlier part of the
        // file.
        EXPECT_NE(console.find("phPolytree:Load"), std::string::npos) << c.name;
    }
    // Nesting deeper than any tree: each level announces enough cells, the depth limit stops it.
    std::string deep = "otNumCells: 100000 \notNumPolys: 4 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \n"
                       "otMaxHeight: 8 \notMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \n";
    // Forty nested splits make at most 1 + 40 * 8 = 321 cells, far below the 100000 announced, so
    // the cell count cannot be what ends the reading.
    for (int i = 0; i < 40; ++i)
        deep += "s ";
    EXPECT_FALSE(Load("OCTREE", deep));
}

TEST_F(PolytreeTest, ConfigureReplacesLimitsOutOfRange)
{
    phBoundOctree octree;
    console.clear();
    // Every argument is below its valid range. The saved text shows what replaced them: 65535
    // polygons, the most a 16-bit number can hold, height 8, 15 polygons a cell and duplication 3.
    octree.Configure(-1, 0, 0, 0.0f);
    EXPECT_NE(console.find("using default max polygons"), std::string::npos);
    const std::string saved = Saved(octree);
    EXPECT_NE(saved.find("otNumPolys: 65535 \n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("otMaxHeight: 8 \notMaxPerCell: 15 \notMaxDuplication: 3.000000"), std::string::npos);
}

TEST_F(PolytreeTest, SpheresCapsulesAndABoxMeetTheFloorThroughTheSelection)
{
    for (const char* type : {"OCTREE", "QUADTREE"}) {
        const auto bound = Load(type, kOctreeSection);
        if (std::string(type) == "QUADTREE")
            continue;   // the octree section is not a quadtree's (8 children); covered above
        ASSERT_TRUE(bound);
        Vector3 position, normal;
        float depth = 0.0f;
        // Depth is the radius less the centre's height above the floor: 1 - 0.5 = 0.5. At height 3
        // the same sphere ends at y = 2 and touches nothing.
        ASSERT_TRUE(bound->TestSphere({-5, 0.5f, 5}, 1.0f, position, normal, depth));
        EXPECT_NEAR(depth, 0.5f, 1e-5f);
        EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
        EXPECT_FALSE(bound->TestSphere({-5, 3, 5}, 1.0f, position, normal, depth));
        // A capsule is given by one end, the vector to its other end, its radius and that vector's
        // length: this one runs from x = 3 to x = 5.
        ASSERT_TRUE(bound->TestHotdog({3, 0.2f, -3}, {2, 0, 0}, 0.5f, 2.0f, position, normal, depth, false));
        EXPECT_NEAR(normal.y, 1.0f, 1e-5f);

        // A unit box 0.05 into the floor: its lower corners, the normal up for the box.
        phBoundBox box;
        phInst     floorInst, boxInst;
        Matrix34   place;
        place.Identity();
        floorInst.OwnMatrix() = place;
        // Half the unit box lies below its centre, so its lower face is at 0.45 - 0.5 = -0.05.
        place.d = Vector3{2, 0.45f, 2};
        boxInst.OwnMatrix() = place;
        phImpactList list;
        list.SetInstanceA(&boxInst, &box);
        list.SetInstanceB(&floorInst, bound.get());
        // The previous matrices equal the present ones, so the box counts as resting.
        list.SetPreviousMatrices(boxInst.OwnMatrix(), floorInst.OwnMatrix());
        list.OrderByKind();
        ASSERT_TRUE(list.TestCollision());
        list.SwapPartners(0);
        // One impact for each lower corner, all equally deep because the box is level.
        ASSERT_EQ(list.Count(), 4);
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_NEAR(list.Impact(i).normal.y, 1.0f, 1e-5f);
            EXPECT_NEAR(list.Impact(i).depth, 0.05f, 1e-5f);
        }
    }
}

// The selection's polygons, sorted.
std::set<int> Selected(const phBoundPolyhedron& bound)
{
    // A set is enough here: these checks ask which quads were selected, not how often.
    std::set<int> polys;
    for (int k = 0; k < bound.PolyCount(); ++k)
        polys.insert(bound.PolyAt(k));
    return polys;
}

TEST_F(PolytreeTest, SelectionsPassOverPolygonsOutsideTheQueryBox)
{
    const auto bound = Load("OCTREE", kOctreeSection);
    ASSERT_TRUE(bound);
    // The cast holds because the file's type is OCTREE. Queries are const, yet each leaves its
    // selection in the bound, so Selected must be read before the next query replaces it.
    const auto& tree = static_cast<const phBoundOctree&>(*bound);
    const int   nearSide = FloorQuadAt(5, 5), farSide = FloorQuadAt(5, -5);

    // A sphere over z in [-3.8, 4.8] reaches the leaves on both sides of z = 0; a box over z in
    // [0.2, 0.8] overlaps only the quad beyond it.
    Matrix34 frame;
    frame.Identity();
    frame.d = Vector3{5, 0.2f, 0.5f};
    // The sizes are half extents: 0.5 - 0.3 = 0.2 to 0.8 in z, and 0.7 to 9.3 in x, which stays
    // over the +x quads.
    const phSelectionBox box{frame, {4.3f, 0.3f, 0.3f}, tree.GetPolygons(), tree.GetVertices()};
    tree.SelectPolys(frame.d, 4.3f, false, false);
    EXPECT_EQ(Selected(tree), (std::set<int>{nearSide, farSide}));
    tree.SelectPolys(frame.d, 4.3f, false, false, &box);
    EXPECT_EQ(Selected(tree), std::set<int>{nearSide});

    // A capsule along x at z = 0.5 selects through the box around it.
    Vector3 position, normal;
    float   depth = 0.0f;
    // The capsule runs from x = 1 to x = 9 at height 0.2, so its depth is 0.3 - 0.2 = 0.1.
    ASSERT_TRUE(tree.TestHotdog({1, 0.2f, 0.5f}, {8, 0, 0}, 0.3f, 8.0f, position, normal, depth, false));
    EXPECT_NEAR(depth, 0.1f, 1e-5f);
    EXPECT_EQ(Selected(tree), std::set<int>{nearSide});

    // A unit box 0.7 beyond z = 0: at rest or moved less than half its size, only the quad
    // under it; moved further, the sphere grown by its motion without the box.
    struct Case {
        // How far the box has come along z since the previous matrices.
        float         movedZ;
        std::set<int> selected;
    } cases[] = {{0.0f, {nearSide}}, {0.4f, {nearSide}}, {0.6f, {nearSide, farSide}}};
    for (const Case& c : cases) {
        phBoundBox box;
        phInst     floorInst, boxInst;
        Matrix34   place;
        place.Identity();
        floorInst.OwnMatrix() = place;
        place.d = Vector3{5, 0.45f, 0.7f};
        boxInst.OwnMatrix() = place;
        phImpactList list;
        // The floor goes in as A because FindImpactsToGeometry is called on it directly, without
        // OrderByKind to arrange the pair.
        list.SetInstanceA(&floorInst, bound.get());
        list.SetInstanceB(&boxInst, &box);
        // The box's own matrix was set above, so only the previous place moves. With 0.6 the
        // motion exceeds the half size of 0.5 and the far quad is selected as well, although the
        // box now covers z from 0.2 to 1.2.
        place.d.z -= c.movedZ;
        list.SetPreviousMatrices(floorInst.OwnMatrix(), place);
        ASSERT_TRUE(bound->FindImpactsToGeometry(list)) << c.movedZ;
        EXPECT_EQ(Selected(tree), c.selected) << c.movedZ;
    }
}

TEST_F(PolytreeTest, AFactoryTreeWithoutCellsFindsNothing)
{
    // This bound has neither geometry nor cells; queries on it must report a miss instead of
    // reaching for a root cell.
    std::unique_ptr<phBound> bound(phBoundFile::CreateOfKind(phBound::kQuadtree));
    ASSERT_TRUE(bound);
    phProbeHit hit{};
    EXPECT_FALSE(bound->TestProbe(phProbe{0, {0, 1, 0}, {0, -1, 0}}, &hit, 1.0f));
    Vector3 position, normal;
    float depth = 0.0f;
    EXPECT_FALSE(bound->TestSphere({0, 0, 0}, 1.0f, position, normal, depth));
}

// The crossing test is the geometry's over the selection the last query left.
TEST_F(PolytreeTest, CrossingsAreFoundAmongTheLastSelection)
{
    const auto bound = Load("OCTREE", kOctreeSection);
    ASSERT_TRUE(bound);
    const auto& tree = static_cast<const phBoundOctree&>(*bound);
    const phProbe down{0, {5, 5, 5}, {5, -5, 5}}, elsewhere{0, {-5, 5, -5}, {-5, -5, -5}};
    phProbeHit nearest{}, farthest{};
    // Nothing has been selected yet, so even a probe straight through the floor crosses nothing.
    EXPECT_EQ(tree.TestCrossing(down, &nearest, &farthest), 0);
    // The sphere reaches both leaves that list the +x+z quad, yet the quad is counted once.
    ASSERT_EQ(tree.SelectPolys({5, 0, 5}, 1.0f, false, false), 1);
    EXPECT_EQ(tree.TestCrossing(down, &nearest, &farthest), 1);
    EXPECT_EQ(nearest.element, FloorQuadAt(5, 5));
    // This probe would pass through the -x-z quad, but that quad is not in the selection, and
    // TestCrossing makes no new one.
    EXPECT_EQ(tree.TestCrossing(elsewhere, &nearest, &farthest), 0);
}

TEST_F(PolytreeTest, ACulledBoundWithoutASelectionFindsNothing)
{
    // Adds nothing to the base, so the queries below run without any tree to select polygons for
    // them.
    struct Culled : phBoundCulledGeometry {};
    Culled floor;
    ASSERT_TRUE(floor.LoadText(TextInput(FloorGeometryText())));
    phProbeHit hit{};
    // The floor's polygons are loaded and lie in the probe's path; the miss comes from the empty
    // selection alone.
    EXPECT_FALSE(floor.TestProbe(phProbe{0, {5, 5, 5}, {5, -5, 5}}, &hit, 1.0f));
    Vector3 position, normal;
    float depth = 0.0f;
    EXPECT_FALSE(floor.TestSphere({5, 0.5f, 5}, 1.0f, position, normal, depth));
    EXPECT_FALSE(floor.TestHotdog({4, 0.2f, 5}, {1, 0, 0}, 0.5f, 2.0f, position, normal, depth, true));
}

}   // namespace
