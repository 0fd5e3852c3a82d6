#pragma once
// The labelled grid drawn over an image of a whole map: light grey lines every cell, and in the
// upper-left corner of each cell its row and column counted from 1 ("row,column") when the font
// fits a cell. The area is given in map pixels; scales and offsets place it in the frame.

#include <cstdint>

class CFont;
class CFrameInterface;

struct SMapGridArea {
    std::uint32_t left, top, right, bottom;
};

// Nothing when a scaled cell is less than 3 pixels either way; no labels without a font or when
// "9,9" does not fit a cell.
void DrawMapGrid(CFrameInterface* frame, const SMapGridArea& area, std::uint32_t cellSize, CFont* font, float xScale,
                 float yScale, std::int32_t xOffset, std::int32_t yOffset);
