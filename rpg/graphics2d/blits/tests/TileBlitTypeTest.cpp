/*
 * Checks that the tile blit type fills a rectangle by repeating the whole source, with the source
 * rectangle's corner choosing the pixel that lands in the destination's corner. Expected pixels
 * come from modulo arithmetic for the raw frame and from a written-out row for the run-length one.
 * Bytes of 0xEE mark what must stay untouched.
 */
#include "rpg/graphics2d/blits/TileBlitType.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(TileBlitType, RepeatsTheWholeSourceWithTheCornerSettingThePhase)
{
    struct Case {
        std::int32_t sx0, sy0;
    };
    // A corner of (10, 0): the first repeat starts 10 pixels left of the rectangle and is clipped.
    for (const Case& c : {Case{0, 0}, Case{10, 0}, Case{3, 2}}) {
        CFrame source, dest;
        source.Create(16, 4, 8);
        // Values 1 to 64 are all different and none is 0xEE, so a wrong phase or a missed pixel
        // shows at once.
        for (std::uint32_t i = 0; i < 64; ++i)
            source.GetPixels()[i] = static_cast<std::uint8_t>(i + 1);
        // One pixel larger than the rectangle on each side, to catch writes past its edges.
        dest.Create(42, 9, 8);
        std::memset(dest.GetPixels(), 0xEE, 42 * 9);
        const RECT destRect{1, 1, 41, 8};
        RECT       sourceRect{c.sx0, c.sy0, c.sx0 + 40, c.sy0 + 7};
        dest.BlitPixels(&source, &sourceRect, &destRect, GetTileBlitType());
        for (std::int32_t y = 0; y < 9; ++y)
            for (std::int32_t x = 0; x < 42; ++x) {
                const bool inside = x >= 1 && x < 41 && y >= 1 && y < 8;
                // With the corner (3, 2), destination pixel (1, 1) takes source pixel (3, 2),
                // whose value is 2 x 16 + 3 + 1 = 36.
                const std::uint32_t want =
                    inside ? ((y - 1 + c.sy0) % 4) * 16 + (x - 1 + c.sx0) % 16 + 1 : 0xEE;
                ASSERT_EQ(PixelBytes(dest, x, y)[0], want) << c.sx0 << ", " << c.sy0 << ": " << x << ", " << y;
            }
    }
}

TEST(TileBlitType, RunLengthRepeatsAreDrawnAsNormalDrawsThem)
{
    // A 4 x 1 sprite: literal 2 (0x1111, 0x2222), skip 2, so every repeat leaves two pixels.
    CFrame sprite, dest;
    sprite.Create(4, 1, 16);
    sprite.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x42, 0x11, 0x11, 0x22, 0x22, 0x82}, {4}),
                               FrameAlphaRunLength);
    // Ten pixels hold two whole repeats and the first half of a third, which ends after its
    // literal.
    dest.Create(10, 1, 16);
    std::memset(dest.GetPixels(), 0xEE, 20);
    RECT rect{0, 0, 10, 1};
    dest.BlitPixels(&sprite, &rect, &rect, GetTileBlitType());
    EXPECT_EQ(Pixels16(dest), (std::vector<std::uint16_t>{0x1111, 0x2222, 0xEEEE, 0xEEEE, 0x1111, 0x2222, 0xEEEE,
                                                          0xEEEE, 0x1111, 0x2222}));
}

TEST(TileBlitType, ASourceWithoutWidthOrHeightDrawsNothing)
{
    CFrame empty, dest;
    dest.Create(4, 4, 8);
    std::memset(dest.GetPixels(), 0xEE, 16);
    const RECT rect{0, 0, 4, 4};
    // Calls the routine directly with a frame that was never created, so there is no size to step
    // by.
    BlitTile(&empty, &rect, &dest, &rect, GetTileBlitType());
    EXPECT_EQ(FrameBytes(dest), std::vector<std::uint8_t>(16, 0xEE));
}

}  // namespace
