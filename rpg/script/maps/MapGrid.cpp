/*
 * Draws the lines at the cell edges of a map area and, where they fit, a label in each cell.
 * DrawMapGrid first decides whether lines and labels can be drawn at all, then turns the area into
 * row and column ranges and gets each position from Scaled. Labels are written during the row
 * pass; the column pass draws lines only.
 */
#include "rpg/script/maps/MapGrid.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/fonts/Font.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kMinimumCell = 3.0f;

// Rounds once, after the whole product, so errors do not add up: index 3 with cells of 256 at
// scale 0.3 gives 230, not 3 times 77.
std::int32_t Scaled(std::uint32_t index, std::uint32_t cellSize, float scale)
{
    return static_cast<std::int32_t>(std::lround(static_cast<float>(index * cellSize) * scale));
}

}  // namespace

void DrawMapGrid(CFrameInterface* frame, const SMapGridArea& area, std::uint32_t cellSize, CFont* font, float xScale,
                 float yScale, std::int32_t xOffset, std::int32_t yOffset)
{
    const float cellWidth = static_cast<float>(cellSize) * xScale;
    const float cellHeight = static_cast<float>(cellSize) * yScale;
    // This also stops a cell size of 0 before it becomes a divisor below.
    if (cellWidth < kMinimumCell || cellHeight < kMinimumCell) return;
    const bool labels = font && static_cast<float>(font->GetTextWidth("9,9", -1) + 1) <= cellWidth &&
                        static_cast<float>(font->GetBaseHeight() + 1) <= cellHeight;
    // Both ends are included: a bottom of 512 with cells of 256 gives rows 0 to 2, so the closing
    // line is drawn.
    const std::uint32_t firstRow = area.top / cellSize, lastRow = area.bottom / cellSize;
    const std::uint32_t firstColumn = area.left / cellSize, lastColumn = area.right / cellSize;
    const auto left = static_cast<std::int32_t>(area.left), right = static_cast<std::int32_t>(area.right);
    const auto top = static_cast<std::int32_t>(area.top), bottom = static_cast<std::int32_t>(area.bottom);
    const CColor grey(180, 180, 180, 255);
    for (std::uint32_t row = firstRow; row <= lastRow; ++row) {
        const std::int32_t y = Scaled(row, cellSize, yScale) + yOffset;
        frame->DrawLine(left, y, right, y, &grey);
        if (!labels) continue;
        for (std::uint32_t column = firstColumn; column <= lastColumn; ++column) {
            char text[24];
            std::snprintf(text, sizeof text, "%u,%u", row + 1, column + 1);
            font->DrawTextChars(frame, xOffset + Scaled(column, cellSize, xScale) + 1, y + 1, text, 0, 0);
        }
    }
    for (std::uint32_t column = firstColumn; column <= lastColumn; ++column) {
        const std::int32_t x = Scaled(column, cellSize, xScale) + xOffset;
        frame->DrawLine(x, top, x, bottom, &grey);
    }
}
