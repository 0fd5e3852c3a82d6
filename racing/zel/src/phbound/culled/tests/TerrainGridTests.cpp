// The terrain octree from a memory image and the grid polygon bound over the four-quad floor.

#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolyGrid.h"
#include "racing/zel/src/phbound/culled/BoundTerrainOctree.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); }
void PutBox(std::vector<std::uint8_t>& out, std::size_t at, Vector3 lo, Vector3 hi)
{
    const float f[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    std::memcpy(&out[at], f, sizeof f);
}

// Root [-10, 10] x [-1, 1] x [-10, 10] with eight leaf children; the lower-y ones hold the quad
// of their quarter.
std::vector<std::uint8_t> FloorImage()
{
    std::vector<std::uint8_t> image(8 + 32 + 8 * 32, 0);
    std::memcpy(image.data(), "BND0", 4);
    Put32(image, 4, 8);
    PutBox(image, 8, {-10, -1, -10}, {10, 1, 10});
    Put32(image, 8 + 24, 40);
    for (int child = 0; child < 8; ++child) {
        const std::size_t at = 40 + 32 * static_cast<std::size_t>(child);
        const Vector3 lo{child & 1 ? 0.0f : -10.0f, child & 2 ? 0.0f : -1.0f, child & 4 ? 0.0f : -10.0f};
        PutBox(image, at, lo, lo + Vector3{10, 1, 10});
        if (child & 2)
            continue;
        const std::size_t leaf = image.size();
        image.resize(leaf + 28, 0);
        PutBox(image, leaf, {lo.x, 0, lo.z}, {lo.x + 10, 0, lo.z + 10});
        image[leaf + 24] = 1;
        image[leaf + 26] = static_cast<std::uint8_t>((child & 1) + ((child & 4) ? 2 : 0));
        Put32(image, at + 28, static_cast<std::uint32_t>(leaf));
    }
    return image;
}

class TerrainGridTest : public PhysicsFixture {
protected:
    template <class Bound>
    std::unique_ptr<Bound> WithFloor(std::unique_ptr<Bound> bound)
    {
        EXPECT_TRUE(bound->LoadText(TextInput(FloorGeometryText())));
        return bound;
    }
};

TEST_F(TerrainGridTest, TheImageAndTheGridAnswerTheFloorProbe)
{
    auto terrain = WithFloor(std::make_unique<phBoundTerrainOctree>());
    const std::vector<std::uint8_t> image = FloorImage();
    ASSERT_TRUE(terrain->ReadImage(image.data(), image.size()));
    auto grid = WithFloor(std::make_unique<phBoundPolyGrid>());
    ASSERT_TRUE(grid->BuildGrid(5.0f));
    EXPECT_EQ(grid->CellCountX(), 4);
    EXPECT_EQ(grid->CellCountZ(), 4);

    for (const phBound* bound : {static_cast<const phBound*>(terrain.get()), static_cast<const phBound*>(grid.get())}) {
        for (const phProbe& probe : {phProbe{0, {5, 5, 5}, {5, -5, 5}}, phProbe{0, {5, 5, 15}, {5, -5, -5}}}) {
            phProbeHit hit{};
            ASSERT_TRUE(bound->TestProbe(probe, &hit, 1.0f)) << bound->GetKind() << " " << probe.start.z;
            EXPECT_NEAR(hit.position.x, 5.0f, 1e-4f);
            EXPECT_NEAR(hit.position.y, 0.0f, 1e-4f);
            EXPECT_NEAR(hit.position.z, 5.0f, 1e-4f);
            EXPECT_EQ(hit.element, FloorQuadAt(5, 5));
        }
        phProbeHit hit{};
        EXPECT_FALSE(bound->TestProbe(phProbe{0, {5, 5, 5}, {-5, 1, -5}}, &hit, 1.0f)) << bound->GetKind();
        EXPECT_FALSE(bound->TestProbe(phProbe{0, {30, 5, 5}, {30, -5, 5}}, &hit, 1.0f)) << bound->GetKind();
        Vector3 position, normal;
        float depth = 0.0f;
        ASSERT_TRUE(bound->TestSphere({-5, 0.25f, -5}, 0.5f, position, normal, depth)) << bound->GetKind();
        EXPECT_NEAR(depth, 0.25f, 1e-5f);
        EXPECT_FALSE(bound->TestSphere({-5, 40, -5}, 0.5f, position, normal, depth));
        EXPECT_TRUE(bound->TestHotdog({-3, 0.25f, 3}, {0, 0, 2}, 0.5f, 2.0f, position, normal, depth, false))
            << bound->GetKind();
    }
}

TEST_F(TerrainGridTest, AProbeLeavingTheTreeFromItsFirstLeafKeepsItsHit)
{
    // One leaf cell over z in [-10, 0] listing the quad beyond it (x < 0, z > 0): the probe hits
    // that quad outside the cell and then leaves the tree.
    std::vector<std::uint8_t> image(8 + 32 + 28, 0);
    std::memcpy(image.data(), "BND0", 4);
    Put32(image, 4, 8);
    PutBox(image, 8, {-10, -1, -10}, {10, 1, 0});
    Put32(image, 8 + 28, 40);
    PutBox(image, 40, {-10, 0, 0}, {0, 0, 10});
    image[40 + 24] = 1;
    image[40 + 26] = static_cast<std::uint8_t>(FloorQuadAt(-5, 5));
    auto terrain = WithFloor(std::make_unique<phBoundTerrainOctree>());
    ASSERT_TRUE(terrain->ReadImage(image.data(), image.size()));
    console.clear();
    phProbeHit hit{};
    ASSERT_TRUE(terrain->TestProbe(phProbe{0, {-5, 0.5f, -1}, {-5, -0.5f, 3}}, &hit, 1.0f));
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-6f);
    EXPECT_EQ(hit.element, FloorQuadAt(-5, 5));
    // Leaving without a hit is no error either.
    EXPECT_FALSE(terrain->TestProbe(phProbe{0, {5, 0.5f, -1}, {5, 0.5f, 3}}, &hit, 1.0f));
    EXPECT_EQ(console, "");
}

TEST_F(TerrainGridTest, TheGridWalkStepsARowFirstOnTies)
{
    auto grid = WithFloor(std::make_unique<phBoundPolyGrid>());
    ASSERT_TRUE(grid->BuildGrid(5.0f));
    // Through the corners of cells (1, 1) and (2, 2): each tie goes to the row.
    grid->GatherCellsAlongSegment(-7.5f, -7.5f, 2.5f, 2.5f);
    EXPECT_EQ(grid->CandidateCells(), (std::vector<std::uint16_t>{0, 4, 5, 9, 10}));
    // Ending on the box's edge and running outside it.
    grid->GatherCellsAlongSegment(-15.0f, 2.5f, 10.0f, 2.5f);
    EXPECT_EQ(grid->CandidateCells(), (std::vector<std::uint16_t>{8, 9, 10, 11}));
    grid->GatherCellsAlongSegment(-15.0f, 12.0f, 15.0f, 12.0f);
    EXPECT_TRUE(grid->CandidateCells().empty());
    // Discs gather the centre's row, then the rows below, then those above.
    grid->GatherCellsInDisc({0, 0, 0}, 1.0f);
    EXPECT_EQ(grid->CandidateCells(), (std::vector<std::uint16_t>{9, 10, 5, 6}));
    grid->GatherCellsInDisc({-2.5f, 0, 0.5f}, 6.0f);
    EXPECT_EQ(grid->CandidateCells(), (std::vector<std::uint16_t>{8, 9, 10, 4, 5, 6, 1, 12, 13, 14}));
    grid->GatherCellsInDisc({0, 5, 0}, 1.0f);   // above the box
    EXPECT_TRUE(grid->CandidateCells().empty());
}

TEST_F(TerrainGridTest, GridSpheresAndCrossingsKeepTheGridsOwnRules)
{
    // Floors at y = 0 and y = 0.5 facing up over x, z in [-1, 1].
    const std::vector<Vector3> vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1},
                                           {-1, 0.5f, -1}, {-1, 0.5f, 1}, {1, 0.5f, 1}, {1, 0.5f, -1}};
    auto grid = std::make_unique<phBoundPolyGrid>();
    ASSERT_TRUE(grid->LoadText(TextInput(MeshGeometryText(vertices, {{0, 1, 2, 3}, {4, 5, 6, 7}}))));
    ASSERT_TRUE(grid->BuildGrid(1.0f));
    // The lower floor's contact, less deep than the radius, wins over the deeper one of the floor
    // the sphere's centre has passed.
    Vector3 position, normal;
    float   depth = 0.0f;
    ASSERT_TRUE(grid->TestSphere({0, 0.4f, 0}, 0.5f, position, normal, depth));
    EXPECT_NEAR(depth, 0.1f, 1e-5f);
    EXPECT_NEAR(position.y, 0.0f, 1e-5f);

    // Kind 2 only asks whether the probe crosses; kind 3 is an ordinary probe for the grid.
    phProbeHit near{}, far{};
    EXPECT_EQ(grid->TestCrossing(phProbe{2, {0, 1, 0}, {0, -1, 0}}, &near, &far), 1);
    EXPECT_EQ(grid->TestCrossing(phProbe{3, {0, 1, 0}, {0, -1, 0}}, &near, &far), 2);
    EXPECT_NEAR(near.position.y, 0.5f, 1e-5f);
    EXPECT_NEAR(far.position.y, 0.0f, 1e-5f);
}

TEST_F(TerrainGridTest, PointsThatAreNotFiniteOrFarOutsideGatherSafely)
{
    auto grid = WithFloor(std::make_unique<phBoundPolyGrid>());
    ASSERT_TRUE(grid->BuildGrid(5.0f));
    const float nan = std::nanf(""), far = 1e30f;
    for (const float bad : {nan, INFINITY}) {
        grid->GatherCellsAlongSegment(bad, 0.0f, 2.5f, 2.5f);
        EXPECT_TRUE(grid->CandidateCells().empty());
        grid->GatherCellsInDisc({0.0f, 0.0f, bad}, 1.0f);
        EXPECT_TRUE(grid->CandidateCells().empty());
        grid->GatherCellsForProbe(phProbe{0, {0.0f, 1.0f, 0.0f}, {bad, -1.0f, 0.0f}});
        EXPECT_TRUE(grid->CandidateCells().empty());
    }
    // Coordinates far beyond an int's range are held to the grid before they become cells.
    grid->GatherCellsForProbe(phProbe{0, {-far, 0.0f, 2.5f}, {far, 0.0f, 2.5f}});
    for (const std::uint16_t cell : grid->CandidateCells())
        EXPECT_LT(cell, 16);
    grid->GatherCellsInDisc({0.0f, 0.0f, 0.0f}, far);
    EXPECT_EQ(grid->CandidateCells().size(), 16u);
}

TEST_F(TerrainGridTest, BadImagesAreRefused)
{
    auto terrain = WithFloor(std::make_unique<phBoundTerrainOctree>());
    const std::vector<std::uint8_t> good = FloorImage();
    const auto damaged = [&](auto change) {
        std::vector<std::uint8_t> image = good;
        change(image);
        return image;
    };
    const std::vector<std::vector<std::uint8_t>> cases = {
        damaged([](auto& i) { i[0] = 'X'; }),                           // not an image
        damaged([](auto& i) { Put32(i, 4, 100000); }),                  // root outside
        damaged([](auto& i) { Put32(i, 8 + 24, static_cast<std::uint32_t>(i.size() - 16)); }),   // children run out
        damaged([](auto& i) { Put32(i, 8 + 24, 8); }),                  // the root its own children
        damaged([](auto& i) { i[i.size() - 2] = 9; }),                  // polygon 9 of 4
        damaged([](auto& i) { i[i.size() - 4] = 200; }),                // leaf count beyond the image
        damaged([](auto& i) { i.resize(i.size() - 1); }),               // cut short
        damaged([](auto& i) { Put32(i, 8, 0x7FC00000u); }),             // a NaN corner of the root cell
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        console.clear();
        EXPECT_FALSE(terrain->ReadImage(cases[c].data(), cases[c].size())) << c;
        EXPECT_NE(console.find("refused image"), std::string::npos) << c;
        phProbeHit hit{};
        EXPECT_FALSE(terrain->TestProbe(phProbe{0, {5, 5, 5}, {5, -5, 5}}, &hit, 1.0f)) << c;
    }
}

TEST_F(TerrainGridTest, FactoryBoundsWithoutCellsFindNothing)
{
    for (const int kind : {phBound::kPolytreeA, phBound::kPolytreeB, phBound::kTerrainA, phBound::kTerrainB}) {
        std::unique_ptr<phBound> bound(phBoundFile::CreateOfKind(kind));
        ASSERT_TRUE(bound) << kind;
        EXPECT_EQ(bound->GetKind(), kind);
        ASSERT_TRUE(bound->LoadText(TextInput(FloorGeometryText()))) << kind;
        phProbeHit hit{};
        EXPECT_FALSE(bound->TestProbe(phProbe{0, {5, 5, 5}, {5, -5, 5}}, &hit, 1.0f)) << kind;
        Vector3 position, normal;
        float depth = 0.0f;
        EXPECT_FALSE(bound->TestSphere({5, 0.1f, 5}, 0.5f, position, normal, depth)) << kind;
    }
}

}   // namespace
