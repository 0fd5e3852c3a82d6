#pragma once
// The built-in 8 × 8 debug font: its glyphs as an image and a texture whose cell size the
// options choose ("smallfont", "bigfont", "thinfont", "nothinfont", "goblind"), the font record
// that describes a font texture, and text drawing with newlines and colour escapes
// (ESC "[" 30 to 37 "m"), at most 256 quads a string. Main thread only.

#include <cstdint>

#include "racing/zel/src/gfx/draw2d/Rect2D.h"

class gfxImage;
class gfxTexture;

struct gfxFont {
    std::uint8_t        first = 1, last = 127;
    std::uint8_t        characterSize = 1;   // 1: bytes; otherwise 16-bit characters
    std::uint8_t        cellWidth = 8, cellHeight = 8;
    std::uint8_t        cellsPerRow = 16;
    std::uint8_t        advance = 8;
    std::uint8_t        unused = 0;
    const std::uint8_t* extraAdvance = nullptr;   // borrowed: a static table; one byte a character, or null
};

// The existing image unchanged (outputs untouched), else a new one with its cell size.
gfxImage*   gfxGetDebugFontImage(int* cellWidth, int* cellHeight);
void        gfxReleaseDebugFontImage();
void        gfxCreateDebugFont();
void        gfxReleaseDebugFont();
void        gfxEnsureDebugFont();
void        gfxDropDebugFont();
gfxFont&    gfxDebugFont();
gfxTexture* gfxDebugFontTexture();

constexpr int gfxMaxTextQuads = 256;

// The quads of a string: each one's pen offset (x, y) and texel rectangle; the colour becomes
// the one current at the end of the string. Answers the quad count.
int gfxLayoutText(const char* text, const gfxFont& font, std::uint32_t* colour, std::uint16_t* offsets,
                  gfxTexelRect* texels);
// With the font's texture already bound.
void gfxDrawText(const float position[4], const char* text, const gfxFont& font, std::uint32_t colour);
void gfxDrawTextAt(int x, int y, const char* text, const gfxFont& font, std::uint32_t colour);
// A line of text in the debug font at the pixel position: the font is made on first use, bound
// for the draw and unbound after it.
void gfxDrawDebugText(int x, int y, const char* text, std::uint32_t colour);
