/*
 * Answers probe, sphere, capsule and partner-bound queries on a polygon mesh through a tree of
 * cells, and reads and writes that tree as text. Apart from the probe, a query first runs
 * SelectPolys, which leaves its result in m_selection, and then hands over to the geometry bound's
 * own test or, for a polyhedron partner, to the culled pair functions. The probe makes no
 * selection and walks from leaf to leaf instead. Both paths use the same scratch sets, so one
 * query's selection must be used up before the next begins. LoadText needs the geometry body read
 * before the tree.
 */
#include "racing/zel/src/phbound/culled/BoundPolytree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/culled/CulledPairs.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/numerics/SegmentFrame.h"

namespace {
// Smallest advance of the probe walk, as a fraction of the whole probe: on a probe 100 units long
// it is 0.01 units.
constexpr float kStepFraction = 0.0001f;

float At(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float& At(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Where the segment start + t * d enters the box (t of entry and exit); false when it misses.
bool SegmentEntersBox(const Vector3& start, const Vector3& d, const Vector3& min, const Vector3& max, float& entry)
{
    // The range of t inside the box starts unbounded and is narrowed by each axis in turn. With
    // start x -10, d.x 40 and a box from 0 to 20, x alone leaves 0.25 to 0.75.
    float t0 = -FLT_MAX, t1 = FLT_MAX;
    for (int axis = 0; axis < 3; ++axis) {
        const float s = At(start, axis), v = At(d, axis);
        // A segment parallel to this pair of faces would divide by zero. It either lies between
        // them and sets no limit, or misses the box altogether, in which case entry is left
        // unwritten.
        if (v == 0.0f) {
            if (s < At(min, axis) || s > At(max, axis))
                return false;
            continue;
        }
        float a = (At(min, axis) - s) / v, b = (At(max, axis) - s) / v;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // A start inside the box gives a negative t0, so entry is raised to 0 to keep the point on the
    // segment. The box is missed when the range is empty or lies wholly outside 0 to 1.
    entry = std::max(t0, 0.0f);
    return t0 <= t1 && t0 <= 1.0f && t1 >= 0.0f;
}
}   // namespace

// Replaces the index array with maxPolys zeroed entries, so earlier contents are lost and the
// cells have to be read afterwards. A limit of 0 falls back to its default, as in a maxHeight of 0
// becoming 8, while a maxPolys of 0 is kept and gives an empty array. A NaN duplication fails the
// comparison and also takes the default.
template <int Axes>
void phBoundPolytree<Axes>::Configure(int maxPolys, int maxHeight, int maxPerCell, float maxDuplication)
{
    if (maxPolys < 0) {
        coreWarningf("phPolytree:Configure - using default max polygons (__TOOL only)");
        maxPolys = kMaxEntries;
    }
    m_indices.assign(static_cast<std::size_t>(maxPolys), 0);
    m_maxHeight = maxHeight < 1 ? kDefaultMaxHeight : maxHeight;
    m_maxPerCell = maxPerCell < 1 ? kDefaultMaxPerCell : maxPerCell;
    m_maxDuplication = maxDuplication > 0.0f ? maxDuplication : kDefaultMaxDuplication;
}

// Resets the selection before anything can return, so a bound without a tree, or a query before
// the scratch lists are ready, leaves an empty selection and not the previous one. The tree query
// takes the radius squared.
template <int Axes>
int phBoundPolytree<Axes>::SelectPolys(const Vector3& centre, float radius, bool edges, bool verts,
                                       const phSelectionBox* box) const
{
    phCellScratch& scratch = Cells::Scratch();
    m_selection = Selection{};
    if (!m_hasTree || !scratch.ready)
        return 0;
    scratch.polys.Clear(m_numPolys);
    m_cells.QuerySphere(centre, radius * radius, m_treeMin, m_treeMax, m_indices.data(), box);
    // Gathers the edge or vertex numbers of the selected polygons, so it must run after the tree
    // query. Mark lets a number shared by neighbouring polygons in once. When the set is full,
    // further numbers are dropped without a warning.
    const auto collect = [&](phIndexSet& set, int range, bool ofEdges) {
        set.Clear(range);
        for (int k = 0; k < scratch.polys.count; ++k) {
            const phPolygon& polygon = m_polygons[scratch.polys.list[static_cast<std::size_t>(k)]];
            for (int corner = polygon.IsQuad() ? 3 : 2; corner >= 0; --corner) {
                const int index = ofEdges ? polygon.edge[corner] : polygon.vertex[corner];
                // A polygon read without edges keeps edge numbers its bound lacks.
                if (index < range && !set.Full() && set.Mark(index))
                    set.Append(index);
            }
        }
    };
    if (edges)
        collect(scratch.edges, m_numEdges, true);
    if (verts)
        collect(scratch.verts, m_numVerts, false);
    // The selection points into the shared scratch lists and owns nothing. A list that was not
    // asked for gets a count of 0 although its pointer is still set, so readers must go by the
    // count.
    m_selection.polyCount = scratch.polys.count;
    m_selection.polys = scratch.polys.list.data();
    m_selection.edgeCount = edges ? scratch.edges.count : 0;
    m_selection.edges = scratch.edges.list.data();
    m_selection.vertCount = verts ? scratch.verts.count : 0;
    m_selection.verts = scratch.verts.list.data();
    return m_selection.polyCount;
}

// Walks the leaves in the order the segment crosses them, testing the polygons listed in each and
// keeping the best hit so far. The hit's fraction is set to largestFraction before any test, so a
// caller's hit record is changed even when the answer is false.
template <int Axes>
bool phBoundPolytree<Axes>::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    phProbeHit scratchHit{};
    phProbeHit& best = hit ? *hit : scratchHit;
    best.fraction = largestFraction;
    if (!m_hasTree || m_numPolys == 0)
        return false;
    const Vector3 d = probe.end - probe.start;
    Vector3 leafMin, leafMax;
    int     leaf;
    if (Cells::PointInBox(probe.start, m_treeMin, m_treeMax)) {
        leaf = m_cells.FindLeaf(probe.start, m_treeMin, m_treeMax, leafMin, leafMax);
    } else {
        float entry;
        if (!SegmentEntersBox(probe.start, d, m_treeMin, m_treeMax, entry))
            return false;
        leaf = m_cells.FindLeaf(probe.start + d * entry, m_treeMin, m_treeMax, leafMin, leafMax);
    }
    // The walk borrows the selection's polygon set for its marks alone and appends nothing to it.
    phIndexSet& seen = Cells::Scratch().polys;
    seen.Clear(m_numPolys);
    int   hitPolygon = -1;
    bool  anyHit = false;
    float lastStep = 0.0f;
    for (;;) {
        const std::uint32_t word = m_cells.Word(leaf);
        const int first = Cells::LeafFirst(word), count = Cells::LeafCount(word);
        bool leafHit = false;
        for (int i = 0; i < count; ++i) {
            const int polygon = m_indices[static_cast<std::size_t>(first + i)];
            if (!seen.Mark(polygon)) {
                // A polygon spanning several leaves is tested in the first one only, and its hit
                // may lie in a later one. Meeting the current best polygon again therefore counts
                // as a hit here, which lets the walk stop in the leaf that holds the position.
                leafHit = leafHit || (polygon == hitPolygon && best.fraction <= 1.0f);
                continue;
            }
            if (s_testHook)
                s_testHook(polygon);
            // The best fraction so far is passed in as the limit for the next polygon.
            if (m_polygons[polygon].TestProbe(m_vertices, probe, best, best.fraction)) {
                best.element = polygon;
                hitPolygon = polygon;
                leafHit = true;
            }
        }
        anyHit = anyHit || leafHit;
        // A hit outside this leaf is not final, because a leaf crossed before that position may
        // list a nearer polygon.
        if (leafHit && Cells::PointInBox(best.position, leafMin, leafMax))
            return true;
        // Step to the leaf beyond the face the probe leaves this one through.
        float t = FLT_MAX;
        int   exitAxis = -1;
        // Axes are tried in the order x, z, y, and a quadtree stops after z because its cells are
        // not split in y. On a tie the earlier axis is kept, since only a strictly smaller t
        // replaces it.
        for (int bit = 0; bit < Axes; ++bit) {
            const int   axis = bit == 0 ? 0 : bit == 1 ? 2 : 1;
            const float v = At(d, axis);
            if (v == 0.0f)
                continue;
            const float face = v > 0.0f ? At(leafMax, axis) : At(leafMin, axis);
            const float exit = (face - At(probe.start, axis)) / v;
            if (exit < t) {
                t = exit;
                exitAxis = axis;
            }
        }
        // No exit axis means the probe does not move along any split axis, such as a vertical
        // probe in a quadtree. A t of 1 or more means it ends in this leaf.
        if (exitAxis < 0 || !(t < 1.0f))
            break;
        // Rounding can yield the same exit again, which would repeat a leaf forever. With a last
        // step of 0.4 and t at 0.4, the walk goes on from 0.4001.
        if (t <= lastStep)
            t = lastStep + kStepFraction;
        lastStep = t;
        Vector3 next = probe.start + d * t;
        // A point exactly on the shared face could be given back to the leaf just left, so it is
        // pushed across by half the smallest cell. With a face at x 20 and a smallest cell of 2,
        // it lands at 21 going up or 19 going down.
        At(next, exitAxis) += (At(d, exitAxis) > 0.0f ? 0.5f : -0.5f) * m_minCellSize;
        if (!(t >= 0.0f && t <= 1.0f) || !Cells::PointInBox(next, m_treeMin, m_treeMax))
            break;
        leaf = m_cells.FindLeaf(next, m_treeMin, m_treeMax, leafMin, leafMax);
    }
    return anyHit;
}

template <int Axes>
bool phBoundPolytree<Axes>::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                                       float& depth) const
{
    SelectPolys(centre, radius, false, false);
    return phBoundGeometry::TestSphere(centre, radius, position, normal, depth);
}

template <int Axes>
bool phBoundPolytree<Axes>::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                                       Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    // The box around the capsule: its y axis along the capsule, centred at its middle.
    Matrix34 frame;
    Vector3  along;
    float    axisLength;
    phFrameFromSegment(start, start + axis, frame, along, axisLength);
    // The longer of the two lengths is used, so the box covers the capsule by either measure. A
    // length of 4 and a radius of 0.5 give a reach of 2.5, which also serves as the radius of the
    // tree query.
    const float reach = 0.5f * std::max(length, axisLength) + radius;
    const phSelectionBox box = Box(frame, Vector3{radius, reach, radius});
    SelectPolys(frame.d, reach, true, directed, &box);
    return phBoundGeometry::TestHotdog(start, axis, radius, length, position, normal, depth, directed);
}

// Works in this bound's frame: the partner's current axes and centre make the box, and its motion
// widens the sphere. A squared motion of 1e-6 or less counts as standing still.
template <int Axes>
bool phBoundPolytree<Axes>::SelectForPartner(const phImpactList& list) const
{
    const phPairFrame frame = phPartnerInFrameOfA(list);
    const phBound&    partner = *list.BoundB();
    const Matrix34&   nowA = list.CurrentA();
    const Matrix34&   nowB = list.CurrentB();
    Matrix34          axes;
    axes.a = phRotateToLocal(nowA, nowB.a);
    axes.b = phRotateToLocal(nowA, nowB.b);
    axes.c = phRotateToLocal(nowA, nowB.c);
    axes.d = frame.centre;
    const Vector3 half = (partner.GetBoxMax() - partner.GetBoxMin()) * 0.5f;
    float         radius = partner.GetRadiusAroundCentroid();
    bool          exact = true;
    if (frame.motion.Mag2() > 1e-6f) {
        // A partner that moved further than its box reaches along one of its axes is taken
        // whole: its box now would miss what it passed.
        exact = std::fabs(frame.motion.Dot(axes.a)) <= half.x && std::fabs(frame.motion.Dot(axes.b)) <= half.y &&
                std::fabs(frame.motion.Dot(axes.c)) <= half.z;
        // The sphere sits at the partner's current centre, so adding the distance moved makes it
        // reach back to where the step began. A radius of 3 and a motion of 1.5 search 4.5.
        radius += frame.motion.Mag();
    }
    const phSelectionBox box = Box(axes, half);
    return SelectPolys(frame.centre, radius, true, true, exact ? &box : nullptr) > 0;
}

template <int Axes>
bool phBoundPolytree<Axes>::FindImpactsToSphere(phImpactList& list) const
{
    // The order matters: the geometry test works on the selection that the left side has just
    // made, and is skipped when that is empty.
    return SelectForPartner(list) && phBoundGeometry::FindImpactsToSphere(list);
}

template <int Axes>
bool phBoundPolytree<Axes>::FindImpactsToHotdog(phImpactList& list) const
{
    return SelectForPartner(list) && phBoundGeometry::FindImpactsToHotdog(list);
}

template <int Axes>
bool phBoundPolytree<Axes>::FindImpactsToGeometry(phImpactList& list) const
{
    if (!SelectForPartner(list))
        return false;
    // The cast is unchecked, so bound B must be a polyhedron.
    const auto& partner = static_cast<const phBoundPolyhedron&>(*list.BoundB());
    const int countA = phFindEdgeCrossings(*this, partner, list.CurrentA(), list.CurrentB(), phCulledFeatures(0));
    int countB = 0;
    // Here the partner collects features with the roles swapped, its own matrices first, into the
    // second feature list. Above the vertex limit countB stays 0, and contacts can still come from
    // the edge crossings.
    if (partner.GetNumVerts() <= phMaxSweptPartnerVertices)
        countB = partner.CollectFeatures(*this, list.CurrentB(), list.PreviousB(), list.CurrentA(), list.PreviousA(),
                                         phCulledSearch(list, false), phCulledFeatures(1));
    else
        coreWarningf(Axes == 2 ? "phBoundQuadtree::TestBoundQuadtreePoly - colliding bound is > 30 polygons"
                               : "phBoundOctree::TestBoundTerrainPoly - colliding bound is > 30 polygons");
    return phCulledContacts(list, countA, countB);
}

template <int Axes>
void phBoundPolytree<Axes>::ReadKeyword(datAsciiTokenizer& tokenizer, const char* name) const
{
    const std::string octree = std::string("ot") + name;
    if (Axes == 3)
        tokenizer.MatchToken(octree.c_str());
    else if (!tokenizer.CheckToken(octree.c_str(), true))
        tokenizer.MatchToken((std::string("qt") + name).c_str());
}

template <int Axes>
bool phBoundPolytree<Axes>::LoadText(datAsciiTokenizer& tokenizer)
{
    if (!phBoundGeometry::LoadText(tokenizer))
        return false;
    ReadKeyword(tokenizer, "NumCells:");
    const int numCells = tokenizer.GetInt();
    ReadKeyword(tokenizer, "NumPolys:");
    const int entries = tokenizer.GetInt();
    ReadKeyword(tokenizer, "BoxMin:");
    tokenizer.GetVector3(m_treeMin);
    ReadKeyword(tokenizer, "BoxMax:");
    tokenizer.GetVector3(m_treeMax);
    ReadKeyword(tokenizer, "MaxHeight:");
    const int maxHeight = tokenizer.GetInt();
    ReadKeyword(tokenizer, "MaxPerCell:");
    const int maxPerCell = tokenizer.GetInt();
    ReadKeyword(tokenizer, "MaxDuplication:");
    const float maxDuplication = tokenizer.GetFloat();
    // Checked before Configure allocates the array. A negative count passes and becomes the full
    // capacity there.
    if (entries > kMaxEntries) {
        coreWarningf("phPolytree:Load - %d polygon entries, at most %d", entries, kMaxEntries);
        return false;
    }
    Configure(entries, maxHeight, maxPerCell, maxDuplication);
    tokenizer.MatchToken("otMinCellSize:");
    m_minCellSize = tokenizer.GetFloat();
    m_hasTree = m_cells.Read(tokenizer, numCells, m_numPolys, m_indices);
    return m_hasTree;
}

// Writes the keywords in the order LoadText expects, so the two must change together. The NumPolys
// value is the size of the index array, not the mesh's polygon count, and the result reports only
// whether the geometry body was saved.
template <int Axes>
bool phBoundPolytree<Axes>::SaveText(datAsciiTokenizer& tokenizer) const
{
    const bool saved = phBoundGeometry::SaveText(tokenizer);
    const char* p = Prefix();
    tokenizer.PutFormatted("%sNumCells: %d \n", p, m_cells.CountCells());
    tokenizer.PutFormatted("%sNumPolys: %d \n", p, static_cast<int>(m_indices.size()));
    tokenizer.PutFormatted("%sBoxMin: %f\t%f\t%f \n", p, m_treeMin.x, m_treeMin.y, m_treeMin.z);
    tokenizer.PutFormatted("%sBoxMax: %f\t%f\t%f \n", p, m_treeMax.x, m_treeMax.y, m_treeMax.z);
    tokenizer.PutFormatted("%sMaxHeight: %d \n", p, m_maxHeight);
    tokenizer.PutFormatted("%sMaxPerCell: %d \n", p, m_maxPerCell);
    tokenizer.PutFormatted("%sMaxDuplication: %f \n", p, m_maxDuplication);
    tokenizer.PutFormatted("otMinCellSize: %f \n", m_minCellSize);
    m_cells.Write(tokenizer, m_indices);
    tokenizer.PutFormatted("\n");
    return saved;
}

template <int Axes>
bool phBoundPolytree<Axes>::LoadBinary(datAsciiTokenizer&)
{
    coreFatalf(Axes == 2 ? "phBoundQuadtree:Load_v110(binary) - not defined yet"
                         : "phBoundOctree:Load_v110(binary) - not defined yet");
    return false;
}

template <int Axes>
bool phBoundPolytree<Axes>::SaveBinary(datAsciiTokenizer&) const
{
    coreFatalf(Axes == 2 ? "phBoundQuadtree:Save_v110(binary) - not defined yet"
                         : "phBoundOctree:Save_v110(binary) - not defined yet");
    return false;
}

// The member templates are defined in this source file, so these lines generate their code for the
// quadtree and the octree. Another Axes value would need its own line.
template class phBoundPolytree<2>;
template class phBoundPolytree<3>;
