#pragma once
// Sprite batches: many small camera-facing sprites drawn from an array of positions, sizes and
// colours. With per-sprite rotation and atlas-cell bytes they become screen-space quads built on
// the processor, 64 to a draw; without them they are drawn as point sprites. Main thread only;
// draws are bracketed by gfxBeginSprites and gfxEndSprites.

#include <cstdint>

// Five words a sprite: x, y, z, size (floats) and colour (A8R8G8B8).
struct gfxSprite {
    float         x, y, z, size;
    std::uint32_t colour;
};

void gfxBeginSprites();
// grid: 1, 2, 4 or 8 cells a side of the texture atlas; bytes: rotation and atlas cell a sprite,
// or null for point sprites.
void gfxDrawSprites(int grid, const gfxSprite* sprites, const std::uint8_t* bytes, int count);
void gfxEndSprites();

// The atlas cell (umin, vmin, umax, vmax) of a grid (tests).
const float* gfxSpriteCell(int grid, int cell);
// How many times a rotation bank was built (tests).
int          gfxSpriteBankBuilds();
