#pragma once
// The span fills of the polygon rasterizer, one per fill mode and pixel depth, and the triangle
// scan conversion that hands them their spans. A span is the pixels [x0, x1) of one row, in
// pixel coordinates already inside the frame.

#include "rpg/graphics2d/polygons/PolygonEdge.h"

#include <cstdint>

class CFrameInterface;

// Where a fill writes: the frame's pixels and rows, and the texture of the textured modes.
struct FillTarget {
    std::uint8_t*        pixels;  // borrowed: the target frame's
    const std::uint32_t* rows;  // borrowed: the target frame's
    std::uint32_t        bytesPerPixel;
    std::int32_t         width, height;      // pixels
    std::int32_t         offsetX, offsetY;   // drawing coordinates of pixel (0, 0)
    const std::uint8_t*  texture;            // borrowed: the texture's; null without one
    const std::uint32_t* textureRows;  // borrowed: the texture's
    std::uint32_t        textureMaskX, textureMaskY;
};

using SpanFill = void (*)(const FillTarget& target, std::int32_t y, std::int32_t x0, std::int32_t x1);

// The fill of the mode for the target's depth; null when the mode draws nothing there.
SpanFill FindSpanFill(std::int32_t mode, std::uint32_t bytesPerPixel, bool hasTexture);

// Scan-converts the triangle a, b, c (drawing coordinates, 28.4) into spans of the fill.
void FillTriangle(const FillTarget& target, SpanFill fill, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c);
