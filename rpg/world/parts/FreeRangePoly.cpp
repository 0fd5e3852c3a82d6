/*
 * Keeps no position of its own: the coordinates asked for are computed from the polygon's points,
 * and a move translates those points. Moves and the flag changes that matter to the map both end
 * in OnPositionChanged, which hands the part to RefileAndRedraw. AddFlags and RemoveFlags let the
 * base class act first and then compare the flags before and after.
 */
#include "rpg/world/parts/FreeRangePoly.h"

#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/graphics2d/polygons/Poly2DProperty.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <cmath>

using namespace LayerPartFlags;

namespace {

constexpr float kLineHitMargin = 4.0f;

}  // namespace

IMPLEMENT_CLASS_INFO(CFreeRangePoly, CLayerPart, 4.0f)

void CFreeRangePoly::RegisterProperties(CClassInfo& info)
{
    using C = CFreeRangePoly;
    info.AddProperty(new CPoly2DProperty("Polygon", MemberOffset(&C::m_polygon), sizeof(CPoly2D), 1, nullptr));
    info.AddProperty(new CFloatPairProperty("Center Position Offset", MemberOffset(&C::m_centerOffset),
                                            sizeof(SFloatPoint), 0, 0.0f, 0.0f, nullptr));
}

bool CFreeRangePoly::GetScreenRect(RECT& out, int kind, const POINT* offset) const
{
    if (kind == RectKind::kPosition) {
        SFloatPoint p;
        GetMapPosition(p);
        const LONG x = RoundToBoundedInt(p.x), y = RoundToBoundedInt(p.y);
        out = {x, y, x + 1, y + 1};
    } else if (kind >= 0 && kind <= RectKind::kSorting) {
        out = m_polygon.GetBounds();
    } else {
        return false;
    }
    if (offset) {
        out.left += offset->x;
        out.right += offset->x;
        out.top += offset->y;
        out.bottom += offset->y;
    }
    return true;
}

bool CFreeRangePoly::HitTest(std::int32_t x, std::int32_t y, int) const
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return m_polygon.IsClosed() ? m_polygon.ContainsPoint(fx, fy) : m_polygon.IsPointNear(fx, fy, kLineHitMargin);
}

void CFreeRangePoly::SetPosition(float x, float y)
{
    // The shift is the distance from the first point to the target, so that point lands on (x, y)
    // and the shape is kept. With a first point of (10, 20), SetPosition(15, 18) moves each point
    // by (5, -2).
    m_polygon.Translate(x - GetX(), y - GetY());
    OnPositionChanged();
}

float CFreeRangePoly::GetX() const { return m_polygon.IsEmpty() ? 0.0f : m_polygon.GetPoints()[0].x; }
float CFreeRangePoly::GetY() const { return m_polygon.IsEmpty() ? 0.0f : m_polygon.GetPoints()[0].y; }
std::int32_t CFreeRangePoly::GetXInt() const { return RoundToBoundedInt(GetX()); }
std::int32_t CFreeRangePoly::GetYInt() const { return RoundToBoundedInt(GetY()); }

void CFreeRangePoly::GetMapPosition(SFloatPoint& out) const
{
    out = {m_polygon.GetCentroidX() + m_centerOffset.x, m_polygon.GetCentroidY() + m_centerOffset.y};
}

void CFreeRangePoly::SetBoundsPolygon(const CPoly2D* polygon)
{
    if (polygon) m_polygon.SetPoints(polygon->GetPoints().data(), polygon->GetCount());
}

void CFreeRangePoly::RefileOnFlagChange(std::uint32_t old, std::uint32_t bits)
{
    // Setting a bit that is already set, or clearing one that is not, leaves the part where it is
    // filed.
    if (old == m_nFlags) return;
    // The deletion mark counts only while it is being set; clearing it alone does not refile the
    // part.
    const bool marking = (bits & kMarkedForDeletion) && (m_nFlags & kMarkedForDeletion);
    if (marking || (bits & (kVisible | kStationary | kMarker | kActive))) OnPositionChanged();
}

void CFreeRangePoly::AddFlags(std::uint32_t bits)
{
    // Taken before the base call, which overwrites m_nFlags.
    const std::uint32_t old = m_nFlags;
    CLayerPart::AddFlags(bits);
    RefileOnFlagChange(old, bits);
}

void CFreeRangePoly::RemoveFlags(std::uint32_t bits)
{
    const std::uint32_t old = m_nFlags;
    CLayerPart::RemoveFlags(bits);
    RefileOnFlagChange(old, bits);
}

void CFreeRangePoly::OnPositionChanged() { RefileAndRedraw(*this); }
