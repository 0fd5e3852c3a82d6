// Building a map's way-point graph: way points along the outlines of the map's way-point
// polygons, then on a jittered grid, each where no static obstacle stands and no way point lies
// within the minimum spacing.

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/paths/WayPointBuild.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/WayPointsPolygon.h"
#include "rpg/world/sorting/SortList2D.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace LayerPartFlags;

constexpr float kClearanceFactor = 0.74f;
constexpr float kOutlineSpacingFactor = 0.9f;
// Polygons from a file may hold any coordinates, and an edge may be placed in up to a million
// steps: the outlines stop adding way points at this many, far more than the outlines of any
// map need.
constexpr std::uint32_t kMaxOutlineWayPoints = 32768;
// Way points placed along a long straight edge chain up in the position tree, so that each
// further place costs a walk along the chain. The outlines also stop once the tree's queries
// have visited this many nodes: several times what thousands of way points along ordinary
// outlines take, and a small fraction of a second.
constexpr std::uint64_t kMaxOutlineTreeVisits = 2000000;

SIntPair Rounded(float x, float y)
{
    return {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
}

struct SBuild {
    CWayPointMap&        graph;
    CLayer&              map;
    CLineCollisionQuery& query;
    float                clearance;
    std::uint32_t        limit = kMaxOutlineWayPoints;

    // A way point at the point unless an obstacle or a way point within the spacing is there.
    bool TryPlace(float x, float y)
    {
        if (graph.GetWayPointCount() >= limit) return false;
        if (IsWayPointSpotBlocked(map, x, y, clearance)) return false;
        const SIntPair at = Rounded(x, y);
        if (graph.FindNearestWayPoint(at, graph.GetMinDistBetweenWayPoints(), query, nullptr, nullptr, false))
            return false;
        graph.AddWayPoint(at);
        return true;
    }

    // Way points at k + 1 equal steps from `from` towards `to` (not at `to` itself).
    void PlaceAlong(const Poly2DPoint& from, const Poly2DPoint& to, Poly2DPoint& last, bool& placed)
    {
        const float spacing = static_cast<float>(graph.GetMaxDistToConnect()) * kOutlineSpacingFactor;
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float steps = spacing > 0.0f ? std::trunc(length / spacing) + 1.0f : 1.0f;
        if (!(steps < 1e6f)) return;  // a polygon from a file may hold any coordinates
        for (float k = 0.0f; k < steps && graph.GetTreeNodesVisited() <= kMaxOutlineTreeVisits; k += 1.0f) {
            const Poly2DPoint at{from.x + dx * k / steps, from.y + dy * k / steps};
            if (TryPlace(at.x, at.y)) {
                last = at;
                placed = true;
            }
        }
    }

    void PlaceOutline(const CWayPointsPolygon& part)
    {
        const CPoly2D* polygon = part.GetBoundsPolygon();
        if (!polygon || polygon->GetCount() < 3) return;
        // The last point closes the outline and is not used.
        const std::uint32_t n = polygon->GetCount() - 1;
        SFloatPoint         origin;
        part.GetPolygonOrigin(origin);
        const auto corner = [&](std::uint32_t k) {
            const Poly2DPoint& p = polygon->GetPoints()[(k + 1) % n];
            return Poly2DPoint{p.x + origin.x, p.y + origin.y};
        };
        Poly2DPoint last;
        bool        placed = false;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (i == n - 1 && !part.IncludesClosingSegment()) break;
            const Poly2DPoint a = corner(i);
            if (placed) PlaceAlong(last, a, last, placed);
            PlaceAlong(a, corner((i + 1) % n), last, placed);
        }
    }

    // The grid's places in columns [c0, c1) and rows [r0, r1): the middle one first, then the
    // four blocks around it, each the same way. Inserted in this order each place splits the
    // block around it and the position tree stays shallow; in row order each place would hang
    // below the one before it, and every query would walk rows of them. Each place draws its
    // jitter as it comes (dy, then dx); grid places never lie within the spacing of each other,
    // so the order changes no place taken, only the indices. Every block is smaller than the
    // one it lies in, in one direction at least, and none larger in the other: the recursion
    // ends within a few dozen levels.
    void PlaceGrid(std::int32_t c0, std::int32_t c1, std::int32_t r0, std::int32_t r1, float step)
    {
        if (c0 >= c1 || r0 >= r1) return;
        const std::int32_t c = c0 + (c1 - c0) / 2;
        const std::int32_t r = r0 + (r1 - r0) / 2;
        const std::int32_t dy = g_SecondRandom.RandomRange(-1, 1);
        const std::int32_t dx = g_SecondRandom.RandomRange(-1, 1);
        TryPlace(static_cast<float>(c) * step + static_cast<float>(dx), static_cast<float>(r) * step + static_cast<float>(dy));
        // Four blocks turning around the middle place, which none of them holds.
        PlaceGrid(c0, c, r0, r + 1, step);
        PlaceGrid(c, c1, r0, r, step);
        PlaceGrid(c + 1, c1, r, r1, step);
        PlaceGrid(c0, c + 1, r + 1, r1, step);
    }
};

// Places of a grid line with that step over [0, extent): 0, step, 2 step, ... while below it.
double GridLine(float extent, float step)
{
    return std::max(std::ceil(static_cast<double>(extent) / static_cast<double>(step)), 0.0);
}

}  // namespace

bool IsWayPointSpotBlocked(CLayer& map, float x, float y, float radius)
{
    const RECT area{static_cast<LONG>(std::trunc(x - radius - 1.0f)), static_cast<LONG>(std::trunc(y - radius - 1.0f)),
                    static_cast<LONG>(std::trunc(x + radius - 1.0f)), static_cast<LONG>(std::trunc(y + radius - 1.0f))};
    CObjectList* found = AcquireTempObjectList();
    map.GetSortList().AreaQuery(*found, &area, RectKind::kBounds, kActive | kCollideable,
                                kHasHitPoints | kTriesToCollide | kMarkedForDeletion, 0);
    bool blocked = false;
    for (std::uint32_t i = 0; i < found->GetCount() && !blocked; ++i) {
        auto*               part = static_cast<CLayerPart*>((*found)[i]);
        CLineCollisionQuery probe;
        probe.SetPathTest();
        CCheckIfShouldCalculateCollision_Message check(nullptr, &probe);
        part->HandleMessage(&check);
        if (!check.ShouldCalculate()) continue;
        const CPoly2D* shape = part->GetBoundsPolygon();
        if (!shape) continue;
        SFloatPoint origin;
        part->GetPolygonOrigin(origin);
        blocked = shape->IsPointNear(x - origin.x, y - origin.y, radius);
    }
    found->Clear();
    ReleaseTempObjectList(found);
    return blocked;
}

void CWayPointMap::Build(CLayer& map, float minSpacing, float connectDistance, CLineCollisionQuery& query,
                         std::uint64_t maxGridPlaces)
{
    Clear();
    const auto distance = [](float value) {
        return static_cast<std::uint32_t>(std::clamp(TruncateToInt32(value), 0, std::int32_t{kMaxDistance}));
    };
    m_nMinDist = distance(minSpacing);
    m_nMaxDistToConnect = distance(connectDistance);
    SBuild build{*this, map, query, minSpacing * kClearanceFactor};

    CObjectList* polygons = AcquireTempObjectList();
    map.GetSortList().ClassQuery(*polygons, CWayPointsPolygon::GetStaticClassInfo(), kStationary,
                                 kActive | kCollideable | kTriesToCollide | kHasHitPoints | kMarkedForDeletion, 0);
    for (std::uint32_t priority : {CWayPointsPolygon::kPrimary, CWayPointsPolygon::kSecondary}) {
        build.clearance = 0.0f;
        for (std::uint32_t i = 0; i < polygons->GetCount(); ++i) {
            const auto* part = static_cast<const CWayPointsPolygon*>((*polygons)[i]);
            if (part->GetInsertionPriority() == priority) build.PlaceOutline(*part);
        }
    }
    polygons->Clear();
    ReleaseTempObjectList(polygons);

    // The step lies between the spacing and the connect distance whatever the map's size, so
    // that row and column neighbours are always joined.
    const float step = (minSpacing + connectDistance) * 0.5f;
    if (!(step > 0.0f)) return;
    const double columns = GridLine(static_cast<float>(map.GetSaveData().GetWidth()), step);
    const double rows = GridLine(static_cast<float>(map.GetSaveData().GetHeight()), step);
    if (columns > kNoIndex || rows > kNoIndex || !(columns * rows <= static_cast<double>(maxGridPlaces))) return;
    // Room for every place, and for the segments to its row and column neighbours.
    const auto places = static_cast<std::size_t>(columns * rows);
    m_WayPoints.reserve(m_WayPoints.size() + places);
    m_Segments.reserve(m_Segments.size() + 2 * places);
    m_Tree.Reserve(m_WayPoints.size() + places + 2);
    build.clearance = minSpacing * kClearanceFactor;
    build.limit = kNoIndex;
    build.PlaceGrid(0, static_cast<std::int32_t>(columns), 0, static_cast<std::int32_t>(rows), step);
    m_Tree.Reserve(m_WayPoints.size() + 2);
}
