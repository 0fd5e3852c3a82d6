#include "rpg/graphics2d/blits/WrapBlitTypes.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The test value of source pixel (x, y); a pixel stores its low bytes.
std::uint32_t SourceValue(std::int32_t x, std::int32_t y)
{
    return static_cast<std::uint32_t>(x + 251 * y + 7);
}

void MakeSource(CFrame* frame, std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    frame->Create(width, height, bits);
    const std::uint32_t bytes = bits / 8;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t value = SourceValue(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            std::memcpy(frame->GetPixels() + (frame->GetRowOffsets()[y] + x) * bytes, &value, bytes);
        }
}

std::uint32_t ValueAt(const CFrame& frame, std::uint32_t x, std::uint32_t y)
{
    std::uint32_t value = 0;
    const std::vector<std::uint8_t> bytes = PixelBytes(frame, x, y);
    std::memcpy(&value, bytes.data(), bytes.size());
    return value;
}

constexpr std::uint32_t kUntouched = 0xCDCDCD;

// Draws source rectangle (sx0, sy0, ...) into the whole of a width x height destination filled
// with kUntouched, then checks every pixel: expected(i, j) answers the source pixel or false.
template <class Expected>
void CheckWrap(CBlitType* type, const CFrame& source, std::int32_t sx0, std::int32_t sy0, std::int32_t width,
               std::int32_t height, Expected expected)
{
    const std::uint32_t bits  = source.GetBitsPerPixel();
    const std::uint32_t bytes = bits / 8;
    const std::uint32_t mask  = bytes == 3 ? 0xFFFFFF : (1u << bits) - 1;
    CFrame dest;
    dest.Create(width, height, bits);
    std::memset(dest.GetPixels(), 0xCD, FrameBytes(dest).size());
    RECT sourceRect{sx0, sy0, sx0 + width, sy0 + height};
    RECT destRect{0, 0, width, height};
    dest.BlitPixels(&source, &sourceRect, &destRect, type);
    for (std::int32_t j = 0; j < height; ++j)
        for (std::int32_t i = 0; i < width; ++i) {
            std::int32_t x = 0, y = 0;
            const std::uint32_t want = expected(i, j, &x, &y) ? SourceValue(x, y) : kUntouched;
            ASSERT_EQ(ValueAt(dest, i, j), want & mask) << bits << "-bit, pixel " << i << ", " << j;
        }
}

TEST(WrapBlitType, RepeatsThePowerOfTwoPartOfTheSourceInBothDirections)
{
    struct Case {
        std::uint32_t size, bits;
        std::int32_t  sx0, sy0, width, height, mask;
    };
    // A 64 x 64 source from column 60: columns 60-63, then 0-63 three times, then 0-3. A 100 x 100
    // source repeats as 64 x 64, so columns and rows 64 to 99 never show. A corner left of and
    // above the source wraps as well.
    for (const Case& c : {Case{64, 16, 60, 0, 200, 100, 63}, Case{64, 8, 60, 3, 200, 70, 63},
                          Case{64, 24, 60, 0, 200, 66, 63}, Case{100, 16, 0, 0, 130, 130, 63},
                          Case{16, 16, -3, -20, 40, 40, 15}}) {
        CFrame source;
        MakeSource(&source, c.size, c.size, c.bits);
        CheckWrap(GetWrapBlitType(), source, c.sx0, c.sy0, c.width, c.height,
                  [&](std::int32_t i, std::int32_t j, std::int32_t* x, std::int32_t* y) {
                      *x = (c.sx0 + i) & c.mask;
                      *y = (c.sy0 + j) & c.mask;
                      return true;
                  });
    }
}

TEST(WrapBlitType, HorizontalWrapsColumnsAndDrawsOnlyRowsTheSourceHas)
{
    for (const std::uint32_t bits : {8u, 16u, 24u}) {
        CFrame source;
        MakeSource(&source, 64, 8, bits);
        // Rows 6 and 7 exist, rows 8 and 9 do not: their destination rows stay.
        CheckWrap(GetWrapHorizontalBlitType(), source, 60, 6, 200, 4,
                  [](std::int32_t i, std::int32_t j, std::int32_t* x, std::int32_t* y) {
                      *x = (60 + i) & 63;
                      *y = 6 + j;
                      return *y < 8;
                  });
    }
}

TEST(WrapBlitType, VerticalWrapsRowsAndCopiesColumnsFromTheCorner)
{
    for (const std::uint32_t bits : {8u, 16u, 24u}) {
        CFrame source;
        MakeSource(&source, 32, 8, bits);
        // From column 12: source columns 12 onward, rows wrapped at 8.
        CheckWrap(GetWrapVerticalBlitType(), source, 12, 5, 10, 20,
                  [](std::int32_t i, std::int32_t j, std::int32_t* x, std::int32_t* y) {
                      *x = 12 + i;
                      *y = (5 + j) & 7;
                      return true;
                  });
        // Columns past the source's right edge (32 onward) are left as they are.
        CheckWrap(GetWrapVerticalBlitType(), source, 28, 0, 10, 3,
                  [](std::int32_t i, std::int32_t j, std::int32_t* x, std::int32_t* y) {
                      *x = 28 + i;
                      *y = j;
                      return *x < 32;
                  });
    }
}

TEST(WrapBlitType, OnlySameDepthPlainPairsHaveRoutines)
{
    struct Case {
        CBlitType*    type;
        std::uint32_t sourceBits, destBits;
    };
    for (const Case& c : {Case{GetWrapBlitType(), 8, 16}, Case{GetWrapBlitType(), 32, 32},
                          Case{GetWrapHorizontalBlitType(), 16, 24}, Case{GetWrapVerticalBlitType(), 24, 32}}) {
        CFrame source, dest;
        source.Create(2, 2, c.sourceBits);
        dest.Create(2, 2, c.destBits);
        EXPECT_EQ(c.type->FindSpanFunction(&source, &dest), nullptr) << c.sourceBits << " to " << c.destBits;
    }
}

TEST(WrapBlitType, TexturesARunLengthSpriteInPlace)
{
    // Sprite row, 10 wide: literal 2 (x 0-1), skip 1, repeat 5 (x 3-7), skip 2. Translucent plane:
    // skip 8, literal 2 (x 8-9) with alpha bytes 40 and 50.
    const auto makeSprite = [](CFrame* sprite) {
        sprite->Create(10, 1, 16);
        sprite->TakeRunLengthStream(
            TakeStream({0, 0, 0, 0, 0x42, 1, 0, 2, 0, 0x81, 0x05, 3, 0, 0x82}, {4}), FrameAlphaRunLength);
        sprite->TakeExtraPlane(4, TakeStream({0, 0, 0, 0, 0x88, 0x42, 9, 0, 9, 0}, {4}));
        sprite->TakeExtraPlane(3, TakeStream({0, 0, 0, 0, 40, 50}, {4}));
    };
    const auto value16 = [](const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); };

    CFrame source;
    MakeSource(&source, 16, 4, 16);
    struct Case {
        std::int32_t sx0, sy0;
    };
    for (const Case& c : {Case{0, 0}, Case{14, 5}}) {
        CFrame sprite;
        makeSprite(&sprite);
        RECT sourceRect{c.sx0, c.sy0, c.sx0 + 10, c.sy0 + 1};
        RECT destRect{0, 0, 10, 1};
        sprite.BlitPixels(&source, &sourceRect, &destRect, GetWrapBlitType());
        const std::int32_t y      = c.sy0 & 3;
        const auto         expect = [&](std::int32_t x) { return SourceValue((c.sx0 + x) & 15, y) & 0xFFFF; };
        const std::uint8_t* main = sprite.GetPixels();
        // A literal run takes a column per pixel, the repeat run the column of its first pixel.
        EXPECT_EQ(value16(main + 5), expect(0)) << c.sx0;
        EXPECT_EQ(value16(main + 7), expect(1)) << c.sx0;
        EXPECT_EQ(value16(main + 11), expect(3)) << c.sx0;
        const std::uint8_t* translucent = sprite.GetExtraPlane4();
        EXPECT_EQ(value16(translucent + 6), expect(8)) << c.sx0;
        EXPECT_EQ(value16(translucent + 8), expect(9)) << c.sx0;
        // The runs and the alpha bytes stay.
        EXPECT_EQ(main[4], 0x42);
        EXPECT_EQ(main[9], 0x81);
        EXPECT_EQ(main[10], 0x05);
        EXPECT_EQ(main[13], 0x82);
        EXPECT_EQ(sprite.GetExtraPlane3()[4], 40);
        EXPECT_EQ(sprite.GetExtraPlane3()[5], 50);
    }
}

TEST(WrapBlitType, ASourceWithoutPixelsDrawsNothing)
{
    CFrame empty, dest;
    dest.Create(4, 4, 16);
    std::memset(dest.GetPixels(), 0xCD, 32);
    const RECT rect{0, 0, 4, 4};
    for (const auto blit : {BlitWrap16, BlitWrapHorizontal16, BlitWrapVertical16})
        blit(&empty, &rect, &dest, &rect, GetWrapBlitType());
    EXPECT_EQ(FrameBytes(dest), std::vector<std::uint8_t>(32, 0xCD));
}

}  // namespace
