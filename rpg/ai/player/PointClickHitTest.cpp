/*
 * Supplies the tests behind ForEachPartUnderPoint: an area query collects candidates, then each is
 * tested by pixel or by size.
 */
#include "rpg/ai/player/PointClickHitTest.h"

#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/sorting/SortList2D.h"

namespace {

// A flag of the map's queries that keeps a part out of every pick.
constexpr std::uint32_t kNeverPicked = 0x1000000;
constexpr int           kHitAnyDrawnPixel = 0;

}  // namespace

void CollectPartsNearPoint(CLayer& map, std::int32_t x, std::int32_t y, CObjectList& out)
{
    using namespace LayerPartFlags;
    const RECT square{x - 1, y - 1, x + 1, y + 1};
    map.GetSortList().AreaQuery(out, &square, RectKind::kDrawn, kVisible | kActive, kMarkedForDeletion | kNeverPicked,
                                0);
    // ForEachPartUnderPoint walks this list from its end, so the back-to-front order is what makes
    // the frontmost part come first.
    out.SortByDepth();
}

bool IsPixelUnderPoint(const CLayerPart& part, std::int32_t x, std::int32_t y)
{
    return part.HitTest(x, y, kHitAnyDrawnPixel);
}

bool IsSmallEnoughToPickByRectangle(const CLayerPart& part)
{
    RECT drawn;
    if (!part.GetScreenRect(drawn, RectKind::kDrawn, nullptr)) return false;
    // Both sides must be under the limit: 159 by 159 passes, 160 by 20 does not.
    return drawn.right - drawn.left < kPickByRectangleBelow && drawn.bottom - drawn.top < kPickByRectangleBelow;
}
