/*
 * Checks how whole frames turn into run-length frames and how these answer pixel queries, using
 * the filter, the encoders called directly and a full load chain. Images of 32 bits are split by
 * alpha over a main stream and extra planes: banded frames can use all four planes, alpha frames
 * use planes 4 and 3. Frames of 8 and 16 bits keep one stream. Results are compared with known
 * pixels or an unencoded copy, either by reading stream values directly or through the frame's own
 * queries. Scoped helpers set the screen palette or depth before the encoding that depends on
 * them.
 */
#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/runlength/RunLengthEncode.h"
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The value a stream draws at (x, y), as bytes; empty when the pixel is not drawn.
std::vector<std::uint8_t> DrawnValue(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                     std::uint32_t x, std::uint32_t y, std::uint32_t bytes)
{
    // The hit points into the block, so the bytes are copied out, and the result stays valid after
    // the frame changes. The width of a value has to be passed because the stream does not record
    // it.
    RunLengthHit hit;
    if (!FindRunLengthPixel(block, rows, width, x, y, bytes, &hit))
        return {};
    return {hit.m_pValue, hit.m_pValue + bytes};
}

}  // namespace

TEST(RunLengthFrame, EightAndSixteenBitFramesKeepOneStream)
{
    const struct {
        std::uint32_t bits, flag;
    } cases[] = {{8, FrameBandedRunLength}, {16, FrameAlphaRunLength}};
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(5, 2, c.bits);
        frame.SetOffset(3, -4);
        // Pixel (1, 1) of a frame 5 wide has index 6, so its first byte is at 6 or, with two bytes
        // per pixel, at 12.
        frame.GetPixels()[c.bits / 8 * 6] = 7;  // pixel (1, 1)
        CFrame before;
        before.CopyFrom(&frame);
        EXPECT_TRUE(ApplyToWholeFrame(CRunLengthFrameFilter(CRunLengthFrameFilter::Banded), &frame));
        EXPECT_EQ(frame.GetFormatFlags(), c.flag | (c.bits == 8 ? FrameDepth8 : FrameDepth16));
        EXPECT_EQ(frame.GetXOffset(), 3);
        EXPECT_EQ(frame.GetYOffset(), -4);
        // The size word takes 4 bytes, row 0 is one skip of 5, and row 1 needs three control bytes
        // (skip 1, literal 1, skip 3) plus one value. That makes 9 bytes at 8 bits and 10 at 16.
        EXPECT_EQ(RunLengthBlockSize(frame.GetPixels()), 4u + 1 + 3 + (c.bits / 8));
        for (std::int32_t y = 0; y < 2; ++y)
            for (std::int32_t x = 0; x < 5; ++x)
                EXPECT_EQ(frame.IsPixelSet(x + 3, y - 4), before.IsPixelSet(x + 3, y - 4)) << c.bits << " " << x;
        RECT packed, unpacked;
        frame.GetContentBounds(&packed);
        before.GetContentBounds(&unpacked);
        // Content bounds ignore the frame offset: the pixel is reported at (1, 1), whereas
        // IsPixelSet above takes coordinates with the offset (3, -4) added.
        EXPECT_EQ(packed.left, 1);
        EXPECT_EQ(packed.top, 1);
        EXPECT_EQ(packed.right, unpacked.right);
        EXPECT_EQ(packed.bottom, unpacked.bottom);
        // A second run finds run-length data and changes nothing.
        const std::uint8_t* block = frame.GetPixels();
        EXPECT_FALSE(ApplyToWholeFrame(CRunLengthFrameFilter(CRunLengthFrameFilter::Banded), &frame));
        EXPECT_EQ(frame.GetPixels(), block);
    }
}

TEST(RunLengthFrame, FramesWithoutPixelsArePassedOver)
{
    CFrame empty;
    // Having nothing to encode counts as success, so an empty frame does not stop a filter run,
    // and no format flag is set.
    EXPECT_TRUE(ApplyToWholeFrame(CRunLengthFrameFilter(CRunLengthFrameFilter::Alpha), &empty));
    EXPECT_EQ(empty.GetFormatFlags(), 0u);
}

TEST(RunLengthFrame, OpaqueImageGivesBandedFrameWithoutPlanes)
{
    ScopedScreenPalette screen;
    CFrame              frame;
    frame.Create(4, 3, 32);
    for (std::uint32_t i = 0; i < 12; ++i)
        PutPixel32(&frame, i % 4, i / 4, 10, 20, static_cast<std::uint8_t>(i * 20), 255);
    EXPECT_TRUE(EncodeBandedRunLength(&frame, false));
    EXPECT_EQ(frame.GetFormatFlags(), FrameBandedRunLength | FrameDepth32);
    // With alpha 255 throughout, the four translucent bands have no pixels, and a band without
    // pixels gets a null plane rather than a stream of skips.
    for (const std::uint8_t* plane :
         {frame.GetExtraPlane1(), frame.GetExtraPlane2(), frame.GetExtraPlane3(), frame.GetExtraPlane4()})
        EXPECT_EQ(plane, nullptr);
    // A frame that already holds run-length data is refused, since its pixel block is no longer a
    // plain image.
    EXPECT_FALSE(EncodeBandedRunLength(&frame, false));
}

TEST(RunLengthFrame, BandedLayersFollowAlpha)
{
    ScopedScreenPalette screen;
    // The values are the two ends of each band, so moving a limit by one shows up: 230 is the
    // lowest alpha in the main stream, and the planes cover 179 to 229, 128 to 178, 77 to 127 and
    // 26 to 76. Alpha 25 and below is dropped.
    const std::uint8_t  alphas[] = {255, 230, 229, 179, 178, 128, 127, 77, 76, 26, 25, 0};
    // Layer of each pixel: 0 main, 4..1 the planes, -1 dropped.
    const int layers[] = {0, 0, 4, 4, 3, 3, 2, 2, 1, 1, -1, -1};
    CFrame    frame;
    frame.Create(12, 1, 32);
    for (std::uint32_t x = 0; x < 12; ++x)
        PutPixel32(&frame, x, 0, static_cast<std::uint8_t>(x * 20), 1, 2, alphas[x]);
    EXPECT_TRUE(EncodeBandedRunLength(&frame, false));
    const struct {
        int                  layer;
        const std::uint8_t*  block;
        const std::uint32_t* rows;
    } streams[] = {{0, frame.GetPixels(), frame.GetRowOffsets()},
                   {4, frame.GetExtraPlane4(), frame.GetExtraPlaneRowOffsets4()},
                   {3, frame.GetExtraPlane3(), frame.GetExtraPlaneRowOffsets3()},
                   {2, frame.GetExtraPlane2(), frame.GetExtraPlaneRowOffsets2()},
                   {1, frame.GetExtraPlane1(), frame.GetExtraPlaneRowOffsets1()}};
    for (std::uint32_t x = 0; x < 12; ++x) {
        // Each pixel is looked up in all five streams, which proves that it lands in its own layer
        // and in no other. The stored value keeps the original alpha.
        for (const auto& s : streams) {
            const std::vector<std::uint8_t> value = DrawnValue(s.block, s.rows, 12, x, 0, 4);
            if (s.layer == layers[x]) {
                EXPECT_EQ(value, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(x * 20), 1, 2, alphas[x]})) << x;
            } else {
                EXPECT_TRUE(value.empty()) << x << " layer " << s.layer;
            }
        }
        // The frame's hit test joins the layers: a pixel counts as set when any of them draws it,
        // so only the last two answer false.
        EXPECT_EQ(frame.IsPixelSet(static_cast<std::int32_t>(x), 0), layers[x] >= 0) << x;
    }
}

TEST(RunLengthFrame, AlphaFrameKeepsTranslucentPixelsInPlanesFourAndThree)
{
    ScopedScreenPalette screen;
    CFrame              frame;
    frame.Create(4, 1, 32);
    PutPixel32(&frame, 0, 0, 1, 2, 3, 255);
    PutPixel32(&frame, 1, 0, 4, 5, 6, 250);
    PutPixel32(&frame, 2, 0, 7, 8, 9, 6);
    PutPixel32(&frame, 3, 0, 7, 8, 9, 5);
    // Encoding replaces the frame's pixels, so each target works on a fresh copy and the source
    // stays plain for the refused call at the end.
    for (std::uint32_t target : {8u, 16u}) {
        CFrame copy;
        copy.CopyFrom(&frame);
        EXPECT_TRUE(EncodeAlphaRunLength(&copy, target, false)) << target;
        EXPECT_EQ(copy.GetFormatFlags(), FrameAlphaRunLength | FrameDepth32);
        EXPECT_EQ(copy.GetExtraPlane2(), nullptr);
        EXPECT_EQ(copy.GetExtraPlane1(), nullptr);
        const std::uint8_t*  main   = copy.GetPixels();
        const std::uint32_t* rows   = copy.GetRowOffsets();
        EXPECT_EQ(DrawnValue(main, rows, 4, 0, 0, 4), (std::vector<std::uint8_t>{1, 2, 3, 255}));
        for (std::uint32_t x = 1; x < 4; ++x)
            EXPECT_TRUE(DrawnValue(main, rows, 4, x, 0, 4).empty());
        // Directly after encoding, both planes draw the same four-byte pixels. Alpha 250 and 6 are
        // the outer values kept here; 255 belongs to the main stream alone, and 5 is dropped
        // everywhere.
        for (const auto& plane : {std::make_pair(copy.GetExtraPlane4(), copy.GetExtraPlaneRowOffsets4()),
                                  std::make_pair(copy.GetExtraPlane3(), copy.GetExtraPlaneRowOffsets3())}) {
            EXPECT_TRUE(DrawnValue(plane.first, plane.second, 4, 0, 0, 4).empty());
            EXPECT_EQ(DrawnValue(plane.first, plane.second, 4, 1, 0, 4), (std::vector<std::uint8_t>{4, 5, 6, 250}));
            EXPECT_EQ(DrawnValue(plane.first, plane.second, 4, 2, 0, 4), (std::vector<std::uint8_t>{7, 8, 9, 6}));
            EXPECT_TRUE(DrawnValue(plane.first, plane.second, 4, 3, 0, 4).empty());
        }
    }
    // Target 24 is refused before the frame is turned into run-length data, so it stays a plain
    // image.
    EXPECT_FALSE(EncodeAlphaRunLength(&frame, 24, false));
    EXPECT_FALSE(IsRunLengthFrame(&frame));
}

TEST(RunLengthFrame, AllTransparentBandGivesNullPlanes)
{
    CFrame frame;
    frame.Create(3, 2, 32);
    // One opaque pixel among transparent ones leaves the translucent range empty, so neither plane
    // is created.
    PutPixel32(&frame, 1, 1, 9, 9, 9, 255);
    EXPECT_TRUE(EncodeAlphaRunLength(&frame, 16, false));
    EXPECT_EQ(frame.GetExtraPlane4(), nullptr);
    EXPECT_EQ(frame.GetExtraPlane3(), nullptr);
}

TEST(RunLengthFrame, TwentyFourBitImagesNeedAnEncodableTarget)
{
    for (std::uint32_t target : {8u, 16u, 24u}) {
        ScopedScreenDepth screen(target);
        CFrameFilter      chain;
        ASSERT_TRUE(chain.AddStep(FrameFilterRunLength));
        CFrame frame;
        frame.Create(2, 2, 24);
        frame.SetOffset(1, 1);
        frame.GetPixels()[0] = 50;
        EXPECT_EQ(chain.Run(&frame), target != 24) << target;
        // The image is widened to 32 bits even when the run fails for target 24, so a failed run
        // can still change the frame's depth.
        EXPECT_EQ(frame.GetBitsPerPixel(), 32u);
        EXPECT_EQ(IsRunLengthFrame(&frame), target != 24);
        EXPECT_EQ(frame.GetXOffset(), 1);
        // The frame offset is (1, 1), so this asks about pixel (0, 0), the one written above. The
        // answer counts only for targets 8 and 24.
        EXPECT_TRUE(frame.IsPixelSet(1, 1) || target == 16) << "alpha frames of 32-bit values answer no hit";
    }
}

TEST(RunLengthFrame, AddStepChoosesTheVariantByTheChainDepth)
{
    const struct {
        std::int32_t  kind;
        std::int32_t  depth;
        std::uint32_t variant;
    } cases[] = {{8, 8, CRunLengthFrameFilter::Banded}, {8, 16, CRunLengthFrameFilter::Alpha},
                 {9, 8, CRunLengthFrameFilter::Alpha}};
    for (const auto& c : cases) {
        CFrameFilter chain;
        // The depth has to be set before AddStep, because the variant is chosen when the step is
        // added.
        chain.SetTargetDepth(c.depth);
        ASSERT_TRUE(chain.AddStep(c.kind));
        // Steps added as kind 8 or 9 are both found under FrameFilterRunLength. The cast relies on
        // that step being a CRunLengthFrameFilter.
        const auto* step = static_cast<const CRunLengthFrameFilter*>(chain.FindStep(FrameFilterRunLength));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->GetVariant(), c.variant);
        // Both kinds fill the same place in the chain, so once one is present the other is
        // refused.
        EXPECT_FALSE(chain.AddStep(c.kind == 8 ? 9 : 8));
    }
}

TEST(RunLengthFrame, PixelQueriesOfConvertedAlphaFrames)
{
    // A 16-bit alpha frame as the conversion leaves it: main stream of 2-byte values, plane 4 the
    // translucent colours, plane 3 their alpha bytes without control bytes.
    CFrame frame;
    frame.Create(4, 1, 16);
    const std::uint16_t pixels[] = {0, 0xF800, 0, 0};
    std::memcpy(frame.GetPixels(), pixels, sizeof pixels);
    ASSERT_TRUE(ApplyToWholeFrame(CRunLengthFrameFilter(CRunLengthFrameFilter::Alpha), &frame));

    // Builds a one-row stream. The argument must begin with four spare bytes, which are
    // overwritten with the total size, and the row then starts at offset 4. The block comes from
    // malloc and is not freed here; it goes to the frame with the stream.
    auto makeStream = [](std::vector<std::uint8_t> bytes) {
        const auto size = static_cast<std::uint32_t>(bytes.size());
        std::memcpy(bytes.data(), &size, 4);
        RunLengthStream stream;
        stream.m_pBlock = static_cast<std::uint8_t*>(std::malloc(size));
        std::memcpy(stream.m_pBlock, bytes.data(), size);
        stream.m_pRows    = MakeRowOffsetTable(0, 1);
        stream.m_pRows[0] = 4;
        return stream;
    };
    // Plane 4: skip 2, repeat 2 of 0x001F (blue). Plane 3: its one alpha byte, 77.
    frame.TakeExtraPlane(4, makeStream({0, 0, 0, 0, 0x82, 0x02, 0x1F, 0x00}));
    frame.TakeExtraPlane(3, makeStream({0, 0, 0, 0, 77}));

    CColor color;
    EXPECT_TRUE(frame.GetPixelColor(1, 0, &color));
    EXPECT_EQ(color.GetRed(), 255);
    EXPECT_EQ(color.GetAlpha(), 255);
    // Pixels 2 and 3 share one stored value, and plane 3 has one alpha byte per stored value, so
    // 77 applies to both.
    EXPECT_TRUE(frame.GetPixelColor(3, 0, &color));
    EXPECT_EQ(color.GetBlue(), 255);
    EXPECT_EQ(color.GetRed(), 0);
    EXPECT_EQ(color.GetAlpha(), 77);
    // A pixel that no stream draws still gives a successful answer, with alpha 0; success alone
    // does not mean the pixel is visible.
    EXPECT_TRUE(frame.GetPixelColor(0, 0, &color));
    EXPECT_EQ(color.GetAlpha(), 0);
    const bool set[] = {false, true, true, true};
    for (std::int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(frame.IsPixelSet(x, 0), set[x]) << x;
        // On a run-length frame GetPixel gives all bits set for any hit and 0 otherwise, not the
        // stored colour. Coordinates outside the frame count as misses.
        EXPECT_EQ(frame.GetPixel(x, 0), set[x] ? 0xFFFFFFFFu : 0u) << x;
    }
    EXPECT_FALSE(frame.IsPixelSet(4, 0));
    EXPECT_EQ(frame.GetPixel(-1, 0), 0u);
}

TEST(RunLengthFrame, ThroughTheLoadChainToATrimmedFrame)
{
    ScopedScreenPalette screen;
    CFrame              source;
    MakeDiscImage(&source);
    source.SetOffset(-20, -15);

    for (std::uint32_t depth : {8u, 16u}) {
        // The screen depth is in place before the chain is built, and the outcome follows it: 8
        // gives banded layers, 16 an alpha frame.
        ScopedScreenDepth screenDepth(depth);
        CFrameFilter      chain;
        for (std::int32_t kind : {FrameFilterAlphaThreshold, FrameFilterTrim, FrameFilterUnpremultiply,
                                  FrameFilterRunLength})
            ASSERT_TRUE(chain.AddStep(kind));
        CFrame frame;
        frame.CopyFrom(&source);
        ASSERT_TRUE(chain.Run(&frame)) << depth;

        // The processed image without encoding, for the expected values.
        CFrame expected;
        expected.CopyFrom(&source);
        // The same chain without its last step, run on a new copy of the source, gives the image
        // exactly as the encoder received it. The chain is rebuilt for the next depth, so removing
        // the step has no later effect.
        chain.RemoveStep(FrameFilterRunLength);
        ASSERT_TRUE(chain.Run(&expected));

        EXPECT_TRUE(IsRunLengthFrame(&frame));
        EXPECT_EQ(frame.GetWidth(), expected.GetWidth());
        EXPECT_EQ(frame.GetHeight(), expected.GetHeight());
        EXPECT_LT(frame.GetWidth(), 30u);  // the border is gone
        EXPECT_EQ(frame.GetXOffset(), expected.GetXOffset());
        EXPECT_EQ(frame.GetYOffset(), expected.GetYOffset());

        const std::uint32_t w = frame.GetWidth();
        for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::vector<std::uint8_t> pixel = PixelBytes(expected, x, y);
                const std::uint8_t              alpha = pixel[3];
                // Frame queries take coordinates with the offset added, while DrawnValue below
                // works on stream positions starting at 0.
                const std::int32_t dx = static_cast<std::int32_t>(x) + frame.GetXOffset();
                const std::int32_t dy = static_cast<std::int32_t>(y) + frame.GetYOffset();
                if (depth == 8) {
                    // Banded: drawn from the layer of its alpha, the source pixel as value.
                    EXPECT_EQ(frame.IsPixelSet(dx, dy), alpha > 25) << x << "," << y;
                    EXPECT_EQ(frame.GetPixel(dx, dy), alpha > 25 ? 0xFFFFFFFFu : 0u);
                    continue;
                }
                const std::vector<std::uint8_t> main =
                    DrawnValue(frame.GetPixels(), frame.GetRowOffsets(), w, x, y, 4);
                const std::vector<std::uint8_t> translucent =
                    DrawnValue(frame.GetExtraPlane4(), frame.GetExtraPlaneRowOffsets4(), w, x, y, 4);
                // Above 250 a pixel must be in the main stream only, from 6 to 250 in plane 4
                // only, and otherwise in neither. An empty vector stands for not drawn, so one
                // comparison checks both presence and bytes.
                EXPECT_EQ(main, alpha > 250 ? pixel : std::vector<std::uint8_t>{}) << x << "," << y;
                EXPECT_EQ(translucent, alpha > 5 && alpha <= 250 ? pixel : std::vector<std::uint8_t>{})
                    << x << "," << y;
            }
    }
}

TEST(RunLengthFrame, SilhouetteOutlinesTheFirst512Rows)
{
    CFrame sprite;
    sprite.Create(4, 600, 8);
    for (std::uint32_t y = 0; y < 600; ++y)
        sprite.GetPixels()[y * 4 + 1] = 5;  // column 1 of every row
    ASSERT_TRUE(ApplyToWholeFrame(CRunLengthFrameFilter(CRunLengthFrameFilter::Banded), &sprite));
    CFrame canvas;
    // The canvas is taller than the sprite, so rows missing from the outline are not due to
    // clipping at the lower edge.
    canvas.Create(10, 620, 8);
    CColor color;
    color.SetZeroIndex1();
    canvas.DrawFrameOutline(&sprite, 2, 0, &color);
    // The first row is drawn across, then each side: left on column 1, right one past it.
    EXPECT_EQ(canvas.GetPixel(3, 0), 1u);
    EXPECT_EQ(canvas.GetPixel(4, 0), 1u);
    for (std::int32_t y : {1, 300, 511}) {
        EXPECT_EQ(canvas.GetPixel(3, y), 1u) << y;
        EXPECT_EQ(canvas.GetPixel(4, y), 1u) << y;
        EXPECT_EQ(canvas.GetPixel(2, y), 0u) << y;
    }
    // Rows 512 to 599 hold a pixel too, but the outline stops after row 511.
    for (std::int32_t y : {512, 599})
        EXPECT_EQ(canvas.GetPixel(3, y), 0u) << y;
}

TEST(RunLengthFrame, DitheredAlphaFrameStoresFieldLevels)
{
    CFrame frame;
    frame.Create(16, 4, 32);
    for (std::uint32_t i = 0; i < 64; ++i)
        PutPixel32(&frame, i % 16, i / 16, static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i * 2 + 1),
              static_cast<std::uint8_t>(200 - i), 255);
    EXPECT_TRUE(EncodeAlphaRunLength(&frame, 16, true));
    // Each stored colour is a 5-6-5 level widened back to a byte.
    auto isLevel = [](std::uint8_t value, int levels) {
        for (int k = 0; k <= levels; ++k)
            if (std::lround(k * 255.0 / levels) == value)
                return true;
        return false;
    };
    for (std::uint32_t i = 0; i < 64; ++i) {
        const std::vector<std::uint8_t> value =
            DrawnValue(frame.GetPixels(), frame.GetRowOffsets(), 16, i % 16, i / 16, 4);
        // Size 4 shows that the opaque pixel is drawn by the main stream, and it must hold before
        // the bytes are indexed.
        ASSERT_EQ(value.size(), 4u);
        // The middle byte is tested against 63 steps because green has six bits, the outer two
        // against 31. Alpha is not dithered and stays 255.
        EXPECT_TRUE(isLevel(value[0], 31) && isLevel(value[1], 63) && isLevel(value[2], 31)) << i;
        EXPECT_EQ(value[3], 255);
    }
}
