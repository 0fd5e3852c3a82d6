/*
 * Recolours pixels through a 65,536-entry lookup table. The constructor fills the table with the
 * identity and registers the draw routines by pixel format; BuildRemapTable and AddRemapRange then
 * do the hue arithmetic once per colour, so that drawing needs only lookups. The plain routines
 * look up pixel by pixel inside ForEachSpanRun, while the run-length ones remap a scratch copy of
 * the sprite and pass it to the normal routine. The routines defined here reach the table through
 * the blit type they are handed.
 */
#include "rpg/graphics2d/hue/HueRemapBlitType.h"

#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/hue/HslColor.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"
#include "rpg/graphics2d/spans/SpanRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The static cast relies on blitType being a CHueRemapBlitType, the class whose constructor
// registers the routines that call this.
const std::uint16_t* TableOf(const CBlitType* blitType)
{
    return static_cast<const CHueRemapBlitType*>(blitType)->GetRemapTable();
}

// A copy of a run-length stream (block and row table) whose 16-bit values went through the table;
// with no table the values are copied as they are. Corrupt rows stop at the block's end.
RunLengthStream CopyStream(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                           std::uint32_t height, const std::uint16_t* table)
{
    const std::uint32_t size = RunLengthBlockSize(block);
    if (block == nullptr || rows == nullptr || size < RunLengthBlockHeader)
        return {};
    RunLengthStream copy;
    copy.m_pBlock = static_cast<std::uint8_t*>(std::malloc(size));
    // The whole block is copied first, so header, control bytes and value positions match the
    // source, and the row offsets, which count from the block's start, hold for the copy too.
    std::memcpy(copy.m_pBlock, block, size);
    copy.m_pRows = MakeRowOffsetTable(0, height);
    std::memcpy(copy.m_pRows, rows, std::size_t{height} * sizeof *rows);
    if (table == nullptr)
        return copy;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint32_t at = rows[y], pixels = 0;
        while (pixels < width && at < size) {
            const std::uint8_t control = block[at++];
            // A skip carries no values and only moves the pixel count. Even a skip of 0 has used
            // up its control byte, so the loop still ends.
            if (control & RunLengthSkipBit) {
                pixels += control & RunLengthSkipMask;
                continue;
            }
            const std::uint32_t count = control & RunLengthCountMask;
            // A literal run stores one value per pixel, a repeat run a single value for all: a
            // count of 5 is followed by ten bytes or by two.
            const std::uint32_t values = (control & RunLengthLiteralBit) ? count : 1;
            // Values are read from the source block, not from the copy, so a value that two rows
            // share is not remapped twice.
            for (std::uint32_t i = 0; i < values && at + 2 <= size; ++i, at += 2)
                StorePixel16(copy.m_pBlock + at, table[LoadPixel16(block + at)]);
            pixels += count;
            if (count == 0)
                break;
        }
    }
    return copy;
}

// Remaps the sprite's streams anew on every draw, since the scratch frame lives only for this
// call. A source that is not a CFrame draws nothing.
void DrawRemappedRle16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                       const RECT* destRect, CBlitType* blitType, SpanFunction normalRoutine)
{
    if (!source->IsKindOf(CFrame::GetStaticClassInfo()))
        return;
    const std::uint32_t width = source->GetWidth(), height = source->GetHeight();
    const std::uint16_t* table = TableOf(blitType);
    CFrame scratch;
    scratch.Create(width, height, 16);
    scratch.SetOffset(static_cast<std::int16_t>(source->GetXOffset()), static_cast<std::int16_t>(source->GetYOffset()));
    scratch.TakeRunLengthStream(CopyStream(source->GetPixels(), source->GetRowOffsets(), width, height, table),
                                FrameAlphaRunLength);
    scratch.TakeExtraPlane(4, CopyStream(source->GetExtraPlane4(), source->GetExtraPlaneRowOffsets4(), width, height,
                                         table));
    // The alpha bytes carry no control bytes: they are copied as they are.
    scratch.TakeExtraPlane(3, CopyStream(source->GetExtraPlane3(), source->GetExtraPlaneRowOffsets3(), width, height,
                                         nullptr));
    // The scratch frame has the source's size and offsets, so sourceRect applies unchanged.
    // Opacity is not tested here: blitType is passed on and the streams are remapped whatever its
    // opacity.
    normalRoutine(&scratch, sourceRect, dest, destRect, blitType);
}

}  // namespace

CHueRemapBlitType::CHueRemapBlitType() : m_table(new std::uint16_t[65536])
{
    // The counter is wider than the colours it counts: a 16-bit one would wrap after 65,535 and
    // never end the loop.
    for (std::uint32_t p = 0; p < 65536; ++p)
        m_table[p] = static_cast<std::uint16_t>(p);
    // Screen depth and MMX support are read once, at construction, and fix the routines of this
    // instance.
    if (GetScreenBitsPerPixel() == 8)
        RegisterSpanFunction(8, FrameBandedRunLength, 8, 0, BlitRleBanded8To8);
    RegisterSpanFunction(16, 0, 16, 0, BlitHueRemap16To16);
    RegisterSpanFunction(32, 0, 32, 0, BlitHueRemap32To32);
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0,
                         CCpuFeatures::HasMMX() ? BlitHueRemapRle16Mmx : BlitHueRemapRle16);
}

void CHueRemapBlitType::BuildRemapTable(const HueRemapRange& range)
{
    for (std::uint32_t p = 0; p < 65536; ++p)
        m_table[p] = static_cast<std::uint16_t>(p);
    AddRemapRange(range);
}

// Rewrites only the entries of colours inside both tolerances and leaves the rest, which lets a
// second range be laid over the first.
void CHueRemapBlitType::AddRemapRange(const HueRemapRange& range)
{
    const std::int32_t sourceHue = DegreesToHueUnits(range.sourceHue);
    const std::int32_t destHue = DegreesToHueUnits(range.destHue);
    const std::int32_t hueError = DegreesToHueUnits(range.sourceHueError);
    // With the default range the bounds are 255 - 51 = 204 and 306, both inclusive; the upper one
    // admits the 256 of a pure colour.
    const float saturationLow = range.sourceSaturation * 255.0f - range.sourceSaturationError * 255.0f;
    const float saturationHigh = (range.sourceSaturation + range.sourceSaturationError) * 255.0f;
    // Colour 0 is set apart and the loop starts at 1, so no range can recolour it.
    m_table[0] = 0;
    for (std::uint32_t p = 1; p < 65536; ++p) {
        const HslColor hsl = RgbToHsl(static_cast<std::int32_t>(Expand5To8[p >> 11]),
                                      static_cast<std::int32_t>(Expand6To8[(p >> 5) & 63]),
                                      static_cast<std::int32_t>(Expand5To8[p & 31]));
        const float saturation = static_cast<float>(hsl.saturation);
        if (saturation < saturationLow || saturation > saturationHigh)
            continue;
        // Takes the short way round the hue circle: source hue 0 against hue 1520 gives -1520,
        // which wraps to 16.
        std::int32_t difference = sourceHue - hsl.hue;
        if (difference > 768)
            difference -= 1536;
        else if (difference < -768)
            difference += 1536;
        // Both bounds are strict, so a hue error that rounds to 0 units selects no colour.
        if (difference <= -hueError || difference >= hueError)
            continue;
        // The cap also brings the 256 of a pure colour down to 255 at factor 1. Fractions are cut
        // off, not rounded.
        const auto scaled = [](std::int32_t value, float factor) {
            return std::min(static_cast<std::int32_t>(static_cast<float>(value) * factor), 255);
        };
        const RgbColor rgb = HslToRgb(destHue, scaled(hsl.saturation, range.saturationMultiplier),
                                      scaled(hsl.lightness, range.lightnessMultiplier));
        // HslToRgb can return 256, one more than an 8-bit channel holds, hence the clamp before
        // packing.
        m_table[p] = PackRGB565(static_cast<std::uint32_t>(std::clamp(rgb.red, 0, 255)),
                                static_cast<std::uint32_t>(std::clamp(rgb.green, 0, 255)),
                                static_cast<std::uint32_t>(std::clamp(rgb.blue, 0, 255)));
    }
}

void BlitHueRemap16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                        const RECT* destRect, CBlitType* blitType)
{
    // Below opacity 1 the source fades in as it is, without the remap.
    if (blitType->GetOpacity() != 1.0f) {
        BlitCopyFade16To16(source, sourceRect, dest, destRect, blitType);
        return;
    }
    const std::uint16_t* table = TableOf(blitType);
    ForEachSpanRun(source, sourceRect, dest, destRect, [table](std::uint8_t* d, const std::uint8_t* s,
                                                               std::uint32_t pixels) {
        for (std::uint32_t x = 0; x < pixels; ++x)
            StorePixel16(d + 2 * x, table[LoadPixel16(s + 2 * x)]);
    });
}

void BlitHueRemap32To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                        const RECT* destRect, CBlitType* blitType)
{
    if (blitType->GetOpacity() != 1.0f)
        return;
    const std::uint16_t* table = TableOf(blitType);
    ForEachSpanRun(source, sourceRect, dest, destRect, [table](std::uint8_t* d, const std::uint8_t* s,
                                                               std::uint32_t pixels) {
        for (std::uint32_t x = 0; x < pixels; ++x, s += 4, d += 4) {
            // The bytes run blue, green, red, alpha. Every pixel makes the trip through 5-6-5, so
            // even a colour outside the ranges loses its low bits.
            ExpandPixel565(table[PackRGB565(s[2], s[1], s[0])], d);
            d[3] = 255;
        }
    });
}

void BlitHueRemapRle16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                       const RECT* destRect, CBlitType* blitType)
{
    DrawRemappedRle16(source, sourceRect, dest, destRect, blitType, BlitRle16To16);
}

// Differs from BlitHueRemapRle16 in the final drawing routine alone; the streams are remapped by
// the same code.
void BlitHueRemapRle16Mmx(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                          const RECT* destRect, CBlitType* blitType)
{
    DrawRemappedRle16(source, sourceRect, dest, destRect, blitType, BlitRle16To16Mmx);
}
