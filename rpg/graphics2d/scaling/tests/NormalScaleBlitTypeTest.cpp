#include "rpg/graphics2d/scaling/NormalScaleBlitType.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include "../../tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 16-bit frame whose pixel (x, y) holds 100 x y + x.
void MakeNumbered(CFrame* frame, std::uint32_t width, std::uint32_t height)
{
    frame->Create(width, height, 16);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint16_t>(100 * y + x);
            std::memcpy(frame->GetPixels() + 2 * (y * width + x), &v, 2);
        }
}

std::vector<std::uint16_t> Row(const CFrame& frame, std::uint32_t y)
{
    const std::vector<std::uint16_t> all = Pixels16(frame);
    return {all.begin() + y * frame.GetWidth(), all.begin() + (y + 1) * frame.GetWidth()};
}

// Draws source's (left, top, left + sourceWidth, top + sourceHeight) into the whole of dest.
void DrawScaled(CFrame* dest, const CFrame& source, RECT sourceRect)
{
    RECT destRect = {0, 0, static_cast<LONG>(dest->GetWidth()), static_cast<LONG>(dest->GetHeight())};
    dest->Blit(&source, &sourceRect, &destRect, GetNormalScaleBlitType());
}

}  // namespace

TEST(NormalScale, SamplesNearestWithEdgePhase)
{
    CFrame source;
    MakeNumbered(&source, 20, 4);
    const struct {
        const char*                what;
        RECT                       sourceRect;
        std::uint32_t              destWidth;
        std::vector<std::uint16_t> firstRow;
    } cases[] = {
        {"same size", {0, 0, 4, 1}, 4, {0, 1, 2, 3}},
        {"doubling", {0, 0, 4, 1}, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
        {"halving", {0, 0, 20, 1}, 10, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
        {"offset copy", {3, 0, 7, 1}, 4, {3, 4, 5, 6}},
        // stepX = 3 x 65536 / 2 = 98304; accX from 2 (the edge value): columns 2 + 0, 2 + 1.
        {"phase", {2, 0, 5, 1}, 2, {2, 3}},
    };
    for (const auto& c : cases) {
        CFrame dest;
        dest.Create(c.destWidth, 1, 16);
        DrawScaled(&dest, source, c.sourceRect);
        EXPECT_EQ(Row(dest, 0), c.firstRow) << c.what;
    }

    // Rows double the same way.
    CFrame tall;
    tall.Create(2, 4, 16);
    DrawScaled(&tall, source, {0, 1, 2, 3});
    EXPECT_EQ(Pixels16(tall), (std::vector<std::uint16_t>{100, 101, 100, 101, 200, 201, 200, 201}));
}

TEST(NormalScale, DepthPairsOpacityAndEmptyTargets)
{
    // 24 -> 32 keeps the destination's fourth byte.
    CFrame source24, dest32;
    MakeRow(&source24, 24, {1, 2, 3, 4, 5, 6});
    dest32.Create(4, 1, 32);
    dest32.FillBytes(0x77);
    DrawScaled(&dest32, source24, {0, 0, 2, 1});
    EXPECT_EQ(FrameBytes(dest32),
              (std::vector<std::uint8_t>{1, 2, 3, 0x77, 1, 2, 3, 0x77, 4, 5, 6, 0x77, 4, 5, 6, 0x77}));

    // 8 -> 16 through the screen palette's pixels.
    ScopedScreenPalette palette;
    CFrame source8, dest16;
    MakeRow(&source8, 8, {7, 9});
    dest16.Create(4, 1, 16);
    DrawScaled(&dest16, source8, {0, 0, 2, 1});
    EXPECT_EQ(Pixels16(dest16)[3], Palette565Pixels[9]);

    // The opacity has no effect.
    CFrame source16, dest16b;
    MakeNumbered(&source16, 4, 1);
    dest16b.Create(8, 1, 16);
    GetNormalScaleBlitType()->SetOpacity(0.3f);
    DrawScaled(&dest16b, source16, {0, 0, 4, 1});
    GetNormalScaleBlitType()->SetOpacity(1.0f);
    EXPECT_EQ(Row(dest16b, 0), (std::vector<std::uint16_t>{0, 0, 1, 1, 2, 2, 3, 3}));

    // Zero-width and zero-height destinations draw nothing (no division by zero).
    for (const RECT destRect : {RECT{1, 0, 1, 1}, RECT{0, 0, 8, 0}}) {
        dest16b.Clear();
        RECT sourceRect = {0, 0, 4, 1}, to = destRect;
        SpanFunction draw = GetNormalScaleBlitType()->FindSpanFunction(&source16, &dest16b);
        ASSERT_NE(draw, nullptr);
        draw(&source16, &sourceRect, &dest16b, &to, GetNormalScaleBlitType());
        EXPECT_EQ(Row(dest16b, 0), std::vector<std::uint16_t>(8, 0));
    }
}

TEST(NormalScale, GreatEnlargementsStayInsideTheSource)
{
    // One source column enlarged 4000 times from column 9 of 10: the edge phase would carry the
    // last samples to column 10, past the frame.
    CFrame source, dest;
    MakeNumbered(&source, 10, 1);
    dest.Create(4000, 1, 16);
    DrawScaled(&dest, source, {9, 0, 10, 1});
    EXPECT_EQ(Row(dest, 0), std::vector<std::uint16_t>(4000, 9));
}
