/*
 * Draws a border as nested line rectangles whose number follows the font size, so bevels grow with
 * the text.
 */
#include "rpg/windows/themes/Bevel.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/base/ToolkitState.h"

void DrawBevel(CFont* font, CFrameInterface& frame, const RECT& rect, bool raised, std::uint32_t edges, bool strong)
{
    // A base height of 12 gives two rings; below 5, or without a font, nothing is drawn.
    const std::int32_t rings = font ? font->GetBaseHeight() / 5 : 0;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const CColor& light  = GetShadeColour(strong ? kShadeStrongLight : kShadeLight);
    const CColor& shadow = GetShadeColour(strong ? kShadeStrongShadow : kShadeShadow);
    const CColor& first  = raised ? light : shadow;
    const CColor& second = raised ? shadow : light;
    for (std::int32_t i = 0; i < rings; ++i) {
        const std::int32_t l = rect.left + i, t = rect.top + i, r = rect.right - 1 - i, b = rect.bottom - 1 - i;
        // Stops when the rings meet: a 3 x 3 rectangle has room for two.
        if (r < l || b < t) break;
        if (edges & kBevelLeft) frame.DrawLine(l, t, l, b, &first);
        if (edges & kBevelTop) frame.DrawLine(l, t, r, t, &first);
        // Starting one pixel in keeps the second colour off the top-right and bottom-left corners.
        if (edges & kBevelRight) frame.DrawLine(r, t + 1, r, b - 1, &second);
        if (edges & kBevelBottom) frame.DrawLine(l + 1, b, r, b, &second);
    }
}
