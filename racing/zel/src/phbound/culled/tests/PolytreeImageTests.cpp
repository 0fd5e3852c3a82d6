// The quadtree and octree taken from a resource image over the four-quad floor at y = 0: the
// tree answers as one read from text, saves as text and refuses a broken image whole.

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/culled/tests/TreeFixture.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where the image's fields lie: the 144-byte record, the 72-byte polytree after it, the root
// word, the child count word, the children and the four polygon indexes.
constexpr std::uint32_t kTree = 144, kRoot = kTree + 72, kCount = kRoot + 4, kChildren = kCount + 4;

// Root split once; the leaves on the floor's level hold the quad of their quarter, the octree's
// upper leaves are empty.
template <class Tree>
std::vector<std::uint8_t> FloorImage(const Tree& floor)
{
    // The index array follows the child words, so its place depends on the tree: 224 + 4 * 4 = 240
    // for a quadtree and 224 + 4 * 8 = 256 for an octree. Eight more bytes hold four 16-bit
    // indexes, giving images of 248 and 264 bytes.
    constexpr std::uint32_t children = Tree::Cells::kChildren, indices = kChildren + 4 * children;
    std::vector<std::uint8_t> image(indices + 8, 0);
    // The stores below go through this pointer, so the vector must not be resized once it is
    // taken.
    std::uint8_t* p = image.data();
    coreStoreU32(p + 140, kTree);
    coreStoreU32(p + kTree, kRoot);
    coreStoreU32(p + kTree + 4, 4);   // the owner, which the reader ignores
    // These counts come from the loaded floor because an image is refused when its polygon or
    // vertex count differs from the bound's.
    coreStoreS32(p + kTree + 8, floor.GetNumPolys());
    coreStoreS32(p + kTree + 12, floor.GetNumEdges());
    coreStoreS32(p + kTree + 16, floor.GetNumVerts());
    coreStoreS32(p + kTree + 20, 4);
    coreStoreU32(p + kTree + 24, indices);
    coreStoreF32(p + kTree + 28, 0.5f);
    // Minimum corner first, then maximum, so the maximum x lies at kTree + 44.
    const float box[6] = {-10, -1, -10, 10, 1, 10};
    for (int i = 0; i < 6; ++i)
        coreStoreF32(p + kTree + 32 + 4 * i, box[i]);
    coreStoreS32(p + kTree + 60, 8);
    coreStoreS32(p + kTree + 64, 15);
    coreStoreF32(p + kTree + 68, 3.0f);
    // A split cell's word has its top bit clear and is the offset of its children, counted from
    // the start of the image.
    coreStoreU32(p + kRoot, kChildren);
    coreStoreU32(p + kCount, children);
    // A leaf word has its top bit set, the first index entry from bit 16 up and the number of
    // polygons in the low bits: child 3 gives 0x80030001, one polygon from entry 3.
    for (std::uint32_t child = 0; child < children; ++child)
        coreStoreU32(p + kChildren + 4 * child,
                     child < 4 ? 0x80000001u | child << 16 : Tree::Cells::kEmptyLeaf);
    for (std::uint16_t polygon = 0; polygon < 4; ++polygon)
        coreStoreU16(p + indices + 2 * polygon, polygon);
    return image;
}

class PolytreeImageTest : public TreeFixture {
protected:
    template <class Tree>
    std::unique_ptr<Tree> Floor()
    {
        auto tree = std::make_unique<Tree>();
        // The qualified call runs the geometry reader itself, even where the tree type overrides
        // LoadText, because this text ends without a tree section.
        EXPECT_TRUE(tree->phBoundGeometry::LoadText(TextInput(FloorGeometryText())));
        return tree;
    }
    // Probes straight down from y = 5 to y = -5. The hit is read only after TestProbe has
    // succeeded, and it must name the quad of that quarter as well as lie on the floor.
    static bool HitsFloorAt(const phBound& bound, float x, float z)
    {
        phProbeHit hit{};
        return bound.TestProbe(phProbe{0, {x, 5, z}, {x, -5, z}}, &hit, 1.0f) && hit.element == FloorQuadAt(x, z) &&
               std::abs(hit.position.y) < 1e-5f;
    }
    static std::string Saved(const phBound& bound)
    {
        return Written<datAsciiTokenizer>([&](datAsciiTokenizer& out) { phBoundFile::Save(out, bound, 110); });
    }

    template <class Tree>
    void ReadsAndSaves()
    {
        const auto tree = Floor<Tree>();
        const std::vector<std::uint8_t> image = FloorImage(*tree);
        ASSERT_TRUE(tree->ReadImage(image.data(), image.size()));
        // The root and its children: 5 cells in the quadtree, 9 in the octree.
        EXPECT_EQ(tree->GetCells().CountCells(), 1 + Tree::Cells::kChildren);
        EXPECT_FLOAT_EQ(tree->MinCellSize(), 0.5f);
        for (const float x : {-5.0f, 5.0f})
            for (const float z : {-5.0f, 5.0f})
                EXPECT_TRUE(HitsFloorAt(*tree, x, z)) << x << " " << z;
        // Text cannot be compared with the image directly, so the tree is saved, loaded and saved
        // again; both texts must match, and the reloaded tree must still answer a probe.
        const std::string text = Saved(*tree);
        const auto again = std::unique_ptr<phBound>(phBoundFile::Load(TextInput(text)));
        ASSERT_TRUE(again);
        EXPECT_EQ(Saved(*again), text);
        EXPECT_TRUE(HitsFloorAt(*again, 5.0f, -5.0f));
    }
};

TEST_F(PolytreeImageTest, AnImageTreeAnswersAndSavesAsTheTextTree)
{
    ReadsAndSaves<phBoundQuadtree>();
    ReadsAndSaves<phBoundOctree>();
}

// The image fuzz target starts from these images, after the byte that picks the kind.
TEST_F(PolytreeImageTest, TheFuzzSeedsAreTheFloorImages)
{
    // Takes the image by value, since putting the kind byte in front moves every later byte up by
    // one. A change to FloorImage's bytes fails here until the corpus files match it again.
    const auto seed = [](const char* name, std::uint8_t kind, std::vector<std::uint8_t> image) {
        image.insert(image.begin(), kind);
        std::ifstream file(std::filesystem::path(SUBSYSTEM_SOURCE_DIR) / "culled/fuzz/corpus/PolytreeImageRead" / name,
                           std::ios::binary);
        // A file that cannot be opened reads as an empty vector, so a missing seed fails the
        // comparison too.
        EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}), image) << name;
    };
    seed("quadtree_floor", 1, FloorImage(*Floor<phBoundQuadtree>()));
    seed("octree_floor", 0, FloorImage(*Floor<phBoundOctree>()));
}

TEST_F(PolytreeImageTest, ARecordWithoutATreeGivesABoundWithoutOne)
{
    const auto tree = Floor<phBoundQuadtree>();
    std::vector<std::uint8_t> image = FloorImage(*tree);
    // A zero polytree offset means no tree and is accepted, while an offset outside the image is
    // refused. The polygons stay loaded, but without cells the probe finds none of them.
    coreStoreU32(image.data() + 140, 0);
    EXPECT_TRUE(tree->ReadImage(image.data(), image.size()));
    EXPECT_FALSE(tree->HasTree());
    EXPECT_FALSE(HitsFloorAt(*tree, 5.0f, 5.0f));
}

TEST_F(PolytreeImageTest, BrokenImagesAreRefusedWhole)
{
    using Change = std::function<void(std::vector<std::uint8_t>&)>;
    // Captures by value because the returned change runs long after this call's parameters are
    // gone.
    const auto u32 = [](std::uint32_t at, std::uint32_t value) {
        return Change([=](std::vector<std::uint8_t>& i) { coreStoreU32(i.data() + at, value); });
    };
    // Each change breaks one thing in a good quadtree image of 248 bytes. A polytree at 224 would
    // need 72 bytes and end at 296; 40 indexes from 240 would end at 320; the run 0x80030002
    // starts at entry 3 and needs a fifth entry where there are four. The root as its own child
    // would make a walk down the tree endless.
    const struct {
        const char* name;
        Change      change;
    } cases[] = {
        {"shorter than the record", [](auto& i) { i.resize(100); }},
        {"polytree outside", u32(140, 100000)},
        {"polytree cut short", u32(140, kChildren)},
        {"another bound's polygon count", u32(kTree + 8, 5)},
        {"another bound's vertex count", u32(kTree + 16, 8)},
        {"negative capacity", u32(kTree + 20, 0xFFFFFFFFu)},
        {"capacity beyond 16 bits", u32(kTree + 20, 70000)},
        {"indexes outside", u32(kTree + 24, 0)},
        {"indexes run out", u32(kTree + 20, 40)},
        {"NaN cell size", u32(kTree + 28, 0x7FC00000u)},
        {"no cell size", u32(kTree + 28, 0)},
        {"infinite box", u32(kTree + 44, 0x7F800000u)},
        {"box inside out", u32(kTree + 32, 0x41A00000u)},   // min x 20
        {"NaN duplication", u32(kTree + 68, 0x7FC00000u)},
        {"root outside", u32(kTree, 100000)},
        {"no root", u32(kTree, 0)},
        {"wrong child count", u32(kCount, 2)},
        {"children run out", u32(kRoot, 0x7FFFFFF0u)},
        {"children at the start", u32(kRoot, 2)},
        {"the root its own child", u32(kChildren, kChildren)},
        {"a run beyond the indexes", u32(kChildren, 0x80030002u)},
        {"a polygon beyond the bound", [](auto& i) { coreStoreU16(i.data() + i.size() - 2, 9); }},
    };
    const std::string untouched = Saved(*Floor<phBoundQuadtree>());
    for (const auto& c : cases) {
        const auto tree = Floor<phBoundQuadtree>();
        std::vector<std::uint8_t> image = FloorImage(*tree);
        // A good image goes in first, so that the refusal has a tree to drop: afterwards the bound
        // must equal a floor that never had one, not keep the earlier cells.
        ASSERT_TRUE(tree->ReadImage(image.data(), image.size()));
        c.change(image);
        // Drops earlier messages so that the text found below can only come from this refusal.
        console.clear();
        EXPECT_FALSE(tree->ReadImage(image.data(), image.size())) << c.name;
        EXPECT_NE(console.find("refused image"), std::string::npos) << c.name;
        EXPECT_FALSE(tree->HasTree()) << c.name;
        EXPECT_EQ(Saved(*tree), untouched) << c.name;
        EXPECT_FALSE(HitsFloorAt(*tree, 5.0f, 5.0f)) << c.name;
    }
}

}   // namespace
