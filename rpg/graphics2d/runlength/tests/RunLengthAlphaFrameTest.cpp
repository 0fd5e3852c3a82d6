// Alpha run-length frames drawn onto 16-bit frames the fast ways (each row's main and
// translucent runs in one pass with the blends inlined; a glyph's pixels decoded once into a mask)
// give exactly the pixels of the plain way: every row of the main stream through its span table,
// then every row of the translucent stream through its own.

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/GlyphFrame.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/runlength/RunLengthMask.h"
#include "rpg/graphics2d/spans/RunLengthSpanRow.h"

#include "rpg/graphics2d/spans/tests/SpanTestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A width x height 32-bit image of opaque, translucent and transparent pixels in stretches,
// converted and encoded as glyphs and loaded sprites are on a 16-bit screen.
void MakeAlphaFrame(CFrame* frame, std::uint32_t width, std::uint32_t height, std::mt19937& random)
{
    frame->Create(width, height, 32);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width;) {
            const std::uint32_t kind = random() % 4;
            const std::uint32_t colour = random();
            for (std::uint32_t n = 1 + random() % 9; n > 0 && x < width; --n, ++x) {
                const std::uint8_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(random() % 256);
                // Stretches of one colour, so that repeat runs occur too.
                const std::uint32_t c = kind == 3 ? colour : random();
                PutPixel32(frame, x, y, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c >> 16), kind == 3 ? 200 : alpha);
            }
        }
    PutPixel32(frame, 0, 0, 1, 2, 3, 255);  // something to encode
    CFrameFilter chain;
    chain.AddStep(FrameFilterConvertDepth);
    chain.AddStep(FrameFilterRunLength);
    chain.Run(frame);
}

std::vector<std::uint8_t> RandomPixels(const CFrame& dest, std::mt19937& random)
{
    std::vector<std::uint8_t> bytes(std::size_t{dest.GetPitch()} * dest.GetHeight() * 2);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// The plain way: sourceRect (pixel coordinates) of the frame at (x, y) of dest.
void DrawTwoPasses(const CFrame& frame, const RECT& sourceRect, CFrame* dest, std::int32_t x, std::int32_t y,
                   bool useMmx, bool opaque)
{
    const RunLengthSpans16 spans = SelectRunLengthSpans16(useMmx, opaque);
    const RunLengthStream  main = MainRunLengthStream(&frame), colours = TranslucentRunLengthStream(&frame);
    const RunLengthStream  alpha = TranslucentAlphaStream(&frame);
    auto rowAt = [&](std::int32_t k) {
        std::uint8_t* to = dest->GetPixels() + (std::size_t(y + k) * dest->GetPitch() + std::size_t(x)) * 2;
        return RunLengthSpanRow{frame.GetWidth(), std::uint32_t(sourceRect.top + k), 2, std::uint32_t(sourceRect.left),
                                std::uint32_t(sourceRect.right), to, 2};
    };
    const std::int32_t rows = sourceRect.bottom - sourceRect.top;
    if (main.m_pBlock)
        for (std::int32_t k = 0; k < rows; ++k) DrawRunLengthSpans(main, rowAt(k), *spans.m_main);
    if (colours.m_pBlock)
        for (std::int32_t k = 0; k < rows; ++k) DrawRunLengthSpans(colours, alpha, rowAt(k), *spans.m_translucent);
}

class RunLengthAlphaFrameTest : public ::testing::Test {
protected:
    ScopedScreenDepth         m_depth{16};
    spantest::ScopedSpanState m_state;
};

// Random frames and rectangles cut anywhere, with and without the four-pixel tables, opaque and
// faded: one pass over the rows gives the pixels of the two passes; the mask gives them too
// wherever it covers the rectangle (opaque only).
TEST_F(RunLengthAlphaFrameTest, OnePassAndMaskDrawAsTwoPasses)
{
    std::mt19937 random(17);
    for (int trial = 0; trial < 240; ++trial) {
        const bool useMmx = trial % 2 == 0, opaque = trial % 3 != 0;
        SCOPED_TRACE(::testing::Message() << "trial " << trial << (useMmx ? " mmx" : "") << (opaque ? "" : " faded"));
        spantest::ScopedSpanState::SetOpacity(opaque ? 255 : random() % 256);
        CFrame frame;
        const std::uint32_t width = 1 + random() % 40, height = 1 + random() % 20;
        MakeAlphaFrame(&frame, width, height, random);
        ASSERT_EQ(frame.GetFormatFlags() & (FrameAlphaRunLength | FrameDepthBits), FrameAlphaRunLength | FrameDepth16);
        const bool whole = trial % 4 == 0;
        const LONG left = whole ? 0 : LONG(random() % width), top = whole ? 0 : LONG(random() % height);
        const RECT source{left, top, whole ? LONG(width) : left + 1 + LONG(random() % (width - left)),
                          whole ? LONG(height) : top + 1 + LONG(random() % (height - top))};

        CFrame dest;
        dest.Create(width + 4, height + 4, 16);
        const std::vector<std::uint8_t> before = RandomPixels(dest, random);
        std::memcpy(dest.GetPixels(), before.data(), before.size());
        DrawTwoPasses(frame, source, &dest, 2, 2, useMmx, opaque);
        const std::vector<std::uint8_t> expected(dest.GetPixels(), dest.GetPixels() + before.size());

        std::memcpy(dest.GetPixels(), before.data(), before.size());
        const RECT to{2, 2, 2 + source.right - source.left, 2 + source.bottom - source.top};
        const SpanRowAddresser<std::uint8_t> rows(&dest, dest.GetPixels(), &to);
        const RunLengthSpans16 spans = SelectRunLengthSpans16(useMmx, opaque);
        const RunLengthSpanRow first{width, std::uint32_t(source.top), 2, std::uint32_t(source.left),
                                     std::uint32_t(source.right), nullptr, 2};
        DrawRunLengthAlphaSpans(MainRunLengthStream(&frame), TranslucentRunLengthStream(&frame),
                                TranslucentAlphaStream(&frame), RunLengthSpanRect{first, to.bottom - to.top, rows},
                                *spans.m_main, *spans.m_translucent);
        ASSERT_EQ(std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + before.size()), expected) << "one pass";

        CRunLengthMask mask;
        ASSERT_TRUE(mask.Build(frame));
        if (!opaque || !mask.Covers(source)) continue;
        std::memcpy(dest.GetPixels(), before.data(), before.size());
        mask.Draw(source, rows, to.bottom - to.top, to.right - to.left, useMmx);
        ASSERT_EQ(std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + before.size()), expected) << "mask";
    }
}

// The 16-bit routines read plain frames' fields directly and other frames through their
// interface: a frame and a proxy over it, as source or destination, give the same pixels.
TEST_F(RunLengthAlphaFrameTest, FramesAndProxiesOverThemDrawAlike)
{
    std::mt19937             random(29);
    CTransparentMaskBlitType type;
    for (int trial = 0; trial < 60; ++trial) {
        const bool useMmx = trial % 2 == 0, opaque = trial % 3 != 0;
        SCOPED_TRACE(::testing::Message() << "trial " << trial << (useMmx ? " mmx" : "") << (opaque ? "" : " faded"));
        type.SetOpacity(opaque ? 1.0f : float(random() % 256) / 255.0f);
        CFrame frame;
        const std::uint32_t width = 1 + random() % 40, height = 1 + random() % 20;
        MakeAlphaFrame(&frame, width, height, random);
        const LONG left = LONG(random() % width), top = LONG(random() % height);
        const RECT source{left, top, left + 1 + LONG(random() % (width - left)), top + 1 + LONG(random() % (height - top))};
        const RECT to{2, 2, 2 + source.right - source.left, 2 + source.bottom - source.top};
        CFrame dest;
        dest.Create(width + 4, height + 4, 16);
        const std::vector<std::uint8_t> before = RandomPixels(dest, random);
        CProxyFrame sourceProxy, destProxy;
        sourceProxy.SetTargetFrame(&frame);
        destProxy.SetTargetFrame(&dest);
        const SpanFunction draw = useMmx ? BlitRle16To16Mmx : BlitRle16To16;
        auto drawn = [&](const CFrameInterface* from, CFrameInterface* into) {
            std::memcpy(dest.GetPixels(), before.data(), before.size());
            draw(from, &source, into, &to, &type);
            return std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + before.size());
        };
        const std::vector<std::uint8_t> expected = drawn(&frame, &dest);
        EXPECT_EQ(drawn(&sourceProxy, &dest), expected) << "source proxy";
        EXPECT_EQ(drawn(&frame, &destProxy), expected) << "destination proxy";
        EXPECT_EQ(drawn(&sourceProxy, &destProxy), expected) << "both proxies";
    }
}

// A sealed glyph frame and a plain copy of it, drawn through "Transparent Mask" anywhere on and
// off a frame, give the same pixels; frames that are not 16-bit alpha run-length frames keep no
// mask.
TEST_F(RunLengthAlphaFrameTest, SealedGlyphsDrawAsTheirRuns)
{
    std::mt19937 random(23);
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        const std::uint32_t width = 1 + random() % 16, height = 1 + random() % 20;
        std::mt19937        same = random;  // the same frame twice
        CGlyphFrame         glyph;
        MakeAlphaFrame(&glyph, width, height, random);
        CFrame plain;
        MakeAlphaFrame(&plain, width, height, same);
        glyph.Seal();
        ASSERT_NE(glyph.GetRunLengthMask(), nullptr);
        EXPECT_EQ(plain.GetRunLengthMask(), nullptr);

        CFrame dest;
        dest.Create(24, 24, 16);
        const std::vector<std::uint8_t> before = RandomPixels(dest, random);
        const std::int32_t x = std::int32_t(random() % 34) - 10, y = std::int32_t(random() % 34) - 10;
        std::memcpy(dest.GetPixels(), before.data(), before.size());
        dest.BlitAt(&plain, x, y, GetTransparentMaskBlitType());
        const std::vector<std::uint8_t> expected(dest.GetPixels(), dest.GetPixels() + before.size());
        std::memcpy(dest.GetPixels(), before.data(), before.size());
        dest.BlitAt(&glyph, x, y, GetTransparentMaskBlitType());
        ASSERT_EQ(std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + before.size()), expected)
            << "at " << x << ", " << y;
    }
    CGlyphFrame unpacked;
    unpacked.Create(4, 4, 16);
    unpacked.Seal();
    EXPECT_EQ(unpacked.GetRunLengthMask(), nullptr);
}

}  // namespace
