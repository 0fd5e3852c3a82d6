/*
 * Copies one row of pixels, either swapping red-first image bytes into the blue-first order of
 * Direct3D's 8-bit channels or moving them unchanged. The shared signature lets callers pick a
 * copier once and run it over the rows. Source and target must not overlap: the swaps write blue
 * before red is read, and the plain copies use memcpy.
 */
#include "racing/zel/src/gfx/image/RowCopy.h"

#include <cstring>

void gfxCopyRgbToBgr(std::uint8_t* to, const std::uint8_t* from, int n)
{
    for (int i = 0; i < n; ++i, to += 3, from += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
    }
}

void gfxCopyRgbaToBgra(std::uint8_t* to, const std::uint8_t* from, int n)
{
    for (int i = 0; i < n; ++i, to += 4, from += 4) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = from[3];
    }
}

void gfxCopyRgbToBgrx(std::uint8_t* to, const std::uint8_t* from, int n)
{
    for (int i = 0; i < n; ++i, to += 4, from += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = 255;
    }
}

void gfxCopyRgbaToPremultipliedBgrx(std::uint8_t* to, const std::uint8_t* from, int n)
{
    for (int i = 0; i < n; ++i, to += 4, from += 4) {
        // For example, 200 at alpha 128 gives 100.39, stored as 100.
        const float alpha = float(from[3]) * (1.0f / 255.0f);
        to[0] = std::uint8_t(float(from[2]) * alpha);
        to[1] = std::uint8_t(float(from[1]) * alpha);
        to[2] = std::uint8_t(float(from[0]) * alpha);
        to[3] = 255;
    }
}

void gfxCopy16(std::uint8_t* to, const std::uint8_t* from, int n) { std::memcpy(to, from, std::size_t(n) * 2); }
void gfxCopyBytes(std::uint8_t* to, const std::uint8_t* from, int n) { std::memcpy(to, from, std::size_t(n)); }
// Half a byte a pixel, as in DXT1: 64 pixels take 32 bytes.
void gfxCopyHalfBytes(std::uint8_t* to, const std::uint8_t* from, int n) { std::memcpy(to, from, std::size_t(n) / 2); }
