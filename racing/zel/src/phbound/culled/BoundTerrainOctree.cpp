/*
 * Turns a terrain image into pools of cells, leaves and polygon indexes, then uses them to narrow
 * probe, sphere and capsule tests to nearby polygons. A probe steps from leaf to leaf and tests
 * polygons itself, while spheres and capsules first fill m_selection and then hand over to
 * phBoundGeometry. Both paths restart the mutable m_selected, so two queries on one bound must not
 * overlap. The geometry has to be loaded before ReadImage, because polygon indexes are checked
 * against m_numPolys. Pair searches switch the selection off while they run.
 */
#include "racing/zel/src/phbound/culled/BoundTerrainOctree.h"

#include <algorithm>
#include <cstring>

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
constexpr std::size_t kCellBytes = 32;
constexpr std::size_t kLeafHeadBytes = 26;
constexpr int         kMaxDepth = 32;

Vector3 Vec(const std::uint8_t* p) { return Vector3{coreLoadF32(p), coreLoadF32(p + 4), coreLoadF32(p + 8)}; }
// Compares by subtraction so that a large offset cannot wrap the sum: with size 100, offset 90
// leaves 10 bytes, and a 32-byte record is refused. Offset 0 means "none" in the image, so it
// never fits.
bool Fits(std::uint32_t offset, std::size_t bytes, std::size_t size) { return offset != 0 && offset <= size && bytes <= size - offset; }

// Restores the whole-mesh tests for the pair searches, which run over every polygon.
class AllPolygons {
public:
    explicit AllPolygons(bool& flag) : m_flag(flag) { m_flag = false; }
    // Sets true rather than the earlier value, which matches the constructor of the bound; nesting
    // two of these would switch the selection back on too early.
    ~AllPolygons() { m_flag = true; }
private:
    bool& m_flag;
};
}   // namespace

phBoundTerrainOctree::phBoundTerrainOctree(int kind)
{
    m_kind = static_cast<std::uint8_t>(kind);
    m_useSelection = true;
}

bool phBoundTerrainOctree::ReadImage(const std::uint8_t* image, std::size_t size)
{
    m_cells.clear();
    m_leaves.clear();
    m_indices.clear();
    // The order matters: the size check guards the reads of the tag and root offset, and the comma
    // expression makes slot 0 exist before ReadCell fills it. A failure at any depth may leave
    // half-filled pools, so they are emptied below.
    const bool read = size >= 8 && std::memcmp(image, "BND0", 4) == 0 && Fits(coreLoadU32(image + 4), kCellBytes, size) &&
                      (m_cells.resize(1), ReadCell(image, size, coreLoadU32(image + 4), 0, 0));
    if (!read) {
        coreWarningf("phBoundTerrainOctree: refused image of %d bytes", static_cast<int>(size));
        m_cells.clear();
        m_leaves.clear();
        m_indices.clear();
    }
    return read;
}

bool phBoundTerrainOctree::ReadCell(const std::uint8_t* image, std::size_t size, std::uint32_t offset,
                                    std::size_t slot, int depth)
{
    // The caller has already checked that the whole record lies inside the image, so nothing is
    // checked again here.
    const std::uint8_t* record = image + offset;
    phTerrainCell cell;
    cell.boxMin = Vec(record);
    cell.boxMax = Vec(record + 12);
    if (!cell.boxMin.IsFinite() || !cell.boxMax.IsFinite())
        return false;
    const std::uint32_t children = coreLoadU32(record + 24), leaf = coreLoadU32(record + 28);
    if (leaf != 0) {
        if (!Fits(leaf, kLeafHeadBytes, size))
            return false;
        const std::uint16_t count = coreLoadU16(image + leaf + 24);
        // The count can be read only once the leaf head is known to fit; then the head and indexes
        // are checked together. A count of 3 needs 26 + 6 = 32 bytes.
        if (!Fits(leaf, kLeafHeadBytes + 2u * count, size))
            return false;
        // The start index is taken before the pushes below, and they finish before any child is
        // read, so a leaf's indexes stay contiguous in m_indices.
        phTerrainLeaf out{Vec(image + leaf), Vec(image + leaf + 12), static_cast<std::uint32_t>(m_indices.size()), count};
        if (!out.boxMin.IsFinite() || !out.boxMax.IsFinite())
            return false;
        for (int i = 0; i < count; ++i) {
            const int polygon = coreLoadU16(image + leaf + kLeafHeadBytes + 2 * i);
            if (polygon >= m_numPolys)
                return false;
            m_indices.push_back(static_cast<std::uint16_t>(polygon));
        }
        cell.leaf = static_cast<std::int32_t>(m_leaves.size());
        m_leaves.push_back(out);
    }
    // For a 320-byte image the limit is 10 cells: the root and its 8 children make 9 and pass, but
    // a second group would make 17 and is refused.
    if (children != 0) {
        // Shared or cyclic children would make the pool outgrow what the image can hold.
        if (depth >= kMaxDepth || !Fits(children, 8 * kCellBytes, size) || m_cells.size() + 8 > size / kCellBytes)
            return false;
        // All eight siblings get their slots before any of them is read, so deeper cells land
        // behind them and child i is always at children + i.
        cell.children = static_cast<std::int32_t>(m_cells.size());
        m_cells.resize(m_cells.size() + 8);
        for (int child = 0; child < 8; ++child)
            if (!ReadCell(image, size, children + static_cast<std::uint32_t>(child * kCellBytes),
                          static_cast<std::size_t>(cell.children + child), depth + 1))
                return false;
    }
    // The cell is built in a local and stored last, because reading the children can resize
    // m_cells and would invalidate a reference into it.
    m_cells[slot] = cell;
    return true;
}

bool phBoundTerrainOctree::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    phProbeHit  scratch{};
    phProbeHit& best = hit ? *hit : scratch;
    // Written before the empty-tree check, so a caller's hit record changes even on a miss; the
    // return value tells whether there was a hit.
    best.fraction = largestFraction;
    if (m_cells.empty())
        return false;
    const Vector3 d = probe.end - probe.start;
    // A probe parallel to an axis has a zero component here, which gives an infinite reciprocal.
    const Vector3 inverse{1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
    Vector3 origin = probe.start;
    int     leaf;
    if (m_cells[0].Contains(probe.start)) {
        leaf = phTerrainFindLeaf(m_cells, 0, probe.start);
    } else {
        Vector3 normal;
        if (!m_cells[0].SegmentEntry(probe, origin, normal))
            return false;
        // The entry point lies on the root's surface, so the lookup uses a point moved by kStep
        // against the entry normal.
        leaf = phTerrainFindLeaf(m_cells, 0, origin - normal * phTerrainCell::kStep);
    }
    m_selected.Start(m_numPolys, 0, 0);
    int  previous = -1, hitPolygon = -1;
    bool anyHit = false;
    // Each step enters a new leaf; more steps than cells means the walk is not advancing.
    for (std::size_t steps = 0; steps <= m_cells.size(); ++steps) {
        const phTerrainCell& cell = m_cells[static_cast<std::size_t>(leaf)];
        if (cell.leaf >= 0) {
            const phTerrainLeaf& polys = m_leaves[static_cast<std::size_t>(cell.leaf)];
            // True when both probe ends lie beyond the same face of the leaf's polygon box, so the
            // segment cannot reach it. The polygons are then not marked as tested, and another
            // leaf that lists them can still test them.
            const bool aside = (probe.start.x < polys.boxMin.x && probe.end.x < polys.boxMin.x) ||
                               (probe.start.x > polys.boxMax.x && probe.end.x > polys.boxMax.x) ||
                               (probe.start.y < polys.boxMin.y && probe.end.y < polys.boxMin.y) ||
                               (probe.start.y > polys.boxMax.y && probe.end.y > polys.boxMax.y) ||
                               (probe.start.z < polys.boxMin.z && probe.end.z < polys.boxMin.z) ||
                               (probe.start.z > polys.boxMax.z && probe.end.z > polys.boxMax.z);
            bool leafHit = false;
            for (std::uint32_t i = 0; i < polys.count && !aside; ++i) {
                const int polygon = m_indices[polys.first + i];
                if (!m_selected.AddPolygon(polygon)) {
                    // A polygon spanning several leaves is tested only once. If it is the current
                    // best hit, meeting it again still counts for this leaf, otherwise the walk
                    // could pass the leaf that really contains the hit point.
                    leafHit = leafHit || (polygon == hitPolygon && best.fraction <= 1.0f);
                    continue;
                }
                if (m_polygons[polygon].TestProbe(m_vertices, probe, best, best.fraction)) {
                    best.element = polygon;
                    hitPolygon = polygon;
                    leafHit = true;
                }
            }
            anyHit = anyHit || leafHit;
            // A polygon can be hit beyond the leaf that lists it, and a nearer polygon may wait in
            // a leaf between. The walk therefore ends early only when the hit point lies in the
            // current cell.
            if (leafHit && cell.Contains(best.position))
                return true;
        }
        if (cell.Contains(probe.end))
            return anyHit;
        const int next = phTerrainStepToNeighbour(m_cells, leaf, d, inverse, origin);
        // Leaving the tree ends the walk; it is not a step back to the leaf before (the first
        // leaf has none, whose mark is the same -1).
        if (next < 0)
            return anyHit;
        if (next == leaf) {
            coreErrorf("phBoundTerrainOctree::TestProbe::Precision error (#2)");
            return false;
        }
        // Returning to the leaf just left would bounce between two cells, so the query gives up,
        // even if a polygon was already hit.
        if (next == previous) {
            coreErrorf("phBoundTerrainOctree::TestProbe::Precision error (#3)");
            return false;
        }
        previous = leaf;
        leaf = next;
    }
    coreErrorf("phBoundTerrainOctree::TestProbe::Precision error (#2)");
    return false;
}

void phBoundTerrainOctree::SelectInBox(const Vector3& lo, const Vector3& hi, bool features) const
{
    m_selected.Start(m_numPolys, m_numEdges, m_numVerts);
    if (!m_cells.empty())
        SelectCell(0, lo, hi);
    if (features)
        m_selected.AddFeatures(m_polygons);
    m_selected.Fill(m_selection, features);
}

void phBoundTerrainOctree::SelectCell(int index, const Vector3& lo, const Vector3& hi) const
{
    const phTerrainCell& cell = m_cells[static_cast<std::size_t>(index)];
    if (cell.children < 0) {
        if (cell.leaf >= 0) {
            const phTerrainLeaf& polys = m_leaves[static_cast<std::size_t>(cell.leaf)];
            for (std::uint32_t i = 0; i < polys.count; ++i)
                m_selected.AddPolygon(m_indices[polys.first + i]);
        }
        return;
    }
    // A child is visited when the query box reaches its half on all three axes.
    const Vector3 c = (cell.boxMin + cell.boxMax) * 0.5f;
    // Bits 1, 2 and 4 of the child number choose the upper half in x, y and z, so child 5 is upper
    // x, lower y, upper z; the image must store children in that order. With the centre at x = 10,
    // a box from 8 to 12 visits both halves, one from 11 to 12 only the odd children. The cell's
    // outer faces are not tested, so callers check the root first.
    for (int child = 0; child < 8; ++child) {
        const bool x = child & 1 ? hi.x >= c.x : lo.x <= c.x;
        const bool y = child & 2 ? hi.y >= c.y : lo.y <= c.y;
        const bool z = child & 4 ? hi.z >= c.z : lo.z <= c.z;
        if (x && y && z)
            SelectCell(cell.children + child, lo, hi);
    }
}

bool phBoundTerrainOctree::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                                      float& depth) const
{
    // Compares squares to avoid a root: radius 2 and centroid radius 10 give 144, so a centre 13
    // away (169) is rejected.
    const float reach = radius + m_centroidRadius;
    if (m_cells.empty() || reach * reach < (centre - m_centroidOffset).Mag2())
        return false;
    if (!m_cells[0].Contains(centre) && !m_cells[0].TouchesSphere(centre, radius))
        return false;
    const Vector3 r{radius, radius, radius};
    SelectInBox(centre - r, centre + r, false);
    return phBoundGeometry::TestSphere(centre, radius, position, normal, depth);
}

bool phBoundTerrainOctree::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                                      Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    const Vector3 end = start + axis;
    if (m_cells.empty() ||
        (!m_cells[0].Contains(start) && !m_cells[0].Contains(end) && !m_cells[0].TouchesFatSegment(start, end, radius)))
        return false;
    // The box around both ends is widened by the radius to enclose the round caps: ends at x = 3
    // and -1 with radius 2 give -3 to 5.
    const Vector3 r{radius, radius, radius};
    const Vector3 lo{std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z)};
    const Vector3 hi{std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z)};
    SelectInBox(lo - r, hi + r, true);
    return phBoundGeometry::TestHotdog(start, axis, radius, length, position, normal, depth, directed);
}

bool phBoundTerrainOctree::FindImpactsToSphere(phImpactList& list) const
{
    // Without this guard the base search would work from the selection left by the last sphere or
    // capsule query.
    AllPolygons all(m_useSelection);
    return phBoundGeometry::FindImpactsToSphere(list);
}

bool phBoundTerrainOctree::FindImpactsToHotdog(phImpactList& list) const
{
    AllPolygons all(m_useSelection);
    return phBoundGeometry::FindImpactsToHotdog(list);
}

bool phBoundTerrainOctree::FindImpactsToGeometry(phImpactList& list) const
{
    AllPolygons all(m_useSelection);
    return phBoundGeometry::FindImpactsToGeometry(list);
}
