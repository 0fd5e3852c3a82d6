/*
 * Keeps a tree of cells as one vector of 32-bit words, reads and writes it as text, and searches
 * it for polygons. Read and Write are mirrored depth-first recursions. FindLeaf and QuerySphere go
 * down from word 0 and rebuild each box with ChildBox from the root box the caller passes, which
 * must therefore be the same box for the tree's whole life. Queries add to the shared list in
 * Scratch() and never empty it, so InitScratch has to come first and the list has to be cleared
 * before a fresh query.
 */
#include "racing/zel/src/phbound/culled/PolytreeCells.h"

#include <algorithm>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/BoxIntersection.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phcore/Polygon.h"

bool phSelectionBox::Overlaps(int polygon) const
{
    const phPolygon& p = polygons[polygon];
    // The fourth corner is read only for a quad; a triangle passes null in its place. Neither the
    // polygon number nor the vertex numbers are checked here, so both must belong to the borrowed
    // arrays.
    return TriangleBoxOverlap(vertices[p.vertex[0]], vertices[p.vertex[1]], vertices[p.vertex[2]],
                              p.IsQuad() ? &vertices[p.vertex[3]] : nullptr, p.normal, frame.d, frame, halfExtents);
}

namespace {
// Split axes in child-bit order (0 x, 2 z, 1 y).
constexpr int kSplitAxis[3] = {0, 2, 1};

float& At(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float  At(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}   // namespace

// The range may exceed the capacity: a bound can have more polygons than the list can hold, and
// Mark needs a bit for each of them. The bit array therefore grows to the larger of the two and
// never shrinks. A range of 20 clears (20 + 7) / 8 = 3 bytes, which also covers bits 20 to 23.
void phIndexSet::Clear(int range)
{
    const std::size_t bytes = (static_cast<std::size_t>(std::max(range, capacity)) + 7) / 8;
    if (seen.size() < bytes)
        seen.resize(bytes);
    std::fill_n(seen.begin(), (static_cast<std::size_t>(range) + 7) / 8, std::uint8_t{0});
    count = 0;
}

// Index 19 lives in byte 19 >> 3 = 2 at bit 19 & 7 = 3. There is no range check: the index must
// lie below what InitScratch or Clear made room for. Marking does not append, so a caller can
// reject an index once and for all.
bool phIndexSet::Mark(int index)
{
    std::uint8_t& byte = seen[static_cast<std::size_t>(index) >> 3];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (index & 7));
    if (byte & bit)
        return false;
    byte |= bit;
    return true;
}

float phBoxDistance2(const Vector3& p, const Vector3& min, const Vector3& max, int axes)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(axes & (1 << axis)))
            continue;
        const float v = At(p, axis);
        const float below = At(min, axis) - v;
        const float above = v - At(max, axis);
        // At most one of the two differences is positive when min <= max, and neither is for a
        // coordinate inside the box. With v = 5 and a box from 0 to 3, above is 2 and the axis
        // adds 4.
        const float out = below > 0.0f ? below : above > 0.0f ? above : 0.0f;
        sum += out * out;
    }
    return sum;
}

template <int Axes>
phCellScratch& phPolytreeCells<Axes>::Scratch()
{
    // A static inside a template member exists once per Axes value, so quadtree and octree queries
    // do not share lists.
    static phCellScratch scratch;
    return scratch;
}

template <int Axes>
void phPolytreeCells<Axes>::InitScratch(int polys, int edges, int verts)
{
    phCellScratch& s = Scratch();
    const auto init = [](phIndexSet& set, int capacity) {
        // A negative capacity counts as 0, which makes Full() true from the start.
        set.capacity = std::max(capacity, 0);
        set.list.assign(static_cast<std::size_t>(set.capacity), 0);
        set.seen.assign((static_cast<std::size_t>(set.capacity) + 7) / 8, 0);
        set.count = 0;
    };
    init(s.polys, polys);
    init(s.edges, edges);
    init(s.verts, verts);
    s.ready = true;
}

// The fresh scratch has capacity 0, so Full() is true and QueryCell takes no polygon until
// InitScratch runs again.
template <int Axes>
void phPolytreeCells<Axes>::ShutdownScratch()
{
    Scratch() = phCellScratch{};
}

template <int Axes>
void phPolytreeCells<Axes>::MakeEmptyLeafRoot()
{
    m_words.assign(1, kEmptyLeaf);
}

template <int Axes>
void phPolytreeCells<Axes>::ChildBox(int child, const Vector3& min, const Vector3& max, Vector3& childMin,
                                     Vector3& childMax)
{
    childMin = min;
    childMax = max;
    for (int bit = 0; bit < Axes; ++bit) {
        const int   axis = kSplitAxis[bit];
        const float centre = (At(min, axis) + At(max, axis)) * 0.5f;
        if (child & (1 << bit))
            At(childMin, axis) = centre;
        else
            At(childMax, axis) = centre;
    }
}

template <int Axes>
bool phPolytreeCells<Axes>::PointInBox(const Vector3& p, const Vector3& min, const Vector3& max)
{
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

// The centre comparisons alone steer the descent, so a point outside the root box still ends in a
// leaf, the one on its side of each split. Only a strictly greater coordinate picks the upper
// half, which keeps points on a split plane in the lower child.
template <int Axes>
int phPolytreeCells<Axes>::FindLeaf(const Vector3& point, const Vector3& rootMin, const Vector3& rootMax,
                                    Vector3& leafMin, Vector3& leafMax) const
{
    std::size_t cell = 0;
    leafMin = rootMin;
    leafMax = rootMax;
    while (!IsLeaf(m_words[cell])) {
        int child = 0;
        for (int bit = 0; bit < Axes; ++bit) {
            const int axis = kSplitAxis[bit];
            if (At(point, axis) > (At(leafMin, axis) + At(leafMax, axis)) * 0.5f)
                child |= 1 << bit;
        }
        const Vector3 min = leafMin, max = leafMax;
        ChildBox(child, min, max, leafMin, leafMax);
        cell = m_words[cell] + static_cast<std::size_t>(child);
    }
    return static_cast<int>(cell);
}

template <int Axes>
void phPolytreeCells<Axes>::QuerySphere(const Vector3& centre, float radius2, const Vector3& rootMin,
                                        const Vector3& rootMax, const std::uint16_t* indices,
                                        const phSelectionBox* box) const
{
    QueryCell(0, centre, radius2, rootMin, rootMax, indices, box);
}

// The caller has already tested this cell's box; the root is entered untested, so a tree that is a
// single leaf offers all its polygons whatever the sphere.
template <int Axes>
void phPolytreeCells<Axes>::QueryCell(std::size_t cell, const Vector3& centre, float radius2, const Vector3& min,
                                      const Vector3& max, const std::uint16_t* indices,
                                      const phSelectionBox* box) const
{
    const std::uint32_t word = m_words[cell];
    if (IsLeaf(word)) {
        // A polygon can be listed in several leaves; the marks keep it from being tested or
        // appended twice. Fullness is checked before Mark, so a polygon dropped for lack of room
        // stays unmarked.
        phIndexSet& found = Scratch().polys;
        const int first = LeafFirst(word), count = LeafCount(word);
        for (int i = 0; i < count && !found.Full(); ++i) {
            const int polygon = indices[first + i];
            // A polygon outside the box is marked all the same: other leaves need not test it.
            if (found.Mark(polygon) && (!box || box->Overlaps(polygon)))
                found.Append(polygon);
        }
        return;
    }
    // The quadtree's cells are columns: only x and z count.
    constexpr int kAxesMask = Axes == 2 ? 0x5 : 0x7;
    for (int child = 0; child < kChildren; ++child) {
        Vector3 childMin, childMax;
        ChildBox(child, min, max, childMin, childMax);
        // The comparison is strict: a child box that the sphere merely touches is skipped, and a
        // radius of 0 reaches no child.
        if (phBoxDistance2(centre, childMin, childMax, kAxesMask) < radius2)
            QueryCell(word + static_cast<std::size_t>(child), centre, radius2, childMin, childMax, indices, box);
    }
}

template <int Axes>
bool phPolytreeCells<Axes>::Read(datAsciiTokenizer& tokenizer, int numCells, int numPolys,
                                 std::vector<std::uint16_t>& indices)
{
    MakeEmptyLeafRoot();
    int cursor = 0;
    if (numCells < 1 || !ReadCell(tokenizer, 0, 0, numCells, numPolys, indices, cursor) ||
        CountCells() != numCells) {
        // The test is repeated because ReadCell may also have failed with the count matching, for
        // example on a bad polygon number in the last leaf, and has then warned already. Entries
        // written to the index array before a refusal stay there, but no leaf refers to them.
        if (CountCells() != numCells)
            coreWarningf("phPolytree:Load - %d cells announced, %d read", numCells, CountCells());
        MakeEmptyLeafRoot();
        return false;
    }
    return true;
}

template <int Axes>
bool phPolytreeCells<Axes>::ReadCell(datAsciiTokenizer& tokenizer, std::size_t cell, int depth, int numCells,
                                     int numPolys, std::vector<std::uint16_t>& indices, int& cursor)
{
    if (tokenizer.CheckToken("s", true)) {
        // Checked before the pool grows, so the announced count also bounds the memory used. A
        // quadtree with one split needs 1 + 4 = 5 cells; with 4 announced it is refused here.
        if (depth >= kMaxDepth || CountCells() + kChildren > numCells) {
            coreWarningf("phPolytree:Load - tree deeper or larger than announced");
            return false;
        }
        // The whole child block is reserved before any child is read, because siblings must be
        // adjacent while their own descendants go behind them. Cells are passed on by index, since
        // each resize may move the words.
        const std::size_t first = m_words.size();
        m_words.resize(first + kChildren, kEmptyLeaf);
        m_words[cell] = static_cast<std::uint32_t>(first);
        for (int child = 0; child < kChildren; ++child)
            if (!ReadCell(tokenizer, first + static_cast<std::size_t>(child), depth + 1, numCells, numPolys, indices,
                          cursor))
                return false;
        return true;
    }
    tokenizer.MatchToken("t");
    const int count = tokenizer.GetInt();
    // The cursor must fit the 15 bits of the leaf word's first index. Subtracting it from the
    // array size, rather than adding the count to it, avoids overflow.
    if (count < 0 || count > kMaxLeafCount || cursor > kMaxLeafCount ||
        count > static_cast<int>(indices.size()) - cursor) {
        coreWarningf("phPolytree:Load - leaf of %d polygons at entry %d does not fit %d entries", count, cursor,
                     static_cast<int>(indices.size()));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const int polygon = tokenizer.GetInt();
        if (polygon < 0 || polygon >= numPolys) {
            coreWarningf("phPolytree:Load - polygon %d of %d", polygon, numPolys);
            return false;
        }
        indices[static_cast<std::size_t>(cursor + i)] = static_cast<std::uint16_t>(polygon);
    }
    // A run of 3 polygons starting at entry 5 gives 0x80050003.
    m_words[cell] = kLeafBit | (static_cast<std::uint32_t>(cursor) << 16) | static_cast<std::uint32_t>(count);
    cursor += count;
    return true;
}

template <int Axes>
void phPolytreeCells<Axes>::Write(datAsciiTokenizer& tokenizer, const std::vector<std::uint16_t>& indices) const
{
    WriteCell(tokenizer, 0, indices);
}

// The start of a leaf's run is not written: ReadCell hands out starts anew in visiting order, so a
// reloaded tree can have other leaf words but lists the same polygons in the same order.
template <int Axes>
void phPolytreeCells<Axes>::WriteCell(datAsciiTokenizer& tokenizer, std::size_t cell,
                                      const std::vector<std::uint16_t>& indices) const
{
    const std::uint32_t word = m_words[cell];
    if (!IsLeaf(word)) {
        tokenizer.PutFormatted("s ");
        for (int child = 0; child < kChildren; ++child)
            WriteCell(tokenizer, word + static_cast<std::size_t>(child), indices);
        if (Axes == 3)
            tokenizer.PutFormatted("\n");
        return;
    }
    const int first = LeafFirst(word), count = LeafCount(word);
    tokenizer.PutFormatted("t %d ", count);
    for (int i = 0; i < count; ++i)
        tokenizer.PutFormatted("%d ", indices[static_cast<std::size_t>(first + i)]);
    tokenizer.PutFormatted("\n");
}

// The member templates are defined in this source file, so these instantiations are what other
// sources link to. They cover the members defined up to here; ReadImage is instantiated where it
// is defined.
template class phPolytreeCells<2>;
template class phPolytreeCells<3>;
