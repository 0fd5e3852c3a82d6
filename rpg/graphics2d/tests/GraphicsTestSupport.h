#pragma once
// Shared fixtures of the graphics tests: a screen palette that is set for one test and cleared
// again, a screen depth likewise, frames filled with known pixels, and a switch of the
// processor's MMX answer.

#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitType.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/palettes/Palette.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CBlitType;

// A palette of 256 distinct colours: entry i = (i, 255 - i, (i * 7) & 255), entry 0 black.
void MakeTestPalette(CPalette* palette);

// Sets the screen palette, its pixel tables and its 15- and 16-bit inverse tables for the
// lifetime of the object; the mix tables only when asked (they take a while to build).
class ScopedScreenPalette {
public:
    explicit ScopedScreenPalette(bool withMixTables = false);
    explicit ScopedScreenPalette(const CPalette& palette, bool withMixTables = false);
    ~ScopedScreenPalette();

private:
    static void Install(const CPalette& palette, bool withMixTables);
};

// Forces the processor's MMX answer for the lifetime of the object.
class ScopedMMX {
public:
    explicit ScopedMMX(bool usable) : m_previous(CCpuFeatures::HasMMX()) { CCpuFeatures::SetMMXUsable(usable); }
    ~ScopedMMX() { CCpuFeatures::SetMMXUsable(m_previous); }

private:
    bool m_previous;
};

// Sets the screen depth for the lifetime of the object.
class ScopedScreenDepth {
public:
    explicit ScopedScreenDepth(std::uint32_t bits) : m_previous(GetScreenBitsPerPixel()) { SetScreenBitsPerPixel(bits); }
    ~ScopedScreenDepth() { SetScreenBitsPerPixel(m_previous); }

private:
    std::uint32_t m_previous;
};

// Fills every pixel byte of a frame from a simple generator (byte i of the buffer = f(i)).
void FillPattern(CFrame* frame, std::uint32_t seed);
// The bytes of one pixel at pixel coordinates.
std::vector<std::uint8_t> PixelBytes(const CFrame& frame, std::uint32_t x, std::uint32_t y);

// Writes one pixel of a 32-bit frame.
void PutPixel32(CFrame* frame, std::uint32_t x, std::uint32_t y, std::uint8_t blue, std::uint8_t green,
                std::uint8_t red, std::uint8_t alpha);
// A 40 x 30 32-bit image with a transparent border of 5 pixels: an opaque disc, a ring of
// falling alpha around it and transparent corners inside the border, colours premultiplied by
// alpha as artists' images are.
void MakeDiscImage(CFrame* frame);
// Applies one load step to the whole frame.
bool ApplyToWholeFrame(const CFrameFilter& step, CFrame* frame);

// A frame of width x 1 pixels of the given depth holding the bytes.
void MakeRow(CFrame* frame, std::uint32_t bitsPerPixel, const std::vector<std::uint8_t>& bytes);
// The set pixels of an 8-bit frame, as a picture of '#' and '.', a line a row.
std::string Picture(const CFrame& frame);
// Every pixel byte of a frame, row after row.
std::vector<std::uint8_t> FrameBytes(const CFrame& frame);
std::vector<std::uint16_t> Pixels16(const CFrame& frame);
// Draws the whole source at the destination's top-left corner.
void BlitWhole(CFrame* dest, const CFrame& source, CBlitType* type);
// A run-length stream on the heap, as a frame takes it: the block (its first four bytes are
// overwritten with its size) and the row offsets.
RunLengthStream TakeStream(std::vector<std::uint8_t> block, const std::vector<std::uint32_t>& rows);
// The routine `type` finds for a small source of that depth and encoding (a one-run stream when
// encoded) drawn onto a frame of destBits; null when it has none.
SpanFunction RegisteredRoutine(CBlitType& type, std::uint32_t sourceBits, std::uint32_t sourceEncoding,
                               std::uint32_t destBits);
// A source depth and encoding drawn onto a destination depth, and the routine expected for it
// (null for none).
struct RoutineCase {
    std::uint32_t sourceBits, sourceEncoding, destBits;
    SpanFunction  expected;
};
// Checks the routine `type` finds for each case; mmx names the processor in failure messages.
void ExpectRegisteredRoutines(CBlitType& type, std::initializer_list<RoutineCase> cases, bool mmx);
