/*
 * Builds tiny frames by hand, runs one filter step at a time through ApplyToWholeFrame and checks
 * the return value together with the pixels, size and offsets left behind. PutPixel32 and
 * PixelBytes use the same byte order, blue, green, red, alpha, so inputs and expected vectors
 * compare directly. Cases that depend on a screen palette install one with ScopedScreenPalette for
 * the length of their scope, while the luminance step is told its target depth explicitly where
 * the depth changes its result.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/FrameFilterSteps.h"
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

}  // namespace

// A refused depth has to be reported as false and must leave the pixels as they were, which is why
// a copy of each frame is taken before the step runs.
TEST(FrameFilterSteps, PixelStepsWorkOnUnpacked32BitFramesOnly)
{
    const CAlphaThresholdFrameFilter alpha(5);
    const CDarkThresholdFrameFilter  dark(15);
    const CUnpremultiplyFrameFilter  unpremultiply;
    for (const CFrameFilter* step : std::initializer_list<const CFrameFilter*>{&alpha, &dark, &unpremultiply}) {
        for (std::uint32_t bits : {8u, 16u, 24u}) {
            CFrame frame;
            frame.Create(3, 2, bits);
            FillPattern(&frame, bits);
            CFrame before;
            before.CopyFrom(&frame);
            EXPECT_FALSE(ApplyToWholeFrame(*step, &frame)) << step->GetKind() << " " << bits;
            // The 3 x 2 frame holds 6 pixels without row padding, so the compared size is 6, 12 or
            // 18 bytes for 8, 16 and 24 bits.
            EXPECT_EQ(std::memcmp(frame.GetPixels(), before.GetPixels(), 6 * bits / 8), 0);
        }
    }
}

// The limit itself is kept: with threshold 5, alpha 4 becomes 0 and alpha 5 stays. The colour
// bytes of the cleared pixel are not touched.
TEST(FrameFilterSteps, AlphaThresholdClearsAlphaBelowIt)
{
    CFrame frame;
    frame.Create(2, 1, 32);
    PutPixel32(&frame, 0, 0, 1, 2, 3, 4);
    PutPixel32(&frame, 1, 0, 1, 2, 3, 5);
    EXPECT_TRUE(ApplyToWholeFrame(CAlphaThresholdFrameFilter(5), &frame));
    EXPECT_EQ(PixelBytes(frame, 0, 0), (std::vector<std::uint8_t>{1, 2, 3, 0}));
    EXPECT_EQ(PixelBytes(frame, 1, 0), (std::vector<std::uint8_t>{1, 2, 3, 5}));
}

// The brightest channel decides, not the sum. The first pixel adds up to 27 but peaks at 14, so
// all four bytes go to 0, its opaque alpha included; the second adds up to only 19 but its green
// reaches 15, so it stays.
TEST(FrameFilterSteps, DarkThresholdClearsDarkPixels)
{
    CFrame frame;
    frame.Create(2, 1, 32);
    PutPixel32(&frame, 0, 0, 14, 10, 3, 255);
    PutPixel32(&frame, 1, 0, 1, 15, 3, 255);
    EXPECT_TRUE(ApplyToWholeFrame(CDarkThresholdFrameFilter(15), &frame));
    EXPECT_EQ(PixelBytes(frame, 0, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(PixelBytes(frame, 1, 0), (std::vector<std::uint8_t>{1, 15, 3, 255}));
}

TEST(FrameFilterSteps, Unpremultiply)
{
    // Row one: 20, 40 and 100 times 255 / 128 give 39.8, 79.7 and 199.2, rounded to 40, 80 and
    // 199. Row two: 200 * 255 / 100 would be 510, so the pixel is scaled by 255 / 200 instead,
    // which takes 10 to 12.75 and so 13. Alpha keeps its value in both.
    const struct {
        std::uint8_t in[4], out[4];
    } cases[] = {
        {{20, 40, 100, 128}, {40, 80, 199, 128}},      // divided by 128 / 255
        {{200, 10, 10, 100}, {255, 13, 13, 100}},      // blue too bright: the factor becomes 200 / 255
        {{7, 8, 9, 0}, {7, 8, 9, 0}},                  // transparent and opaque pixels are left
        {{7, 8, 9, 255}, {7, 8, 9, 255}},
    };
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(1, 1, 32);
        PutPixel32(&frame, 0, 0, c.in[0], c.in[1], c.in[2], c.in[3]);
        EXPECT_TRUE(ApplyToWholeFrame(CUnpremultiplyFrameFilter(), &frame));
        EXPECT_EQ(PixelBytes(frame, 0, 0), std::vector<std::uint8_t>(c.out, c.out + 4)) << int(c.in[0]);
    }
}

// Trimming must not move the picture: the pixel at (10, 20) under offset (-5, -5) is drawn at (5,
// 15), and once it is the only pixel left, the offset has to be that position.
TEST(FrameFilterSteps, TrimKeepsTheVisiblePixelInPlace)
{
    CFrame frame;
    frame.Create(30, 40, 32);
    frame.SetOffset(-5, -5);
    PutPixel32(&frame, 10, 20, 1, 2, 3, 9);
    EXPECT_TRUE(ApplyToWholeFrame(CTrimFrameFilter(), &frame));
    EXPECT_EQ(frame.GetWidth(), 1u);
    EXPECT_EQ(frame.GetHeight(), 1u);
    EXPECT_EQ(frame.GetXOffset(), 5);
    EXPECT_EQ(frame.GetYOffset(), 15);
    EXPECT_EQ(PixelBytes(frame, 0, 0), (std::vector<std::uint8_t>{1, 2, 3, 9}));
}

// With no visible pixel there is no box to trim to, so the frame loses its buffer, size, depth and
// offset. This still counts as success.
TEST(FrameFilterSteps, TrimOfAnEmptyFrameFreesIt)
{
    CFrame frame;
    frame.Create(8, 8, 32);
    frame.SetOffset(3, 4);
    EXPECT_TRUE(ApplyToWholeFrame(CTrimFrameFilter(), &frame));
    EXPECT_EQ(frame.GetPixels(), nullptr);
    EXPECT_EQ(frame.GetWidth(), 0u);
    EXPECT_EQ(frame.GetBitsPerPixel(), 0u);
    EXPECT_EQ(frame.GetXOffset(), 0);
    EXPECT_EQ(frame.GetYOffset(), 0);
}

// Half the size is taken off with integer division: 10 - 7 / 2 = 7 and 10 - 4 / 2 = 8. An 8-bit
// frame will do, as only the offsets change.
TEST(FrameFilterSteps, CenterMovesOffsetsByHalfTheContext)
{
    CFrame frame;
    frame.Create(7, 4, 8);
    frame.SetOffset(10, 10);
    EXPECT_TRUE(ApplyToWholeFrame(CCenterFrameFilter(), &frame));
    EXPECT_EQ(frame.GetXOffset(), 7);
    EXPECT_EQ(frame.GetYOffset(), 8);
}

// Alpha is lowered to the brightest channel but not raised to it: with a peak of 90, alpha 200
// becomes 90 and alpha 5 stays 5.
TEST(FrameFilterSteps, LuminanceToAlphaOnDeepTargets)
{
    CLuminanceToAlphaFrameFilter step;
    step.SetTargetDepth(16);
    CFrame frame;
    frame.Create(2, 1, 32);
    PutPixel32(&frame, 0, 0, 10, 90, 30, 200);
    PutPixel32(&frame, 1, 0, 10, 90, 30, 5);
    EXPECT_TRUE(ApplyToWholeFrame(step, &frame));
    EXPECT_EQ(PixelBytes(frame, 0, 0), (std::vector<std::uint8_t>{10, 90, 30, 90}));
    EXPECT_EQ(PixelBytes(frame, 1, 0), (std::vector<std::uint8_t>{10, 90, 30, 5}));

    CFrame deep;  // 24-bit frames become 32-bit first, offsets kept
    deep.Create(1, 1, 24);
    deep.SetOffset(-2, 3);
    // Only the green byte is set, so the peak of 70 has to turn up as the alpha of the converted
    // pixel.
    deep.GetPixels()[1] = 70;
    EXPECT_TRUE(ApplyToWholeFrame(step, &deep));
    EXPECT_EQ(deep.GetBitsPerPixel(), 32u);
    EXPECT_EQ(deep.GetXOffset(), -2);
    EXPECT_EQ(deep.GetYOffset(), 3);
    EXPECT_EQ(PixelBytes(deep, 0, 0), (std::vector<std::uint8_t>{0, 70, 0, 70}));
}

TEST(FrameFilterSteps, LuminanceToAlphaOnThePaletteScreenClearsDarkPixels)
{
    ScopedScreenPalette          screen;  // entry i = (i, 255 - i, 7i): only entry 0 is dark
    CLuminanceToAlphaFrameFilter step;
    step.SetTargetDepth(8);

    CFrame wide;
    wide.Create(2, 1, 32);
    // The limit lies between 39 and 40 and applies to the brightest channel: 39 in all three is
    // cleared, while a single 40 is enough to keep a pixel.
    PutPixel32(&wide, 0, 0, 39, 39, 39, 255);
    PutPixel32(&wide, 1, 0, 40, 0, 0, 255);
    EXPECT_TRUE(ApplyToWholeFrame(step, &wide));
    EXPECT_EQ(PixelBytes(wide, 0, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(PixelBytes(wide, 1, 0), (std::vector<std::uint8_t>{40, 0, 0, 255}));

    CFrame rgb;
    rgb.Create(1, 1, 24);
    // A 24-bit frame keeps its depth here, so clearing yields three zero bytes and no alpha is
    // added.
    rgb.GetPixels()[2] = 39;
    EXPECT_TRUE(ApplyToWholeFrame(step, &rgb));
    EXPECT_EQ(PixelBytes(rgb, 0, 0), (std::vector<std::uint8_t>{0, 0, 0}));

    CPalette dark;  // entry 5 dark, entry 6 bright
    MakeTestPalette(&dark);
    dark.SetEntry(5, 39, 20, 0);
    // Replaces the palette set at the top of the test until the scope ends. The peak of entry 5 is
    // 39, just under the limit, so index 5 is rewritten to 0.
    ScopedScreenPalette darkScreen(dark);
    CFrame indexed;
    indexed.Create(2, 1, 8);
    indexed.GetPixels()[0] = 5;
    indexed.GetPixels()[1] = 6;
    EXPECT_TRUE(ApplyToWholeFrame(step, &indexed));
    EXPECT_EQ(indexed.GetPixels()[0], 0);
    EXPECT_EQ(indexed.GetPixels()[1], 6);
}

TEST(FrameFilterSteps, RunLengthFramesAreLeftAlone)
{
    ScopedScreenPalette screen;
    CFrame              frame;
    frame.Create(4, 2, 32);
    PutPixel32(&frame, 1, 1, 9, 9, 9, 255);
    frame.SetOffset(3, 3);
    ASSERT_TRUE(EncodeBandedRunLength(&frame, false));  // run-length data that still has 32-bit depth
    // The encoded length depends on the content, not on 4 * 2 * 4 bytes, so it is read from the
    // block itself. The copy must be made before the steps run.
    const std::vector<std::uint8_t> block(frame.GetPixels(), frame.GetPixels() + RunLengthBlockSize(frame.GetPixels()));
    const CAlphaThresholdFrameFilter   alpha(5);
    const CDarkThresholdFrameFilter    dark(15);
    const CUnpremultiplyFrameFilter    unpremultiply;
    const CTrimFrameFilter             trim;
    const CLuminanceToAlphaFrameFilter luminance;
    // The three pixel steps refuse run-length data, whereas trim and luminance below report
    // success without changing it. Checking the depth alone could not tell this frame from a plain
    // 32-bit one.
    for (const CFrameFilter* step : std::initializer_list<const CFrameFilter*>{&alpha, &dark, &unpremultiply})
        EXPECT_FALSE(ApplyToWholeFrame(*step, &frame)) << step->GetKind();
    for (const CFrameFilter* step : std::initializer_list<const CFrameFilter*>{&trim, &luminance})
        EXPECT_TRUE(ApplyToWholeFrame(*step, &frame)) << step->GetKind();
    ASSERT_TRUE(IsRunLengthFrame(&frame));
    EXPECT_EQ(frame.GetWidth(), 4u);
    EXPECT_EQ(frame.GetXOffset(), 3);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.GetPixels(), frame.GetPixels() + block.size()), block);
}
