// The A* search over the way-point graph, and CWayPointMap::FindPath around it: the straight
// line first, then temporary way points at the start and end where the graph lacks them, the
// search, and the way points taken off again.

#include "rpg/ai/paths/PathSearch.h"

#include "rpg/ai/paths/StraightMove.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Limits the whole request, not just the straight line: FindPath gives up on a longer path before
// it looks at the graph.
constexpr float kMaxStraightLength = 1600.0f;
// A blocked move gets this factor, and Expand drops a crossing at kBlockedThreshold or above. A
// pass-through cost of 99.5 or more therefore counts as blocked too, and no exact float comparison
// is needed.
constexpr float kBlockedCost = 100.0f;
constexpr float kBlockedThreshold = 99.5f;
constexpr float kUntakenCost = 1.0e9f;

float Distance(const CPathWayPoint& a, const CPathWayPoint& b)
{
    const float dx = static_cast<float>(a.GetX() - b.GetX());
    const float dy = static_cast<float>(a.GetY() - b.GetY());
    return FastSqrt(dx * dx + dy * dy);
}

// A point moving from one way point to the other, against the parts of the mover's map.
bool PointHits(CLayerPart& mover, const CPathWayPoint& from, const CPathWayPoint& to, CLineCollisionQuery& query)
{
    const SVector2 a{static_cast<float>(from.GetX()), static_cast<float>(from.GetY())};
    CSweepSegment  segment;
    segment.SetFromPoints(a, {static_cast<float>(to.GetX()), static_cast<float>(to.GetY())});
    return mover.GetMap()->GetSaveData().SweepPoint({a.x, a.y}, segment, query, nullptr, nullptr, 0, 0, &mover);
}

}  // namespace

CPathSearch& CPathSearch::Get()
{
    static CPathSearch s_Search;
    return s_Search;
}

CPathSearch::CPathSearch()
{
    // The free list is threaded through next: 0 leads to 1 and so on up to 299, which ends it with
    // -1.
    for (std::int16_t i = 0; i < kPoolSize; ++i) m_Nodes[i].next = static_cast<std::int16_t>(i + 1 < kPoolSize ? i + 1 : -1);
    m_nFree = 0;
}

// Needs a free node, because m_nFree is used as an index unchecked. Run starts with the full pool,
// and Expand ends the search as soon as the last node is in use, so the next call still finds one.
std::int16_t CPathSearch::TakeFree()
{
    const std::int16_t node = m_nFree;
    m_nFree = m_Nodes[node].next;
    m_Nodes[node] = CPathSearchNode();
    m_Nodes[node].g = kUntakenCost;
    return node;
}

void CPathSearch::GiveBack(std::int16_t node)
{
    m_Nodes[node].next = m_nFree;
    m_nFree = node;
}

// The opening number settles equal f, so the order is strict and a search over the same data
// expands nodes in the same order.
bool CPathSearch::OpensBefore(std::int16_t a, std::int16_t b) const
{
    const CPathSearchNode& x = m_Nodes[a];
    const CPathSearchNode& y = m_Nodes[b];
    return x.f < y.f || (x.f == y.f && x.opened < y.opened);
}

void CPathSearch::PlaceOpen(std::int16_t slot, std::int16_t node)
{
    m_Open[slot] = node;
    m_Nodes[node].openSlot = slot;
}

// Moves a hole instead of swapping: parents that open later than the node drop into the hole, and
// the node is written once at the end. From slot 5 the hole can go to slot 2 and then to slot 0.
void CPathSearch::SiftOpenUp(std::int16_t slot, std::int16_t node)
{
    while (slot > 0) {
        const auto parent = static_cast<std::int16_t>((slot - 1) / 2);
        if (!OpensBefore(node, m_Open[parent])) break;
        PlaceOpen(slot, m_Open[parent]);
        slot = parent;
    }
    PlaceOpen(slot, node);
}

// The same hole moving downwards. The children of slot 1 are 3 and 4; the one that opens first
// moves up, unless the node itself opens before it.
void CPathSearch::SiftOpenDown(std::int16_t slot, std::int16_t node)
{
    for (;;) {
        auto child = static_cast<std::int16_t>(2 * slot + 1);
        if (child >= m_nOpenCount) break;
        if (child + 1 < m_nOpenCount && OpensBefore(m_Open[child + 1], m_Open[child])) ++child;
        if (!OpensBefore(m_Open[child], node)) break;
        PlaceOpen(slot, m_Open[child]);
        slot = child;
    }
    PlaceOpen(slot, node);
}

void CPathSearch::InsertOpen(std::int16_t node)
{
    // Of equal f, the node opened first comes first.
    m_Nodes[node].opened = ++m_nOpenings;
    // The old count is the first slot past the heap, where the new node starts its way up.
    SiftOpenUp(m_nOpenCount++, node);
}

void CPathSearch::UnlinkOpen(std::int16_t node)
{
    const std::int16_t slot = m_Nodes[node].openSlot;
    // A node that is not in the heap has slot -1, which makes this call harmless for it.
    if (slot < 0) return;
    m_Nodes[node].openSlot = -1;
    const std::int16_t last = m_Open[--m_nOpenCount];
    // The node removed was itself the last one, so there is no hole to fill.
    if (slot == m_nOpenCount) return;
    // The last node may come from another branch of the heap and so belong above the hole rather
    // than below it; just one of the two directions can apply.
    if (slot > 0 && OpensBefore(last, m_Open[(slot - 1) / 2]))
        SiftOpenUp(slot, last);
    else
        SiftOpenDown(slot, last);
}

bool CPathSearch::IsPassable(CWayPointMap& graph, CLayerPart& mover, std::uint32_t index, const CPathWayPoint& from,
                             const CPathWayPoint& to)
{
    CPathLineSegment* segment = graph.GetSegment(index);
    // The probe runs first because its hit settles the matter as blocked. Only when it passes does
    // the normal test choose between kBlockedWhenTested and kFree.
    if (segment->GetState() == CPathLineSegment::kUntested) {
        const CTemporaryExclusion excluded(&mover);
        CLineCollisionQuery       probe;
        probe.SetPathTest();
        if (PointHits(mover, from, to, probe)) {
            segment->SetState(CPathLineSegment::kBlocked);
        } else {
            CLineCollisionQuery normal;
            segment->SetState(PointHits(mover, from, to, normal) ? CPathLineSegment::kBlockedWhenTested
                                                                 : CPathLineSegment::kFree);
        }
    }
    switch (segment->GetState()) {
    case CPathLineSegment::kFree: return true;
    // This state never settles the answer, so the line is swept again at each crossing, even right
    // after the state was stored. The exclusion above has ended by now; the one held by Run keeps
    // the mover out of this sweep.
    case CPathLineSegment::kBlockedWhenTested: {
        CLineCollisionQuery normal;
        return !PointHits(mover, from, to, normal);
    }
    default: return false;
    }
}

// Opens or improves the neighbours of the current node. A false result means the pool ran out, not
// that the node leads nowhere.
bool CPathSearch::Expand(CWayPointMap& graph, CLayerPart& mover, std::int16_t current, const CPathWayPoint& goal,
                         CLineCollisionQuery& query)
{
    ++m_nExpansions;
    const CPathWayPoint& from = *m_Nodes[current].wayPoint;
    const std::uint32_t  fromIndex = m_Nodes[current].index;
    for (std::uint32_t segmentIndex : from.GetSegments()) {
        const CPathLineSegment* segment = graph.GetSegment(segmentIndex);
        const auto              n = static_cast<std::uint32_t>(segment->OtherEnd(static_cast<std::int32_t>(fromIndex)));
        CPathWayPoint*          to = graph.GetWayPoint(n);
        if (!to) continue;
        // A stamp from an earlier search makes m_NodeOf and m_Closed meaningless for this way
        // point, so both are read only when the stamp matches.
        const bool known = m_Stamp[n] == m_nSearch;
        if (known && m_Closed[n]) continue;
        if (!IsPassable(graph, mover, segmentIndex, from, *to)) continue;
        // Crossing costs at least the segment's length (the pass-through factor is 1 or more), so
        // an open way point whose f is no more than the cheapest crossing gives is not improved
        // through this segment: its straight-move test is spared.
        const float length = segment->GetLength();
        if (known && length >= 0.0f && m_Nodes[m_NodeOf[n]].f <= m_Nodes[current].g + length + Distance(*to, goal))
            continue;

        // The cost gathers in the query during the move test, so it is cleared first to keep one
        // crossing from being charged for another.
        query.ResetPassThroughCost();
        const float factor = TestStraightMove(from.GetPosition(), to->GetPosition(), mover, query, nullptr)
                                 ? kBlockedCost
                                 : query.TakePassThroughCost();
        const std::int16_t added = TakeFree();
        if (factor >= kBlockedThreshold) {
            GiveBack(added);
            continue;
        }
        CPathSearchNode& node = m_Nodes[added];
        // With g 50, a length of 40 and a factor of 1.5, the new g is 110; with 30 left to the
        // goal, f is 140.
        node.g = m_Nodes[current].g + length * factor;
        node.h = Distance(*to, goal);
        node.f = node.g + node.h;
        node.wayPoint = to;
        node.index = n;
        node.parent = current;

        if (known) {
            const std::int16_t existing = m_NodeOf[n];
            // Both nodes stand for the same way point and so have the same h: the smaller f is the
            // cheaper way here.
            if (m_Nodes[existing].f > node.f) {
                // The node must leave the heap before it is overwritten. The copy carries openSlot
                // -1 and a new f, so its old heap entry could no longer be found or trusted to be
                // in order.
                UnlinkOpen(existing);
                m_Nodes[existing] = node;
                InsertOpen(existing);
            }
            GiveBack(added);
            continue;
        }
        m_Stamp[n] = m_nSearch;
        m_NodeOf[n] = added;
        m_Closed[n] = 0;
        InsertOpen(added);
        // The next crossing would need a node to work in even if it only improved a known way
        // point, so the search ends here.
        if (m_nFree < 0) return false;
    }
    return true;
}

bool CPathSearch::Run(CWayPointMap& graph, CLayerPart& mover, std::uint32_t start, std::uint32_t goal,
                      CPointList& list, CLineCollisionQuery& query)
{
    // Every node back on the free list.
    for (std::int16_t i = 0; i < kPoolSize; ++i) m_Nodes[i].next = static_cast<std::int16_t>(i + 1 < kPoolSize ? i + 1 : -1);
    m_nFree = 0;
    m_nClosed = -1;
    m_nOpenCount = 0;
    m_nOpenings = 0;
    m_nExpansions = 0;
    const std::size_t count = graph.GetWayPointCount();
    if (m_Stamp.size() < count) {
        // The arrays only grow. New entries get stamp 0, which no search uses as its number, so
        // they read as not yet seen.
        m_Stamp.resize(count, 0);
        m_NodeOf.resize(count, -1);
        m_Closed.resize(count, 0);
    }
    if (++m_nSearch == 0) {  // the stamps wrapped: none may look current
        std::fill(m_Stamp.begin(), m_Stamp.end(), 0);
        m_nSearch = 1;
    }

    const CPathWayPoint& goalPoint = *graph.GetWayPoint(goal);
    const std::int16_t   first = TakeFree();
    m_Nodes[first].g = 0.0f;
    m_Nodes[first].h = Distance(*graph.GetWayPoint(start), goalPoint);
    m_Nodes[first].f = m_Nodes[first].h;
    m_Nodes[first].wayPoint = graph.GetWayPoint(start);
    m_Nodes[first].index = start;
    InsertOpen(first);
    m_Stamp[start] = m_nSearch;
    m_NodeOf[start] = first;
    m_Closed[start] = 0;

    // The mover out of its own way for the whole search: the tests of its segments then find it
    // flagged already and leave its flags alone.
    const CTemporaryExclusion excluded(&mover);

    const float radius = query.GetSecondValue();
    const float squaredRadius = radius * radius;
    const float scale = query.GetThirdValue();
    // The vertical distance is divided by the scale: at 0.5, a dy of 20 counts as 40.
    const float k = scale != 0.0f ? 1.0f / scale : 1.0f;  // a scale of 0 counts as 1
    for (;;) {
        if (m_nOpenCount == 0) return false;
        const std::int16_t current = m_Open[0];
        const CPathWayPoint& at = *m_Nodes[current].wayPoint;
        const float          dx = static_cast<float>(goalPoint.GetX() - at.GetX());
        const float          dy = static_cast<float>(goalPoint.GetY() - at.GetY()) * k;
        // With radius 50 and scale 0.5, an offset of 30 by 19 gives 900 + 1444 = 2344, below 2500,
        // and ends the search; 30 by 20 gives exactly 2500 and does not. A radius of 0 leaves only
        // the goal itself.
        if (m_Nodes[current].index == goal || (squaredRadius > 0.0f && dx * dx + dy * dy < squaredRadius)) {
            // The parents lead from the last node back to the start, so they are collected first
            // and then added in reverse.
            std::int16_t chain[kPoolSize];
            std::int16_t length = 0;
            for (std::int16_t node = current; node >= 0 && length < kPoolSize; node = m_Nodes[node].parent)
                chain[length++] = node;
            while (length > 0) list.AddPoint(m_Nodes[chain[--length]].wayPoint->GetPosition());
            return true;
        }
        const bool expanded = Expand(graph, mover, current, goalPoint, query);
        // Removed by its recorded slot rather than from the top, since insertions made while
        // expanding may have moved it.
        UnlinkOpen(current);
        m_Nodes[current].next = m_nClosed;
        m_nClosed = current;
        m_Closed[m_Nodes[current].index] = 1;
        if (!expanded) return false;
    }
}

// Temporary way points exist only between attach and detach, so each way out after the first
// attach has to detach whatever was added, or the graph would keep it.
bool CWayPointMap::FindPath(CWayPointPath& path, CLayerPart* mover, CPathPointListListCache& cache,
                            CLineCollisionQuery& query)
{
    cache.AcquireList(path);
    CPointList& list = *path.GetList();
    if (!mover || !mover->GetMap() || path.GetLength() > kMaxStraightLength) return false;

    query.ResetPassThroughCost();
    static CLineCollisionQuery s_DirectQuery;  // probes test the straight line as a normal move
    CLineCollisionQuery&       direct = query.IsPathTest() ? s_DirectQuery : query;
    direct.ResetPassThroughCost();
    if (!TestStraightMove(path.GetStartPoint(), path.GetEndPoint(), *mover, direct, nullptr) &&
        query.GetPassThroughCost() <= 1.0f) {
        list.AddPoint(path.GetStartPoint());
        list.AddPoint(path.GetEndPoint());
        return true;
    }

    const std::int32_t d = GetMaxDistToConnect();
    // The way point for a point: one within 4, else a temporary one on the point when a way
    // point lies within reach, else one within four times the reach.
    struct SEnd {
        std::uint32_t index = kNoIndex;
        std::uint32_t segments = 0;
        bool          temporary = false;
    };
    const auto attach = [&](const SIntPair& point, SEnd& end) {
        // Taken before a way point is added, so detach knows where the new segments begin: with 40
        // before and 43 after, those from 40 on are removed.
        end.segments = GetSegmentCount();
        if (FindNearestWayPoint(point, 4, query, &end.index, nullptr, false)) return true;
        if (FindNearestWayPoint(point, d, query, nullptr, nullptr, false)) {
            end.index = AddWayPoint(point);
            end.temporary = true;
            return true;
        }
        // With a reach of 50, a way point up to 200 away is accepted here. The product is formed
        // in 64 bits so that a large reach saturates instead of overflowing.
        return FindNearestWayPoint(point, SaturateToInt32(std::int64_t{4} * d), query, &end.index, nullptr, false);
    };
    const auto detach = [&](const SIntPair& point, const SEnd& end) {
        if (!end.temporary) return;
        RemoveWayPoint(point, query);
        RemoveSegmentsFrom(end.segments);
    };

    SEnd start;
    if (!attach(path.GetStartPoint(), start)) return false;
    list.AddPoint(GetWayPoint(start.index)->GetPosition());
    SEnd end;
    if (!attach(path.GetEndPoint(), end)) {
        detach(path.GetStartPoint(), start);
        return false;
    }
    bool found = false;
    // When both points attach to the same way point there is nothing to search, and the result is
    // false.
    if (start.index != end.index) {
        // The graph only leads to the end's way point, so the last stretch between it and the real
        // end point must be clear as well.
        found = CPathSearch::Get().Run(*this, *mover, start.index, end.index, list, query) &&
                !TestStraightMove(path.GetEndPoint(), GetWayPoint(end.index)->GetPosition(), *mover, query, nullptr);
    }
    // Undone in reverse order: the end was attached last, so its way point and segments lie behind
    // those of the start, whose stored segment count still holds when its turn comes.
    detach(path.GetEndPoint(), end);
    detach(path.GetStartPoint(), start);
    return found;
}
