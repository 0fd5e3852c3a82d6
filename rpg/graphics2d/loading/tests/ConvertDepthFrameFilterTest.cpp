/*
 * Checks the depth-conversion step both alone and as part of a load chain. Most tests build a
 * small frame, convert it through the Convert helper and compare the pixels with values computed
 * from a copy or from the formula that filled the frame. The run-length tests first encode the
 * frame with a chain, since the conversion then has to rewrite a stream instead of rows. The last
 * test sends a whole image through the standard chain and checks it pixel by pixel. Tests that
 * need a screen palette or depth hold a scoped object for it, declared before the code that reads
 * it.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Calls Apply directly, without a chain, so that a result can come only from the conversion
// itself.
bool Convert(CFrame* frame, std::uint32_t bits, bool dither)
{
    const RECT context = {0, 0, static_cast<LONG>(frame->GetWidth()), static_cast<LONG>(frame->GetHeight())};
    return CConvertDepthFrameFilter(bits, dither).Apply(frame, &context);
}

// Row offsets count pixels, hence the factor 2 after adding x. The copy through memcpy avoids
// reading a 16-bit value through a byte pointer.
std::uint16_t Pixel16(const CFrame& frame, std::uint32_t x, std::uint32_t y)
{
    std::uint16_t v;
    std::memcpy(&v, frame.GetPixels() + (std::size_t{frame.GetRowOffsets()[y]} + x) * 2, 2);
    return v;
}

}  // namespace

TEST(ConvertDepth, ChainKeepsOneConversionStep)
{
    CFrameFilter chain;
    // The kinds are added out of order on purpose; the list read back below must be sorted.
    for (std::int32_t kind : {8, 3, 11, 6, 7})
        EXPECT_TRUE(chain.AddStep(kind)) << kind;
    std::vector<std::int32_t> kinds;
    for (const CFrameFilter* step = chain.GetNext(); step != nullptr; step = step->GetNext())
        kinds.push_back(step->GetKind());
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{3, 6, 7, 8, 11}));
    // No step reports kind 12, so the refusal comes from the made step's own kind, 11, which the
    // chain already holds.
    EXPECT_FALSE(chain.AddStep(12));

    CFrameFilter dithered;
    EXPECT_TRUE(dithered.AddStep(12));
    EXPECT_FALSE(dithered.AddStep(11));
    // The dithering step is found under 11, and only its setting tells it from the plain
    // conversion.
    EXPECT_TRUE(static_cast<CConvertDepthFrameFilter*>(dithered.FindStep(11))->Dithers());
}

// Three depths are kept apart here: 16 fixed in the conversion step, 8 set on the head and 24 on
// the screen at the end. The step's depth wins for the chain's target, the head's own depth
// answers GetBitsPerPixel, and a clone must carry the 16 over instead of reading the screen again.
TEST(ConvertDepth, ChainTargetIsTheConversionsTarget)
{
    ScopedScreenDepth screen(16);
    CFrameFilter      chain;
    chain.SetTargetDepth(8);
    chain.AddStep(FrameFilterConvertDepth);  // fixed at the screen's depth when made
    SetScreenBitsPerPixel(24);
    EXPECT_EQ(chain.GetTargetBitsPerPixel(), 16u);
    EXPECT_EQ(chain.GetBitsPerPixel(), 8u);
    std::unique_ptr<CFrameFilter> clone(chain.FindStep(11)->Clone());
    EXPECT_EQ(static_cast<CConvertDepthFrameFilter*>(clone.get())->GetTargetBits(), 16u);
}

TEST(ConvertDepth, TwentyFourBitsToSixteen)
{
    CFrame frame;
    frame.Create(5, 3, 24);
    FillPattern(&frame, 11);
    // The conversion replaces the pixels in place, so the expected values need a copy taken
    // beforehand.
    CFrame source;
    source.CopyFrom(&frame);
    EXPECT_TRUE(Convert(&frame, 16, false));
    EXPECT_EQ(frame.GetFormatFlags(), FrameDepth16);
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 5; ++x) {
            const std::vector<std::uint8_t> p = PixelBytes(source, x, y);
            EXPECT_EQ(Pixel16(frame, x, y), PackRGB565(p[2], p[1], p[0])) << x << "," << y;
        }

    // Black and white exist exactly in 5-6-5, so quantizing them leaves no error to spread. Even
    // with dithering on, each of the 24 pixels must come out as 0 or 0xFFFF, with no speckle.
    for (std::uint8_t value : {0, 255}) {
        CFrame flat;
        flat.Create(6, 4, 24);
        std::memset(flat.GetPixels(), value, 6 * 4 * 3);
        EXPECT_TRUE(Convert(&flat, 16, true));
        for (std::uint32_t i = 0; i < 24; ++i)
            EXPECT_EQ(Pixel16(flat, i % 6, i / 6), value == 0 ? 0 : 0xFFFF) << i;
    }
}

// Covers the cases with nothing to convert, all of which must report success. A frame already at
// 16 bits keeps its 18 bytes (3 by 3 pixels of 2 bytes), a frame without pixels only takes on the
// new format, and an 8-bit frame stays at 8 bits.
TEST(ConvertDepth, FramesAtTheTargetOrWithoutPixels)
{
    CFrame frame;
    frame.Create(3, 3, 16);
    FillPattern(&frame, 2);
    CFrame before;
    before.CopyFrom(&frame);
    EXPECT_TRUE(Convert(&frame, 16, false));
    EXPECT_EQ(std::memcmp(frame.GetPixels(), before.GetPixels(), 18), 0);

    CFrame empty;
    EXPECT_TRUE(Convert(&empty, 16, false));
    EXPECT_EQ(empty.GetFormatFlags(), FrameDepth16);

    CFrame palette;  // no conversion widens 8-bit pixels
    palette.Create(2, 2, 8);
    EXPECT_TRUE(Convert(&palette, 24, false));
    EXPECT_EQ(palette.GetBitsPerPixel(), 8u);
}

// A single pixel decides for the whole frame: only number 4, at (1, 1), gets the tested alpha, and
// the others are opaque. Alpha 250 still counts as opaque and allows 24 bits, while 249 keeps the
// frame at 32 bits so that the translucency is not lost. Keeping the depth is not a failure.
TEST(ConvertDepth, ThirtyTwoBitsToTwentyFourOnlyWhenOpaque)
{
    const struct {
        std::uint8_t  alpha;
        std::uint32_t bits;
    } cases[] = {{100, 32}, {249, 32}, {250, 24}, {255, 24}};
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(3, 2, 32);
        for (std::uint32_t i = 0; i < 6; ++i)
            PutPixel32(&frame, i % 3, i / 3, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 10),
                  static_cast<std::uint8_t>(i + 20), i == 4 ? c.alpha : 255);
        EXPECT_TRUE(Convert(&frame, 24, false));
        EXPECT_EQ(frame.GetBitsPerPixel(), c.bits) << int(c.alpha);
        if (c.bits == 24) {
            for (std::uint32_t i = 0; i < 6; ++i)
                EXPECT_EQ(PixelBytes(frame, i % 3, i / 3),
                          (std::vector<std::uint8_t>{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 10),
                                                     static_cast<std::uint8_t>(i + 20)}));
        }
    }
}

// The colours are taken from palette entries 1, 31, 61 up to 211. The expected index comes from
// the same nearest-colour search, not from the entry number, so the test does not depend on the
// search returning the very entry the colour came from.
TEST(ConvertDepth, UnpackedPixelsToPaletteIndices)
{
    ScopedScreenPalette screen;  // entry i = (i, 255 - i, 7i)
    const CPalette*     palette = GetScreenPalette();
    CFrame              frame;
    frame.Create(4, 2, 32);
    for (std::uint32_t i = 0; i < 8; ++i) {
        std::uint8_t r, g, b;
        palette->GetEntry(i * 30 + 1, &r, &g, &b);
        // The arguments go in as blue, green, red and alpha, the order of the bytes in memory.
        PutPixel32(&frame, i % 4, i / 4, b, g, r, 255);
    }
    EXPECT_TRUE(Convert(&frame, 8, false));
    EXPECT_EQ(frame.GetFormatFlags(), FrameDepth8);
    for (std::uint32_t i = 0; i < 8; ++i) {
        std::uint8_t r, g, b;
        palette->GetEntry(i * 30 + 1, &r, &g, &b);
        EXPECT_EQ(frame.GetPixels()[i], ScreenInverseColorTable.FindNearestIndex(r, g, b, 0, 256)) << i;
    }
}

TEST(ConvertDepth, BandedStreamShrinksToOneByteValues)
{
    ScopedScreenPalette screen;
    CFrame              frame;
    frame.Create(70, 2, 32);
    // Even columns are set in row 0 and odd ones in row 1, so each row alternates between 35 set
    // pixels and 35 gaps.
    for (std::uint32_t x = 0; x < 70; x += 1)
        PutPixel32(&frame, x, x % 2, static_cast<std::uint8_t>(x), 9, static_cast<std::uint8_t>(x * 3), 255);
    CFrameFilter chain;
    // The chain has no conversion step, so this depth is what makes AddStep choose the banded
    // encoding; it has to be set before the step is added.
    chain.SetTargetDepth(8);
    ASSERT_TRUE(chain.AddStep(FrameFilterRunLength));
    ASSERT_TRUE(chain.Run(&frame));
    std::vector<std::uint8_t> controls;  // the control bytes of the encoded rows, in order
    const std::uint32_t       oldSize = RunLengthBlockSize(frame.GetPixels());
    EXPECT_TRUE(Convert(&frame, 8, false));
    EXPECT_EQ(frame.GetFormatFlags(), FrameBandedRunLength | FrameDepth8);
    const std::uint32_t newSize = RunLengthBlockSize(frame.GetPixels());
    // 70 values of 4 bytes became 1 byte each; control bytes and rows stay.
    EXPECT_EQ(oldSize - newSize, 70u * 3);
    // The first row still starts right behind the 4-byte size word.
    EXPECT_EQ(frame.GetRowOffsets()[0], 4u);
    for (std::uint32_t x = 0; x < 70; ++x) {
        const std::uint32_t y = x % 2;
        EXPECT_EQ(GetRunLengthPixel8(frame.GetPixels(), frame.GetRowOffsets(), 70, x, y),
                  ScreenInverseColorTable.FindNearestIndex(x * 3 & 255, 9, x, 0, 256))
            << x;
        // The same column in the other row was never drawn, so it must still read as a gap after
        // the values have shrunk.
        EXPECT_EQ(IsRunLengthPixelSet8(frame.GetPixels(), frame.GetRowOffsets(), 70, x, 1 - y), 0) << x;
    }
}

// A row offset that points outside the row data must make the conversion leave the stream alone:
// the depth stays 32 and the bytes stay equal, though the call still reports success. The copy is
// taken after the offset is damaged, so it shows what the conversion alone does.
TEST(ConvertDepth, CorruptStreamKeepsItsFormat)
{
    CFrame frame;
    frame.Create(4, 1, 32);
    PutPixel32(&frame, 1, 0, 1, 2, 3, 255);
    CFrameFilter chain;
    chain.SetTargetDepth(16);
    ASSERT_TRUE(chain.AddStep(FrameFilterRunLengthAlpha));
    ASSERT_TRUE(chain.Run(&frame));
    frame.GetRowOffsets()[0] = 2;  // inside the size word
    const std::vector<std::uint8_t> before(frame.GetPixels(), frame.GetPixels() + RunLengthBlockSize(frame.GetPixels()));
    EXPECT_TRUE(Convert(&frame, 16, false));
    EXPECT_EQ(frame.GetBitsPerPixel(), 32u);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.GetPixels(), frame.GetPixels() + before.size()), before);
}

TEST(ConvertDepth, DiscThroughTheLoadChainMatchesItsSource)
{
    ScopedScreenPalette screen;
    CFrame              source;
    MakeDiscImage(&source);
    // Offsets other than 0 let the later comparison show that trimming moved them correctly.
    source.SetOffset(-20, -15);
    for (std::uint32_t depth : {8u, 16u}) {
        ScopedScreenDepth screenDepth(depth);
        // The standard load chain; the 16-bit screen dithers the opaque layer.
        CFrame frame;
        frame.CopyFrom(&source);
        ASSERT_TRUE(GetStandardFrameFilter()->Run(&frame)) << depth;

        CFrame       expected;  // the cleaned-up image before conversion and encoding
        CFrameFilter cleanUp;
        // These steps include no conversion or encoding, so expected stays a plain 32-bit frame
        // whose bytes can be read directly, alpha at p[3].
        for (std::int32_t kind : {FrameFilterAlphaThreshold, FrameFilterTrim, FrameFilterUnpremultiply})
            cleanUp.AddStep(kind);
        expected.CopyFrom(&source);
        ASSERT_TRUE(cleanUp.Run(&expected));

        ASSERT_TRUE(IsRunLengthFrame(&frame));
        EXPECT_EQ(frame.GetBitsPerPixel(), depth);
        EXPECT_EQ(frame.GetWidth(), expected.GetWidth());
        EXPECT_EQ(frame.GetHeight(), expected.GetHeight());
        EXPECT_LT(frame.GetWidth(), 30u);  // the transparent border is gone
        EXPECT_EQ(frame.GetXOffset(), expected.GetXOffset());
        EXPECT_EQ(frame.GetYOffset(), expected.GetYOffset());

        // The loops run one pixel past each edge, where the frame must answer that nothing is
        // there.
        for (std::int32_t y = -1; y <= static_cast<std::int32_t>(frame.GetHeight()); ++y)
            for (std::int32_t x = -1; x <= static_cast<std::int32_t>(frame.GetWidth()); ++x) {
                // The frame is asked in drawing coordinates, which include its offsets, while
                // PixelBytes counts from the corner of the image.
                const std::int32_t dx = x + frame.GetXOffset(), dy = y + frame.GetYOffset();
                CColor             color;
                const bool         inside = frame.GetPixelColor(dx, dy, &color);
                if (x < 0 || y < 0 || x >= static_cast<std::int32_t>(frame.GetWidth()) ||
                    y >= static_cast<std::int32_t>(frame.GetHeight())) {
                    EXPECT_FALSE(inside);
                    EXPECT_FALSE(frame.IsPixelSet(dx, dy));
                    continue;
                }
                const std::vector<std::uint8_t> p = PixelBytes(expected, x, y);
                const std::uint8_t              a = p[3];
                if (depth == 8) {
                    // The palette screen has no partial alpha: a pixel above alpha 25 is drawn in
                    // full, and one at 25 or below reads as index 0.
                    EXPECT_EQ(frame.IsPixelSet(dx, dy), a > 25) << x << "," << y;
                    CColor wanted;
                    wanted.SetPaletteIndex(a > 25 ? ScreenInverseColorTable.FindNearestIndex(p[2], p[1], p[0], 0, 256)
                                                  : 0);
                    EXPECT_EQ(color.GetIndex(), wanted.GetIndex()) << x << "," << y;
                    EXPECT_EQ(color.GetRed(), wanted.GetRed());
                    continue;
                }
                // The clean-up keeps alpha 5, as it clears only what lies below 5, but the encoded
                // frame counts a pixel as set only from 6 up. Above 250 a pixel is stored as
                // opaque, so 251 reads back as 255 while 250 stays 250.
                EXPECT_EQ(frame.IsPixelSet(dx, dy), a > 5) << x << "," << y;
                EXPECT_EQ(frame.GetPixel(dx, dy), a > 5 ? 0xFFFFFFFFu : 0u);
                EXPECT_EQ(color.GetAlpha(), a > 250 ? 255 : a > 5 ? a : 0) << x << "," << y;
                if (a > 5 && a <= 250) {  // translucent colours are stored as they are
                    EXPECT_EQ(color.GetPacked(), PackRGB565(p[2], p[1], p[0])) << x << "," << y;
                }
                if (a > 250) {  // opaque ones are dithered to a neighbouring level
                    // Five bits give steps of 255 / 31, about 8.2, and dithering may pick the
                    // level on either side; the extra 1 allows for rounding.
                    for (int channel : {0, 1, 2})
                        EXPECT_NEAR(color.GetPixel32()[channel], p[channel], 255.0 / 31 + 1) << x << "," << y;
                }
            }
    }
}
