/*
 * Tests the transparent mask blit type, first with small rows whose result bytes are written out,
 * then with a large random sprite. Unpacked sources skip pixel 0 in the pairs that have a key;
 * run-length sources mark their gaps with skip codes and bring a second, translucent stream with
 * alpha. For the random test MakeSprite returns a description of each pixel beside the encoded
 * frame, and ReferencePixel turns that description and the old background into the expected pixel.
 * The MMX choice has to be made before a blit type is built, because its constructor picks the
 * routine.
 */
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"

#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/spans/tests/SpanTestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(TransparentMaskBlitType, UnpackedSourcesKeyOutPixelZero)
{
    CTransparentMaskBlitType type;
    CPalette*                palette = type.GetPaletteTable();
    palette->SetFormat(1);
    // Red 30, green 20 and blue 10 come out as the bytes 10, 20, 30 in the deep frames below.
    palette->SetEntry(7, 30, 20, 10);  // stored blue, green, red

    struct Case {
        const char*               name;
        std::uint32_t             sourceBits;
        std::vector<std::uint8_t> source;
        std::uint32_t             destBits;
        std::vector<std::uint8_t> dest;
        std::vector<std::uint8_t> expected;
    };
    // In the 16 to 24 case the bytes EB 5A are the pixel 0x5AEB: red 11, green 23, blue 11. The
    // 5-bit value 11 expands to 91 and the 6-bit value 23 to 93, while the zero pixel after it
    // leaves its three bytes at 3.
    const Case cases[] = {
        {"8 to 8", 8, {0, 7, 0, 9}, 8, {1, 1, 1, 1}, {1, 7, 1, 9}},
        {"16 to 16 keeps 0, draws 1", 16, {0, 0, 1, 0}, 16, {5, 6, 5, 6}, {5, 6, 1, 0}},
        {"16 to 24 expands", 16, {0xFF, 0xFF, 0xEB, 0x5A, 0, 0}, 24, std::vector<std::uint8_t>(9, 3),
         {255, 255, 255, 91, 93, 91, 3, 3, 3}},
        {"8 to 32 from the palette table", 8, {7, 0}, 32, std::vector<std::uint8_t>(8, 4), {10, 20, 30, 255, 4, 4, 4, 4}},
        {"8 to 24 from the palette table", 8, {0, 7}, 24, std::vector<std::uint8_t>(6, 4), {4, 4, 4, 10, 20, 30}},
        {"16 to 32 is Normal's and has no key", 16, {0, 0}, 32, {9, 9, 9, 9}, {0, 0, 0, 255}},
    };
    // The expected bytes are the same in both rounds: opacity has no effect on these unpacked
    // pairs.
    for (float opacity : {1.0f, 0.5f}) {
        type.SetOpacity(opacity);
        for (const Case& c : cases) {
            CFrame source, dest;
            MakeRow(&source, c.sourceBits, c.source);
            MakeRow(&dest, c.destBits, c.dest);
            BlitWhole(&dest, source, &type);
            EXPECT_EQ(FrameBytes(dest), c.expected) << c.name << " at opacity " << opacity;
        }
    }
}

TEST(TransparentMaskBlitType, EightBitIntoDeepFramesNeedsAPalette)
{
    CTransparentMaskBlitType type;  // its palette table holds nothing
    CFrame                   source, dest;
    MakeRow(&source, 8, {7, 9});
    MakeRow(&dest, 32, std::vector<std::uint8_t>(8, 4));
    BlitWhole(&dest, source, &type);
    // Even index 7, which is not the key, leaves the frame alone when there is no colour to look
    // up.
    EXPECT_EQ(FrameBytes(dest), std::vector<std::uint8_t>(8, 4));
}

TEST(TransparentMaskBlitType, EightBitIntoSixteenUsesTheScreenPixels)
{
    ScopedScreenPalette      screen;
    CTransparentMaskBlitType type;
    CFrame                   source, dest, viaNormal;
    MakeRow(&source, 8, {0, 200, 3});
    MakeRow(&dest, 16, {1, 2, 3, 4, 5, 6});
    MakeRow(&viaNormal, 16, {1, 2, 3, 4, 5, 6});
    BlitWhole(&dest, source, &type);
    BlitWhole(&viaNormal, source, GetNormalBlitType());
    // The normal blit type draws all three pixels over the same background and serves as the
    // reference. Only the first one differs, since index 0 is the key here, so its two old bytes
    // are put back.
    std::vector<std::uint8_t> expected = FrameBytes(viaNormal);
    expected[0] = 1;
    expected[1] = 2;
    EXPECT_EQ(FrameBytes(dest), expected);
}

TEST(TransparentMaskBlitType, PairsWithoutARoutineFindNone)
{
    CTransparentMaskBlitType type;
    struct Case {
        std::uint32_t sourceBits, sourceEncoding, destBits;
    };
    for (const Case& c : {Case{16, 0, 8}, Case{32, 0, 16}, Case{16, FrameAlphaRunLength, 24}, Case{24, 0, 16}}) {
        CFrame source, dest;
        source.Create(2, 1, c.sourceBits);
        if (c.sourceEncoding != 0)
            source.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x82}, {4}), c.sourceEncoding);
        dest.Create(2, 1, c.destBits);
        EXPECT_EQ(type.FindSpanFunction(&source, &dest), nullptr) << c.sourceBits << " to " << c.destBits;
    }
    // "Normal" draws a 16-bit run-length source into a 24-bit frame.
    CFrame source, dest;
    // The same depths and encoding found no routine above. The stream repeats 0x001F, pure blue,
    // twice, which gives 255, 0, 0 for each pixel.
    source.Create(2, 1, 16);
    source.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x02, 0x1F, 0x00}, {4}), FrameAlphaRunLength);
    dest.Create(2, 1, 24);
    BlitWhole(&dest, source, GetNormalBlitType());
    EXPECT_EQ(FrameBytes(dest), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0}));
}

TEST(TransparentMaskBlitType, TwentyFourBitRunLengthIntoThirtyTwoKeepsTheFourthByte)
{
    // Row: skip 10, literal run of 3 pixels, skip 3. Translucent plane: skip 14, repeat 2 of one
    // colour under alpha 255.
    CFrame source;
    source.Create(16, 1, 24);
    // The row starts at byte 4, after four zero bytes. In a code byte 0x80 marks a skip, 0x40 a
    // literal run, neither a repeat, and the low six bits hold the length: 0x8A skips 10 and 0x43
    // is followed by three pixels.
    source.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x8A, 0x43, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x83}, {4}),
                               FrameAlphaRunLength);
    source.TakeExtraPlane(4, TakeStream({0, 0, 0, 0, 0x8E, 0x02, 40, 50, 60}, {4}));
    source.TakeExtraPlane(3, TakeStream({0, 0, 0, 0, 255}, {4}));

    CTransparentMaskBlitType type;
    // Left 11 cuts into the literal run at columns 10 to 12, so the routine has to pass over the
    // first pixel's three bytes and begin with 4, 5, 6.
    for (const LONG left : {0, 11}) {
        CFrame dest;
        dest.Create(16, 1, 32);
        std::memset(dest.GetPixels(), 0xEE, 64);
        const RECT rect{left, 0, 16, 1};
        dest.BlitPixels(&source, &rect, &rect, &type);
        std::vector<std::uint8_t> expected(64, 0xEE);
        const std::uint8_t        literal[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Three bytes are copied for each four-byte pixel, and the fourth keeps its 0xEE.
        for (LONG x = std::max<LONG>(left, 10); x < 13; ++x)
            std::memcpy(&expected[4 * x], &literal[3 * (x - 10)], 3);
        const std::uint8_t translucent[] = {40, 50, 60};
        // Alpha 255 also goes through the blend formula here, so the expectation does not presume
        // a plain copy.
        for (int x = 14; x < 16; ++x)
            for (int c = 0; c < 3; ++c)
                expected[4 * x + c] = spantest::TruncBlendByte(0xEE, translucent[c], 255);
        EXPECT_EQ(FrameBytes(dest), expected) << "left " << left;
    }
}

TEST(TransparentMaskBlitType, SixteenBitRunLengthIntoThirtyTwoCopiesTheAlphaByte)
{
    // Main stream: repeat 2 of red, skip 2. Translucent plane: skip 2, literal 2 (blue, white)
    // under alpha 10 and 200.
    CFrame source;
    source.Create(4, 1, 16);
    source.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x02, 0x00, 0xF8, 0x82}, {4}), FrameAlphaRunLength);
    source.TakeExtraPlane(4, TakeStream({0, 0, 0, 0, 0x82, 0x42, 0x1F, 0x00, 0xFF, 0xFF}, {4}));
    source.TakeExtraPlane(3, TakeStream({0, 0, 0, 0, 10, 200}, {4}));

    CTransparentMaskBlitType type;
    type.SetOpacity(0.5f);  // these spans do not blend
    CFrame dest;
    // One pixel wider than the sprite; the last four bytes must stay 0xEE.
    dest.Create(5, 1, 32);
    std::memset(dest.GetPixels(), 0xEE, 20);
    BlitWhole(&dest, source, &type);
    // Main stream pixels get 255 in the fourth byte and translucent ones their alpha, 10 and 200.
    // Their colours are stored unmixed: blue stays 255, 0, 0 even under alpha 10.
    EXPECT_EQ(FrameBytes(dest), (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 10, 255, 255,
                                                          255, 200, 0xEE, 0xEE, 0xEE, 0xEE}));
}

// A 16-bit alpha run-length sprite: each pixel of a row belongs to a skip, a run of the main
// stream or a run of the translucent stream; runs take every length from 1 to 63 in turn.
struct SpritePixel {
    enum Kind { Skipped, Main, Translucent } m_kind = Skipped;
    std::uint16_t m_value    = 0;
    std::uint8_t  m_alpha    = 0;
    bool          m_literal  = false;
    // Columns within the row, with the end exclusive. ReferencePixel needs the limits of the whole
    // run to work out which part of it a clip leaves visible.
    std::uint32_t m_runStart = 0;
    std::uint32_t m_runEnd   = 0;
};

constexpr std::uint32_t kSpriteWidth  = 256;
constexpr std::uint32_t kSpriteHeight = 9;

// Encodes the sprite and describes it at the same time. A drawn run goes to one stream while the
// other gets a skip of the same length, and a gap puts a skip in both, so the two streams cover
// the same columns in each row. Skipped pixels keep their default description.
std::vector<SpritePixel> MakeSprite(CFrame* frame, std::mt19937& random)
{
    std::vector<SpritePixel>   pixels(kSpriteWidth * kSpriteHeight);
    // Each stream begins with four zero bytes, so the first row offset is 4, as in the streams
    // written by hand above.
    std::vector<std::uint8_t>  main(4), translucent(4), alpha(4);
    std::vector<std::uint32_t> mainRows, translucentRows, alphaRows;
    std::uint32_t              length = 0;
    for (std::uint32_t y = 0; y < kSpriteHeight; ++y) {
        mainRows.push_back(static_cast<std::uint32_t>(main.size()));
        translucentRows.push_back(static_cast<std::uint32_t>(translucent.size()));
        alphaRows.push_back(static_cast<std::uint32_t>(alpha.size()));
        for (std::uint32_t pos = 0; pos < kSpriteWidth;) {
            // Counts 1 to 63 and starts over, carrying on from row to row. 63 is the largest
            // length that fits in the six bits below the run codes.
            length            = length % 63 + 1;
            // A run ends with its row at the latest. In the first row the lengths 1 to 22 add up
            // to 253, so the run of 23 is cut to 3, and the next row goes on with 24.
            const auto count  = std::min(length, kSpriteWidth - pos);
            const auto kind   = static_cast<SpritePixel::Kind>(random() % 3);
            const bool literal = random() % 2 == 0;
            const auto skip   = static_cast<std::uint8_t>(0x80 | count);
            if (kind == SpritePixel::Skipped) {
                main.push_back(skip);
                translucent.push_back(skip);
                pos += count;
                continue;
            }
            std::vector<std::uint8_t>& drawn = kind == SpritePixel::Main ? main : translucent;
            (kind == SpritePixel::Main ? translucent : main).push_back(skip);
            drawn.push_back(static_cast<std::uint8_t>((literal ? 0x40 : 0) | count));
            for (std::uint32_t i = 0; i < count; ++i) {
                SpritePixel& p = pixels[y * kSpriteWidth + pos + i];
                // A repeat run stores its colour, and its alpha if translucent, only once, at the
                // first pixel. A literal stores them for each pixel.
                if (i == 0 || literal) {
                    p.m_value = static_cast<std::uint16_t>(random());
                    p.m_alpha = static_cast<std::uint8_t>(random());
                    drawn.push_back(static_cast<std::uint8_t>(p.m_value));
                    drawn.push_back(static_cast<std::uint8_t>(p.m_value >> 8));
                    if (kind == SpritePixel::Translucent)
                        alpha.push_back(p.m_alpha);
                } else {
                    // The other pixels of a repeat run take their value from the run's first pixel
                    // and add nothing to the streams.
                    p.m_value = pixels[y * kSpriteWidth + pos].m_value;
                    p.m_alpha = pixels[y * kSpriteWidth + pos].m_alpha;
                }
                p.m_kind     = kind;
                p.m_literal  = literal;
                p.m_runStart = pos;
                p.m_runEnd   = pos + count;
            }
            pos += count;
        }
    }
    frame->Create(kSpriteWidth, kSpriteHeight, 16);
    frame->TakeRunLengthStream(TakeStream(main, mainRows), FrameAlphaRunLength);
    frame->TakeExtraPlane(4, TakeStream(translucent, translucentRows));
    frame->TakeExtraPlane(3, TakeStream(alpha, alphaRows));
    return pixels;
}

// The new 16-bit pixel of one drawn sprite pixel: at opacity 1 the main stream copies and the
// translucent stream blends by its alpha; below 1 both blend by the opacity (the translucent
// stream by floor(alpha x o / 255)). With MMX, the whole groups of four of a run's visible part
// blend by the rounding rule, and the translucent literal groups scale alpha as (alpha x o) >> 8.
std::uint16_t ReferencePixel(const SpritePixel& p, std::uint16_t dest, std::uint32_t x, std::uint32_t left,
                             std::uint32_t right, bool opaque, std::uint32_t opacity, bool mmx)
{
    if (opaque && p.m_kind == SpritePixel::Main)
        return p.m_value;
    const std::uint32_t first = std::max(p.m_runStart, left);
    const std::uint32_t shown = std::min(p.m_runEnd, right) - first;
    // The groups are counted from the first visible pixel, not from the start of the run. For a
    // run over columns 10 to 19 clipped at 13, seven pixels show: 13 to 16 form a group, and 17 to
    // 19 follow the floor rule.
    const bool          group = mmx && x - first < shown / 4 * 4;
    std::uint32_t       alpha = opacity;
    if (p.m_kind == SpritePixel::Translucent) {
        // The two ways of scaling can differ by one: alpha 255 at opacity byte 128 gives 32640 >>
        // 8 = 127 in a literal group, but floor(32640 / 255) = 128 elsewhere.
        if (opaque)
            alpha = p.m_alpha;
        else
            alpha = group && p.m_literal ? p.m_alpha * opacity >> 8 : spantest::ScaleByOpacity(p.m_alpha, opacity);
    }
    return group ? spantest::RoundingBlend565(dest, p.m_value, alpha) : spantest::FloorBlend565(dest, p.m_value, alpha);
}

TEST(TransparentMaskBlitType, AlphaRunLengthSpriteMatchesThePixelRulesAtEveryClipColumn)
{
    // Rows and columns of background on each side of the sprite, which show any write outside the
    // rectangle.
    constexpr std::uint32_t kGuard = 3;
    // The fixed seed gives the same sprite and backgrounds on each run, so a failure can be
    // repeated.
    std::mt19937             random(2024);
    CFrame                   sprite;
    const std::vector<SpritePixel> pixels = MakeSprite(&sprite, random);

    for (const bool mmx : {false, true}) {
        // Stands before the blit type so that the setting is in force when its constructor runs.
        const ScopedMMX          choice(mmx);
        CTransparentMaskBlitType type;  // picks its 16-bit routine now
        for (const float opacity : {1.0f, 0.5f}) {
            type.SetOpacity(opacity);
            const bool opaque = opacity == 1.0f;
            for (std::uint32_t cut = 0; cut < kSpriteWidth; ++cut) {
                for (const bool clipLeft : {true, false}) {
                    // Each column is used once as a left cut and once as a right cut, down to a
                    // single visible column. The top and bottom vary along with it, so rows must
                    // also be found by their offsets. Cut 5 from the left gives columns 5 to 255
                    // and rows 2 to 7.
                    const RECT source{static_cast<LONG>(clipLeft ? cut : 0), static_cast<LONG>(cut % 3),
                                      static_cast<LONG>(clipLeft ? kSpriteWidth : kSpriteWidth - cut),
                                      static_cast<LONG>(kSpriteHeight - cut % 2)};
                    const RECT dest{source.left + static_cast<LONG>(kGuard), source.top + static_cast<LONG>(kGuard),
                                    source.right + static_cast<LONG>(kGuard), source.bottom + static_cast<LONG>(kGuard)};
                    CFrame frame;
                    frame.Create(kSpriteWidth + 2 * kGuard, kSpriteHeight + 2 * kGuard, 16);
                    FillPattern(&frame, random());
                    // Taken before the draw, because the blend rules need the old background and
                    // skipped pixels must keep it.
                    std::vector<std::uint16_t> expected = Pixels16(frame);
                    // Used as an index into a vector of 16-bit pixels, so the pitch counts pixels
                    // here, not bytes.
                    const std::uint32_t pitch = frame.GetPitch();
                    for (LONG y = source.top; y < source.bottom; ++y)
                        for (LONG x = source.left; x < source.right; ++x) {
                            const SpritePixel& p = pixels[y * kSpriteWidth + x];
                            if (p.m_kind == SpritePixel::Skipped)
                                continue;
                            std::uint16_t& d = expected[(y + kGuard) * pitch + x + kGuard];
                            // The old pixel goes in as the background and is replaced by the
                            // result. The limits are source columns, in the same coordinates as x
                            // and the run's start and end.
                            d = ReferencePixel(p, d, x, source.left, source.right, opaque, type.GetOpacityByte(), mmx);
                        }
                    frame.BlitPixels(&sprite, &source, &dest, &type);
                    ASSERT_EQ(Pixels16(frame), expected)
                        << "mmx " << mmx << " opacity " << opacity << " source columns " << source.left << " to "
                        << source.right;
                }
            }
        }
    }
}

}  // namespace
