#include "rpg/graphics2d/scaling/FilteredScaleBlitType.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/scaling/FilteredScaler.h"

#include "../../tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

void DrawScaled(CFrame* dest, const CFrame& source)
{
    RECT sourceRect = {0, 0, static_cast<LONG>(source.GetWidth()), static_cast<LONG>(source.GetHeight())};
    RECT destRect = {0, 0, static_cast<LONG>(dest->GetWidth()), static_cast<LONG>(dest->GetHeight())};
    dest->Blit(&source, &sourceRect, &destRect, GetFilteredScaleBlitType());
}

}  // namespace

TEST(FilteredScale, KernelAndWeights)
{
    EXPECT_FLOAT_EQ(MitchellNetravali(0), 16.0f / 18.0f);
    EXPECT_NEAR(MitchellNetravali(1), 1.0f / 18.0f, 1e-6);
    EXPECT_NEAR(MitchellNetravali(-1), 1.0f / 18.0f, 1e-6);
    EXPECT_EQ(MitchellNetravali(2), 0.0f);

    // Same size: five taps K(-2) .. K(2), mirrored at the edges (index -1 reads 1, 4 reads 3).
    const auto same = CFilteredScaler::BuildWeights(4, 4, 1.0f);
    ASSERT_EQ(same[0].size(), 5u);
    EXPECT_EQ(same[0][1].index, 1u);
    EXPECT_EQ(same[3][3].index, 3u);
    EXPECT_NEAR(same[1][2].weight, 16.0f / 18.0f, 1e-6);

    // Halving 200 to 100: lists of at most 9 taps, weights K((c - j) x 0.5) x 0.5.
    const auto half = CFilteredScaler::BuildWeights(200, 100, 0.5f);
    for (const auto& list : half)
        EXPECT_LE(list.size(), 9u);
    EXPECT_NEAR(half[10][4].weight, MitchellNetravali(0) * 0.5f, 1e-6);

    // A one-pixel input mirrors out of range: every tap stays on pixel 0.
    for (const auto& list : CFilteredScaler::BuildWeights(1, 3, 3.0f))
        for (const auto& tap : list)
            EXPECT_EQ(tap.index, 0u);
}

TEST(FilteredScale, FlatImagesStayFlatAndSumsClamp)
{
    // A flat grey stays grey at every size (the weights of each list add up to about 1).
    CFrame source;
    source.Create(6, 5, 16);
    const std::uint16_t grey = (12u << 11) | (40u << 5) | 20u;
    for (std::uint32_t i = 0; i < 30; ++i)
        StorePixel16(source.GetPixels() + 2 * i, grey);
    for (const auto& size : {std::pair{6u, 5u}, {12u, 10u}, {3u, 2u}, {1u, 1u}}) {
        CFrame dest;
        dest.Create(size.first, size.second, 16);
        DrawScaled(&dest, source);
        for (const std::uint16_t p : Pixels16(dest)) {
            EXPECT_NEAR(static_cast<int>(p >> 11), 12, 1) << size.first;
            EXPECT_NEAR(static_cast<int>((p >> 5) & 63), 40, 1) << size.first;
            EXPECT_NEAR(static_cast<int>(p & 31), 20, 1) << size.first;
        }
    }

    // White next to black overshoots past 255 and below 0: the tables clamp to the fields.
    CFrame edge;
    MakeRow(&edge, 16, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    CFrame wide;
    wide.Create(16, 1, 16);
    DrawScaled(&wide, edge);
    const std::vector<std::uint16_t> pixels = Pixels16(wide);
    EXPECT_EQ(pixels.front(), 0u);
    EXPECT_EQ(pixels.back(), 0xFFFFu);
}

TEST(FilteredScale, EightBitImagesScaleThroughColourAndZeroTargetsDrawNothing)
{
    ScopedScreenPalette palette;
    CFrame source, dest;
    MakeRow(&source, 8, {9, 9, 9, 9});
    dest.Create(8, 1, 8);
    DrawScaled(&dest, source);
    // Back to indices through 5-6-5 precision: the test palette's neighbours differ by one step,
    // so the flat image lands on 9 or its neighbour, the same everywhere.
    const std::uint32_t index = dest.GetPixel(0, 0);
    EXPECT_LE(index > 9 ? index - 9 : 9 - index, 1u);
    for (std::uint32_t x = 1; x < 8; ++x)
        EXPECT_EQ(dest.GetPixel(static_cast<std::int32_t>(x), 0), index);

    CFrame source16, dest16;
    source16.Create(4, 4, 16);
    source16.FillBytes(0xFF);
    dest16.Create(4, 4, 16);
    RECT sourceRect = {0, 0, 4, 4};
    for (const RECT destRect : {RECT{0, 0, 0, 4}, RECT{0, 0, 4, 0}}) {
        RECT from = sourceRect, to = destRect;
        BlitFilteredScale16To16(&source16, &from, &dest16, &to, GetFilteredScaleBlitType());
        EXPECT_EQ(Pixels16(dest16), std::vector<std::uint16_t>(16, 0));
    }
}
