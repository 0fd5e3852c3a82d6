/*
 * Checks the palette-table blits by filling a blit type's own table with a computed pattern,
 * drawing one-row frames through it and comparing the destination bytes with values worked out
 * from the same formula. Plain sources go through BlitPaletteTable8To8, and a sprite of five
 * one-pixel layers goes through BlitRle8PaletteTable, where the opacity level shifts the pass of
 * each layer. The last test runs both routines with a table that was never filled.
 */
#include "rpg/graphics2d/blends/PaletteTableBlits.h"

#include "rpg/graphics2d/blits/BlitType.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A table whose neighbouring entries differ: entry k = (k x 7 + 3) mod 256.
std::uint8_t TableEntry(std::uint32_t k) { return static_cast<std::uint8_t>(k * 7 + 3); }

void FillTable(CBlitType* type)
{
    // The pointer leads into the blit type itself, so the writes below change the table that the
    // blits read.
    CPalette* table = type->GetPaletteTable();
    table->SetFormat(4);
    // The byte wraps as k grows: entry 36 is 255 and entry 37, from 262, is 6.
    for (std::uint32_t k = 0; k < 256 * 256; ++k)
        table->GetData()[k] = TableEntry(k);
}

// An undrawn pixel stays 77, while column 77 of row 10 holds 77 x 7 + 3 = 542, stored as 30, so
// the two outcomes can be told apart.
constexpr std::uint8_t DestIndex = 77;

// A 5 x 1 banded sprite whose layers each draw one pixel: the main stream index 10 at x = 0
// (literal), planes 4, 3, 2, 1 the indices 20, 30, 40, 50 at x = 1 to 4 (repeat and literal runs).
void MakeBandedSprite(CFrame* sprite)
{
    sprite->Create(5, 1, 8);
    // The runs of each stream must add up to the width of 5: here 1 drawn and 4 skipped, in plane
    // 4 below 1 skipped, 1 drawn and 3 skipped.
    sprite->TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x41, 10, 0x84}, {4}), FrameBandedRunLength);
    sprite->TakeExtraPlane(4, TakeStream({0, 0, 0, 0, 0x81, 0x01, 20, 0x83}, {4}));
    sprite->TakeExtraPlane(3, TakeStream({0, 0, 0, 0, 0x82, 0x41, 30, 0x82}, {4}));
    sprite->TakeExtraPlane(2, TakeStream({0, 0, 0, 0, 0x83, 0x01, 40, 0x81}, {4}));
    sprite->TakeExtraPlane(1, TakeStream({0, 0, 0, 0, 0x84, 0x41, 50}, {4}));
}

}  // namespace

TEST(PaletteTableBlits, PlainImagesLookUpEveryPixelWhateverTheOpacity)
{
    CBlitType type;
    FillTable(&type);
    // The expected bytes leave the opacity out, so both rounds must give the same row.
    for (const float opacity : {1.0f, 0.3f}) {
        type.SetOpacity(opacity);
        CFrame source, dest;
        MakeRow(&source, 8, {0, 5, 200, 255});
        MakeRow(&dest, 8, {9, 0, 255, 17});
        const RECT rect{0, 0, 4, 1};
        BlitPaletteTable8To8(&source, &rect, &dest, &rect, &type);
        // The source index picks the row of 256 and the destination index the column: source 5
        // over destination 0 reads entry 1280.
        const std::vector<std::uint8_t> expected{TableEntry(0 * 256 + 9), TableEntry(5 * 256 + 0),
                                                 TableEntry(200 * 256 + 255), TableEntry(255 * 256 + 17)};
        EXPECT_EQ(FrameBytes(dest), expected) << "opacity " << opacity;
        // The blit type is local to the test, so a pointer left behind would outlive its table.
        EXPECT_EQ(CurrentPaletteTable, nullptr);
    }
}

TEST(PaletteTableBlits, BandedSpritesDrawEachLayerInThePassOfItsOpacityLevel)
{
    ScopedScreenPalette screen;  // the darkened-index tables
    CBlitType           type;
    FillTable(&type);
    CFrame sprite;
    MakeBandedSprite(&sprite);
    const std::uint8_t layerIndex[] = {10, 20, 30, 40, 50};

    struct Case {
        float         opacity;
        std::uint32_t level;
    };
    // Opacity 171 / 255 gives byte 171, the lowest of level 1: 5 - floor(1026 / 256) = 1.
    for (const Case& c : {Case{1.0f, 0}, Case{171 / 255.0f, 1}, Case{0.0f, 5}}) {
        type.SetOpacity(c.opacity);
        ASSERT_EQ(type.GetOpacityLevel(), c.level);
        CFrame dest;
        MakeRow(&dest, 8, std::vector<std::uint8_t>(5, DestIndex));
        const RECT rect{0, 0, 5, 1};
        BlitRle8PaletteTable(&sprite, &rect, &dest, &rect, &type);

        std::vector<std::uint8_t> expected(5, DestIndex);
        for (std::uint32_t layer = 0; layer < 5; ++layer) {
            // At level 1 the layer of index 50 lands in pass 5 and keeps the destination's 77; at
            // level 5 no layer is drawn.
            const std::uint32_t pass = layer + c.level;
            if (pass > 4)
                continue;
            const std::uint32_t index = layerIndex[layer];
            // The darkened entries are added without a shift, so they already are row offsets.
            const std::uint32_t row   = pass == 0 ? index << 8 : DarkenedIndexTables[pass - 1][index];
            expected[layer] = TableEntry(row + DestIndex);
        }
        EXPECT_EQ(FrameBytes(dest), expected) << "level " << c.level;
    }
}

TEST(PaletteTableBlits, AnEmptyPaletteTableDrawsNothing)
{
    CBlitType type;
    CFrame    source, sprite, dest;
    MakeRow(&source, 8, {1, 2, 3, 4, 5});
    MakeBandedSprite(&sprite);
    MakeRow(&dest, 8, std::vector<std::uint8_t>(5, DestIndex));
    const RECT rect{0, 0, 5, 1};
    BlitPaletteTable8To8(&source, &rect, &dest, &rect, &type);
    // Both blits draw over the same row, so the one check below covers them together.
    BlitRle8PaletteTable(&sprite, &rect, &dest, &rect, &type);
    EXPECT_EQ(FrameBytes(dest), std::vector<std::uint8_t>(5, DestIndex));
}
