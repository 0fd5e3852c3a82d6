/*
 * Checks the amplify arithmetic, the run-length drawing built on it, the four-pixel fade and the
 * constructor's choice of routines. The drawing tests build one-row frames with the helpers below
 * and compare whole rows of pixels. Where the CPU answer matters, a ScopedMMX is made before the
 * blit type, because the constructor reads that answer only once.
 */
#include "rpg/graphics2d/blends/BlendAmplifyLightBlitType.h"

#include "rpg/graphics2d/blends/PaletteTableBlits.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 4 x 1 sprite: main stream literal (0x8410, 0x07FF), repeat 0xFFFF, skip 1; translucent plane
// skip 3, one pixel 0x001F under alpha 128.
void MakeSprite(CFrame* sprite)
{
    sprite->Create(4, 1, 16);
    // After four leading bytes, 0x42 opens a literal of two pixels stored low byte first, 0x01
    // repeats the next pixel once and 0x81 skips one, which adds up to the width of 4.
    sprite->TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x42, 0x10, 0x84, 0xFF, 0x07, 0x01, 0xFF, 0xFF, 0x81}, {4}),
                                FrameAlphaRunLength);
    // Plane 4 holds the skips and colours, plane 3 the alpha bytes. Its one pixel lands in column
    // 3, just where the main stream skips, so the two never overlap.
    sprite->TakeExtraPlane(4, TakeStream({0, 0, 0, 0, 0x83, 0x41, 0x1F, 0x00}, {4}));
    sprite->TakeExtraPlane(3, TakeStream({0, 0, 0, 0, 128}, {4}));
}

void Fill16(CFrame* frame, std::uint32_t width, std::uint16_t pixel)
{
    // With a single row the pixels lie one after another, so the pitch does not come into it.
    frame->Create(width, 1, 16);
    for (std::uint32_t x = 0; x < width; ++x)
        std::memcpy(frame->GetPixels() + 2 * x, &pixel, 2);
}

}  // namespace

TEST(BlendAmplifyLight, AmplifiesEachChannelByItsSource)
{
    // Blue fields carry d and s; v(d, s) = min(31, round(d x (1 + s / 31))).
    struct Case {
        std::uint32_t d, s, v;
    };
    // 16 lit by 29 reaches 31 by rounding alone (975 / 31), while 31 lit by 1 comes to 32 and
    // needs the clamp. Red and green are 0 in these destinations and stay 0.
    for (const Case& c : {Case{7, 0, 7}, Case{0, 31, 0}, Case{16, 15, 24}, Case{16, 29, 31}, Case{31, 1, 31},
                          Case{10, 31, 20}})
        EXPECT_EQ(Amplify565(c.d, c.s), c.v) << c.d << " lit by " << c.s;

    struct PixelCase {
        std::uint16_t dest, source, expected;
    };
    for (const PixelCase& c : {PixelCase{0x07FF, 0x0000, 0x07DF},  // the lowest green bit is lost
                               PixelCase{0x8410, 0xFFFF, 0xFFDF}, PixelCase{0x0000, 0xFFFF, 0x0000},
                               PixelCase{0x8000, 0x7800, 0xC000}})  // red 16 lit by 15
        EXPECT_EQ(Amplify565(c.dest, c.source), c.expected) << std::hex << c.dest << " lit by " << c.source;
}

TEST(BlendAmplifyLight, RunLengthSpritesAmplifyOnlyAtFullOpacity)
{
    // Over 0x8410, whose channels are all 16: source 0x8410 gives 24 in each (767 / 31), 0x07FF
    // lifts only green and blue, and 0xFFFF lifts all three to 31 with the low green bit 0. The
    // last pixel is plain white whatever its colour and alpha.
    const std::vector<std::uint16_t> amplified{0xC618, 0x87DF, 0xFFDF, 0xFFFF};
    for (const bool mmx : {false, true}) {
        ScopedMMX                  cpu(mmx);
        CBlendAmplifyLightBlitType type;
        CFrame                     sprite;
        MakeSprite(&sprite);

        CFrame dest;
        Fill16(&dest, 4, 0x8410);
        BlitWhole(&dest, sprite, &type);
        EXPECT_EQ(Pixels16(dest), amplified) << "mmx " << mmx;

        // The clipped decoder gives the same pixels on the columns it draws.
        CFrame     clipped;
        // Columns 1 to 3, the right edge being exclusive. The clip starts inside the two-pixel
        // literal, so the decoder must enter a run midway, and column 0 must keep the background.
        const RECT right{1, 0, 4, 1};
        Fill16(&clipped, 4, 0x8410);
        clipped.BlitPixels(&sprite, &right, &right, &type);
        EXPECT_EQ(Pixels16(clipped), (std::vector<std::uint16_t>{0x8410, 0x87DF, 0xFFDF, 0xFFFF})) << "mmx " << mmx;

        // Below opacity 1 the main stream fades as "Normal" fades it; translucent pixels stay white.
        type.SetOpacity(0.5f);
        const RECT whole{0, 0, 4, 1};
        CFrame     faded, normal;
        Fill16(&faded, 4, 0x8410);
        Fill16(&normal, 4, 0x8410);
        BlitWhole(&faded, sprite, &type);
        (mmx ? BlitRle16To16Mmx : BlitRle16To16)(&sprite, &whole, &normal, &whole, &type);
        std::vector<std::uint16_t> expected = Pixels16(normal);
        // The reference routine blends the translucent pixel, so that one column is replaced
        // before comparing.
        expected[3]                         = 0xFFFF;
        EXPECT_EQ(Pixels16(faded), expected) << "mmx " << mmx;
        EXPECT_NE(Pixels16(faded)[0], amplified[0]);
    }
}

TEST(BlendAmplifyLight, FourPixelFadeRoundsItsGroupsAndFloorsTheRest)
{
    struct Case {
        const char*                name;
        float                      opacity;
        std::uint16_t              source, dest;
        std::uint32_t              width;
        std::vector<std::uint16_t> expected;
    };
    // White over black at 128 / 255 makes a 5-bit channel 15.56 and green 31.6: rounded that is
    // 16, 32, 16 and floored 15, 31, 15. Black over white gives 15.44 and 31.4, where both ways
    // agree.
    const std::uint16_t rounded = 0x8410, floored = 0x7BEF;
    const Case          cases[] = {
        {"opacity 1 copies", 1.0f, 0x1234, 0xFFFF, 5, std::vector<std::uint16_t>(5, 0x1234)},
        {"byte 255 below 1 reproduces the source", 0.999f, 0x1234, 0xFFFF, 5, std::vector<std::uint16_t>(5, 0x1234)},
        {"a row of 3 has no group", 128 / 255.0f, 0xFFFF, 0x0000, 3, std::vector<std::uint16_t>(3, floored)},
        {"a row of 7 has one group", 128 / 255.0f, 0xFFFF, 0x0000, 7,
         {rounded, rounded, rounded, rounded, floored, floored, floored}},
        {"black over white is the same both ways", 128 / 255.0f, 0x0000, 0xFFFF, 6,
         std::vector<std::uint16_t>(6, floored)},
    };
    // One object serves all the cases, since the routine is called directly and takes only the
    // opacity from it.
    CBlendAmplifyLightBlitType type;
    for (const Case& c : cases) {
        type.SetOpacity(c.opacity);
        CFrame source, dest;
        Fill16(&source, c.width, c.source);
        Fill16(&dest, c.width, c.dest);
        const RECT rect{0, 0, static_cast<LONG>(c.width), 1};
        BlitCopyFade16To16Mmx(&source, &rect, &dest, &rect, &type);
        EXPECT_EQ(Pixels16(dest), c.expected) << c.name;
    }
}

TEST(BlendAmplifyLight, RegistersItsRoutinesAndChoosesTheFourPixelFormsOnce)
{
    for (const bool mmx : {false, true}) {
        ScopedMMX                  cpu(mmx);
        CBlendAmplifyLightBlitType type;
        // The rows with nullptr are pairs the constructor leaves unregistered, 32 to 16 bits among
        // them.
        ExpectRegisteredRoutines(type, {
            {8, 0, 8, BlitPaletteTable8To8},
            {16, 0, 16, mmx ? BlitCopyFade16To16Mmx : BlitCopyFade16To16},
            {24, 0, 24, BlitCopy24To24},
            {32, 0, 24, BlitAlpha32To24},
            {32, 0, 32, BlitCopy32To32},
            {8, FrameBandedRunLength, 8, BlitRle8PaletteTable},
            {16, FrameAlphaRunLength, 16, mmx ? BlitRle16AmplifyMmx : BlitRle16Amplify},
            {24, FrameAlphaRunLength, 24, BlitRle24To24},
            {8, 0, 16, nullptr},
            {32, 0, 16, nullptr},
            {16, FrameAlphaRunLength, 32, nullptr},
        }, mmx);
    }
}
