// CLayerPart: positions, angles, distances and the area operations through the map's sort list.
#include "rpg/world/parts/LayerPart.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>
#include <cmath>

namespace {

// Corrects by at most one turn, which is enough for the difference of two angles that each lie
// within 0 to one turn. A delta of 5.0 becomes about -1.28, the shorter way round.
float WrapToHalfTurn(float delta)
{
    if (delta > kPi) delta -= kTwoPi;
    if (delta < -kPi) delta += kTwoPi;
    return delta;
}

}  // namespace

// ---- what a part without a place of its own answers ----------------------------------------------

std::uint32_t  CLayerPart::WriteToBlock(CMessageBlock&, bool) { return 0; }
void           CLayerPart::ReadFromBlock(CMessageBlock&) {}
bool           CLayerPart::GetScreenRect(RECT&, int, const POINT*) const { return false; }
bool           CLayerPart::HitTest(std::int32_t, std::int32_t, int) const { return false; }
void           CLayerPart::SetPosition(float, float) {}
// Writes zeros instead of leaving out alone, so a caller may pass an unset point and still do sums
// with it.
void           CLayerPart::GetPosition(SFloatPoint& out) const { out = {}; }
float          CLayerPart::GetX() const { return 0.0f; }
float          CLayerPart::GetY() const { return 0.0f; }
const CPoly2D* CLayerPart::GetBoundsPolygon() const { return nullptr; }
void           CLayerPart::SetBoundsPolygon(const CPoly2D*) {}
void           CLayerPart::GetPolygonOrigin(SFloatPoint& out) const { out = {}; }
std::int32_t   CLayerPart::GetXInt() const { return 0; }
std::int32_t   CLayerPart::GetYInt() const { return 0; }
const char*    CLayerPart::GetTypeName() const { return GetClassInfo()->GetShortName(); }
void           CLayerPart::OnPositionChanged() {}

void CLayerPart::GetAbsolutePosition(SFloatPoint& out) const
{
    GetPosition(out);
    // The walk starts at the parent, so the part's own position is counted once.
    AddAncestorOffsets(out);
}

// The map position is the centroid of the bounds polygon, placed at the polygon's origin. A part
// without a polygon falls back to its plain position, so the two can differ from part to part.
void CLayerPart::GetMapPosition(SFloatPoint& out) const
{
    const CPoly2D* polygon = GetBoundsPolygon();
    if (!polygon) {
        GetPosition(out);
        return;
    }
    GetPolygonOrigin(out);
    out.x += polygon->GetCentroidX();
    out.y += polygon->GetCentroidY();
}

FloatPoint CLayerPart::GetMapPosition() const
{
    SFloatPoint p;
    GetMapPosition(p);
    return {p.x, p.y};
}

// Shifts the position by the gap between the wanted and the current map position. With x at 10,
// the map position at 14 and a target of 20, the new x is 10 - 14 + 20 = 16. This lands on the
// target as long as the polygon moves along with the position.
void CLayerPart::SetMapPosition(const SFloatPoint& point)
{
    SFloatPoint local, map;
    GetPosition(local);
    GetMapPosition(map);
    SetPosition(local.x - map.x + point.x, local.y - map.y + point.y);
}

void CLayerPart::AddAncestorOffsets(SFloatPoint& point) const
{
    for (const CLayerPart* part = m_pParent; part; part = part->m_pParent) {
        SFloatPoint offset;
        part->GetPosition(offset);
        point.x += offset.x;
        point.y += offset.y;
    }
}

void CLayerPart::AddAncestorOffsets3D(float& x, float& y, float& z) const
{
    for (const CLayerPart* part = m_pParent; part; part = part->m_pParent) {
        SFloatPoint offset;
        part->GetPosition(offset);
        x += offset.x;
        y += offset.y;
        // Height comes from GetRenderingHeight, since GetPosition only yields x and y.
        z += static_cast<float>(part->GetRenderingHeight());
    }
}

// Undoes AddAncestorOffsets3D, apart from float rounding, provided the parent chain and its
// positions have not changed in between. The two loops must stay in step.
void CLayerPart::RemoveAncestorOffsets3D(float& x, float& y, float& z) const
{
    for (const CLayerPart* part = m_pParent; part; part = part->m_pParent) {
        SFloatPoint offset;
        part->GetPosition(offset);
        x -= offset.x;
        y -= offset.y;
        z -= static_cast<float>(part->GetRenderingHeight());
    }
}

float CLayerPart::GetDistanceMovedSquared() const
{
    SFloatPoint now, before;
    GetPosition(now);
    GetPreviousPosition(before);
    return (now.x - before.x) * (now.x - before.x) + (now.y - before.y) * (now.y - before.y);
}

// Measures from the map position, with the y difference divided by k, so k must not be zero.
// Without a lead, or with a zero one, the result is the plain direction to the target. A lead
// shorter than the distance is subtracted from the target first.
float CLayerPart::GetAngleToPosition(const SFloatPoint& target, const SFloatPoint* lead, float k) const
{
    SFloatPoint o;
    GetMapPosition(o);
    if (!lead || (lead->x == 0.0f && lead->y == 0.0f)) return TableAtan2((target.y - o.y) / k, target.x - o.x);
    const float leadSquared = lead->x * lead->x + lead->y * lead->y;
    const float distanceSquared = (o.x - target.x) * (o.x - target.x) + (o.y - target.y) * (o.y - target.y);
    if (leadSquared < distanceSquared)
        return TableAtan2(((target.y - lead->y) - o.y) / k, (target.x - lead->x) - o.x);
    // A lead at least as long as the distance would put the shifted point on or behind this part.
    // With a target 5 to the right and a lead of (10, 0), subtracting gives -5 and turns the aim
    // round. So the lead is split into p along the facing and q across it, and its angle is taken
    // off the direct one. With facing 0 and k 1 the example gives 0.
    const float wx = lead->x, wy = lead->y / k;
    float sine, cosine;
    TableSinCos(GetFacingAngle(), sine, cosine);
    const float p = cosine * wx + sine * wy;
    const float q = (cosine * wy - sine * wx) * k;
    float angle = TableAtan2((target.y - o.y) / k, target.x - o.x) - TableAtan2(q, p);
    // One correction each way brings the difference of the two angles back into a single turn.
    if (angle < 0.0f) angle += kTwoPi;
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

float CLayerPart::GetAngleToPart(const CLayerPart& part, const SFloatPoint* lead, float k) const
{
    SFloatPoint target;
    part.GetMapPosition(target);
    return GetAngleToPosition(target, lead, k);
}

float CLayerPart::GetRelativeAngleToPosition(const SFloatPoint& target, const SFloatPoint* lead, float k) const
{
    // Zero means straight ahead; the result runs up to half a turn to either side of the facing.
    return WrapToHalfTurn(GetAngleToPosition(target, lead, k) - GetFacingAngle());
}

float CLayerPart::GetRelativeAngleToPart(const CLayerPart& part, const SFloatPoint* lead, float k) const
{
    SFloatPoint target;
    part.GetMapPosition(target);
    return GetRelativeAngleToPosition(target, lead, k);
}

// Only the y difference is scaled, and before squaring: a gap of 3 by 4 with s at 2 gives 9 + 64 =
// 73.
float CLayerPart::DistanceSquaredToPoint(const CLayerPart& part, const SFloatPoint& point, float s)
{
    SFloatPoint a;
    part.GetMapPosition(a);
    const float dx = a.x - point.x, dy = (a.y - point.y) * s;
    return dx * dx + dy * dy;
}

float CLayerPart::DistanceSquared(const CLayerPart& a, const CLayerPart& b, float s)
{
    SFloatPoint p;
    b.GetMapPosition(p);
    return DistanceSquaredToPoint(a, p, s);
}

bool CLayerPart::IsWithinDistance(const CLayerPart& a, const CLayerPart& b, float distance, float s)
{
    // Compares squares to spare a root; a part exactly at the distance counts as within.
    return distance * distance >= DistanceSquared(a, b, s);
}

float CLayerPart::GetScaledDistanceSquared(const CLayerPart& a, const CLayerPart& b, float yScale)
{
    // Here the scale divides instead of multiplying, so yScale must not be zero. At 0.5, a y gap
    // of 10 counts as 20.
    return DistanceSquared(a, b, 1.0f / yScale);
}

// ---- area -----------------------------------------------------------------------------------------

bool CLayerPart::SendMessageInBox(CMessage* message, float w, float h, std::uint32_t required, std::uint32_t excluded,
                                  std::uint32_t anyOf)
{
    if (!m_pMap) return false;
    // A negative h asks for the default derived from w; zero is kept as a real height. Both are
    // half extents, so a w of 50 covers 100 across.
    if (h < 0.0f) h = w * kMapVerticalScale;
    SFloatPoint o;
    GetMapPosition(o);
    const RECT box{TruncateToBoundedInt(o.x - w), TruncateToBoundedInt(o.y - h), TruncateToBoundedInt(o.x + w),
                   TruncateToBoundedInt(o.y + h)};
    return m_pMap->SendMessageToPartsInArea(message, box, required, excluded, anyOf);
}

void CLayerPart::SendMessageInRadius(CMessage* message, float radius, std::uint32_t required, std::uint32_t excluded,
                                     std::uint32_t anyOf)
{
    if (!m_pMap) return;
    SFloatPoint o;
    GetMapPosition(o);
    m_pMap->SendMessageToPartsInRadius(message, o, radius, required, excluded, anyOf);
}

// Gathers candidates by area, by name or both, then keeps the closest one that passes the radius,
// cone and exclusion tests. Null means no map, no cells, a radius of zero or less, or no match.
CLayerPart* CLayerPart::FindNearestPart(float r, std::uint32_t required, std::uint32_t excluded, const char* name,
                                        std::uint32_t anyOf, float coneHalfAngle, const CObjectList* exclusions)
{
    if (r <= 0.0f || !m_pMap) return nullptr;
    CSortList2D& sortList = m_pMap->GetSortList();
    if (!sortList.HasCells()) return nullptr;
    SFloatPoint o;
    GetMapPosition(o);
    const LONG x = RoundToBoundedInt(o.x), y = RoundToBoundedInt(o.y), ir = TruncateToBoundedInt(r);
    const RECT box{x - ir, y - ir, x + ir, y + ir};
    // The list is borrowed and must go back through ReleaseTempObjectList. The early returns all
    // stand above this line, and a new one below it would have to release the list first.
    CObjectList* candidates = AcquireTempObjectList();
    candidates->Clear();
    // With anyOf at zero and no name neither search runs, and the result is null. The name search
    // takes no box, so the distance test below is what holds its finds to the radius.
    if (anyOf != 0) sortList.CollectInArea(*candidates, &box, RectKind::kBounds, required, excluded, anyOf, true);
    if (name && *name)
        sortList.CollectByName(*candidates, name, static_cast<std::int32_t>(std::strlen(name)), required, excluded, 0,
                               false);
    // A cone of zero, or of half a turn and more, means every direction is accepted.
    const bool cone = coneHalfAngle != 0.0f && coneHalfAngle < kPi;
    // Starts at the squared radius and shrinks with each find. The comparison is strict, so a part
    // exactly at r is not found, and of two equally near parts the one met first in this backward
    // walk stays.
    float best = r * r;
    CLayerPart* nearest = nullptr;
    for (std::uint32_t i = candidates->GetCount(); i-- > 0;) {
        auto* candidate = static_cast<CLayerPart*>((*candidates)[i]);
        if (candidate == this) continue;
        SFloatPoint p;
        candidate->GetMapPosition(p);
        const float squared = (p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y);
        if (!(squared < best)) continue;
        // Runs after the distance test, so the angle is worked out only for candidates that could
        // win.
        if (cone && std::fabs(WrapToHalfTurn(GetAngleToPosition(p, nullptr, 1.0f) - GetFacingAngle())) > coneHalfAngle)
            continue;
        bool excludedPart = false;
        for (std::uint32_t j = 0; exclusions && j < exclusions->GetCount() && !excludedPart; ++j)
            excludedPart = (*exclusions)[j] == candidate;
        // Must come before best is lowered; otherwise an excluded part would hide allowed ones
        // farther away.
        if (excludedPart) continue;
        best = squared;
        nearest = candidate;
    }
    candidates->Clear();
    ReleaseTempObjectList(candidates);
    return nearest;
}

// Only ever grows rect, so the caller has to fill it with a valid rectangle first. Children that
// are null or have no rectangle are passed over, and the result is true even if none contributed.
bool CLayerPart::UnionChildScreenRects(RECT& rect, int kind, const POINT* offset) const
{
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i) {
        const CLayerPart* child = GetChild(i);
        RECT r;
        if (!child || !child->GetScreenRect(r, kind, offset)) continue;
        rect = {std::min(rect.left, r.left), std::min(rect.top, r.top), std::max(rect.right, r.right),
                std::max(rect.bottom, r.bottom)};
    }
    return true;
}

// Each polygon is tested at its own origin: this part's from GetPolygonOrigin, the other at the
// given position. A part without a polygon overlaps nothing.
bool CLayerPart::OverlapsPolygon(const CPoly2D& polygon, const SFloatPoint& position) const
{
    const CPoly2D* own = GetBoundsPolygon();
    if (!own) return false;
    SFloatPoint origin;
    GetPolygonOrigin(origin);
    return own->Intersects({origin.x, origin.y}, &polygon, {position.x, position.y});
}
