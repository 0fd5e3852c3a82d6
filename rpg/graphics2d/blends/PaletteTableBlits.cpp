/*
 * Draws 8-bit images and banded sprites through a blit type's palette table, and copies or fades
 * 16-bit images. The 8-bit routines first fetch the table and leave at once if it is not complete,
 * then publish it in CurrentPaletteTable, where the run spans find it. A banded sprite is drawn
 * layer by layer, each with the spans of its own darkening pass.
 */
#include "rpg/graphics2d/blends/PaletteTableBlits.h"

#include "rpg/graphics2d/blits/BlitType.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/MmxBlendSpans.h"
#include "rpg/graphics2d/spans/SpanRows.h"
#include "rpg/graphics2d/spans/SpanTableMaker.h"

#include <cstring>

// The run spans have a fixed signature with no room for a table, so they read it from here; it
// must be set before any of them runs.
const std::uint8_t* CurrentPaletteTable = nullptr;

namespace {

// The offset of the table row of source index i in drawing pass Pass.
template <std::uint32_t Pass>
std::uint32_t PassRow(std::uint32_t index)
{
    // A row is 256 bytes, so index 7 starts at 1792. The darkened tables are added without a
    // shift, so their entries must already be row offsets. The compile-time branch keeps Pass - 1
    // from wrapping in pass 0.
    if constexpr (Pass == 0)
        return index << 8;
    else
        return DarkenedIndexTables[Pass - 1][index];
}

template <std::uint32_t Pass>
void PaletteCopySpan(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        dest[i] = CurrentPaletteTable[PassRow<Pass>(source[i]) + dest[i]];
}

template <std::uint32_t Pass>
void PaletteFillSpan(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    // The whole run has one source index, so its row is found once. The mask keeps the row within
    // the table's 256.
    const std::uint8_t* row = CurrentPaletteTable + PassRow<Pass>(value & 0xFF);
    for (std::uint32_t i = 0; i < count; ++i)
        dest[i] = row[dest[i]];
}

template <std::uint32_t Pass>
constexpr PlainSpanPair PassSpans()
{
    return {spans::SameSpanForEveryLength<LiteralSpan>(&PaletteCopySpan<Pass>),
            spans::SameSpanForEveryLength<RepeatSpan>(&PaletteFillSpan<Pass>)};
}

constexpr std::uint32_t PaletteTableBytes = 256 * 256;

// The blit type's full 256 x 256 table, null while it is not built.
const std::uint8_t* PaletteTableOf(CBlitType* blitType)
{
    const CPalette* table = blitType->GetPaletteTable();
    // The largest offset looked up is 255 x 256 + 255 = 65535, so a shorter table would be read
    // past its end.
    if (table->GetData() == nullptr || CPalette::GetFormatSize(table->GetFormat()) < PaletteTableBytes)
        return nullptr;
    return table->GetData();
}

}  // namespace

const std::array<PlainSpanPair, 5> PaletteTableSpans = {PassSpans<0>(), PassSpans<1>(), PassSpans<2>(),
                                                        PassSpans<3>(), PassSpans<4>()};

void BlitPaletteTable8To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                          const RECT* destRect, CBlitType* blitType)
{
    const std::uint8_t* table = PaletteTableOf(blitType);
    if (table == nullptr)
        return;
    CurrentPaletteTable = table;
    ForEachSpanRun(source, sourceRect, dest, destRect, [table](std::uint8_t* d, const std::uint8_t* s,
                                                               std::uint32_t pixels) {
        for (std::uint32_t x = 0; x < pixels; ++x)
            d[x] = table[(std::uint32_t{s[x]} << 8) + d[x]];
    });
    CurrentPaletteTable = nullptr;
}

void BlitRle8PaletteTable(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                          const RECT* destRect, CBlitType* blitType)
{
    const std::uint8_t* table = PaletteTableOf(blitType);
    if (table == nullptr)
        return;
    CurrentPaletteTable       = table;
    const std::uint32_t level = blitType->GetOpacityLevel();
    // At level 2, layers 0, 1 and 2 take passes 2, 3 and 4 and the loop ends, because there is no
    // pass 5.
    for (std::uint32_t layer = 0; layer < BandedRunLengthLayers && layer + level < PaletteTableSpans.size(); ++layer)
        DrawRunLengthStream(BandedRunLengthLayer(source, layer), source, sourceRect, dest, destRect, 1,
                            PaletteTableSpans[layer + level]);
}

void BlitCopyFade16To16Mmx(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                           const RECT* destRect, CBlitType* blitType)
{
    if (!BeginOpacity(blitType)) {
        ForEachSpanRun(source, sourceRect, dest, destRect, [](std::uint8_t* d, const std::uint8_t* s,
                                                              std::uint32_t pixels) { std::memcpy(d, s, pixels * 2); });
        return;
    }
    // With a weight of 128, white over black gives 0x8410 in a group of four but 0x7BEF in the
    // leftover pixels, so where the groups start shows in the result. The plain copy above has no
    // groups and can take runs of any length.
    const std::uint32_t weight = blitType->GetOpacityByte();
    // The groups of four start afresh on every row.
    ForEachSpanRow(source, sourceRect, dest, destRect, [weight](std::uint8_t* d, const std::uint8_t* s,
                                                                std::uint32_t width) {
        spans::MmxBlendOneAlpha(
            d, width, [s](std::size_t i) { return spans::LoadPixel16(s + 2 * i); }, weight);
    });
}
