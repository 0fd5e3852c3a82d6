/*
 * Spreads queries over a flat array of octree cells laid out on the x/z plane and merges what the
 * cells answer. Init sizes and allocates the array, a load then fills the cells in storage order,
 * and CalculateExtents takes the height from them. Shape tests turn their x/z extent into a Range
 * and loop over it, while a single probe walks from cell to cell with FindCell and NextCell.
 * Results carry the storage index of the cell that gave them, which the material getters take back
 * as the part. Without cells the range is empty and GetCell gives null, so the queries fall
 * through.
 */
#include "racing/zel/src/phbound/culled/BoundOTGrid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
// The loaders' zero-vertex warning (bit 0) and non-unit normal filter (bit 2), off while cells
// load: empty cells are usual in a grid.
constexpr std::uint32_t kCellLoadFlags = 0x01 | 0x04;

// floor(v) as a grid coordinate clamped to [lo, hi]; NaN counts as below.
int ClampedFloor(float v, int lo, int hi)
{
    // The limits are compared as floats before the cast, because converting a float beyond the int
    // range is undefined. With limits 0 and 3, a v of 2.7 gives 2, -0.5 gives 0 and 1e20 gives 3.
    const float f = std::floor(v);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(f >= static_cast<float>(lo)))
        return lo;
    if (f >= static_cast<float>(hi))
        return hi;
    return static_cast<int>(f);
}

// The faces of the box count as inside, so a hit lying exactly on a cell's border is accepted for
// that cell.
bool Inside(const Vector3& p, const Vector3& min, const Vector3& max)
{
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

// Restores the cell-load flags of the physics warning mask when a load ends, also on a fatal.
class CellLoadFlags {
public:
    // Takes a copy of the whole mask first, then clears the two cell-load bits; the other warnings
    // stay as they were.
    CellLoadFlags() : m_saved(phBoundFile::WarningMask()) { phBoundFile::SetWarningMask(m_saved & ~kCellLoadFlags); }
    ~CellLoadFlags()
    {
        // Puts back just the two cell-load bits and keeps whatever else was changed in the mask
        // meanwhile. With 0x05 saved and 0x10 set during the load, the mask ends as 0x15; writing
        // m_saved back whole would lose the 0x10.
        phBoundFile::SetWarningMask((phBoundFile::WarningMask() & ~kCellLoadFlags) | (m_saved & kCellLoadFlags));
    }
    // A copy would restore the flags a second time when it went out of scope, so copying is ruled
    // out.
    CellLoadFlags(const CellLoadFlags&) = delete;
    CellLoadFlags& operator=(const CellLoadFlags&) = delete;

private:
    std::uint32_t m_saved;
};
}   // namespace

phBoundOTGrid::phBoundOTGrid() { m_kind = kOTGrid; }

// Defined here because destroying the cell array needs the complete octree type, which the header
// just forward-declares.
phBoundOTGrid::~phBoundOTGrid() { DeleteCells(); }

// Replaces any earlier grid. The old cells go first, so a refusal leaves a grid with no cells,
// though the earlier dimensions stay in the fields; GetNumCells looks at the array and answers 0
// then.
bool phBoundOTGrid::Init(float cellDim, int minX, int maxX, int minZ, int maxZ)
{
    DeleteCells();
    // Widened before subtracting, because the limits may come straight from a file: -2000000000 to
    // 2000000000 would overflow an int. Both ends are included, hence the + 1: -2 to 1 is 4
    // columns.
    const long long columns = static_cast<long long>(maxX) - minX + 1;
    const long long rows = static_cast<long long>(maxZ) - minZ + 1;
    // The negated comparison refuses zero and negative sizes, and the isfinite test refuses NaN
    // and infinity, so the reciprocal below is taken of a positive finite number. The cell limit
    // keeps storage indices within the 16-bit part field.
    if (!std::isfinite(cellDim) || !(cellDim > 0.0f) || columns < 1 || rows < 1 || columns * rows > kMaxCells) {
        coreWarningf("phBoundOTGrid:Init - refused grid: CellDim %f, x %d..%d, z %d..%d", cellDim, minX, maxX, minZ,
                     maxZ);
        return false;
    }
    m_cellDim = cellDim;
    m_inverseCellDim = 1.0f / cellDim;
    m_minX = minX;
    m_maxX = maxX;
    m_columns = static_cast<int>(columns);
    m_minZ = minZ;
    m_maxZ = maxZ;
    m_rows = static_cast<int>(rows);
    m_cells.reset(new ("boundotgrid", 81) phBoundOctree[static_cast<std::size_t>(columns * rows)]);
    if (!m_cells) {
        coreErrorf("phBoundOTGrid:Init - no memory for %lld cells", columns * rows);
        return false;
    }
    return true;
}

void phBoundOTGrid::DeleteCells() { m_cells.reset(); }

phBoundOctree* phBoundOTGrid::GetCell(int index)
{
    // The array is tested as well as the index, because the column and row counts outlive
    // DeleteCells.
    return m_cells && index >= 0 && index < m_columns * m_rows ? &m_cells[static_cast<std::size_t>(index)] : nullptr;
}

const phBoundOctree* phBoundOTGrid::GetCell(int index) const
{
    // Shares the lookup of the non-const overload; the result becomes a pointer to const again on
    // return.
    return const_cast<phBoundOTGrid*>(this)->GetCell(index);
}

phBoundOctree* phBoundOTGrid::GetCellAt(int x, int z)
{
    // Each coordinate is checked by itself, since a wrong column can still give a valid storage
    // index. With 4 columns from MinX 0 and MinZ 0, x = 4, z = 0 would give index 4, which is cell
    // (0, 1).
    if (x < m_minX || x > m_maxX || z < m_minZ || z > m_maxZ)
        return nullptr;
    return GetCell(IndexOf(x, z));
}

// Maps a point to its storage index. With CellDim 50, MinX -2, MinZ 0 and 4 columns, the point x =
// -60, z = 70 has floors -2 and 1, so column 0, row 1 and index 4.
int phBoundOTGrid::FindCell(const Vector3& position) const
{
    const float column = std::floor(position.x * m_inverseCellDim) - static_cast<float>(m_minX);
    const float row = std::floor(position.z * m_inverseCellDim) - static_cast<float>(m_minZ);
    // The range is tested while the values are still floats, so a far-off point is not cast to
    // int, and the negation sends NaN to -1 as well.
    if (!(column >= 0.0f && column < static_cast<float>(m_columns) && row >= 0.0f && row < static_cast<float>(m_rows)))
        return -1;
    return static_cast<int>(row) * m_columns + static_cast<int>(column);
}

// Finds which side of the cell the segment leaves through, by comparing the fractions at which it
// meets the next x and the next z boundary. It keeps no state between calls, so a walk passes the
// same start and direction each time.
int phBoundOTGrid::NextCell(int index, const Vector3& start, const Vector3& direction) const
{
    const int x = m_minX + index % m_columns;
    const int z = m_minZ + index / m_columns;
    // Fraction of the segment at which it meets the boundary ahead of it on one axis: the far side
    // of the cell when moving up, the near side when moving down. For cell 1 of size 10, start 15
    // and direction 20 this is (20 - 15) / 20 = 0.25. Without movement on the axis, 2 stands for a
    // boundary beyond the segment's end.
    const auto crossing = [this](int cell, float s, float d) {
        if (d > 0.0f)
            return (static_cast<float>(cell + 1) * m_cellDim - s) / d;
        if (d < 0.0f)
            return (static_cast<float>(cell) * m_cellDim - s) / d;
        return 2.0f;
    };
    const float tx = crossing(x, start.x, direction.x);
    const float tz = crossing(z, start.z, direction.z);
    // Both boundaries lie at or past the end of the segment, so it ends in this cell.
    if (tx >= 1.0f && tz >= 1.0f)
        return -1;
    // The nearer boundary decides the axis, and a tie goes to z. A step in x moves the index by 1;
    // the column check keeps it from running into the neighbouring row of storage.
    if (tx < tz) {
        if (direction.x <= 0.0f)
            return x > m_minX ? index - 1 : -1;
        return x < m_maxX ? index + 1 : -1;
    }
    // A step in z moves the index by a whole row of columns.
    if (direction.z <= 0.0f)
        return z > m_minZ ? index - m_columns : -1;
    return z < m_maxZ ? index + m_columns : -1;
}

int phBoundOTGrid::GatherOctreeSphere(const phBoundOctree& octree, const Vector3& centre, float radius,
                                      const std::uint16_t*& found)
{
    // The selection is left in the octree kind's shared scratch, and the caller gets a pointer
    // into it rather than a copy.
    const int count = octree.SelectPolys(centre, radius, false, false);
    found = phBoundOctree::Cells::Scratch().polys.list.data();
    return count;
}

phMaterialBase* phBoundOTGrid::GetMaterial(int) const
{
    // The index is ignored: the first cell's material 0 stands for the whole grid.
    const phBoundOctree* cell = GetCell(0);
    return cell ? cell->GetMaterial(0) : nullptr;
}

phMaterialBase* phBoundOTGrid::GetPartMaterial(int element, int part) const
{
    // The part is the storage index that the tests wrote into the hit, so it leads back to the
    // cell whose polygon `element` counts in.
    const phBoundOctree* cell = GetCell(part);
    return cell ? cell->GetPartMaterial(element, part) : nullptr;
}

int phBoundOTGrid::GetPartMaterialIndex(int element, int part) const
{
    const phBoundOctree* cell = GetCell(part);
    return cell ? cell->GetPartMaterialIndex(element, part) : 0;
}

phMaterialBase* phBoundOTGrid::GetVertEdgeMaterial(int index) const
{
    // Here the index picks the cell, and the cell is asked for its entry 0.
    const phBoundOctree* cell = GetCell(index);
    return cell ? cell->GetVertEdgeMaterial(0) : nullptr;
}

phBoundOTGrid::Range phBoundOTGrid::RangeOf(float xlo, float xhi, float zlo, float zhi) const
{
    // First above last on both axes, so that the callers' loops do not run at all.
    if (!m_cells)
        return Range{1, 0, 1, 0};
    // A shape wholly beyond one side gives a first greater than the last.
    const auto first = [this](float v, int lo, int hi) {
        // With columns 0 to 3 of size 10, a shape from 45 to 52 gives first 4 and last 3, an empty
        // range. Plain clamping would give 3 and 3 and test a cell the shape does not reach.
        const float f = std::floor(v * m_inverseCellDim);
        return f > static_cast<float>(hi) ? hi + 1 : ClampedFloor(v * m_inverseCellDim, lo, hi);
    };
    const auto last = [this](float v, int lo, int hi) {
        // The mirror case: a shape from -20 to -5 gives first 0 and last -1. NaN also ends as lo -
        // 1, so an undefined extent visits no cell.
        const float f = std::floor(v * m_inverseCellDim);
        return !(f >= static_cast<float>(lo)) ? lo - 1 : ClampedFloor(v * m_inverseCellDim, lo, hi);
    };
    return Range{first(xlo, m_minX, m_maxX), last(xhi, m_minX, m_maxX), first(zlo, m_minZ, m_maxZ),
                 last(zhi, m_minZ, m_maxZ)};
}

// Walks the cells in the order the segment crosses them. A probe that starts outside the grid has
// no first cell and visits none.
bool phBoundOTGrid::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    if (!m_cells || !hit)
        return false;
    int cell = FindCell(probe.start);
    const Vector3 direction = probe.end - probe.start;
    bool any = false;
    // A segment visits at most one cell per column and row it crosses.
    for (int steps = 0; cell >= 0 && steps <= m_columns + m_rows; ++steps) {
        const phBoundOctree& octree = m_cells[static_cast<std::size_t>(cell)];
        if (octree.TestProbe(probe, hit, largestFraction)) {
            // Recorded after the cell's test, so the part names the grid cell; the cell limit
            // makes the index fit 16 bits.
            hit->part = static_cast<std::uint16_t>(cell);
            any = true;
            // A hit within the cell's own box ends the walk, because the cells still to come lie
            // further along the segment. A hit outside that box lets it go on.
            if (Inside(hit->position, octree.GetBoxMin(), octree.GetBoxMax()))
                return true;
        }
        cell = NextCell(cell, probe.start, direction);
    }
    return any;
}

bool phBoundOTGrid::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                               float& depth) const
{
    const Range range = RangeOf(centre.x - radius, centre.x + radius, centre.z - radius, centre.z + radius);
    bool  any = false;
    // The radius handed to the cells shrinks to the distance of the nearest contact so far, so a
    // later cell has to find something nearer to overwrite position and normal.
    float reach = radius;
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z) {
            float cellDepth = 0.0f;
            if (m_cells[static_cast<std::size_t>(IndexOf(x, z))].TestSphere(centre, reach, position, normal,
                                                                           cellDepth)) {
                any = true;
                // With radius 1, a first contact 0.3 deep leaves a reach of 0.7. A next contact
                // 0.2 deep within that reach leaves 0.5, and the depth returned is 1 - 0.5 = 0.5,
                // measured from the full radius.
                reach -= cellDepth;
            }
        }
    if (any)
        depth = radius - reach;
    return any;
}

bool phBoundOTGrid::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                               Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    const Vector3 end = start + axis;
    // The extent covers both ends of the axis, sorted because the axis may point either way, and
    // widened by the radius.
    const Range range = RangeOf(std::min(start.x, end.x) - radius, std::max(start.x, end.x) + radius,
                                std::min(start.z, end.z) - radius, std::max(start.z, end.z) + radius);
    bool  any = false;
    float best = 0.0f;
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z) {
            // Each cell writes into locals, so a shallower contact from a later cell cannot
            // disturb the kept one. The deepest contact wins, the earlier cell wins a tie, and a
            // depth of 0 does not count.
            Vector3 cellPosition, cellNormal;
            float   cellDepth = 0.0f;
            if (m_cells[static_cast<std::size_t>(IndexOf(x, z))].TestHotdog(start, axis, radius, length, cellPosition,
                                                                           cellNormal, cellDepth, directed) &&
                cellDepth > best) {
                best = cellDepth;
                position = cellPosition;
                normal = cellNormal;
                depth = cellDepth;
                any = true;
            }
        }
    return any;
}

bool phBoundOTGrid::TestProbes(phProbeBatch& batch) const
{
    if (!m_cells || batch.count <= 0)
        return false;
    // The box around every probe of the batch in the grid's frame gives the cells to visit.
    const Matrix34& m = *batch.matrix;
    Vector3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int i = 0; i < batch.count; ++i)
        for (const Vector3& world : {batch.probes[i]->start, batch.probes[i]->end}) {
            // The probes are in world space while the cells are laid out in the bound's frame, so
            // both ends are rotated back before the box grows around them.
            const Vector3 p = phRotateToLocal(m, world - m.d);
            lo = Vector3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = Vector3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    const Range range = RangeOf(lo.x, hi.x, lo.z, hi.z);
    // One flag per probe collects hits across cells, because the hit count and hit indices in the
    // batch are those of the cell tested last.
    std::vector<bool> hitBits(static_cast<std::size_t>(batch.count), false);
    // The batch centre is overwritten with the centroid of each cell in turn, and the caller's
    // value is put back before returning.
    const Vector3 centre = batch.centre;
    bool any = false;
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z) {
            const int index = IndexOf(x, z);
            const phBoundOctree& cell = m_cells[static_cast<std::size_t>(index)];
            cell.GetWorldCentroid(m, batch.centre);
            if (!cell.TestProbes(batch))
                continue;
            any = true;
            for (int k = 0; k < batch.hitCount; ++k) {
                const int probe = batch.hitIndices[k];
                hitBits[static_cast<std::size_t>(probe)] = true;
                batch.hits[probe]->part = static_cast<std::uint16_t>(index);
            }
        }
    // Rebuilds the hit list from the flags when more than one cell was visited, so a probe that
    // hit in two cells is listed once, in ascending order. With a single cell, the list that cell
    // wrote already stands.
    if (any && (range.x1 > range.x0 || range.z1 > range.z0)) {
        batch.hitCount = 0;
        for (int i = 0; i < batch.count; ++i)
            if (hitBits[static_cast<std::size_t>(i)])
                batch.hitIndices[batch.hitCount++] = static_cast<std::uint16_t>(i);
    }
    batch.centre = centre;
    return any;
}

// Lets each cell in reach pose as bound A of the list, runs the given pair test on it, then labels
// the impacts it added with the cell's index. Cells are chosen by the sphere around the partner's
// centroid, in the grid's frame. A full list ends both loops.
template <typename Test>
bool phBoundOTGrid::FindImpactsInCells(phImpactList& list, Test test) const
{
    if (!m_cells)
        return false;
    const int start = list.Start();
    const phBound& partner = *list.BoundB();
    const Matrix34& mine = list.CurrentA();
    const Vector3 centre = phRotateToLocal(mine, partner.GetWorldCentroid(list.CurrentB()) - mine.d);
    const float   r = partner.GetRadiusAroundCentroid();
    const Range   range = RangeOf(centre.x - r, centre.x + r, centre.z - r, centre.z + r);
    phBound* const self = list.BoundA();
    bool any = false;
    for (int x = range.x0; x <= range.x1 && !list.IsFull(); ++x)
        for (int z = range.z0; z <= range.z1 && !list.IsFull(); ++z) {
            const int index = IndexOf(x, z);
            phBoundOctree& cell = m_cells[static_cast<std::size_t>(index)];
            list.SetBoundA(&cell);
            if (!test(cell, list))
                continue;
            any = true;
            // Runs from the current start of the list, so impacts of earlier cells keep their own
            // index. The cell's own value in elementA is replaced.
            for (int k = list.Start(); k < list.Count(); ++k)
                list.Impact(k).elementA = index;
            // Begins a new stretch of the list, so that the next cell's impacts are told apart
            // from those already labelled.
            list.StartTest();
        }
    // Bound A and the start must go back to what they were: the caller would otherwise see the
    // last cell as the partner in the pair, and just the tail of the impacts.
    list.SetBoundA(self);
    list.SetStart(start);
    return any;
}

bool phBoundOTGrid::FindImpactsToSphere(phImpactList& list) const
{
    return FindImpactsInCells(list, [](const phBoundOctree& cell, phImpactList& l) { return cell.FindImpactsToSphere(l); });
}

bool phBoundOTGrid::FindImpactsToHotdog(phImpactList& list) const
{
    return FindImpactsInCells(list, [](const phBoundOctree& cell, phImpactList& l) { return cell.FindImpactsToHotdog(l); });
}

bool phBoundOTGrid::FindImpactsToGeometry(phImpactList& list) const
{
    return FindImpactsInCells(list,
                              [](const phBoundOctree& cell, phImpactList& l) { return cell.FindImpactsToGeometry(l); });
}

bool phBoundOTGrid::LoadCells(datAsciiTokenizer& tokenizer, bool binary)
{
    // Lives for the whole function, so the early return on a failed cell restores the warnings
    // too.
    CellLoadFlags flags;
    const int count = m_columns * m_rows;
    for (int i = 0; i < count; ++i) {
        // Cells are read in storage order, the order in which the save methods write them.
        phBoundOctree& cell = m_cells[static_cast<std::size_t>(i)];
        if (!(binary ? cell.LoadBinary(tokenizer) : cell.LoadText(tokenizer))) {
            coreWarningf("phBoundOTGrid:Load - cell %d of %d failed", i, count);
            return false;
        }
    }
    // Needs the boxes of the loaded cells, so it comes after the loop.
    CalculateExtents();
    return true;
}

bool phBoundOTGrid::LoadText(datAsciiTokenizer& tokenizer)
{
    tokenizer.MatchToken("CellDim:");
    const float cellDim = tokenizer.GetFloat();
    tokenizer.MatchToken("MinX:");
    const int minX = tokenizer.GetInt();
    tokenizer.MatchToken("MaxX:");
    const int maxX = tokenizer.GetInt();
    tokenizer.MatchToken("MinZ:");
    const int minZ = tokenizer.GetInt();
    tokenizer.MatchToken("MaxZ:");
    const int maxZ = tokenizer.GetInt();
    // The order of the conditions matters: the cell count is known once Init has succeeded, and
    // LoadCells indexes the array without checking it. A cell takes up at least a byte, so a count
    // above the bytes left cannot be a complete grid.
    return Init(cellDim, minX, maxX, minZ, maxZ) && GetNumCells() <= phBoundFile::BytesLeft(tokenizer) &&
           LoadCells(tokenizer, false);
}

bool phBoundOTGrid::LoadBinary(datAsciiTokenizer& tokenizer)
{
    // The header is one float and four integers of 4 bytes each, 20 bytes in all.
    if (phBoundFile::BytesLeft(tokenizer) < 20) {
        coreWarningf("phBoundOTGrid:Load - binary grid '%s' too short", tokenizer.GetName());
        return false;
    }
    const float cellDim = tokenizer.GetFloat();
    const int   minX = tokenizer.GetInt();
    const int   maxX = tokenizer.GetInt();
    const int   minZ = tokenizer.GetInt();
    const int   maxZ = tokenizer.GetInt();
    return Init(cellDim, minX, maxX, minZ, maxZ) && GetNumCells() <= phBoundFile::BytesLeft(tokenizer) &&
           LoadCells(tokenizer, true);
}

bool phBoundOTGrid::SaveText(datAsciiTokenizer& tokenizer) const
{
    tokenizer.PutFormatted("\nCellDim: %f \nMinX: %d \nMaxX: %d \nMinZ: %d \nMaxZ: %d \n\n", m_cellDim, m_minX, m_maxX,
                           m_minZ, m_maxZ);
    bool saved = true;
    for (int i = 0; i < GetNumCells(); ++i) {
        // The cell is saved before `saved` is looked at, so one failure does not keep the later
        // cells from being written, yet the result stays false.
        saved = m_cells[static_cast<std::size_t>(i)].SaveText(tokenizer) && saved;
        tokenizer.PutFormatted("\n");
    }
    return saved;
}

bool phBoundOTGrid::SaveBinary(datAsciiTokenizer& tokenizer) const
{
    // Same order of values as LoadBinary reads them; the first failed write skips the rest of
    // these five.
    bool saved = tokenizer.PutFloat(m_cellDim) && tokenizer.PutInt(m_minX) && tokenizer.PutInt(m_maxX) &&
                 tokenizer.PutInt(m_minZ) && tokenizer.PutInt(m_maxZ);
    for (int i = 0; i < GetNumCells(); ++i)
        saved = m_cells[static_cast<std::size_t>(i)].SaveBinary(tokenizer) && saved;
    return saved;
}

void phBoundOTGrid::CalculateExtents()
{
    // x and z come from the grid's limits and y from the cells. With CellDim 50 and columns -2 to
    // 1, x runs from -100 to 100; the + 1 takes in the far side of the last column. The y limits
    // start inverted so that the first cell replaces both.
    m_boxMin = Vector3{static_cast<float>(m_minX) * m_cellDim, FLT_MAX, static_cast<float>(m_minZ) * m_cellDim};
    m_boxMax = Vector3{static_cast<float>(m_maxX + 1) * m_cellDim, -FLT_MAX, static_cast<float>(m_maxZ + 1) * m_cellDim};
    for (int i = 0; i < GetNumCells(); ++i) {
        const phBoundOctree& cell = m_cells[static_cast<std::size_t>(i)];
        m_boxMin.y = std::min(m_boxMin.y, cell.GetBoxMin().y);
        m_boxMax.y = std::max(m_boxMax.y, cell.GetBoxMax().y);
    }
    // Comes last, as the sphere is derived from the finished box.
    CalculateSphereFromBox();
}
