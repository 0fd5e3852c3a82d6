/*
 * Sorts a geometry bound's polygons into a uniform grid over x and z, so that a query looks just
 * at those near it. BuildGrid needs the polygons and the box in place first. A query then runs in
 * two steps: a Gather method fills m_candidates with cells, and SelectGathered turns these into
 * the selection that the polygon tests read. Both lists are members rewritten by const methods, so
 * one query's results last until the next, and two queries must not overlap.
 */
#include "racing/zel/src/phbound/culled/BoundPolyGrid.h"

#include <algorithm>
#include <cmath>

#include "racing/zel/src/phbound/culled/CulledPairs.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
// A fraction of the segment's length, not a distance.
constexpr float kClipInset = 0.0001f;

// The cell of a grid coordinate, held to the grid before it becomes an integer: a coordinate
// far outside (or NaN) would make the conversion undefined.
int CellIndex(float g, int count)
{
    // Negated so that NaN lands in cell 0 together with the zero and negative coordinates.
    if (!(g > 0.0f))
        return 0;
    return g < static_cast<float>(count) ? static_cast<int>(g) : count - 1;
}
}   // namespace

phBoundPolyGrid::phBoundPolyGrid()
{
    m_kind = kPolytreeA;
    // Makes the inherited tests visit the current selection rather than every polygon, so a query
    // has to select before calling them.
    m_useSelection = true;
}

// Chooses the cell counts, lists each polygon under the cells its x/z rectangle touches, then
// packs those lists into one array. A refused size or box returns before anything is written, so
// an earlier grid stays in place.
bool phBoundPolyGrid::BuildGrid(float cellSize)
{
    const float width = m_boxMax.x - m_boxMin.x, depth = m_boxMax.z - m_boxMin.z;
    if (m_numPolys == 0 || !(cellSize > 0.0f) || !std::isfinite(cellSize) || !std::isfinite(width) ||
        !std::isfinite(depth))
        return false;
    for (;;) {
        // Counted in float, so that a box far wider than its cells never overflows an int.
        const float columns = std::max(1.0f, std::ceil(width / cellSize));
        // At least one row and column, so a box with no width or depth still gets a cell. A box of
        // 100 by 45 with cells of 10 gives 10 columns and 5 rows.
        const float rows = std::max(1.0f, std::ceil(depth / cellSize));
        // Too many cells make the size grow by half and the count start again. Cell indices are
        // stored in 16 bits, so kMaxCells must not go above 65536.
        if (columns * rows <= static_cast<float>(kMaxCells)) {
            m_cellCountX = static_cast<int>(columns);
            m_cellCountZ = static_cast<int>(rows);
            break;
        }
        cellSize *= 1.5f;
    }
    // Set before the polygons are sorted in, because CellOfPoint below uses them together with the
    // cell counts.
    m_invCellSizeX = 1.0f / cellSize;
    m_invCellSizeZ = 1.0f / cellSize;
    const int total = m_cellCountX * m_cellCountZ;
    std::vector<std::vector<std::uint16_t>> lists(static_cast<std::size_t>(total));
    for (int p = 0; p < m_numPolys; ++p) {
        Vector3 corner[4];
        const int count = Corners(m_polygons[p], corner);
        float minX = corner[0].x, maxX = minX, minZ = corner[0].z, maxZ = minZ;
        for (int k = 1; k < count; ++k) {
            minX = std::min(minX, corner[k].x);
            maxX = std::max(maxX, corner[k].x);
            minZ = std::min(minZ, corner[k].z);
            maxZ = std::max(maxZ, corner[k].z);
        }
        // The rectangle around the corners decides, so a slanted polygon may be listed in a cell
        // it does not cross, but is not left out of one it does. A corner on the box's far edge is
        // held to the last cell.
        const Cell low = CellOfPoint(minX, minZ), high = CellOfPoint(maxX, maxZ);
        for (int row = low.row; row <= high.row; ++row)
            for (int column = low.column; column <= high.column; ++column)
                lists[static_cast<std::size_t>(row * m_cellCountX + column)].push_back(static_cast<std::uint16_t>(p));
    }
    // Each cell keeps the start and the length of its stretch in m_cellPolys. Cells holding 2, 0
    // and 3 polygons start at 0, 2 and 2.
    m_cellFirst.assign(static_cast<std::size_t>(total), 0);
    m_cellPolyCount.assign(static_cast<std::size_t>(total), 0);
    m_cellPolys.clear();
    for (int cell = 0; cell < total; ++cell) {
        const auto& list = lists[static_cast<std::size_t>(cell)];
        m_cellFirst[static_cast<std::size_t>(cell)] = static_cast<std::uint32_t>(m_cellPolys.size());
        // A polygon count per cell above 16 bits cannot occur: a bound has at most 65535.
        m_cellPolyCount[static_cast<std::size_t>(cell)] = static_cast<std::uint16_t>(list.size());
        m_cellPolys.insert(m_cellPolys.end(), list.begin(), list.end());
    }
    // Room for every cell, so that gathering during a query does not have to grow the list.
    m_candidates.reserve(static_cast<std::size_t>(total));
    return true;
}

// Points outside the box are held to the nearest border cell, so a valid result does not prove
// that the point is inside the grid.
phBoundPolyGrid::Cell phBoundPolyGrid::CellOfPoint(float x, float z) const
{
    return Cell{CellIndex((x - m_boxMin.x) * m_invCellSizeX, m_cellCountX),
                CellIndex((z - m_boxMin.z) * m_invCellSizeZ, m_cellCountZ)};
}

// Returns whether the cell exists, not whether it holds polygons: an empty cell is left out of the
// candidates but must not end the caller's walk.
bool phBoundPolyGrid::Visit(int column, int row) const
{
    if (column < 0 || column >= m_cellCountX || row < 0 || row >= m_cellCountZ)
        return false;
    const int cell = row * m_cellCountX + column;
    if (m_cellPolyCount[static_cast<std::size_t>(cell)] != 0)
        m_candidates.push_back(static_cast<std::uint16_t>(cell));
    return true;
}

// Clips the segment to the box, then steps from cell to cell in the order it crosses them. The
// list is cleared before the checks, so a rejected segment leaves no candidates from an earlier
// query.
void phBoundPolyGrid::GatherCellsAlongSegment(float x0, float z0, float x1, float z1) const
{
    m_candidates.clear();
    if (m_cellCountX == 0 || !std::isfinite(x0) || !std::isfinite(z0) || !std::isfinite(x1) || !std::isfinite(z1))
        return;
    const float dx = x1 - x0, dz = z1 - z0;
    float t0 = 0.0f, t1 = 1.0f;
    // Clip to the box on one axis; false when the segment misses it.
    const auto clip = [&](float s, float d, float lo, float hi) {
        // A segment parallel to this axis's sides would divide by zero; it either lies between
        // them for its whole length or misses.
        if (d == 0.0f)
            return s >= lo && s <= hi;
        // Fractions at which the segment passes the two sides, swapped for one running downwards.
        // From s = -10 with d = 40 and sides 0 and 20, it enters at 0.25 and leaves at 0.75.
        float enter = (lo - s) / d, leave = (hi - s) / d;
        if (enter > leave)
            std::swap(enter, leave);
        if (leave < 0.0f || enter > 1.0f)
            return false;
        // Narrows the interval shared by both axes; it turns empty when the segment leaves one
        // pair of sides before entering the other.
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        return t0 <= t1;
    };
    if (!clip(x0, dx, m_boxMin.x, m_boxMax.x) || !clip(z0, dz, m_boxMin.z, m_boxMax.z))
        return;
    // Clipped ends move inward so that they lie in grid cells.
    if (t0 > 0.0f)
        t0 += kClipInset;
    if (t1 < 1.0f)
        t1 -= kClipInset;
    // The clipped ends in units of cells, so that cell boundaries fall on whole numbers.
    const float gx0 = (x0 + dx * t0 - m_boxMin.x) * m_invCellSizeX, gx1 = (x0 + dx * t1 - m_boxMin.x) * m_invCellSizeX;
    const float gz0 = (z0 + dz * t0 - m_boxMin.z) * m_invCellSizeZ, gz1 = (z0 + dz * t1 - m_boxMin.z) * m_invCellSizeZ;
    const int stepX = x1 > x0 ? 1 : -1, stepZ = z1 > z0 ? 1 : -1;
    int column = CellIndex(gx0, m_cellCountX), row = CellIndex(gz0, m_cellCountZ);
    const int lastColumn = CellIndex(gx1, m_cellCountX), lastRow = CellIndex(gz1, m_cellCountZ);
    // Straight runs along one column or one row are handled apart. The walk further down divides
    // by the difference in both coordinates, which is nonzero once column and row both differ.
    if (column == lastColumn) {
        for (;; row += stepZ) {
            if (!Visit(column, row) || row == lastRow)
                return;
        }
    }
    if (row == lastRow) {
        for (;; column += stepX) {
            if (!Visit(column, row) || column == lastColumn)
                return;
        }
    }
    // Steps over whichever boundary comes first. From (0.5, 0.2) to (2.5, 1.2) the x boundaries
    // lie at 0.25 and 0.75 and the z boundary at 0.8, so the cells are (0,0), (1,0), (2,0) and
    // (2,1), column first.
    for (;;) {
        if (!Visit(column, row) || (column == lastColumn && row == lastRow))
            return;
        const float nextX = static_cast<float>(stepX > 0 ? column + 1 : column);
        const float nextZ = static_cast<float>(stepZ > 0 ? row + 1 : row);
        const float tx = (nextX - gx0) / (gx1 - gx0), tz = (nextZ - gz0) / (gz1 - gz0);
        // Both next boundaries lie past the end. The checks against the last column and row below
        // keep rounding from carrying the walk past its goal on one axis while the other is
        // unfinished.
        if (tx > 1.0f && tz > 1.0f)
            return;
        // A column and a row boundary at once: the row first.
        if (tx < tz && column != lastColumn)
            column += stepX;
        else if (row != lastRow)
            row += stepZ;
        else
            column += stepX;
    }
}

void phBoundPolyGrid::GatherCellsForProbe(const phProbe& probe) const
{
    m_candidates.clear();
    if (m_cellCountX == 0 || !probe.start.IsFinite() || !probe.end.IsFinite())
        return;
    const Vector3 &s = probe.start, &e = probe.end;
    // Both ends beyond the same side of the box means no contact. Height is tested here because
    // the walk knows just x and z.
    if ((s.x < m_boxMin.x && e.x < m_boxMin.x) || (s.x > m_boxMax.x && e.x > m_boxMax.x) ||
        (s.y < m_boxMin.y && e.y < m_boxMin.y) || (s.y > m_boxMax.y && e.y > m_boxMax.y) ||
        (s.z < m_boxMin.z && e.z < m_boxMin.z) || (s.z > m_boxMax.z && e.z > m_boxMax.z))
        return;
    const Cell a = CellOfPoint(s.x, s.z), b = CellOfPoint(e.x, e.z);
    // Short probes skip the walk. The ends may have been held to a border cell, so the start is
    // checked against the box; from a start inside, an end held to the same cell cannot lead
    // through another one.
    if (a.column == b.column && a.row == b.row && s.x >= m_boxMin.x && s.x <= m_boxMax.x && s.z >= m_boxMin.z &&
        s.z <= m_boxMax.z)
        Visit(a.column, a.row);
    else
        GatherCellsAlongSegment(s.x, s.z, e.x, e.z);
}

void phBoundPolyGrid::GatherCellsInDisc(const Vector3& c, float r) const
{
    m_candidates.clear();
    // The negated comparison refuses a NaN radius as well as a negative one. The height test
    // treats the shape as a sphere, while the cells are picked by its circle in x and z.
    if (m_cellCountX == 0 || !(r >= 0.0f) || !std::isfinite(r) || !c.IsFinite() || c.y - r > m_boxMax.y ||
        c.y + r < m_boxMin.y)
        return;
    const float countX = static_cast<float>(m_cellCountX), countZ = static_cast<float>(m_cellCountZ);
    const float lowX = (c.x - r - m_boxMin.x) * m_invCellSizeX, highX = (c.x + r - m_boxMin.x) * m_invCellSizeX;
    const float lowZ = (c.z - r - m_boxMin.z) * m_invCellSizeZ, highZ = (c.z + r - m_boxMin.z) * m_invCellSizeZ;
    // Tested before CellIndex, which would move a disc wholly outside onto the border cells.
    if (lowX >= countX || highX < 0.0f || lowZ >= countZ || highZ < 0.0f)
        return;
    const int firstColumn = CellIndex(lowX, m_cellCountX);
    const int lastColumn = CellIndex(highX, m_cellCountX);
    const int firstRow = CellIndex(lowZ, m_cellCountZ), lastRow = CellIndex(highZ, m_cellCountZ);
    // The centre's row, held just outside the grid when it lies beyond (its rows are skipped).
    const float offsetZ = c.z - m_boxMin.z, sizeZ = 1.0f / m_invCellSizeZ;
    const int   centreRow = static_cast<int>(std::clamp(offsetZ * m_invCellSizeZ, -1.0f, countZ));
    // A row beyond the centre's holds the cells under the disc's chord at its edge nearest the
    // centre, d away; false once the disc no longer reaches it.
    const auto chordRow = [&](int row, float d) {
        // Rows are tried moving away from the centre, so once one is out of reach the remaining
        // ones on that side are too. With cells of 10, the centre at 25 and radius 13, row 1 has
        // its edge 5 away and a half chord of 12; row 0 is 15 away and ends the loop.
        if (d > r)
            return false;
        const float w = std::sqrt(r * r - d * d);
        const float hi = (c.x - m_boxMin.x + w) * m_invCellSizeX;
        // The chord only gets shorter further out, so if its right end is left of the grid here,
        // it is so for the later rows as well.
        if (hi < 0.0f)
            return false;
        // Both ends are limited before they are cast, as a wide disc could pass the range of an
        // int.
        const float lo = std::max(0.0f, (c.x - m_boxMin.x - w) * m_invCellSizeX);
        if (row >= 0 && row < m_cellCountZ && lo < countX)
            for (int column = static_cast<int>(lo); column <= std::min(static_cast<int>(std::min(hi, countX)), m_cellCountX - 1);
                 ++column)
                Visit(column, row);
        return true;
    };
    // Centre out: its own row across the disc, then the rows below, then those above.
    if (centreRow >= 0 && centreRow < m_cellCountZ)
        for (int column = firstColumn; column <= lastColumn; ++column)
            Visit(column, centreRow);
    // Going down, the edge nearest the centre is the row's upper one, hence row + 1; going up, it
    // is the row's lower edge.
    for (int row = centreRow - 1; row >= firstRow; --row)
        if (!chordRow(row, offsetZ - static_cast<float>(row + 1) * sizeZ))
            break;
    if (centreRow < m_cellCountZ - 1)
        for (int row = centreRow + 1; row <= lastRow; ++row)
            if (!chordRow(row, static_cast<float>(row) * sizeZ - offsetZ))
                break;
}

// Must follow a Gather call, whose cells it reads. A polygon spanning several cells is met once
// per cell here. Edges and vertices are added on request, for tests that use them.
int phBoundPolyGrid::SelectGathered(bool edgesAndVerts) const
{
    m_selected.Start(m_numPolys, m_numEdges, m_numVerts);
    for (const std::uint16_t cell : m_candidates) {
        const std::uint32_t first = m_cellFirst[cell];
        for (std::uint32_t i = 0; i < m_cellPolyCount[cell]; ++i)
            m_selected.AddPolygon(m_cellPolys[first + i]);
    }
    if (edgesAndVerts)
        m_selected.AddFeatures(m_polygons);
    // Hands the result to the selection the inherited tests read; without it they would still see
    // the previous query's.
    m_selected.Fill(m_selection, edgesAndVerts);
    return m_selected.PolyCount();
}

bool phBoundPolyGrid::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    GatherCellsForProbe(probe);
    SelectGathered(false);
    // With no hit to fill, or for kind 2, the first polygon struck settles the answer, and the
    // details go to a scratch so the caller's hit stays untouched.
    const bool yesNo = !hit || probe.kind == 2;
    phProbeHit scratch{};
    phProbeHit& best = yesNo ? scratch : *hit;
    // Starts the limit that is passed to each polygon test below. It is written into the caller's
    // hit even when nothing is struck.
    best.fraction = largestFraction;
    bool any = false;
    // In gathering order; of equal fractions the polygon visited later wins.
    for (const std::uint16_t p : m_selected.Polys()) {
        if (!m_polygons[p].TestProbe(m_vertices, probe, best, best.fraction))
            continue;
        if (yesNo)
            return true;
        best.element = p;
        any = true;
    }
    return any;
}

int phBoundPolyGrid::TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const
{
    // Both crossings are searched in one selection, gathered over the full length of the probe.
    GatherCellsForProbe(probe);
    SelectGathered(false);
    // The grid's yes/no kind is that of its probe test, 2.
    return FindCrossings(probe, first, second, 2);
}

bool phBoundPolyGrid::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                                 float& depth) const
{
    // Contacts less deep than the radius win over deeper ones (a sphere that passed through a
    // floor has a nearer one above it); within each group the deepest wins.
    const auto replaces = [](float d, float kept, float r) {
        // With radius 1, a contact 0.6 deep replaces one of 0.3, but one of 1.4 does not. A kept
        // depth of 0 gives way to any positive depth.
        if (d > kept)
            return d < r || kept > r || kept == 0.0f;
        // The shallower contact wins in one case: it is less deep than the radius while the kept
        // one is deeper, as 0.3 against 1.4.
        return d > 0.0f && d < r && kept > r;
    };
    GatherCellsInDisc(centre, radius);
    SelectGathered(false);
    return FindSphereContact(centre, radius, position, normal, depth, replaces);
}

bool phBoundPolyGrid::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                                 Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    // A disc around the middle of the axis that encloses the whole shape: for an axis of 4 and
    // radius 0.5 it is 2.5. The larger of length and axis is taken, so neither can reach out of
    // it.
    GatherCellsInDisc(start + axis * 0.5f, 0.5f * std::max(length, axis.Mag()) + radius);
    // Edges and vertices are selected too, for the inherited test called next.
    SelectGathered(true);
    return phBoundGeometry::TestHotdog(start, axis, radius, length, position, normal, depth, directed);
}

bool phBoundPolyGrid::FindImpactsToGeometry(phImpactList& list) const
{
    // The cast is unchecked: the pair has to arrive here with a polyhedron as bound B.
    const auto& partner = static_cast<const phBoundPolyhedron&>(*list.BoundB());
    // The partner's vertex count picks the method: above the limit its features go through this
    // bound's own tests, otherwise they meet one selection gathered for the whole partner.
    return PartnerContacts(list, partner.GetNumVerts() > phMaxSweptPartnerVertices);
}

// Collects the partner's features against this bound in one of two ways, then turns them into
// contacts in the list.
bool phBoundPolyGrid::PartnerContacts(phImpactList& list, bool throughTests) const
{
    const auto&    partner = static_cast<const phBoundPolyhedron&>(*list.BoundB());
    phPairFeature* features = phCulledFeatures(1);
    int            count;
    if (throughTests) {
        // The partner's sweeps and edges through this bound's own probe and crossing tests.
        phBoundPolyhedron::FeatureSearch search;
        // No cells are gathered in this branch, because the probe and crossing tests it calls
        // gather their own for each query and would overwrite a selection made here.
        search.margin = list.PairMargin();
        search.useMotion = list.fullTest != 0;
        count = partner.CollectFeaturesThroughTests(*this, list.CurrentB(), list.PreviousB(), list.CurrentA(),
                                                    list.PreviousA(), search, features);
    } else {
        // The partner's centre has to be in this bound's frame, where the grid lies. The cells
        // must be selected before CollectFeatures runs, as that meets the selected polygons.
        GatherCellsInDisc(phPartnerInFrameOfA(list).centre, partner.GetRadiusAroundCentroid());
        SelectGathered(false);
        count = partner.CollectFeatures(*this, list.CurrentB(), list.PreviousB(), list.CurrentA(), list.PreviousA(),
                                        phCulledSearch(list, true), features);
    }
    // The grid's own edges take no part: its polygons are met by the partner's features only.
    return phCulledContacts(list, 0, count);
}
