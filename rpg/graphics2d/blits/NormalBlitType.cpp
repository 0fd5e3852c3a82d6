/*
 * Fills the table of drawing routines for "Normal", keyed by depth and flags of source and
 * destination, and defines the routines for unpacked frames. Each routine here starts with
 * BeginOpacity, which points the shared CurrentBlendRow at the row for the current opacity when
 * that is not 1.0. Three of them act on its answer: 8 to 8, 16 to 16 and 32 to 24 bits; the others
 * draw the same at any opacity. Pixels then go through CopyRows when no conversion is needed, or
 * through a per-row lambda handed to the span walkers. The run-length routines are only registered
 * here.
 */
#include "rpg/graphics2d/blits/NormalBlitType.h"

#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/CopyByteRows.h"
#include "rpg/graphics2d/spans/SpanRows.h"

#include <cstring>

namespace {

// d + (s - d) x w / 255, the division truncating toward zero.
std::uint32_t Lerp255(std::uint32_t d, std::uint32_t s, std::uint32_t w)
{
    // The work is signed because the source channel may be below the destination. With d = 200, s
    // = 100 and w = 128 the step is -12800 / 255 = -50, giving 150; in unsigned arithmetic the
    // difference would wrap. Weight 0 returns d and weight 255 returns s exactly.
    const std::int32_t di = static_cast<std::int32_t>(d);
    return static_cast<std::uint32_t>(di + (static_cast<std::int32_t>(s) - di) * static_cast<std::int32_t>(w) / 255);
}

// Whole frames of equal pitch are copied in one run, anything else row by row.
void CopyRows(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
              std::size_t bytesPerPixel)
{
    ForEachSpanBlock(source, sourceRect, dest, destRect,
                     [bytesPerPixel](std::uint8_t* d, std::size_t destPitch, const std::uint8_t* s, std::size_t sourcePitch,
                                     std::uint32_t width, std::uint32_t height) {
                         // The walker counts width in pixels while CopyByteRows takes bytes, so
                         // only the width is scaled; the pitches are passed on as they come.
                         CopyByteRows(d, destPitch, s, sourcePitch, width * bytesPerPixel, height);
                     });
}

// Palette colours into 24 or 32-bit pixels, from the blit type's own palette table.
void PaletteToDeep(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                   const RECT* destRect, CBlitType* blitType, std::uint32_t destBytes)
{
    // The result is dropped because palette pixels are written at full strength whatever the
    // opacity. The call still moves CurrentBlendRow, as in the other routines.
    BeginOpacity(blitType);
    const CPalette* palette = blitType->GetPaletteTable();
    // An index byte can be anything from 0 to 255 and is not checked in the loop, so the table
    // must hold 256 colours of 3 bytes. Index 255 reads bytes 765 to 767, the last of the 768.
    if (palette->GetData() == nullptr || CPalette::GetFormatSize(palette->GetFormat()) < 768)
        return;
    const std::uint8_t* colors = palette->GetData();
    auto row = [&](std::uint8_t* d, const std::uint8_t* s, std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x, d += destBytes) {
            // The three bytes are copied in the order the table holds them, with no swap, so the
            // table has to be in the destination's channel order.
            std::memcpy(d, colors + 3 * s[x], 3);
            if (destBytes == 4)
                d[3] = 255;
        }
    };
    ForEachSpanRow(source, sourceRect, dest, destRect, row);
}

// Widens 16-bit pixels to three colour bytes, plus a fourth byte of 255 in 32-bit frames so that
// they come out opaque. destBytes must be 3 or 4: it is both the step between pixels and the test
// for that fourth byte.
void Expand16ToDeep(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, CBlitType* blitType, std::uint32_t destBytes)
{
    BeginOpacity(blitType);
    ForEachSpanRow(source, sourceRect, dest, destRect, [destBytes](std::uint8_t* d, const std::uint8_t* s,
                                                                   std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x, s += 2, d += destBytes) {
            ExpandPixel565(LoadPixel16(s), d);
            if (destBytes == 4)
                d[3] = 255;
        }
    });
}

}  // namespace

// Each entry reads source bits, source flags, destination bits, destination flags. A pair without
// an entry, such as 32 to 8 bits, has no routine from this type. Other blit types register some of
// these functions too, so changing one changes their drawing as well.
CNormalBlitType::CNormalBlitType()
{
    RegisterSpanFunction(8, 0, 8, 0, BlitNormal8To8);
    RegisterSpanFunction(8, 0, 16, 0, BlitNormal8To16);
    RegisterSpanFunction(8, 0, 24, 0, BlitNormal8To24);
    RegisterSpanFunction(8, 0, 32, 0, BlitNormal8To32);
    RegisterSpanFunction(16, 0, 8, 0, BlitNormal16To8);
    RegisterSpanFunction(16, 0, 16, 0, BlitCopyFade16To16);
    RegisterSpanFunction(16, 0, 24, 0, BlitNormal16To24);
    RegisterSpanFunction(16, 0, 32, 0, BlitNormal16To32);
    RegisterSpanFunction(24, 0, 8, 0, BlitNormal24To8);
    RegisterSpanFunction(24, 0, 16, 0, BlitNormal24To16);
    RegisterSpanFunction(24, 0, 24, 0, BlitCopy24To24);
    RegisterSpanFunction(24, 0, 32, 0, BlitNormal24To32);
    RegisterSpanFunction(32, 0, 16, 0, BlitAlpha32To16);
    RegisterSpanFunction(32, 0, 24, 0, BlitAlpha32To24);
    RegisterSpanFunction(32, 0, 32, 0, BlitCopy32To32);
    RegisterSpanFunction(8, FrameBandedRunLength, 8, 0, BlitRleBanded8To8);
    RegisterSpanFunction(8, FrameBandedRunLength, 16, 0, BlitRleBanded8To16);
    // The processor is asked once, at construction, so drawing itself carries no such test. Both
    // variants have to accept the same arguments and serve the same pair.
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, CCpuFeatures::HasMMX() ? BlitRle16To16Mmx : BlitRle16To16);
    RegisterSpanFunction(16, FrameAlphaRunLength, 24, 0, BlitRle16To24);
    RegisterSpanFunction(16, FrameAlphaRunLength, 32, 0, BlitRle16To32);
}

CNormalBlitType* GetNormalBlitType() { return BlitTypeObject<CNormalBlitType>(); }

namespace {
// "Normal" is built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetNormalBlitType);
}  // namespace

void BlitNormal8To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, CBlitType* blitType)
{
    // At opacity 1.0 the indices are copied as they are, which needs no table; only the faded path
    // below depends on the mix table.
    if (!BeginOpacity(blitType)) {
        CopyRows(source, sourceRect, dest, destRect, 1);
        return;
    }
    // Below opacity 1 every pixel takes 80 % of the source, whatever the opacity.
    const std::uint8_t* mix = Blend20Table.GetData();
    if (mix == nullptr)
        return;
    // The destination index picks the row of 256 entries and the source index the column:
    // destination 2 over source 5 reads entry 2 * 256 + 5 = 517. Swapping the two would give the
    // destination the larger share.
    auto row = [mix](std::uint8_t* d, const std::uint8_t* s, std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x)
            d[x] = mix[d[x] * 256 + s[x]];
    };
    ForEachSpanRow(source, sourceRect, dest, destRect, row);
}

void BlitNormal8To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    BeginOpacity(blitType);
    // Colours come from the shared Palette565Pixels, not from the blit type's own palette table
    // that the 24 and 32-bit routines use. Index 0 is drawn like any other.
    ForEachSpanRow(source, sourceRect, dest, destRect, [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x)
            StorePixel16(d + 2 * x, Palette565Pixels[s[x]]);
    });
}

void BlitNormal8To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    PaletteToDeep(source, sourceRect, dest, destRect, blitType, 3);
}

void BlitNormal8To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    PaletteToDeep(source, sourceRect, dest, destRect, blitType, 4);
}

void BlitNormal16To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    BeginOpacity(blitType);
    const std::uint8_t* inverse = ScreenInverseColorTable16.GetData();
    if (inverse == nullptr)
        return;
    // The whole 16-bit pixel is the index, so the table must cover all 65536 values. No channels
    // are split out, unlike in BlitNormal24To8.
    ForEachSpanRow(source, sourceRect, dest, destRect, [inverse](std::uint8_t* d, const std::uint8_t* s,
                                                                 std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x)
            d[x] = inverse[LoadPixel16(s + 2 * x)];
    });
}

void BlitCopyFade16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                        const RECT* destRect, CBlitType* blitType)
{
    if (!BeginOpacity(blitType)) {
        CopyRows(source, sourceRect, dest, destRect, 2);
        return;
    }
    // Read only after the opacity is known to differ from 1.0. One weight serves the whole blit,
    // as 16-bit pixels carry no alpha of their own.
    const std::uint32_t weight = blitType->GetOpacityByte();
    // The blend needs only adjoining pixels and keeps nothing from row to row, so it takes runs
    // where the other routines take rows.
    ForEachSpanRun(source, sourceRect, dest, destRect, [weight](std::uint8_t* d, const std::uint8_t* s,
                                                                std::uint32_t pixels) {
        BlendSpan565(d, s, pixels, weight);
    });
}

void BlitNormal16To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, CBlitType* blitType)
{
    Expand16ToDeep(source, sourceRect, dest, destRect, blitType, 3);
}

void BlitNormal16To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, CBlitType* blitType)
{
    Expand16ToDeep(source, sourceRect, dest, destRect, blitType, 4);
}

void BlitNormal24To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    BeginOpacity(blitType);
    const std::uint8_t* inverse = ScreenInverseColorTable.GetData();
    if (inverse == nullptr)
        return;
    ForEachSpanRow(source, sourceRect, dest, destRect, [inverse](std::uint8_t* d, const std::uint8_t* s,
                                                                 std::uint32_t width) {
        // Bytes lie blue, green, red. The three table values add up to one index, so these tables
        // have to match the layout of ScreenInverseColorTable; that is why green and red use the
        // 555 tables here and the 565 ones in BlitNormal24To16.
        for (std::uint32_t x = 0; x < width; ++x, s += 3)
            d[x] = inverse[BlueScaleTable[s[0]] + Green555ScaleTable[s[1]] + Red555ScaleTable[s[2]]];
    });
}

void BlitNormal24To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, CBlitType* blitType)
{
    BeginOpacity(blitType);
    ForEachSpanRow(source, sourceRect, dest, destRect, [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t width) {
        // The sum of the three looked-up values is the finished 16-bit pixel, so each table must
        // deliver its channel already moved into place.
        for (std::uint32_t x = 0; x < width; ++x, s += 3)
            StorePixel16(d + 2 * x, BlueScaleTable[s[0]] + Green565ScaleTable[s[1]] + Red565ScaleTable[s[2]]);
    });
}

void BlitCopy24To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, CBlitType* blitType)
{
    // The answer is not used: 24-bit pixels are copied unchanged at any opacity.
    BeginOpacity(blitType);
    CopyRows(source, sourceRect, dest, destRect, 3);
}

void BlitNormal24To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, CBlitType* blitType)
{
    BeginOpacity(blitType);
    ForEachSpanRow(source, sourceRect, dest, destRect, [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x, s += 3, d += 4) {
            std::memcpy(d, s, 3);
            d[3] = 255;
        }
    });
}

void BlitAlpha32To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    // The opacity is not applied: alpha 255 still blends at 254/255.
    BeginOpacity(blitType);
    ForEachSpanRow(source, sourceRect, dest, destRect, [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x, s += 4, d += 2) {
            // The product is shifted by 8, not divided by 255, so weights end up slightly low:
            // alpha 255 gives 65025 >> 8 = 254, alpha 128 gives 127, and alpha 1 gives 0.
            const std::uint32_t w = (s[3] * 255u) >> 8;
            std::uint8_t        e[3];
            // The destination is widened to 8 bits a channel so that both sides of the blend have
            // the same range. The bytes come out blue first, hence indices 2, 1, 0 for the red,
            // green, blue arguments.
            ExpandPixel565(LoadPixel16(d), e);
            StorePixel16(d, PackRGB565(Lerp255(e[2], s[2], w), Lerp255(e[1], s[1], w), Lerp255(e[0], s[0], w)));
        }
    });
}

void BlitAlpha32To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    const bool faded = BeginOpacity(blitType);
    // Taken after BeginOpacity, which may just have moved it. At opacity 1.0 the row can be left
    // over from an earlier blit, so the lambda reads it only when faded is true.
    const std::uint32_t* row = CurrentBlendRow;
    ForEachSpanRow(source, sourceRect, dest, destRect, [faded, row](std::uint8_t* d, const std::uint8_t* s,
                                                                    std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x, s += 4, d += 3) {
            const std::uint32_t a = s[3];
            std::uint32_t       w = a;
            // The two tests look at different values: the low cut-off at the pixel's own alpha,
            // the high one at the weight after the opacity's row has been applied. Alpha 5 is
            // therefore skipped when faded, yet blended at opacity 1.0.
            if (faded) {
                if (a <= 5)
                    continue;
                w = row[a];
                if (w >= 251) {
                    std::memcpy(d, s, 3);
                    continue;
                }
            } else {
                // Here the alpha itself is the weight. From 253 up the colour is copied whole; 252
                // still blends, so 200 over 100 gives 100 + 25200 / 255 = 198.
                if (a >= 253) {
                    std::memcpy(d, s, 3);
                    continue;
                }
                if (a == 0)
                    continue;
            }
            // Source and destination share the channel order, so the channels pair up by position.
            // The alpha byte is not written, as the destination has no room for it.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(Lerp255(d[c], s[c], w));
        }
    });
}

void BlitCopy32To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, CBlitType* blitType)
{
    // All four bytes are copied, the fourth included. The alpha is carried over and not used as a
    // weight, unlike in BlitAlpha32To24.
    BeginOpacity(blitType);
    CopyRows(source, sourceRect, dest, destRect, 4);
}
