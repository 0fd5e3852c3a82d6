// The resource-image form of the quadtree and octree (layout in BoundPolytree.h).

#include <cmath>

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"

namespace {
// The tree offset at 140 is the record's last word (140 + 4 = 144), and the last tree field read,
// at 68, likewise ends the 72 bytes.
constexpr std::size_t kRecordBytes = 144;
constexpr std::size_t kPolytreeAt = 140;
constexpr std::size_t kPolytreeBytes = 72;

// Offset 0 stands for null and never fits. Comparing with size - offset cannot wrap around, as
// offset <= size is tested first: in 100 bytes, offset 96 has room for 4 bytes but not for 8.
bool Fits(std::uint32_t offset, std::size_t bytes, std::size_t size)
{
    return offset != 0 && offset <= size && bytes <= size - offset;
}

Vector3 LoadVector(const std::uint8_t* at) { return Vector3{coreLoadF32(at), coreLoadF32(at + 4), coreLoadF32(at + 8)}; }
}   // namespace

// The index array must be filled before this call, as leaves are checked against it. A failure
// deep in the recursion leaves a half-built pool, which is replaced by the single empty leaf.
template <int Axes>
bool phPolytreeCells<Axes>::ReadImage(const std::uint8_t* image, std::size_t size, std::uint32_t root, int numPolys,
                                      const std::vector<std::uint16_t>& indices)
{
    MakeEmptyLeafRoot();
    if (Fits(root, 4, size) && ReadImageCell(image, size, root, 0, 0, numPolys, indices))
        return true;
    MakeEmptyLeafRoot();
    return false;
}

// The caller guarantees that 4 bytes can be read at `at`: ReadImage checks the root word, and each
// node checks its whole child array before descending.
template <int Axes>
bool phPolytreeCells<Axes>::ReadImageCell(const std::uint8_t* image, std::size_t size, std::uint32_t at,
                                          std::size_t cell, int depth, int numPolys,
                                          const std::vector<std::uint16_t>& indices)
{
    const std::uint32_t word = coreLoadU32(image + at);
    if (IsLeaf(word)) {
        const int first = LeafFirst(word), count = LeafCount(word);
        // An empty leaf is accepted before the run check, since its first index may be 0x7FFF and
        // lie far beyond the array.
        if (count == 0) {
            m_words[cell] = word;
            return true;
        }
        // A first index past the end makes the difference negative, so it is refused as well: with
        // 10 entries and first 12, a count of 1 exceeds -2.
        if (count > static_cast<int>(indices.size()) - first)
            return false;
        for (int i = 0; i < count; ++i)
            if (indices[static_cast<std::size_t>(first + i)] >= numPolys)
                return false;
        m_words[cell] = word;
        return true;
    }
    // The child array is preceded by its element count. Shared or cyclic children would make the
    // pool outgrow what the image can hold.
    if (depth >= kMaxDepth || word < 4 || !Fits(word - 4, 4u * (kChildren + 1), size) ||
        coreLoadU32(image + word - 4) != static_cast<std::uint32_t>(kChildren) ||
        m_words.size() + kChildren > size / 4)
        return false;
    // The range check above started at the count word and took in all children, 4 * (4 + 1) = 20
    // bytes for the quadtree and 36 for the octree. The block is reserved whole so that siblings
    // stay adjacent in the pool.
    const std::size_t firstChild = m_words.size();
    m_words.resize(firstChild + kChildren, kEmptyLeaf);
    m_words[cell] = static_cast<std::uint32_t>(firstChild);
    for (int child = 0; child < kChildren; ++child)
        if (!ReadImageCell(image, size, word + 4u * static_cast<std::uint32_t>(child),
                           firstChild + static_cast<std::size_t>(child), depth + 1, numPolys, indices))
            return false;
    return true;
}

// The geometry must be loaded first, because the counts stored with the tree have to equal the
// bound's own.
template <int Axes>
bool phBoundPolytree<Axes>::ReadImage(const std::uint8_t* image, std::size_t size)
{
    ClearTree();
    const std::uint32_t tree = size >= kRecordBytes ? coreLoadU32(image + kPolytreeAt) : 0;
    // A complete record with a null tree offset is a valid bound without a tree: the result is
    // true while m_hasTree stays false. A record that is too short also gives 0 but falls through
    // to Fits, which refuses it.
    if (size >= kRecordBytes && tree == 0)
        return true;
    bool read = Fits(tree, kPolytreeBytes, size);
    if (read) {
        const std::uint8_t* p = image + tree;
        const int   maxPolys = coreLoadS32(p + 20);
        const std::uint32_t indices = coreLoadU32(p + 24);
        const float minCellSize = coreLoadF32(p + 28), maxDuplication = coreLoadF32(p + 68);
        const Vector3 boxMin = LoadVector(p + 32), boxMax = LoadVector(p + 44);
        read = coreLoadS32(p + 8) == m_numPolys && coreLoadS32(p + 12) == m_numEdges &&
               coreLoadS32(p + 16) == m_numVerts && maxPolys >= 0 && maxPolys <= kMaxEntries &&
               (maxPolys == 0 || Fits(indices, 2u * static_cast<std::size_t>(maxPolys), size)) &&
               std::isfinite(minCellSize) && minCellSize > 0.0f && std::isfinite(maxDuplication) &&
               boxMin.IsFinite() && boxMax.IsFinite() && boxMin.x <= boxMax.x && boxMin.y <= boxMax.y &&
               boxMin.z <= boxMax.z;
        if (read) {
            // Configure precedes the copy, which needs room for maxPolys entries, and the copy
            // precedes the cell reader, which checks leaf runs against m_indices. Polygon numbers
            // are compared with m_numPolys only there, so entries no leaf names go unchecked.
            Configure(maxPolys, coreLoadS32(p + 60), coreLoadS32(p + 64), maxDuplication);
            for (int i = 0; i < maxPolys; ++i)
                m_indices[static_cast<std::size_t>(i)] = coreLoadU16(image + indices + 2u * static_cast<std::uint32_t>(i));
            m_minCellSize = minCellSize;
            m_treeMin = boxMin;
            m_treeMax = boxMax;
            // The tree's first word is the root cell's offset, counted from the start of the image
            // like the other offsets.
            read = m_cells.ReadImage(image, size, coreLoadU32(p), m_numPolys, m_indices);
        }
    }
    if (!read) {
        coreWarningf("phPolytree: refused image of %d bytes", static_cast<int>(size));
        // Configure and the box may already have been set from the refused image, so everything
        // returns to the state of a bound without a tree.
        ClearTree();
    }
    m_hasTree = read;
    return read;
}

template <int Axes>
void phBoundPolytree<Axes>::ClearTree()
{
    m_hasTree = false;
    m_cells.MakeEmptyLeafRoot();
    Configure(0, kDefaultMaxHeight, kDefaultMaxPerCell, kDefaultMaxDuplication);
    m_minCellSize = 0.0f;
    m_treeMin = m_treeMax = Vector3{0.0f, 0.0f, 0.0f};
}

// The rest of both classes is instantiated with their other members.
template bool phPolytreeCells<2>::ReadImage(const std::uint8_t*, std::size_t, std::uint32_t, int,
                                            const std::vector<std::uint16_t>&);
template bool phPolytreeCells<3>::ReadImage(const std::uint8_t*, std::size_t, std::uint32_t, int,
                                            const std::vector<std::uint16_t>&);
template bool phBoundPolytree<2>::ReadImage(const std::uint8_t*, std::size_t);
template bool phBoundPolytree<3>::ReadImage(const std::uint8_t*, std::size_t);
