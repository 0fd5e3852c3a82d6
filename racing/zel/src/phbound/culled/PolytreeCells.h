#pragma once
// The cell tree of the quadtree and octree bounds: which polygons lie near a place.
//
// A cell is one 32-bit word. A leaf has bit 31 set, its polygon count in bits 0-14 and the
// index of its first entry in the tree's polygon-index array in bits 16-30 (an empty leaf is
// count 0, first 0x7FFF). A node has bit 31 clear and holds the pool index of its first child;
// its 4 (quadtree, split in x and z) or 8 (octree, split in x, z and y) children follow one
// another in the pool. Words are pool indexes, never addresses, so a tree taken from memory
// cannot point outside its pool. Cell boxes are not stored: the root's is the tree's box, a
// child's the half of its parent's on each split axis (child bit 0 = upper x, bit 1 = upper z,
// bit 2 = upper y); a point on a split plane belongs to the lower child.
//
// The found lists are process-wide per tree kind (one query at a time, main thread only):
// polygons, edges and vertices, each with a capacity set by InitScratch and a bit set that
// keeps each index once. A full list drops further indexes silently.
//
// Text form, depth first: a node is "s " and its children (the octree also ends them with a
// line break), a leaf "t " with its count and polygon indexes and a line break. The reader
// refuses (with a warning) a leaf run beyond the index array or the 32767 first-index limit, a
// polygon index not below the bound's polygon count, more cells than announced or fewer, and
// nesting deeper than kMaxDepth; a word other than "s" or "t" is the tokenizer's fatal error.

#include <cstdint>
#include <vector>

#include "racing/zel/src/math/Matrix34.h"

class datAsciiTokenizer;
class phPolygon;

// An oriented box (unit axes in the rows a, b, c, centre in d, half extents) that the polygons a
// query takes must overlap; polygons of the reached leaves outside it are passed over.
struct phSelectionBox {
    Matrix34         frame;
    Vector3          halfExtents;
    const phPolygon* polygons;  // borrowed: the bound's
    const Vector3*   vertices;  // borrowed: the bound's

    bool Overlaps(int polygon) const;
};

// One list of 16-bit indexes without repeats.
struct phIndexSet {
    std::vector<std::uint16_t> list;
    std::vector<std::uint8_t>  seen;
    int                        count = 0;
    int                        capacity = 0;

    // Empties the list and clears the seen bits of indexes below `range`.
    void Clear(int range);
    // Marks the index; false when it was seen already.
    bool Mark(int index);
    bool Full() const { return count >= capacity; }
    void Append(int index) { list[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(index); }
};

struct phCellScratch {
    phIndexSet polys, edges, verts;
    bool       ready = false;
};

template <int Axes>
class phPolytreeCells {
public:
    static constexpr int           kChildren = 1 << Axes;
    static constexpr std::uint32_t kLeafBit = 0x80000000u;
    static constexpr std::uint32_t kEmptyLeaf = 0xFFFF0000u;
    static constexpr int           kMaxDepth = 32;
    static constexpr int           kMaxLeafCount = 0x7FFF;

    // The found lists of this tree kind.
    static void           InitScratch(int polys, int edges, int verts);
    static void           ShutdownScratch();
    static phCellScratch& Scratch();

    phPolytreeCells() { MakeEmptyLeafRoot(); }
    void MakeEmptyLeafRoot();

    static bool IsLeaf(std::uint32_t word) { return (word & kLeafBit) != 0; }
    static int  LeafCount(std::uint32_t word) { return static_cast<int>(word & 0x7FFF); }
    static int  LeafFirst(std::uint32_t word) { return static_cast<int>((word >> 16) & 0x7FFF); }
    // The child's box: the parent's half on each split axis.
    static void ChildBox(int child, const Vector3& min, const Vector3& max, Vector3& childMin, Vector3& childMax);
    // Inclusive on all three axes.
    static bool PointInBox(const Vector3& p, const Vector3& min, const Vector3& max);

    int  CountCells() const { return static_cast<int>(m_words.size()); }
    std::uint32_t Word(int cell) const { return m_words[static_cast<std::size_t>(cell)]; }
    // The leaf holding the point and its box, from the root whose box is given.
    int  FindLeaf(const Vector3& point, const Vector3& rootMin, const Vector3& rootMax, Vector3& leafMin,
                  Vector3& leafMax) const;
    // The polygons of every leaf that the sphere (quadtree: the circle in x and z) reaches,
    // appended to the polygon list unless seen (and, with a box, only those overlapping it).
    void QuerySphere(const Vector3& centre, float radius2, const Vector3& rootMin, const Vector3& rootMax,
                     const std::uint16_t* indices, const phSelectionBox* box = nullptr) const;

    // Reads the tree, its leaf runs into `indices` in prefix order from 0; false on a refused
    // tree, which then is a single empty leaf.
    bool Read(datAsciiTokenizer& tokenizer, int numCells, int numPolys, std::vector<std::uint16_t>& indices);
    // Reads the tree of a resource image (BoundPolytree.h) from the root word at offset `root`:
    // interior words become pool indexes, leaf words are kept, and their runs must lie within
    // `indices` and name polygons below `numPolys`. False on a refused tree, which then is a
    // single empty leaf.
    bool ReadImage(const std::uint8_t* image, std::size_t size, std::uint32_t root, int numPolys,
                   const std::vector<std::uint16_t>& indices);
    void Write(datAsciiTokenizer& tokenizer, const std::vector<std::uint16_t>& indices) const;

private:
    bool ReadCell(datAsciiTokenizer& tokenizer, std::size_t cell, int depth, int numCells, int numPolys,
                  std::vector<std::uint16_t>& indices, int& cursor);
    bool ReadImageCell(const std::uint8_t* image, std::size_t size, std::uint32_t at, std::size_t cell, int depth,
                       int numPolys, const std::vector<std::uint16_t>& indices);
    void WriteCell(datAsciiTokenizer& tokenizer, std::size_t cell, const std::vector<std::uint16_t>& indices) const;
    void QueryCell(std::size_t cell, const Vector3& centre, float radius2, const Vector3& min,
                   const Vector3& max, const std::uint16_t* indices, const phSelectionBox* box) const;

    std::vector<std::uint32_t> m_words;
};

// The cell module of each tree kind, each with its own found lists.
using phQuadtreeCell = phPolytreeCells<2>;
using phOctreeCell = phPolytreeCells<3>;

// Distance squared from the point to the box, on the given axes mask (bit 0 x, 1 y, 2 z).
float phBoxDistance2(const Vector3& p, const Vector3& min, const Vector3& max, int axes);
