#pragma once
// The pixel queries and the silhouette outline of run-length frames. A banded frame answers from
// its layers in the order main stream, plane 4, 3, 2, 1; an alpha frame from its main stream and
// then its translucent plane 4, whose alpha values plane 3 holds once converted (one byte per
// value, no control bytes). Values are read by the frame's depth.
//
// x and y are pixel coordinates inside the frame (the caller checks them). Corrupt streams read
// as undrawn pixels.

#include <cstdint>

class CColor;
class CFrameInterface;

bool          GetRunLengthPixelColor(const CFrameInterface& frame, std::uint32_t x, std::uint32_t y, CColor* out);
std::uint32_t GetRunLengthPixel(const CFrameInterface& frame, std::uint32_t x, std::uint32_t y);
bool          IsRunLengthPixelSet(const CFrameInterface& frame, std::uint32_t x, std::uint32_t y);

// Outlines the drawn area of the source's first 512 rows as it would appear blitted at (x, y)
// (the source's offsets already added): the left outline on the first drawn pixel of a row, the
// right one just after the last.
void DrawRunLengthSilhouette(CFrameInterface* dest, const CFrameInterface& source, std::int32_t x, std::int32_t y,
                             const CColor* color);
