// The A* search over the way-point graph, and CWayPointMap::FindPath around it: the straight
// line first, then temporary way points at the start and end where the graph lacks them, the
// search, and the way points taken off again.

#include "rpg/ai/paths/PathSearch.h"

#include "rpg/ai/paths/StraightMove.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/world/Layer.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

constexpr float kMaxStraightLength = 1600.0f;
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
    for (std::int16_t i = 0; i < kPoolSize; ++i) m_Nodes[i].next = static_cast<std::int16_t>(i + 1 < kPoolSize ? i + 1 : -1);
    m_nFree = 0;
}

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

void CPathSearch::InsertOpen(std::int16_t node)
{
    // After the nodes of equal f: the first found of equals is expanded first.
    std::int16_t* link = &m_nOpen;
    while (*link >= 0 && m_Nodes[*link].f <= m_Nodes[node].f) link = &m_Nodes[*link].next;
    m_Nodes[node].next = *link;
    *link = node;
}

void CPathSearch::UnlinkOpen(std::int16_t node)
{
    std::int16_t* link = &m_nOpen;
    while (*link >= 0 && *link != node) link = &m_Nodes[*link].next;
    if (*link == node) *link = m_Nodes[node].next;
}

bool CPathSearch::IsPassable(CWayPointMap& graph, CLayerPart& mover, std::uint32_t index, const CPathWayPoint& from,
                             const CPathWayPoint& to)
{
    CPathLineSegment* segment = graph.GetSegment(index);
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
    case CPathLineSegment::kBlockedWhenTested: {
        CLineCollisionQuery normal;
        return !PointHits(mover, from, to, normal);
    }
    default: return false;
    }
}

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
        const bool known = m_Stamp[n] == m_nSearch;
        if (known && m_Closed[n]) continue;
        if (!IsPassable(graph, mover, segmentIndex, from, *to)) continue;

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
        node.g = m_Nodes[current].g + segment->GetLength() * factor;
        node.h = Distance(*to, goal);
        node.f = node.g + node.h;
        node.wayPoint = to;
        node.index = n;
        node.parent = current;

        if (known) {
            const std::int16_t existing = m_NodeOf[n];
            if (m_Nodes[existing].f > node.f) {
                UnlinkOpen(existing);
                const std::int16_t next = m_Nodes[existing].next;
                m_Nodes[existing] = node;
                m_Nodes[existing].next = next;
                InsertOpen(existing);
            }
            GiveBack(added);
            continue;
        }
        m_Stamp[n] = m_nSearch;
        m_NodeOf[n] = added;
        m_Closed[n] = 0;
        InsertOpen(added);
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
    m_nOpen = m_nClosed = -1;
    m_nExpansions = 0;
    const std::size_t count = graph.GetWayPointCount();
    if (m_Stamp.size() < count) {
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
    m_nOpen = first;
    m_Nodes[first].next = -1;
    m_Stamp[start] = m_nSearch;
    m_NodeOf[start] = first;
    m_Closed[start] = 0;

    const float radius = query.GetSecondValue();
    const float squaredRadius = radius * radius;
    const float scale = query.GetThirdValue();
    const float k = scale != 0.0f ? 1.0f / scale : 1.0f;  // a scale of 0 counts as 1
    for (;;) {
        const std::int16_t current = m_nOpen;
        if (current < 0) return false;
        const CPathWayPoint& at = *m_Nodes[current].wayPoint;
        const float          dx = static_cast<float>(goalPoint.GetX() - at.GetX());
        const float          dy = static_cast<float>(goalPoint.GetY() - at.GetY()) * k;
        if (m_Nodes[current].index == goal || (squaredRadius > 0.0f && dx * dx + dy * dy < squaredRadius)) {
            std::int16_t chain[kPoolSize];
            std::int16_t length = 0;
            for (std::int16_t node = current; node >= 0 && length < kPoolSize; node = m_Nodes[node].parent)
                chain[length++] = node;
            while (length > 0) list.AddPoint(m_Nodes[chain[--length]].wayPoint->GetPosition());
            return true;
        }
        const bool expanded = Expand(graph, mover, current, goalPoint, query);
        UnlinkOpen(current);
        m_Nodes[current].next = m_nClosed;
        m_nClosed = current;
        m_Closed[m_Nodes[current].index] = 1;
        if (!expanded) return false;
    }
}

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
        end.segments = GetSegmentCount();
        if (FindNearestWayPoint(point, 4, query, &end.index, nullptr, false)) return true;
        if (FindNearestWayPoint(point, d, query, nullptr, nullptr, false)) {
            end.index = AddWayPoint(point);
            end.temporary = true;
            return true;
        }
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
    if (start.index != end.index) {
        found = CPathSearch::Get().Run(*this, *mover, start.index, end.index, list, query) &&
                !TestStraightMove(path.GetEndPoint(), GetWayPoint(end.index)->GetPosition(), *mover, query, nullptr);
    }
    detach(path.GetEndPoint(), end);
    detach(path.GetStartPoint(), start);
    return found;
}
