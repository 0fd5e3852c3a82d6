#pragma once
// Screen-space drawing: rectangle clears, textured rectangles in pixel coordinates with the
// current texture (texel coordinates divided by its size; 0 without one), the rectangles of a
// font's glyphs, and bitmaps copied whole onto the render target. Pixel positions move half a
// pixel so that pixel centres meet texel centres. Main thread only.

#include "platform/direct3d9/Direct3D9.h"

#include <cstdint>

class gfxBitmap;

void gfxClearRect(int x, int y, int width, int height, D3DCOLOR colour, float depth);
void gfxDrawRect2D(float x0, float y0, float x1, float y1, float tu0, float tv0, float tu1, float tv1, D3DCOLOR colour,
                   float z);

// A glyph's texel rectangle: left, top, width, height.
struct gfxTexelRect {
    std::uint8_t u, v, width, height;
};
// One quad a rectangle, its size that of its texel rectangle, at the position (x, y, z) plus
// its offset (two unsigned 16-bit pixels each).
void gfxDrawTextureRects(const float position[4], const std::uint16_t* offsets, const gfxTexelRect* texels, int count,
                         D3DCOLOR colour);
// Quads as x, y, width, height in sixteenths of a pixel, over a texture whose rows are kept
// bottom-up as loaded pictures are (a font page): the texel rectangles count their rows from
// the picture's top. The inset keeps the corners half a texel in at the top left and a third at
// the bottom right.
void gfxDrawTextureRectsScaled(const float position[4], const std::int16_t* quads, const gfxTexelRect* texels,
                               int count, D3DCOLOR colour, bool inset);
// Into the current full-screen effect target when the effects are on, else the back buffer.
void gfxDrawBitmap(int x, int y, const gfxBitmap& bitmap);
