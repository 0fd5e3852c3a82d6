/*
 * Draws frames so that source pixels of value 0 leave the destination alone, for 8-bit sources and
 * for 16-bit sources into 16 and 24 bits. DrawKeyed holds that test and each routine hands it a
 * small function that writes one pixel. The remaining unpacked pairs are handed to the shared
 * "Normal" routines, which do not test for 0. Run-length sources need no such key, since their
 * streams say which pixels exist; 24-bit ones are drawn into 32-bit frames through a packed row
 * buffer.
 */
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"

#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/SpanRows.h"

#include <cstring>
#include <vector>

namespace {

// The smallest table that every 8-bit index can read without a range check, at three bytes a
// colour.
constexpr std::uint32_t PaletteBytes = 256 * 3;

// Calls put(destination pixel, source value) for every source pixel that is not 0.
template <std::uint32_t SourceBytes, std::uint32_t DestBytes, class Put>
void DrawKeyed(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
               Put put)
{
    ForEachSpanRow(source, sourceRect, dest, destRect, [put](std::uint8_t* d, const std::uint8_t* s,
                                                             std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x, s += SourceBytes, d += DestBytes) {
            // The test is on the raw value, not on the colour: an 8-bit pixel is skipped for index
            // 0 whatever the palette holds there, and a 16-bit pixel only for 0x0000, so 0x0001 is
            // drawn. SourceBytes must be 1 or 2, as anything else would be read as a 16-bit pixel.
            const std::uint32_t value = SourceBytes == 1 ? *s : LoadPixel16(s);
            if (value != 0)
                put(d, value);
        }
    });
}

// The blit type's RGB palette table, else the source's palette when it applies; null when
// neither holds 256 colours.
const std::uint8_t* KeyedPalette(const CFrameInterface* source, CBlitType* blitType)
{
    // Turns a palette into its colour bytes, or into null when it is absent, empty or shorter than
    // 256 colours, so that callers have one test to make.
    auto colours = [](const CPalette* palette) -> const std::uint8_t* {
        if (palette == nullptr || palette->GetData() == nullptr ||
            CPalette::GetFormatSize(palette->GetFormat()) < PaletteBytes)
            return nullptr;
        return palette->GetData();
    };
    const CPalette* own = blitType->GetPaletteTable();
    // Once the blit type's table has data the choice is settled: if it is too short the result is
    // null, and the source's palette is not tried.
    if (own->GetData() != nullptr)
        return colours(own);
    return source->HasPalette() ? colours(source->GetPalette()) : nullptr;
}

// Looks the palette up once for the whole blit and draws nothing without one. DestBytes is 3 or 4,
// and the choice about the fourth byte is made at compile time.
template <std::uint32_t DestBytes>
void DrawKeyedPalette(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, CBlitType* blitType)
{
    const std::uint8_t* palette = KeyedPalette(source, blitType);
    if (palette == nullptr)
        return;
    DrawKeyed<1, DestBytes>(source, sourceRect, dest, destRect, [palette](std::uint8_t* d, std::uint32_t index) {
        // Index 10 copies bytes 30 to 32. The index is never 0 here, because DrawKeyed has already
        // dropped those pixels.
        std::memcpy(d, palette + 3 * index, 3);
        if constexpr (DestBytes == 4)
            d[3] = 255;
    });
}

// Draws one stream of a 24-bit run-length frame into 32-bit rows: each row's visible pixels are
// gathered as 24-bit pixels, drawn by the 24-bit spans and put back, so the fourth bytes keep
// their values.
template <class DrawRow>
void DrawRows24Into32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, DrawRow draw)
{
    // destRect must not be inverted: a width of -1 would turn into 4294967295 and ask for a huge
    // buffer. The buffer is allocated once and reused by each row.
    const std::uint32_t       width = static_cast<std::uint32_t>(destRect->right - destRect->left);
    std::vector<std::uint8_t> packed(std::size_t{width} * 3);
    // The row is taken by value, so pointing it at the buffer below changes this copy and not the
    // walker's own state.
    ForEachRunLengthRow(source, sourceRect, dest, destRect, 3, [&](RunLengthSpanRow row) {
        std::uint8_t* wide = row.m_dest;
        // The old colours have to be loaded before drawing: translucent spans blend with them, and
        // pixels that no span touches are written back from the buffer too. Left out, gaps would
        // show the previous row's pixels.
        for (std::uint32_t x = 0; x < width; ++x)
            std::memcpy(&packed[3 * x], wide + 4 * x, 3);
        row.m_dest      = packed.data();
        row.m_destBytes = 3;
        draw(row);
        // Pixel 5 goes from packed bytes 15 to 17 back to bytes 20 to 22, and byte 23 is not
        // touched. This uses the saved pointer, since row.m_dest now points at the buffer.
        for (std::uint32_t x = 0; x < width; ++x)
            std::memcpy(wide + 4 * x, &packed[3 * x], 3);
    });
}

}  // namespace

CTransparentMaskBlitType::CTransparentMaskBlitType()
{
    // The run-length spans of every length, and the conversion spans, are complete tables from the
    // start; only the drawing routines are chosen here.
    RegisterSpanFunction(8, 0, 8, 0, TransparentMaskBlit8To8);
    RegisterSpanFunction(8, 0, 16, 0, TransparentMaskBlit8To16);
    RegisterSpanFunction(8, 0, 24, 0, TransparentMaskBlit8To24);
    RegisterSpanFunction(8, 0, 32, 0, TransparentMaskBlit8To32);
    RegisterSpanFunction(16, 0, 16, 0, TransparentMaskBlit16To16);
    RegisterSpanFunction(16, 0, 24, 0, TransparentMaskBlit16To24);
    // From 16 to 32 bits the shared routine converts each pixel, so value 0 is drawn here, unlike
    // in the 16 and 24-bit destinations above.
    RegisterSpanFunction(16, 0, 32, 0, BlitNormal16To32);
    RegisterSpanFunction(24, 0, 24, 0, BlitCopy24To24);
    RegisterSpanFunction(24, 0, 32, 0, BlitNormal24To32);
    RegisterSpanFunction(32, 0, 24, 0, BlitAlpha32To24);
    RegisterSpanFunction(32, 0, 32, 0, BlitCopy32To32);
    RegisterSpanFunction(8, FrameBandedRunLength, 8, 0, BlitRleBanded8To8);
    RegisterSpanFunction(8, FrameBandedRunLength, 16, 0, BlitRleBanded8To16);
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, CCpuFeatures::HasMMX() ? BlitRle16To16Mmx : BlitRle16To16);
    RegisterSpanFunction(16, FrameAlphaRunLength, 32, 0, BlitRle16To32);
    RegisterSpanFunction(24, FrameAlphaRunLength, 24, 0, BlitRle24To24);
    // The one run-length pair with a routine of its own in this file; the other run-length entries
    // use the shared routines directly.
    RegisterSpanFunction(24, FrameAlphaRunLength, 32, 0, TransparentMaskBlitRle24To32);
}

CTransparentMaskBlitType* GetTransparentMaskBlitType() { return BlitTypeObject<CTransparentMaskBlitType>(); }

namespace {
// "Transparent Mask" is built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetTransparentMaskBlitType);
}  // namespace

void TransparentMaskBlit8To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                             const RECT* destRect, CBlitType*)
{
    DrawKeyed<1, 1>(source, sourceRect, dest, destRect,
                    [](std::uint8_t* d, std::uint32_t index) { *d = static_cast<std::uint8_t>(index); });
}

void TransparentMaskBlit8To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                              const RECT* destRect, CBlitType*)
{
    // The blit type is not consulted, so the opacity has no effect and CurrentBlendRow stays as it
    // was. The colours come from the shared 16-bit palette, not from KeyedPalette.
    DrawKeyed<1, 2>(source, sourceRect, dest, destRect,
                    [](std::uint8_t* d, std::uint32_t index) { StorePixel16(d, Palette565Pixels[index]); });
}

void TransparentMaskBlit8To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                              const RECT* destRect, CBlitType* blitType)
{
    DrawKeyedPalette<3>(source, sourceRect, dest, destRect, blitType);
}

void TransparentMaskBlit8To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                              const RECT* destRect, CBlitType* blitType)
{
    DrawKeyedPalette<4>(source, sourceRect, dest, destRect, blitType);
}

void TransparentMaskBlit16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                               const RECT* destRect, CBlitType*)
{
    DrawKeyed<2, 2>(source, sourceRect, dest, destRect, [](std::uint8_t* d, std::uint32_t pixel) { StorePixel16(d, pixel); });
}

void TransparentMaskBlit16To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                               const RECT* destRect, CBlitType*)
{
    DrawKeyed<2, 3>(source, sourceRect, dest, destRect, [](std::uint8_t* d, std::uint32_t pixel) {
        ExpandPixel565(pixel, d);
    });
}

void TransparentMaskBlitRle24To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                                  const RECT* destRect, CBlitType* blitType)
{
    // BeginOpacity answers true below full opacity, so its result is negated to ask for the
    // full-opacity spans. It has to run before any span is drawn, as it also sets CurrentBlendRow.
    const RunLengthSpans24 spans   = SelectRunLengthSpans24(!BeginOpacity(blitType));
    const RunLengthStream  main    = MainRunLengthStream(source);
    const RunLengthStream  colours = TranslucentRunLengthStream(source);
    const RunLengthStream  alpha   = TranslucentAlphaStream(source);
    // The streams are drawn in two passes, main first, and either may be absent. Each pass gathers
    // the rows afresh, so the translucent pass blends with what the main pass has put back.
    if (main.m_pBlock != nullptr)
        DrawRows24Into32(source, sourceRect, dest, destRect,
                         [&](const RunLengthSpanRow& row) { DrawRunLengthSpans(main, row, *spans.m_main); });
    if (colours.m_pBlock != nullptr)
        DrawRows24Into32(source, sourceRect, dest, destRect, [&](const RunLengthSpanRow& row) {
            // Colours and alphas are separate streams that are walked together over the same row,
            // so both must describe the same pixels.
            DrawRunLengthSpans(colours, alpha, row, *spans.m_translucent);
        });
}
