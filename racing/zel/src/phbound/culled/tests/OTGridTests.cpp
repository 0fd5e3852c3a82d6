// The OT grid: its file forms, the cell lookups and walks, the tests it hands to its cells, and
// a sphere rolling across the cell seams of a grid placed in a level.

#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundOTGrid.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// A floor quad at y = 0 over the cell's square, as an octree with one leaf.
std::string FloorCellText(int x, int z, float cellDim)
{
    const float x0 = static_cast<float>(x) * cellDim, x1 = x0 + cellDim;
    const float z0 = static_cast<float>(z) * cellDim, z1 = z0 + cellDim;
    char tree[512];
    std::snprintf(tree, sizeof tree,
                  "otNumCells: 1 \notNumPolys: 1 \notBoxMin: %f -1 %f \notBoxMax: %f 1 %f \notMaxHeight: 8 \n"
                  "otMaxPerCell: 15 \notMaxDuplication: 3 \notMinCellSize: 0.5 \nt 1 0 \n",
                  x0, z0, x1, z1);
    return MeshGeometryText({{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}}, {{0, 1, 2, 3}}) + tree;
}

std::string GridText(float cellDim, int minX, int maxX, int minZ, int maxZ)
{
    char header[160];
    std::snprintf(header, sizeof header, "version: 1.10\ntype: OTGRID\nCellDim: %g MinX: %d MaxX: %d MinZ: %d MaxZ: %d\n",
                  cellDim, minX, maxX, minZ, maxZ);
    std::string text = header;
    for (int z = minZ; z <= maxZ; ++z)
        for (int x = minX; x <= maxX; ++x)
            text += FloorCellText(x, z, cellDim);
    return text;
}

class OTGridTest : public SimulatorFixture {
protected:
    void SetUp() override
    {
        SimulatorFixture::SetUp();
        phBoundOctree::InitScratch(256, 256, 256);
    }
    void TearDown() override
    {
        phBoundOctree::ShutdownScratch();
        SimulatorFixture::TearDown();
    }
    std::unique_ptr<phBoundOTGrid> Load(const std::string& text)
    {
        phBound* bound = phBoundFile::Load(TextInput(text));
        EXPECT_TRUE(!bound || bound->GetKind() == phBound::kOTGrid);
        return std::unique_ptr<phBoundOTGrid>(static_cast<phBoundOTGrid*>(bound));
    }
    std::unique_ptr<phBoundOTGrid> LoadFloor() { return Load(GridText(10, -1, 0, -1, 0)); }
    static std::string Saved(const phBound& bound)
    {
        return Written<datAsciiTokenizer>([&](datAsciiTokenizer& out) { phBoundFile::Save(out, bound, 110); });
    }
};

TEST_F(OTGridTest, AProbeDownOntoTheFloorHitsTheQuadOfCellThree)
{
    const auto grid = LoadFloor();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetNumCells(), 4);
    ExpectVector(grid->GetBoxMin(), -10, 0, -10);
    ExpectVector(grid->GetBoxMax(), 10, 0, 10);
    phProbeHit hit{};
    ASSERT_TRUE(grid->TestProbe(phProbe{0, {5, 5, 5}, {5, -5, 5}}, &hit, 1.0f));
    ExpectVector(hit.position, 5, 0, 5);
    EXPECT_EQ(hit.part, 3);
    EXPECT_EQ(grid->GetPartMaterial(hit.element, hit.part), grid->GetCell(3)->GetMaterial(0));

    // A slanted probe crossing from cell 0 to cell 3 walks there and hits in cell 3.
    ASSERT_TRUE(grid->TestProbe(phProbe{0, {-5, 5, -5}, {8, -1, 8}}, &hit, 1.0f));
    EXPECT_EQ(hit.part, 3);
    // A probe starting outside the grid finds nothing, even when it would enter it.
    EXPECT_FALSE(grid->TestProbe(phProbe{0, {-15, 5, 5}, {5, -5, 5}}, &hit, 1.0f));
}

TEST_F(OTGridTest, TheTextFormSavesBackEqualAndTheBinaryFormReachesTheCellsFatalReader)
{
    const auto grid = LoadFloor();
    ASSERT_TRUE(grid);
    const std::string saved = Saved(*grid);
    const auto again = Load(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(Saved(*again), saved);

    // The binary header is read and checked; the octree cells have no binary body.
    std::string bytes;
    PutInt(bytes, 110);
    PutInt(bytes, phBound::kOTGrid);
    PutFloat(bytes, 10);
    for (const int v : {-1, 0, -1, 0})
        PutInt(bytes, v);
    bytes.append(64, '\0');
    std::unique_ptr<phBound> binary;
    const auto code = CatchProcessExit([&] {
        binary.reset(phBoundFile::LoadBinary(BinaryInput(bytes), static_cast<int>(bytes.size())));
    });
    EXPECT_TRUE(code.has_value());
    EXPECT_NE(console.find("phBoundOctree:Load_v110(binary) - not defined yet"), std::string::npos);
    // The loaders' check flags are back as they were after the fatal unwound the load.
    EXPECT_EQ(phBoundFile::WarningMask(), 0xFFFFFFFFu);
}

TEST_F(OTGridTest, BadHeadersAreRefusedBeforeAnyCellIsRead)
{
    const struct {
        const char* header;
    } cases[] = {
        {"CellDim: 0 MinX: 0 MaxX: 1 MinZ: 0 MaxZ: 1"},     {"CellDim: -2 MinX: 0 MaxX: 1 MinZ: 0 MaxZ: 1"},
        {"CellDim: 10 MinX: 1 MaxX: 0 MinZ: 0 MaxZ: 1"},    {"CellDim: 10 MinX: 0 MaxX: 1 MinZ: 5 MaxZ: 4"},
        {"CellDim: 10 MinX: 0 MaxX: 255 MinZ: 0 MaxZ: 256"}, // 65792 cells: past the 16-bit cell index
        {"CellDim: 10 MinX: -2147483648 MaxX: 2147483647 MinZ: 0 MaxZ: 0"},
        {"CellDim: 10 MinX: 0 MaxX: 99 MinZ: 0 MaxZ: 99"},   // 10,000 cells but no bytes for them
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Load(std::string("version: 1.10\ntype: OTGRID\n") + c.header + "\n")) << c.header;
    // Only the binary form can carry a cell size that is not finite; the binary reader stops it
    // with its fatal report before the grid sees it.
    for (const float cellDim : {NAN, INFINITY}) {
        std::string bytes;
        PutInt(bytes, 110);
        PutInt(bytes, phBound::kOTGrid);
        PutFloat(bytes, cellDim);
        for (const int v : {0, 1, 0, 1})
            PutInt(bytes, v);
        bytes.append(64, '\0');
        EXPECT_EQ(CatchProcessExit([&] { delete phBoundFile::LoadBinary(BinaryInput(bytes), static_cast<int>(bytes.size())); }),
                  1u)
            << cellDim;
    }
}

TEST_F(OTGridTest, CellLookupsKeepToTheGrid)
{
    const auto grid = LoadFloor();
    ASSERT_TRUE(grid);
    const struct {
        Vector3 point;
        int     cell;
    } cells[] = {{{-10, 0, -10}, 0}, {{0, 0, -10}, 1}, {{-0.001f, 0, 9.99f}, 2}, {{0, 7, 0}, 3},
                 {{10, 0, 5}, -1},   {{5, 0, 10}, -1}, {{-10.01f, 0, 0}, -1},   {{NAN, 0, 0}, -1}};
    for (const auto& c : cells)
        EXPECT_EQ(grid->FindCell(c.point), c.cell) << c.point.x << " " << c.point.z;
    EXPECT_EQ(grid->GetCellAt(0, 0), grid->GetCell(3));
    EXPECT_EQ(grid->GetCellAt(1, 0), nullptr);
    EXPECT_EQ(grid->GetCell(4), nullptr);
    EXPECT_EQ(grid->GetCell(-1), nullptr);

    // Straight down tests only the start cell; a segment ending in its cell stops there.
    EXPECT_EQ(grid->NextCell(0, {-5, 5, -5}, {0, -10, 0}), -1);
    EXPECT_EQ(grid->NextCell(0, {-5, 5, -5}, {10, 0, 1}), 1);
    EXPECT_EQ(grid->NextCell(0, {-5, 5, -5}, {1, 0, 10}), 2);
    EXPECT_EQ(grid->NextCell(1, {5, 5, -5}, {10, 0, 0}), -1);

    phBoundOTGrid empty;
    EXPECT_EQ(empty.GetCell(0), nullptr);
    EXPECT_EQ(empty.GetMaterial(0), nullptr);
    phProbeHit hit{};
    EXPECT_FALSE(empty.TestProbe(phProbe{0, {0, 1, 0}, {0, -1, 0}}, &hit, 1.0f));
    Vector3 position, normal;
    float   depth = 0;
    EXPECT_FALSE(empty.TestSphere({0, 0, 0}, 1, position, normal, depth));
}

TEST_F(OTGridTest, SpheresAndCapsulesReachEveryCellTheyOverlapAndNoneOutside)
{
    const auto grid = LoadFloor();
    ASSERT_TRUE(grid);
    Vector3 position, normal;
    float   depth = 0;
    // Over the seam of all four cells, 0.3 into the floor.
    ASSERT_TRUE(grid->TestSphere({0, 0.2f, 0}, 0.5f, position, normal, depth));
    EXPECT_NEAR(depth, 0.3f, 1e-5f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    EXPECT_FALSE(grid->TestSphere({25, 0, 0}, 1, position, normal, depth));
    // Reaching past MaxX visits the last column and none beyond.
    EXPECT_TRUE(grid->TestSphere({9.8f, 0.5f, 0}, 1, position, normal, depth));
    ASSERT_TRUE(grid->TestHotdog({-5, 0.3f, 0}, {10, 0, 0}, 0.5f, 10, position, normal, depth, false));
    EXPECT_NEAR(depth, 0.2f, 1e-5f);
    EXPECT_FALSE(grid->TestHotdog({-5, 3, 0}, {10, 0, 0}, 0.5f, 10, position, normal, depth, false));
}

// Records the lowest upward component of the normals its impacts push it with.
class NormalWatch : public phInst {
public:
    bool OnImpact(phImpactList& list, phInst* partner) override
    {
        for (int i = 0; i < list.Count(); ++i) {
            Vector3 n;
            list.GetNormal(i, this, n);
            lowest = std::min(lowest, n.y);
            ++impacts;
        }
        return phInst::OnImpact(list, partner);
    }
    float lowest = 1.0f;
    int   impacts = 0;
};

TEST_F(OTGridTest, ASphereRolledOverTheCellSeamsMeetsOnlyUpwardNormals)
{
    phBound* grid = phBoundFile::Load(TextInput(GridText(4, -3, 2, -3, 2)));
    ASSERT_TRUE(grid);
    level->AddFixedObject(Place(grid, {0, 0, 0}));
    for (const Vector3& velocity : {Vector3{6, 0, 0.5f}, Vector3{4, 0, 4}, Vector3{-0.3f, 0, -6}}) {
        auto* sphere = Sphere<NormalWatch>({0.1f - velocity.x, 0.45f, 0.1f - velocity.z}, 0.5f);
        const std::uint16_t index = level->AddActiveObject(sphere, false);
        ASSERT_NE(index, 0xFFFF);
        level->GetCollider(index)->GetRigidBody()->SetVelocity(velocity);
        for (int step = 0; step < 90; ++step)
            simulator->Step();
        EXPECT_GT(sphere->impacts, 0);
        EXPECT_GE(sphere->lowest, 0.9f) << velocity.x << " " << velocity.z;
        EXPECT_GT(sphere->GetMatrix()->d.y, 0.3f) << "fell through";
        level->DeleteObject(index);
    }
}

}   // namespace
