// Where parts may stand on a map: the part that blocks a part at a place, the nearest free
// place for a part, and the surface under a point.

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/lists/GroundTextureFrame.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/models/Model.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/textures/SurfaceType.h"

#include <cmath>

namespace {

using namespace LayerPartFlags;

// A search that data can make arbitrarily fine (a tiny part, a huge distance) stops here.
constexpr std::uint32_t kMaxPlaceProbes = 1u << 20;

// Whether the two parts collide at all and neither passes through the other: both are asked
// whether to test the pair (the part first), then whether the other passes (the candidate first).
bool Collides(CLayerPart& part, CLayerPart& candidate, CLineCollisionQuery& query)
{
    CCheckIfShouldCalculateCollision_Message partAsked(&candidate, &query);
    part.HandleMessage(&partAsked);
    if (!partAsked.ShouldCalculate()) return false;
    CCheckIfShouldCalculateCollision_Message candidateAsked(&part, &query);
    candidate.HandleMessage(&candidateAsked);
    if (!candidateAsked.ShouldCalculate()) return false;
    CWasCollision_CheckIfShouldPassThrough_Message candidatePass(&part, &query);
    candidate.HandleMessage(&candidatePass);
    if (candidatePass.ShouldPassThrough()) return false;
    CWasCollision_CheckIfShouldPassThrough_Message partPass(&candidate, &query);
    part.HandleMessage(&partPass);
    return !partPass.ShouldPassThrough();
}

// The offset from the part's map position to where its polygon is placed.
SFloatPoint PolygonOffset(const CLayerPart& part)
{
    SFloatPoint origin, map;
    part.GetPolygonOrigin(origin);
    part.GetMapPosition(map);
    return {origin.x - map.x, origin.y - map.y};
}

bool Blocks(CLayerPart& part, CLayerPart& candidate, CLineCollisionQuery& query, const CPoly2D& polygon,
            const SFloatPoint& at)
{
    return &candidate != &part && Collides(part, candidate, query) && candidate.OverlapsPolygon(polygon, at);
}

bool IsPositiveFinite(float value) { return std::isfinite(value) && value > 0.0f; }

}  // namespace

CLayerPart* CLayer::FindBlockingPart(CLayerPart& part, CLineCollisionQuery& query, const SFloatPoint& mapPoint,
                                     const CClassInfo* preferred, std::uint32_t required, std::uint32_t excluded)
{
    const CPoly2D* polygon = part.GetBoundsPolygon();
    if (!polygon) return nullptr;
    const SFloatPoint offset = PolygonOffset(part);
    const SFloatPoint at{mapPoint.x + offset.x, mapPoint.y + offset.y};
    RECT              area;
    polygon->GetBoundsAt({at.x, at.y}, &area);
    CObjectList* found = AcquireTempObjectList();
    GetSortList().AreaQuery(*found, &area, RectKind::kBounds, required, excluded, 0);
    CLayerPart* answer = nullptr;
    for (std::uint32_t i = 0; i < found->GetCount(); ++i) {
        auto* candidate = static_cast<CLayerPart*>((*found)[i]);
        if (!Blocks(part, *candidate, query, *polygon, at)) continue;
        answer = candidate;
        if (!preferred || candidate->IsKindOf(preferred)) break;
    }
    found->Clear();
    ReleaseTempObjectList(found);
    return answer;
}

CLayerPart* CLayer::FindBlockingPartAtMapPosition(CLayerPart& part, CLineCollisionQuery& query,
                                                  const CClassInfo* preferred, std::uint32_t required,
                                                  std::uint32_t excluded)
{
    SFloatPoint map;
    part.GetMapPosition(map);
    return FindBlockingPart(part, query, map, preferred, required, excluded);
}

bool CLayer::FindPlaceForPart(CLayerPart& part, CLineCollisionQuery& query, SFloatPoint& point, float maxDistance,
                              float verticalScale, bool fine)
{
    const CPoly2D* polygon = part.GetBoundsPolygon();
    if (!polygon) return false;
    if (!FindBlockingPart(part, query, point, nullptr, kActive | kCollideable, kTemporarilyExcluded)) return true;

    const float radius = polygon->GetMeanHalfExtent();
    const float angleStep = (fine ? 0.2f : 0.75f) * radius / maxDistance;
    const float radialStep = (fine ? 0.2f : 0.5f) * radius;
    // A zero or undefined step would never reach the end of its ring or of the search.
    if (!IsPositiveFinite(angleStep) || !IsPositiveFinite(radialStep) || !std::isfinite(verticalScale)) return false;

    SFloatPoint map;
    part.GetMapPosition(map);
    const float base = TruncateToBoundedInt(point.x) == TruncateToBoundedInt(map.x) &&
                               TruncateToBoundedInt(point.y) == TruncateToBoundedInt(map.y)
                           ? 0.0f
                           : std::atan2(map.x - point.x, map.y - point.y);
    const SFloatPoint offset = PolygonOffset(part);

    RECT area;
    polygon->GetBoundsAt({point.x + offset.x, point.y + offset.y}, &area);
    const std::int32_t wide = CeilToBoundedInt(maxDistance), tall = CeilToBoundedInt(maxDistance * verticalScale);
    area = {area.left - wide, area.top - tall, area.right + wide, area.bottom + tall};
    CObjectList* found = AcquireTempObjectList();
    GetSortList().AreaQuery(*found, &area, RectKind::kBounds, kActive | kCollideable, kTemporarilyExcluded, 0);

    float         distance = radialStep, a = 0.0f;
    std::uint32_t probes = 0, ringProbes = 0;
    SFloatPoint   probe;
    // The next probe: base + a and base - a alternately, a growing by a step after each; a ring
    // ends when a reaches pi, and every ring starts on the base + a side, whatever the number of
    // probes the ring before had. False when the search has gone as far as it may.
    const auto nextProbe = [&]() {
        if (a >= kPi) {
            distance += radialStep;
            a = 0.0f;
            ringProbes = 0;
        }
        if (distance >= maxDistance || probes >= kMaxPlaceProbes) return false;
        const float angle = ringProbes % 2 == 0 ? base + a : base - a;
        probe = {point.x + std::sin(angle) * distance, point.y + std::cos(angle) * distance * verticalScale};
        a += angleStep;
        ++probes;
        ++ringProbes;
        return true;
    };
    bool          placed = nextProbe();
    bool          changed = false;
    std::uint32_t i = 0;
    while (placed) {
        if (i == found->GetCount()) {
            if (!changed) break;
            changed = false;  // a moved probe is checked against every candidate again
            i = 0;
            continue;
        }
        const SFloatPoint at{probe.x + offset.x, probe.y + offset.y};
        if (Blocks(part, *static_cast<CLayerPart*>((*found)[i]), query, *polygon, at)) {
            placed = nextProbe();
            changed = true;
            continue;
        }
        ++i;
    }
    found->Clear();
    ReleaseTempObjectList(found);
    if (placed) point = {probe.x + offset.x, probe.y + offset.y};
    return placed;
}

CSurfaceType* CLayer::GetSurfaceTypeAt(const SFloatPoint& point)
{
    const POINT at{RoundToBoundedInt(point.x), RoundToBoundedInt(point.y)};
    auto&       types = GetSurfaceTypeList();
    CLayerPart* ground = FindPartAt(at, 1, nullptr, 0, kTemporarilyExcluded, 0);
    if (ground && ground->IsKindOf(CEntityBase::GetStaticClassInfo())) {
        const CModel* model = static_cast<CEntityBase*>(ground)->GetModel();
        if (model && model->GetSurfaceType() < types.GetCount()) return types.GetAt(model->GetSurfaceType());
    }
    const CPlasmaTileMap* terrain = GetSaveData().GetTerrain();
    const CFrame*         frame = terrain ? terrain->GetGroundTextureAt(at.x, at.y) : nullptr;
    if (!frame || !frame->IsKindOf(CGroundTextureFrame::GetStaticClassInfo())) return nullptr;
    const std::uint32_t type = static_cast<const CGroundTextureFrame*>(frame)->GetSurfaceType();
    return type < types.GetCount() ? types.GetAt(type) : nullptr;
}
