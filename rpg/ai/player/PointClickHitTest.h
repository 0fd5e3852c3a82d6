#pragma once
// The cursor hit test of the point-and-click controller: which of the map's parts lie under a
// map point, frontmost first. The map's area index gives the parts whose drawn rectangle touches
// the 3 x 3 pixel square around the point (visible, active, not being deleted); a part is under
// the cursor when one of its drawn pixels covers the point, or, failing every pixel, when its
// drawn rectangle is smaller than 160 pixels both ways (small parts are easy to miss by a
// pixel). Main thread only.

#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdint>

class CLayer;

// Parts are taken while `take` answers false (it answers true once it has all it wants).
// `skip` (the character) is never offered.
template <typename Take>
void ForEachPartUnderPoint(CLayer& map, std::int32_t x, std::int32_t y, const CLayerPart* skip, Take take);

// The parts whose drawn rectangle touches the 3 x 3 square around the point, in drawing order
// (back to front).
void CollectPartsNearPoint(CLayer& map, std::int32_t x, std::int32_t y, CObjectList& out);
bool IsPixelUnderPoint(const CLayerPart& part, std::int32_t x, std::int32_t y);
bool IsSmallEnoughToPickByRectangle(const CLayerPart& part);

// The largest drawn width or height of a part picked by its rectangle alone.
inline constexpr std::int32_t kPickByRectangleBelow = 160;

template <typename Take>
void ForEachPartUnderPoint(CLayer& map, std::int32_t x, std::int32_t y, const CLayerPart* skip, Take take)
{
    CObjectList near;
    CollectPartsNearPoint(map, x, y, near);
    bool done = false;
    for (std::uint32_t i = near.GetCount(); i-- > 0 && !done;) {
        auto* part = static_cast<CLayerPart*>(near[i]);
        if (part != skip && IsPixelUnderPoint(*part, x, y)) done = take(part);
    }
    for (std::uint32_t i = near.GetCount(); i-- > 0 && !done;) {
        auto* part = static_cast<CLayerPart*>(near[i]);
        if (part != skip && IsSmallEnoughToPickByRectangle(*part)) done = take(part);
    }
    near.Clear();
}
