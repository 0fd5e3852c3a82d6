#pragma once
// Row copiers from image rows to texture and surface rows, n pixels each.

#include <cstdint>

using gfxRowCopier = void (*)(std::uint8_t* to, const std::uint8_t* from, int pixels);

void gfxCopyRgbToBgr(std::uint8_t* to, const std::uint8_t* from, int n);
void gfxCopyRgbaToBgra(std::uint8_t* to, const std::uint8_t* from, int n);
void gfxCopyRgbToBgrx(std::uint8_t* to, const std::uint8_t* from, int n);
// Each colour times alpha × (1/255), truncated; then 255.
void gfxCopyRgbaToPremultipliedBgrx(std::uint8_t* to, const std::uint8_t* from, int n);
void gfxCopy16(std::uint8_t* to, const std::uint8_t* from, int n);
void gfxCopyBytes(std::uint8_t* to, const std::uint8_t* from, int n);
void gfxCopyHalfBytes(std::uint8_t* to, const std::uint8_t* from, int n);
