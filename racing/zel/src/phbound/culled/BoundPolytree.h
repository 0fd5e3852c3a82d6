#pragma once
// The polygon-tree bounds for city-sized static meshes: phBoundQuadtree (kind 10, file type
// "QUADTREE", cells split in x and z) and phBoundOctree (kind 9, "OCTREE", split in x, z and y).
// Both are a culled geometry bound (BoundCulledGeometry.h): every test first asks the tree for the
// polygons (and their edges and vertices) near the query and then runs the geometry bound's own
// test over those only. The probe instead walks the leaves along the segment and stops at the
// first leaf that holds its hit. Every polygon is tested at most once per query.
//
// Text body: the geometry body, then
//   otNumCells: n  otNumPolys: entries  otBoxMin: x y z  otBoxMax: x y z  otMaxHeight: h
//   otMaxPerCell: c  otMaxDuplication: d  otMinCellSize: s  <the cells, PolytreeCells.h>
// The quadtree writes "qt" for every keyword but the last and reads either form. otNumPolys is
// the capacity of the polygon-index array (a negative one means 65535, with a warning). A tree
// that does not fit its announced sizes refuses the load. There is no binary form: asking for
// one ends the process. The trees are built by an offline tool; the limits it used (height,
// per-cell count, duplication) are carried through unchanged.
//
// Resource image (ReadImage), little-endian, every pointer an offset from the image start (0:
// none): the bound record is 144 bytes at offset 0, its geometry part (bytes 0-139) is not read
// here (the geometry is loaded first) and its last word is the polytree's offset. The polytree
// is 72 bytes: root (offset of the root cell word), owner (ignored: the bound owns its tree),
// numPolys, numEdges, numVerts (must be the bound's), maxPolys (0 to 65535), indices (offset of
// maxPolys u16 polygon indexes), f32 minCellSize, f32 boxMin[3], f32 boxMax[3], a reserved word,
// maxHeight, maxPerCell, f32 maxDuplication. A leaf word is as in PolytreeCells.h; an interior
// word is the offset of its 4 or 8 child words, the word before them holding that count. Every
// offset, count and number is checked as it is read (floats finite, boxMin <= boxMax,
// minCellSize above 0, the tree no deeper than kMaxDepth and no larger than the image can
// hold); a refused image leaves the bound as the factory makes it, without a tree.
//
// Selections live in the process-wide found lists of the tree kind (InitScratch sizes them):
// they stay valid until the next query on any tree of that kind. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "racing/zel/src/phbound/culled/BoundCulledGeometry.h"
#include "racing/zel/src/phbound/culled/PolytreeCells.h"

template <int Axes>
class phBoundPolytree : public phBoundCulledGeometry {
public:
    using Cells = phPolytreeCells<Axes>;
    static constexpr int   kDefaultMaxHeight = 8;
    static constexpr int   kDefaultMaxPerCell = 15;
    static constexpr float kDefaultMaxDuplication = 3.0f;
    static constexpr int   kMaxEntries = 65535;   // polygon indexes are 16-bit

    // Sizes the found lists of this tree kind (the level load calls it).
    static void InitScratch(int polys, int edges, int verts) { Cells::InitScratch(polys, edges, verts); }
    static void ShutdownScratch() { Cells::ShutdownScratch(); }
    // Called with each polygon the probe walk tests (a test and benchmark hook; none by default).
    using TestHook = void (*)(int polygon);
    static void SetProbeTestHook(TestHook hook) { s_testHook = hook; }

    bool HasTree() const { return m_hasTree; }
    const Cells& GetCells() const { return m_cells; }
    float MinCellSize() const { return m_minCellSize; }

    // Polygon capacity (negative: 65535 with a warning) and the tool's limits, below 1 (or not
    // above 0 for the duplication) replaced by the defaults.
    void Configure(int maxPolys, int maxHeight, int maxPerCell, float maxDuplication);

    // The polygons of the leaves within the radius of the centre become the selection (with a
    // box, those overlapping it); with edges and vertices, theirs too. Answers the polygon count.
    int SelectPolys(const Vector3& centre, float radius, bool edges, bool verts,
                    const phSelectionBox* box = nullptr) const;

    bool TestPoint(const Vector3&, phProbeHit*) const override { return false; }
    bool TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    bool TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                    float& depth) const override;
    bool TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length, Vector3& position,
                    Vector3& normal, float& depth, bool directed) const override;
    bool FindImpactsToSphere(phImpactList& list) const override;
    bool FindImpactsToHotdog(phImpactList& list) const override;
    bool FindImpactsToGeometry(phImpactList& list) const override;
    // The tree of a resource image over the loaded geometry; false, with a warning, when refused.
    // A record without a polytree gives a bound without a tree.
    bool ReadImage(const std::uint8_t* image, std::size_t size);
    bool LoadText(datAsciiTokenizer& tokenizer) override;
    bool SaveText(datAsciiTokenizer& tokenizer) const override;
    bool LoadBinary(datAsciiTokenizer& tokenizer) override;
    bool SaveBinary(datAsciiTokenizer& tokenizer) const override;
    // A bound of the same kind from the factory with the geometry copied, without a tree.
    phBound* Clone() const override { return phBound::Clone(); }

protected:
    phBoundPolytree() = default;

private:
    // The partner's polygons, edges and vertices near it, from its centre and its motion over
    // the step, those outside its box passed over unless it moved more than half its box along
    // one of its axes; false when none.
    bool SelectForPartner(const phImpactList& list) const;
    // The octree keyword, or for the quadtree either that or its own.
    // The box of the given frame and half extents over this bound's polygons.
    phSelectionBox Box(const Matrix34& frame, const Vector3& halfExtents) const
    {
        return phSelectionBox{frame, halfExtents, m_polygons, m_vertices};
    }
    void ReadKeyword(datAsciiTokenizer& tokenizer, const char* name) const;
    // Back to the factory's state: no tree, no index array, the default limits.
    void ClearTree();
    const char* Prefix() const { return Axes == 2 ? "qt" : "ot"; }

    Cells                      m_cells;
    std::vector<std::uint16_t> m_indices;
    bool                       m_hasTree = false;
    float                      m_minCellSize = 0.0f;
    Vector3                    m_treeMin{0.0f, 0.0f, 0.0f};
    Vector3                    m_treeMax{0.0f, 0.0f, 0.0f};
    int                        m_maxHeight = kDefaultMaxHeight;
    int                        m_maxPerCell = kDefaultMaxPerCell;
    float                      m_maxDuplication = kDefaultMaxDuplication;

    static inline TestHook s_testHook = nullptr;
};

class phBoundQuadtree : public phBoundPolytree<2> {
public:
    phBoundQuadtree() { m_kind = kQuadtree; }
};

class phBoundOctree : public phBoundPolytree<3> {
public:
    phBoundOctree() { m_kind = kOctree; }
};
