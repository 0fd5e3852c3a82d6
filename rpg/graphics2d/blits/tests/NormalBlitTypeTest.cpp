/*
 * Tests the lookup, opacity and palette state of the base blit type, then the pixel rules of the
 * normal blit type for copies, fades, depth conversions, alpha and palette pairs. The larger tests
 * fill frames with a pattern, keep a copy from before the draw and compare pixel by pixel with
 * values from the pack, expand or blend helpers. Several tests draw through the object from
 * GetNormalBlitType, so a changed opacity has to be put back. The screen palette tables are shared
 * too: tests that need them install them for a scope, and one test first relies on their absence.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The two routines add 1 and 10, so the total shows which one ran and how often. The count is
// global because a span function is a plain function pointer, and a test sets it to 0 before
// drawing.
int g_calls = 0;
void FirstRoutine(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*) { g_calls += 1; }
void SecondRoutine(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*) { g_calls += 10; }

// One-pixel frames, to pin a pair's pixel rule.
struct PixelPair {
    CFrame source, dest;
    PixelPair(std::uint32_t sourceBits, std::uint32_t destBits)
    {
        source.Create(1, 1, sourceBits);
        dest.Create(1, 1, destBits);
    }
    // Copies only as many bytes as a pixel holds, the low ones first on a little-endian processor:
    // 0x00A0B0C0 leaves 0xC0 in an 8-bit frame and 0xB0C0 in a 16-bit one.
    void SetSource(std::uint32_t value) { std::memcpy(source.GetPixels(), &value, source.GetBytesPerPixel()); }
    void SetDest(std::uint32_t value) { std::memcpy(dest.GetPixels(), &value, dest.GetBytesPerPixel()); }
    // Returns the destination pixel after the draw, which is the old value when the pair has no
    // routine. The result stays in the frame, so a second draw over the same background needs
    // SetDest again.
    std::uint32_t Draw(CBlitType* type)
    {
        BlitWhole(&dest, source, type);
        return dest.GetPixel(0, 0);
    }
};

// Sets an opacity for one scope and restores the previous one in the destructor, which also runs
// when a failed ASSERT leaves the test early. It keeps only a pointer, so the blit type has to
// outlive it.
class ScopedOpacity {
public:
    // The old opacity is read in the initializer list, before the body overwrites it.
    ScopedOpacity(CBlitType* type, float opacity) : m_type(type), m_previous(type->GetOpacity())
    {
        type->SetOpacity(opacity);
    }
    ~ScopedOpacity() { m_type->SetOpacity(m_previous); }

private:
    CBlitType* m_type;
    float      m_previous;
};

}  // namespace

TEST(BlitType, RegistryReplacesEqualKeysAndCachesTheLastLookUp)
{
    CBlitType type;
    CFrame    eight, sixteen, none;
    eight.Create(1, 1, 8);
    sixteen.Create(1, 1, 16);
    type.RegisterSpanFunction(8, 0, 16, 0, FirstRoutine);
    type.RegisterSpanFunction(8, 0, 16, 0, SecondRoutine);
    EXPECT_EQ(type.FindSpanFunction(&eight, &sixteen), &SecondRoutine);

    // The cache answers until another pair is asked, also when that finds nothing.
    type.RegisterSpanFunction(8, 0, 16, 0, FirstRoutine);
    // Registering does not clear the cached answer, so a routine registered after a lookup of the
    // same pair shows up only once another pair has been looked up. Here the failed lookup of the
    // reversed pair pushes the old answer out.
    EXPECT_EQ(type.FindSpanFunction(&eight, &sixteen), &SecondRoutine);
    EXPECT_EQ(type.FindSpanFunction(&sixteen, &eight), nullptr);
    EXPECT_EQ(type.FindSpanFunction(&eight, &sixteen), &FirstRoutine);
    EXPECT_EQ(type.FindSpanFunction(&none, &none), nullptr);  // the initial key 0

    g_calls = 0;
    sixteen.BlitAt(&eight, 0, 0, &type);
    // A total of 1 means FirstRoutine ran once; the replaced SecondRoutine would have left 10.
    EXPECT_EQ(g_calls, 1);
    eight.BlitAt(&sixteen, 0, 0, &type);  // no routine: nothing happens
    EXPECT_EQ(g_calls, 1);
}

TEST(BlitType, OpacityByteAndLevel)
{
    const struct {
        float         opacity;
        std::uint32_t byte, level;
    } cases[] = {{0.5f, 128, 2}, {1.0f, 255, 0}, {0.0f, 0, 5}, {0.999f, 255, 0}, {0.1f, 26, 5}, {2.0f, 255, 0}};
    for (const auto& c : cases) {
        CBlitType type;
        type.SetOpacity(c.opacity);
        // The opacity is kept as it was given, even at 2.0; only the byte and the level derived
        // from it are held in range.
        EXPECT_EQ(type.GetOpacity(), c.opacity);
        EXPECT_EQ(type.GetOpacityByte(), c.byte) << c.opacity;
        EXPECT_EQ(type.GetOpacityLevel(), c.level) << c.opacity;
    }
    CBlitType fresh;
    EXPECT_EQ(fresh.GetOpacity(), 1.0f);
    EXPECT_EQ(fresh.GetOpacityByte(), 255u);
    EXPECT_EQ(fresh.GetOpacityLevel(), 0u);
    EXPECT_TRUE(fresh.IsSameSize());
    // A new blit type has no palette data. Pairs that take their colours from this table draw
    // nothing until it is filled.
    EXPECT_EQ(fresh.GetPaletteTable()->GetData(), nullptr);
}

TEST(NormalBlit, A24BitSpriteLandsOnA16BitScreenExactly)
{
    CFrame sprite;
    sprite.Create(37, 23, 24);
    sprite.SetOffset(-5, 7);
    FillPattern(&sprite, 11);
    CFrame screen;
    screen.Create(800, 600, 16);
    FillPattern(&screen, 12);
    // The background is saved before the draw. It proves that pixels outside the sprite are
    // unchanged and later supplies the clipped run with the same starting picture.
    CFrame before;
    before.CopyFrom(&screen);

    ASSERT_TRUE(screen.BlitAt(&sprite, 300, 200, GetNormalBlitType()));
    // The sprite's pixel (0, 0) lands at (300 - 5, 200 + 7).
    for (std::int32_t y = 0; y < 600; ++y)
        for (std::int32_t x = 0; x < 800; ++x) {
            const std::int32_t sx = x - 295, sy = y - 207;
            if (sx >= 0 && sx < 37 && sy >= 0 && sy < 23) {
                // The three bytes of a 24-bit pixel lie in the order blue, green, red, hence the
                // reversed indices in the call below.
                const auto bgr = PixelBytes(sprite, sx, sy);
                ASSERT_EQ(screen.GetPixel(x, y), PackRGB565(bgr[2], bgr[1], bgr[0])) << x << "," << y;
            } else {
                ASSERT_EQ(screen.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
            }
        }

    // Through a clipped proxy only the clip rectangle changes.
    CFrame clippedScreen;
    clippedScreen.CopyFrom(&before);
    CClippedProxyFrame proxy;
    proxy.SetTargetFrame(&clippedScreen);
    // Right and bottom are exclusive. The clip lies wholly inside the sprite's area of columns 295
    // to 331 and rows 207 to 229, so each pixel in it must equal the unclipped result in screen.
    const RECT clip = {310, 210, 320, 215};
    proxy.SetClipRect(&clip);
    ASSERT_TRUE(proxy.BlitAt(&sprite, 300, 200, GetNormalBlitType()));
    for (std::int32_t y = 0; y < 600; ++y)
        for (std::int32_t x = 0; x < 800; ++x) {
            const bool inside = x >= 310 && x < 320 && y >= 210 && y < 215;
            ASSERT_EQ(clippedScreen.GetPixel(x, y), inside ? screen.GetPixel(x, y) : before.GetPixel(x, y))
                << x << "," << y;
        }
}

TEST(NormalBlit, SixteenBitCopyAndFade)
{
    CFrame source, dest;
    source.Create(9, 5, 16);
    dest.Create(9, 5, 16);
    FillPattern(&source, 1);
    std::memset(source.GetPixels(), 0, 2);  // pixel 0 is drawn like any other
    FillPattern(&dest, 2);
    CFrame original;
    // Kept because the plain copy below overwrites dest, while the fades need the old background
    // for each opacity.
    original.CopyFrom(&dest);
    CBlitType* normal = GetNormalBlitType();

    BlitWhole(&dest, source, normal);
    EXPECT_EQ(std::memcmp(dest.GetPixels(), source.GetPixels(), 9 * 5 * 2), 0);

    for (bool mmx : {false, true}) {
        // Has to stand before the blit type, since the choice is read in that constructor. Both
        // settings must give exactly the same pixels.
        ScopedMMX       forced(mmx);
        CNormalBlitType type;  // the processor is asked when a blit type is built
        // 0.999 gives the opacity byte 255 but is still expected to blend at that weight and not
        // to copy. 0.0 comes last because the check after the loop depends on it.
        for (float opacity : {0.999f, 0.5f, 0.0f}) {
            type.SetOpacity(opacity);
            CFrame target;
            target.CopyFrom(&original);
            BlitWhole(&target, source, &type);
            for (std::int32_t y = 0; y < 5; ++y)
                for (std::int32_t x = 0; x < 9; ++x)
                    ASSERT_EQ(target.GetPixel(x, y),
                              BlendPixel565(original.GetPixel(x, y), source.GetPixel(x, y), type.GetOpacityByte()))
                        << opacity;
            if (opacity == 0.0f) {
                EXPECT_EQ(std::memcmp(target.GetPixels(), original.GetPixels(), 9 * 5 * 2), 0);
            }
        }
        // The blend row is global state that follows the opacity in use. The last draw had opacity
        // byte 0, so row 0 must be the current one.
        EXPECT_EQ(CurrentBlendRow, BlendScaleTable[0]);
    }
}

TEST(NormalBlit, CopiesAndFadesGiveTheSamePixelsForWholeFramesAndForParts)
{
    // Equal pitches that the rectangle spans are drawn as one run, anything else row by row.
    const struct {
        const char*  what;
        // x and y place the source's top left corner in the destination and may be negative. At x
        // = -3, destination column 0 shows source column 3 and a 13 wide source covers columns 0
        // to 9.
        std::int32_t sourceWidth, sourceHeight, destWidth, destHeight, x, y;
    } cases[] = {
        {"whole frame", 13, 7, 13, 7, 0, 0},
        {"whole rows in the middle", 13, 3, 13, 7, 0, 2},
        {"rows clipped at the bottom", 13, 7, 13, 7, 0, 4},
        {"clipped at the left", 13, 7, 13, 7, -3, 1},
        {"narrower source", 5, 4, 13, 7, 6, 2},
        {"wider source", 20, 3, 13, 7, -4, 1},
        {"one row", 13, 1, 13, 7, 0, 6},
    };
    for (const auto& c : cases)
        for (const std::uint32_t bits : {8u, 16u, 24u, 32u})
            for (const float opacity : {1.0f, 0.5f}) {
                if (opacity != 1.0f && bits != 16)
                    continue;  // only 16 bits fade without palette tables
                CFrame source, dest;
                source.Create(c.sourceWidth, c.sourceHeight, bits);
                dest.Create(c.destWidth, c.destHeight, bits);
                FillPattern(&source, 5);
                FillPattern(&dest, 6);
                CFrame before;
                before.CopyFrom(&dest);
                CNormalBlitType type;
                type.SetOpacity(opacity);
                dest.BlitAt(&source, c.x, c.y, &type);
                for (std::int32_t y = 0; y < c.destHeight; ++y)
                    for (std::int32_t x = 0; x < c.destWidth; ++x) {
                        const std::int32_t sx = x - c.x, sy = y - c.y;
                        const bool inside = sx >= 0 && sx < c.sourceWidth && sy >= 0 && sy < c.sourceHeight;
                        // Starts as the old pixel, which is the answer outside the source and also
                        // the background of the blend inside it.
                        std::uint32_t expected = before.GetPixel(x, y);
                        if (inside)
                            expected = opacity == 1.0f ? source.GetPixel(sx, sy)
                                                       : BlendPixel565(expected, source.GetPixel(sx, sy),
                                                                       type.GetOpacityByte());
                        ASSERT_EQ(dest.GetPixel(x, y), expected)
                            << c.what << ", " << bits << " bits at " << opacity << ", pixel " << x << "," << y;
                    }
            }
}

TEST(NormalBlit, RectanglesLargerThanTheSourceDrawOnlyWhatTheSourceHolds)
{
    // The frame's blit clips the destination only; a caller asking for more than the source
    // holds gets the source's pixels and nothing read past it (AddressSanitizer watches).
    const struct {
        const char* what;
        // In the second case the source rectangle starts at (1, 1) in a 4 by 3 frame, so only 3 by
        // 2 pixels exist to draw. In the third, two columns and one row lie before the source,
        // which moves the first drawn pixel to (2, 1).
        RECT        sourceRect, destRect;
        RECT        drawn;   // in the destination
    } cases[] = {
        {"destination larger than the source", {0, 0, 4, 3}, {2, 1, 12, 7}, {2, 1, 6, 4}},
        {"source rectangle past the source", {1, 1, 9, 9}, {0, 0, 8, 8}, {0, 0, 3, 2}},
        {"source rectangle before the source", {-2, -1, 4, 3}, {0, 0, 6, 4}, {2, 1, 6, 4}},
    };
    for (const auto& c : cases)
        for (const std::uint32_t bits : {8u, 16u, 24u, 32u}) {
            CFrame source, dest;
            source.Create(4, 3, bits);
            // The destination rectangles all fit in these 13 by 8 pixels, so whatever is cut off
            // is cut by the source's limits alone.
            dest.Create(13, 8, bits);
            FillPattern(&source, 5);
            FillPattern(&dest, 6);
            CFrame before;
            before.CopyFrom(&dest);
            RECT sourceRect = c.sourceRect, destRect = c.destRect;
            dest.Blit(&source, &sourceRect, &destRect, GetNormalBlitType());
            // The drawn area's top left pixel comes from the source rectangle's top left, moved
            // by what was cut off before the source.
            const std::int32_t shiftX = c.drawn.left - c.destRect.left + c.sourceRect.left;
            // For the third case this is 1 - 0 - 1 = 0: the first drawn row shows source row 0,
            // although the rectangle began at row -1.
            const std::int32_t shiftY = c.drawn.top - c.destRect.top + c.sourceRect.top;
            for (std::int32_t y = 0; y < 8; ++y)
                for (std::int32_t x = 0; x < 13; ++x) {
                    const bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
                    const std::uint32_t expected =
                        inside ? source.GetPixel(x - c.drawn.left + shiftX, y - c.drawn.top + shiftY) : before.GetPixel(x, y);
                    ASSERT_EQ(dest.GetPixel(x, y), expected) << c.what << ", " << bits << " bits, pixel " << x << "," << y;
                }
        }
}

TEST(NormalBlit, ConversionsBetweenDepths)
{
    CBlitType* normal = GetNormalBlitType();
    const std::uint32_t p565 = PackRGB565(200, 100, 50);
    // The expected value is built from the packed pixel and not from 200, 100 and 50, because
    // packing drops low bits that expanding cannot bring back. Blue goes to the lowest byte and
    // red to the third.
    const std::uint32_t e565 = Expand5To8[p565 & 31] | Expand6To8[(p565 >> 5) & 63] << 8 | Expand5To8[p565 >> 11] << 16;
    // Sources of 16 and 24 bits fill the fourth byte of a 32-bit pixel with 0xFF, while a 32-bit
    // source brings its own: the 0x01 in the 32 to 32 case survives.
    const struct {
        std::uint32_t sourceBits, destBits, source, dest, expected;
    } cases[] = {
        {16, 24, p565, 0x123456, e565},
        {16, 32, p565, 0x12345678, 0xFF000000 | e565},
        {24, 16, 0xC86432, 0x1234, p565},
        {24, 24, 0xC86432, 0x123456, 0xC86432},
        {24, 32, 0xC86432, 0x12345678, 0xFFC86432},
        {32, 32, 0x01C86432, 0x12345678, 0x01C86432},
        {32, 8, 0xFFC86432, 7, 7},  // no routine for this pair
    };
    for (const auto& c : cases) {
        PixelPair pair(c.sourceBits, c.destBits);
        pair.SetSource(c.source);
        pair.SetDest(c.dest);
        EXPECT_EQ(pair.Draw(normal), c.expected) << c.sourceBits << "->" << c.destBits;
    }
}

TEST(NormalBlit, ThirtyTwoBitSourcesBlendByTheirAlpha)
{
    CBlitType* normal = GetNormalBlitType();
    // In the half-opacity case that ends in 0x454A4F, red goes from 128 towards 10: 118 x 128 /
    // 255 is cut to 59, and 128 - 59 is 69, or 0x45.
    const struct {
        float         opacity;
        std::uint32_t source, dest, expected;
    } to24[] = {
        {1.0f, 0xFD0A141E, 0x808080, 0x0A141E},  // alpha 253, 254, 255 copy
        {1.0f, 0xFE0A141E, 0x808080, 0x0A141E},
        {1.0f, 0xFF0A141E, 0x808080, 0x0A141E},
        {1.0f, 0x000A141E, 0x808080, 0x808080},  // alpha 0 keeps
        {1.0f, 0x80FFFFFF, 0x000000, 0x808080},  // 255 x 128 / 255
        {0.5f, 0x05FFFFFF, 0x000000, 0x000000},  // faded: alpha up to 5 keeps
        {0.5f, 0xFF0A141E, 0x808080, 0x454A4F},  // weight floor(128 x 255 / 255) = 128
        {0.995f, 0xFF0A141E, 0x808080, 0x0A141E},  // weight 253 copies
    };
    for (const auto& c : to24) {
        PixelPair     pair(32, 24);
        ScopedOpacity opacity(normal, c.opacity);
        pair.SetSource(c.source);
        pair.SetDest(c.dest);
        EXPECT_EQ(pair.Draw(normal), c.expected) << std::hex << c.source << " at " << c.opacity;
    }

    // Into 16 bits the weight is (alpha x 255) >> 8, whatever the opacity.
    for (float opacity : {1.0f, 0.25f}) {
        ScopedOpacity scoped(normal, opacity);
        PixelPair     opaque(32, 16);
        opaque.SetSource(0xFFFFFFFF);
        opaque.SetDest(0);
        // Full alpha gives (255 x 255) >> 8 = 254, so white over black ends one step below white.
        EXPECT_EQ(opaque.Draw(normal), PackRGB565(254, 254, 254));
        PixelPair clear(32, 16);
        clear.SetSource(0x00FFFFFF);
        clear.SetDest(PackRGB565(200, 100, 50));
        const std::uint32_t d = PackRGB565(200, 100, 50);
        // At alpha 0 the weight is 0, and the expected value is the destination expanded to 8 bits
        // a channel and packed again.
        EXPECT_EQ(clear.Draw(normal), PackRGB565(Expand5To8[d >> 11], Expand6To8[(d >> 5) & 63], Expand5To8[d & 31]));
    }
}

TEST(NormalBlit, PaletteSourcesAndDestinationsNeedTheirTables)
{
    CBlitType* normal = GetNormalBlitType();
    // Without an 8-bit screen set-up, the pairs that read its tables draw nothing.
    for (auto [sourceBits, destBits] : {std::pair{8u, 24u}, {8u, 32u}, {16u, 8u}, {24u, 8u}}) {
        // This part has to run before the screen palette is installed below. A palette left behind
        // by an earlier test would let these pairs draw and fail the check.
        PixelPair pair(sourceBits, destBits);
        pair.SetSource(0x00A0B0C0);
        pair.SetDest(0x3C);
        EXPECT_EQ(pair.Draw(normal), 0x3Cu) << sourceBits << "->" << destBits;
    }
    {
        // At full opacity an 8-bit index is simply copied and needs no table. Fading has to look
        // up a mixed colour, so without tables the old index 4 stays.
        ScopedOpacity faded(normal, 0.5f);
        PixelPair     pair(8, 8);
        pair.SetSource(9);
        pair.SetDest(4);
        EXPECT_EQ(pair.Draw(normal), 4u);
    }

    // From here to the end of the test the screen's tables are in place.
    ScopedScreenPalette screen(true);
    {
        PixelPair pair(8, 8);
        pair.SetSource(9);
        pair.SetDest(4);
        EXPECT_EQ(pair.Draw(normal), 9u);
        ScopedOpacity faded(normal, 0.5f);
        // The draw above left index 9 in the destination, so the background is set again before
        // the fade.
        pair.SetDest(4);
        // The table has a row of 256 entries for each destination index, and the source index
        // picks the column: 4 x 256 + 9 = 1033.
        EXPECT_EQ(pair.Draw(normal), Blend20Table.GetData()[4 * 256 + 9]);  // 80 % source
    }
    PixelPair toSixteen(8, 16);
    toSixteen.SetSource(77);
    EXPECT_EQ(toSixteen.Draw(normal), Palette565Pixels[77]);
    PixelPair fromSixteen(16, 8);
    fromSixteen.SetSource(0xBEEF);
    // A 16-bit pixel is used whole as the index into its own inverse table. The 24-bit source
    // below is first narrowed to 5 bits a channel and looked up in another table.
    EXPECT_EQ(fromSixteen.Draw(normal), ScreenInverseColorTable16.GetData()[0xBEEF]);
    PixelPair fromDeep(24, 8);
    fromDeep.SetSource(0xC86432);
    EXPECT_EQ(fromDeep.Draw(normal), ScreenInverseColorTable.GetData()[PackRGB555(200, 100, 50)]);

    // A blit type with a palette of its own gives 8-bit pixels their colours.
    CNormalBlitType withPalette;
    withPalette.GetPaletteTable()->CopyFrom(*GetScreenPalette());
    PixelPair deep(8, 32);
    deep.SetSource(40);  // entry 40 = red 40, green 215, blue 24
    // Red 40, green 215 and blue 24 are 0x28, 0xD7 and 0x18, under a fourth byte of 0xFF.
    EXPECT_EQ(deep.Draw(&withPalette), 0xFF28D718u);
}

TEST(NormalBlit, BlackPaletteEntriesPackAsDarkBlue)
{
    CPalette palette;
    MakeTestPalette(&palette);
    // The entry is changed before the screen palette is installed, since the packed tables are
    // read right after that.
    palette.SetEntry(5, 0, 0, 0);
    ScopedScreenPalette screen(palette);
    EXPECT_EQ(Palette565Pixels[0], 0u);
    // Entry 5 is as black as entry 0 but gets the lowest blue bit, so its packed pixel is not 0.
    // The transparent mask type skips a 16-bit pixel of 0 and draws 1.
    EXPECT_EQ(Palette565Pixels[5], 1u);
    EXPECT_EQ(Palette555Pixels[5], 1u);
}
