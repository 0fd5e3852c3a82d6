// Building a map's way-point graph: way points along the outlines of the map's way-point
// polygons, then on a jittered grid, each where no static obstacle stands and no way point lies
// within the minimum spacing.

#include "rpg/ai/base/CollisionMessages.h"
#include "rpg/ai/paths/WayPointBuild.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/ObjectList.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/Layer.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/parts/WayPointsPolygon.h"
#include "rpg/world/sorting/SortList2D.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace LayerPartFlags;

constexpr float kClearanceFactor = 0.74f;
constexpr float kOutlineSpacingFactor = 0.9f;
// A map from a file may be as large as the sort list allows and its polygons may hold any
// coordinates: the build stops adding way points at this many, and widens its grid so that the
// grid alone never asks for more than half as many places.
constexpr std::size_t kMaxWayPoints = 32768;

SIntPair Rounded(float x, float y)
{
    return {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
}

struct SBuild {
    CWayPointMap&        graph;
    CLayer&              map;
    CLineCollisionQuery& query;
    float                clearance;

    // A way point at the point unless an obstacle or a way point within the spacing is there.
    bool TryPlace(float x, float y)
    {
        if (graph.GetWayPointCount() >= kMaxWayPoints) return false;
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
        for (float k = 0.0f; k < steps; k += 1.0f) {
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
};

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

void CWayPointMap::Build(CLayer& map, float minSpacing, float connectDistance, CLineCollisionQuery& query)
{
    Clear();
    m_nMinDist = static_cast<std::uint32_t>(minSpacing > 0.0f ? minSpacing : 0.0f);
    m_nMaxDistToConnect = static_cast<std::uint32_t>(connectDistance > 0.0f ? connectDistance : 0.0f);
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

    build.clearance = minSpacing * kClearanceFactor;
    float step = (minSpacing + connectDistance) * 0.5f;
    if (!(step > 0.0f)) return;
    const float width = static_cast<float>(map.GetSaveData().GetWidth());
    const float height = static_cast<float>(map.GetSaveData().GetHeight());
    const float places = (width / step) * (height / step);
    constexpr float kMaxGridPlaces = kMaxWayPoints / 2;  // the rest stay free for the outlines
    if (places > kMaxGridPlaces) step *= std::sqrt(places / kMaxGridPlaces);
    // Places go into the quadtree row by row, and a row inserted in order deepens it by one node
    // per place: a long narrow map would make every neighbour query walk the whole row.
    constexpr float kMaxGridLine = 512.0f;
    step = std::max({step, width / kMaxGridLine, height / kMaxGridLine});
    for (std::int32_t row = 0; static_cast<float>(row) * step < height; ++row) {
        for (std::int32_t column = 0; static_cast<float>(column) * step < width; ++column) {
            const std::int32_t dy = g_SecondRandom.RandomRange(-1, 1);
            const std::int32_t dx = g_SecondRandom.RandomRange(-1, 1);
            build.TryPlace(static_cast<float>(column) * step + static_cast<float>(dx),
                           static_cast<float>(row) * step + static_cast<float>(dy));
        }
    }
    m_Tree.Reserve(m_WayPoints.size() + 2);
}
