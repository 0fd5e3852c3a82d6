// Pairs of the trees and grids with polygon partners: their own edges crossed with the partner's
// polygons, the partner's vertices and edges swept through their selected polygons (partners of
// up to 30 vertices) or through their probe and crossing tests, and the 64-record limits.

#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolyGrid.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/culled/CulledPairs.h"
#include "racing/zel/src/phbound/culled/tests/TreeFixture.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

const char* kOctreeSection = "otNumCells: 9 \notNumPolys: 4 \notBoxMin: -10 -1 -10 \notBoxMax: 10 1 10 \n"
                             "otMaxHeight: 8 \notMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \n"
                             "s t 1 0 \nt 1 1 \nt 1 2 \nt 1 3 \nt 0 \nt 0 \nt 0 \nt 0 \n\n\n";
const char* kQuadtreeSection = "qtNumCells: 5 \nqtNumPolys: 4 \nqtBoxMin: -10 -1 -10 \nqtBoxMax: 10 1 10 \n"
                               "qtMaxHeight: 8 \nqtMaxPerCell: 15 \nqtMaxDuplication: 3 \notMinCellSize: 0.5 \n"
                               "s t 1 0 \nt 1 1 \nt 1 2 \nt 1 3 \n";

Matrix34 At(const Vector3& position)
{
    Matrix34 m;
    m.Identity();
    m.d = position;
    return m;
}

// A culled bound A met by partner B; B's previous place is given.
struct Pair {
    phInst       culledInst, partnerInst;
    phImpactList list;

    Pair(phBound& culled, phBound& partner, const Vector3& partnerNow, const Vector3& partnerBefore, bool motion)
    {
        culledInst.OwnMatrix() = At({0, 0, 0});
        partnerInst.OwnMatrix() = At(partnerNow);
        list.SetInstanceA(&culledInst, &culled);
        list.SetInstanceB(&partnerInst, &partner);
        list.SetPreviousMatrices(culledInst.OwnMatrix(), At(partnerBefore));
        list.fullTest = motion ? 1 : 0;
    }
};

// Ten thin vertical triangles side by side (30 vertices), each pointing down from y = 1 to -1;
// with `apex`, one more vertex above them, joined to nothing.
std::string CombText(bool apex)
{
    std::vector<Vector3>          vertices;
    std::vector<std::vector<int>> triangles;
    for (int k = 0; k < 10; ++k) {
        const float x = -4.5f + static_cast<float>(k), base = static_cast<int>(vertices.size());
        vertices.push_back({x - 0.2f, 1.0f, 0.0f});
        vertices.push_back({x, -1.0f, 0.0f});
        vertices.push_back({x + 0.2f, 1.0f, 0.0f});
        triangles.push_back({static_cast<int>(base), static_cast<int>(base) + 1, static_cast<int>(base) + 2});
    }
    if (apex)
        vertices.push_back({0.0f, 2.0f, 0.0f});
    return MeshGeometryText(vertices, triangles);
}

// Horizontal quads facing up over x, z in [-10, 10] at each height.
std::string LayersText(std::initializer_list<float> heights)
{
    std::vector<Vector3>          vertices;
    std::vector<std::vector<int>> quads;
    for (const float y : heights) {
        const int a = static_cast<int>(vertices.size());
        for (const Vector3 corner : {Vector3{-10, y, -10}, Vector3{-10, y, 10}, Vector3{10, y, 10}, Vector3{10, y, -10}})
            vertices.push_back(corner);
        quads.push_back({a, a + 1, a + 2, a + 3});
    }
    return MeshGeometryText(vertices, quads);
}

class CulledPairTest : public TreeFixture {
protected:
    std::unique_ptr<phBound> Tree(const std::string& type, const std::string& section)
    {
        return std::unique_ptr<phBound>(
            phBoundFile::Load(TextInput("version: 1.10\ntype: " + type + "\n" + FloorGeometryText() + section)));
    }
    std::unique_ptr<phBound> Grid(int kind, const std::string& geometry)
    {
        std::unique_ptr<phBound> bound(phBoundFile::CreateOfKind(kind));
        auto* grid = static_cast<phBoundPolyGrid*>(bound.get());
        EXPECT_TRUE(grid->LoadText(TextInput(geometry)));
        EXPECT_TRUE(grid->BuildGrid(5.0f));
        return bound;
    }
    std::unique_ptr<phBoundGeometry> Mesh(const std::string& geometry)
    {
        auto mesh = std::make_unique<phBoundGeometry>();
        EXPECT_TRUE(mesh->LoadText(TextInput(geometry)));
        return mesh;
    }
};

TEST_F(CulledPairTest, ABoxInTheFloorRestsOnItsLowerFaceThroughEveryCulledKind)
{
    struct Case {
        const char* name;
        std::unique_ptr<phBound> floor;
    };
    Case cases[] = {{"octree", Tree("OCTREE", kOctreeSection)},
                    {"quadtree", Tree("QUADTREE", kQuadtreeSection)},
                    {"grid", Grid(phBound::kPolytreeA, FloorGeometryText())},
                    {"movable grid", Grid(phBound::kPolytreeB, FloorGeometryText())}};
    for (Case& c : cases) {
        ASSERT_TRUE(c.floor) << c.name;
        for (const bool motion : {false, true}) {
            // Sinking 0.05 into the floor over the step, away from the quads' shared edges.
            phBoundBox box;
            Pair pair(*c.floor, box, {2, 0.45f, 2}, {2, 0.5f, 2}, motion);
            ASSERT_TRUE(c.floor->FindImpactsToGeometry(pair.list)) << c.name << motion;
            ASSERT_EQ(pair.list.Count(), 4) << c.name << motion;
            for (int i = 0; i < pair.list.Count(); ++i) {
                const phImpact& impact = pair.list.Impact(i);
                EXPECT_NEAR(impact.normal.y, -1.0f, 1e-5f) << c.name << motion;
                EXPECT_NEAR(impact.depth, 0.05f, 1e-5f) << c.name << motion;
                EXPECT_NEAR(std::fabs(impact.positionB.x - 2.0f), 0.5f, 1e-5f) << c.name << motion;
            }
        }
    }
}

TEST_F(CulledPairTest, AFloorEdgeThroughABoxCrossesItsNearAndFarFaces)
{
    const auto tree = Tree("OCTREE", kOctreeSection);
    ASSERT_TRUE(tree);
    auto& octree = static_cast<phBoundOctree&>(*tree);
    ASSERT_GT(octree.SelectPolys({0, 0, 5}, 1.0f, true, false), 0);
    // The floor edge along x = 0 from z = 0 to 10 runs through the box's faces at z = 4.5 and 5.5.
    phBoundBox     box;
    phPairFeature* out = phCulledFeatures(0);
    const int      count = phFindEdgeCrossings(octree, box, At({0, 0, 0}), At({0, 0, 5}), out);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        const phPairFeature& f = out[i];
        const phEdge&        edge = octree.GetEdges()[f.element];
        EXPECT_EQ(f.vertex[0], edge.vertex[0]);
        EXPECT_EQ(f.vertex[1], edge.vertex[1]);
        EXPECT_NEAR(f.position.x, 0.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(f.position.z), 0.5f, 1e-5f);   // in the box's frame
        EXPECT_NEAR(std::fabs(f.normal.z), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(f.fraction - 0.5f), 0.05f, 1e-5f);
        EXPECT_NEAR(f.edgeNormal.y, 1.0f, 1e-3f);
        EXPECT_EQ(f.owner, &octree);
        EXPECT_EQ(f.other, &box);
        EXPECT_FALSE(f.IsVertex());
    }
    EXPECT_NE(out[0].entering, out[1].entering);
}

TEST_F(CulledPairTest, EdgeCrossingsStopAtSixtyFourRecords)
{
    // Forty triangles stacked inside the box, each with one edge running through it along x:
    // eighty crossings, of which the first 64 are kept.
    std::vector<Vector3>          vertices;
    std::vector<std::vector<int>> triangles;
    for (int k = 0; k < 40; ++k) {
        const float y = -0.39f + 0.02f * static_cast<float>(k);
        const int   a = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {Vector3{-10, y, 0}, Vector3{0, y, -10}, Vector3{10, y, 0}});
        triangles.push_back({a, a + 1, a + 2});
    }
    const auto  comb = Mesh(MeshGeometryText(vertices, triangles));
    phBoundBox  box;
    const int   count = phFindEdgeCrossings(*comb, box, At({0, 0, 0}), At({0, 0, 0}), phCulledFeatures(0));
    EXPECT_EQ(count, phPairFeature::kMax);
}

TEST_F(CulledPairTest, PartnerFeaturesStopWhenTheBufferIsFull)
{
    // Each point moving down by 3 passes a layer (30 sweeps, 31 with the apex) and each of the
    // twenty slanted edges now crosses the layers at 0.5 and -0.5 (40 crossings). The sweep
    // through the polygons fills all 64 records; the search through the other bound's own tests
    // fills them two an edge while two are free, so it stops at 63 after an odd number of sweeps.
    const std::string layers = LayersText({2.5f, 0.5f, -0.5f});
    const auto        mesh = Mesh(layers);
    const auto        grid = Grid(phBound::kPolytreeA, layers);
    phBoundPolyhedron::FeatureSearch search;
    search.margin = 0.01f;
    search.useMotion = true;
    search.indexOrder = true;
    search.signBits = true;
    struct Case {
        bool apex, throughTests;
        int  count;
    } cases[] = {{false, false, 64}, {true, false, 64}, {false, true, 64}, {true, true, 63}};
    for (const Case& c : cases) {
        const auto    comb = Mesh(CombText(c.apex));
        phPairFeature out[phPairFeature::kMax];
        const Matrix34 before = At({0, 3, 0}), origin = At({0, 0, 0});
        const int count =
            c.throughTests
                ? comb->CollectFeaturesThroughTests(static_cast<phBoundPolyhedron&>(*grid), origin, before, origin,
                                                    origin, search, out)
                : comb->CollectFeatures(*mesh, origin, before, origin, origin, search, out);
        ASSERT_EQ(count, c.count) << c.apex << c.throughTests;
        const int sweeps = c.apex ? 31 : 30;
        for (int i = 0; i < count; ++i) {
            // Vertices first, in index order, then edges.
            EXPECT_EQ(out[i].IsVertex(), i < sweeps) << i;
            if (i < sweeps) {
                EXPECT_EQ(out[i].element, i);
            }
        }
    }
}

TEST_F(CulledPairTest, TreesSweepPartnersOfAtMostThirtyVerticesAndWarnAboutLarger)
{
    const auto tree = Tree("OCTREE", kOctreeSection);
    ASSERT_TRUE(tree);
    for (const bool apex : {false, true}) {
        console.clear();
        const auto comb = Mesh(CombText(apex));
        ASSERT_EQ(comb->GetNumVerts(), apex ? 31 : 30);
        // The comb's points reach 1 below the floor; the floor's edges lie away from its teeth.
        Pair pair(*tree, *comb, {0, 0, 2}, {0, 0, 2}, false);
        const bool found = tree->FindImpactsToGeometry(pair.list);
        EXPECT_EQ(found, !apex);
        EXPECT_EQ(console.find("phBoundOctree::TestBoundTerrainPoly - colliding bound is > 30 polygons") !=
                      std::string::npos,
                  apex)
            << console;
    }
}

TEST_F(CulledPairTest, LargePartnersMeetTheGridThroughItsOwnTests)
{
    // The 31-vertex comb against the floor grid: its slanted edges cross the floor through the
    // grid's crossing test; with motion, each point's sweep through its probe.
    const auto grid = Grid(phBound::kPolytreeA, FloorGeometryText());
    const auto comb = Mesh(CombText(true));
    for (const bool motion : {false, true}) {
        Pair pair(*grid, *comb, {0, 0, 2}, {0, 1.5f, 2}, motion);
        ASSERT_TRUE(grid->FindImpactsToGeometry(pair.list)) << motion;
        const phPairFeature* features = phCulledFeatures(1);
        int vertices = 0, edges = 0;
        for (int i = 0; i < 20 + (motion ? 10 : 0); ++i) {
            const phPairFeature& f = features[i];
            EXPECT_NEAR(f.normal.y, 1.0f, 1e-5f);
            EXPECT_NEAR(f.position.y, 0.0f, 1e-5f);
            if (f.IsVertex()) {
                ++vertices;
                // Each tooth's point, from 0.5 above the floor to 1 below it.
                EXPECT_NEAR(f.depth, 1.0f, 1e-5f);
                EXPECT_TRUE(f.entering);
                EXPECT_EQ(f.vertex[1] % 3, 1);
            } else {
                ++edges;
                EXPECT_NEAR(f.depth, 1.0f, 1e-5f);
            }
        }
        EXPECT_EQ(vertices, motion ? 10 : 0);
        EXPECT_EQ(edges, 20);
    }
}

}   // namespace
