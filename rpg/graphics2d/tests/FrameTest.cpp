/*
 * Pins down how a frame manages its storage: creation at each depth, size limits, reuse, clearing,
 * copying, borrowed memory and reported size. Pixels sit in one buffer reached through a table of
 * row offsets counted in pixels, and the offset shifts drawing coordinates against storage
 * coordinates. Tests therefore write through one view, such as SetPixel, and check through the
 * other, such as PixelBytes. Screen depth and screen palette are shared by the whole program, so
 * tests that set them must put them back.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(Frame, ANewFrameIsEmpty)
{
    CFrame frame;
    RECT   rect;
    frame.GetRect(&rect);
    EXPECT_EQ(frame.GetWidth(), 0u);
    EXPECT_EQ(frame.GetHeight(), 0u);
    EXPECT_EQ(frame.GetWidthLog2(), 0u);
    EXPECT_EQ(frame.GetPixels(), nullptr);
    EXPECT_EQ(frame.GetRowOffsets(), nullptr);
    EXPECT_EQ(frame.GetExtraPlane4(), nullptr);
    EXPECT_EQ(frame.GetFormatFlags(), 0u);
    EXPECT_EQ(frame.GetBitsPerPixel(), 0u);
    EXPECT_EQ(frame.GetBytesPerPixel(), 0u);
    EXPECT_EQ(frame.GetPitch(), 0u);
    // OR-ing the four edges gives 0 only if each of them is 0.
    EXPECT_EQ(rect.left | rect.top | rect.right | rect.bottom, 0);
    EXPECT_EQ(frame.GetUnderlyingFrame(), &frame);
    EXPECT_EQ(frame.GetPalette(), nullptr);
}

TEST(Frame, CreateSetsDepthSizeAndRowTable)
{
    const struct {
        std::uint32_t bits, flag, bytes;
    } depths[] = {{8, 0x20, 1}, {16, 0x40, 2}, {24, 0x80, 3}, {32, 0x100, 4}};
    // Pitch and row offsets count pixels, not bytes: they stay 100 and 2 * 100 = 200 at every
    // depth. Code that needs an address has to multiply by the bytes per pixel itself.
    for (const auto& d : depths) {
        CFrame frame;
        frame.Create(100, 3, d.bits);
        EXPECT_EQ(frame.GetFormatFlags(), d.flag);
        EXPECT_EQ(frame.GetBitsPerPixel(), d.bits);
        EXPECT_EQ(frame.GetBytesPerPixel(), d.bytes);
        EXPECT_EQ(frame.GetPitch(), 100u);
        EXPECT_EQ(frame.GetRowOffsets()[2], 200u);
        EXPECT_NE(frame.GetPixels(), nullptr);
    }
    CFrame oneRow;
    oneRow.Create(7, 1, 8);
    EXPECT_EQ(oneRow.GetPitch(), 7u);  // two row entries even for one row
}

TEST(Frame, SizeExponents)
{
    // The exponent is rounded down: 640 lies between 512 and 1024 and gives 9. Size 0 has no
    // logarithm and is defined as 0, and 65535 is the largest width that 16 bits hold.
    const struct {
        std::uint32_t size, log2;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {640, 9}, {65535, 15}};
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(c.size, 1, 8);
        EXPECT_EQ(frame.GetWidthLog2(), c.log2) << c.size;
    }
}

TEST(Frame, EmptyAndUnsupportedSizes)
{
    // An empty frame still takes on its depth but has no buffer, so a known depth does not prove
    // that there are pixels. Writing, filling and reading must cope with the null buffer.
    CFrame empty;
    empty.Create(0, 0, 16);
    EXPECT_EQ(empty.GetBitsPerPixel(), 16u);
    EXPECT_EQ(empty.GetPixels(), nullptr);
    EXPECT_EQ(empty.GetRowOffsets(), nullptr);
    CColor white(255, 255, 255, 255);
    empty.SetPixel(0, 0, &white);
    empty.Fill(&white);
    EXPECT_EQ(empty.GetPixel(0, 0), 0u);

    // A depth of 12 is refused with 0, yet the size has already been stored. Width and height
    // alone therefore don't show that a frame can be drawn on.
    CFrame odd;
    EXPECT_EQ(odd.AllocatePixels(4, 4, 12), 0u);
    EXPECT_EQ(odd.GetWidth(), 4u);
    EXPECT_EQ(odd.GetHeight(), 4u);
    EXPECT_EQ(odd.GetPixels(), nullptr);
    EXPECT_EQ(odd.GetBitsPerPixel(), 0u);
}

TEST(Frame, RecreatingTheSameSizeKeepsThePixelsAnotherDepthDiscardsThem)
{
    CFrame frame;
    frame.Create(10, 10, 16);
    // The marker byte shows whether the buffer was reused. Creating the same size and depth again
    // does not clear it, so a caller that wants a blank frame must clear it; a new depth brings
    // fresh zeroed storage.
    frame.GetPixels()[5] = 77;
    const std::uint8_t* pixels = frame.GetPixels();
    frame.Create(10, 10, 16);
    EXPECT_EQ(frame.GetPixels(), pixels);
    EXPECT_EQ(frame.GetPixels()[5], 77);
    frame.Create(10, 10, 24);
    EXPECT_EQ(frame.GetPixels()[5], 0);
}

TEST(Frame, OffsetsPlaceStoragePixelZero)
{
    CFrame frame;
    frame.Create(10, 4, 8);
    // The rectangle runs from the offset to offset plus size: -5 + 10 = 5 and 3 + 4 = 7.
    // MoveOffset adds to the current offset, while SetOffset replaces it.
    frame.SetOffset(-5, 3);
    RECT rect;
    frame.GetRect(&rect);
    EXPECT_EQ(rect.left, -5);
    EXPECT_EQ(rect.top, 3);
    EXPECT_EQ(rect.right, 5);
    EXPECT_EQ(rect.bottom, 7);
    frame.MoveOffset(1, -1);
    EXPECT_EQ(frame.GetXOffset(), -4);
    EXPECT_EQ(frame.GetYOffset(), 2);

    CFrame sprite;
    sprite.Create(20, 40, 24);
    sprite.SetOffset(-16, -32);
    const CColor red(255, 0, 0, 255);
    sprite.SetPixel(-16, -32, &red);
    // Stored bytes run blue, green, red, so pure red ends in 255.
    EXPECT_EQ(PixelBytes(sprite, 0, 0), (std::vector<std::uint8_t>{0, 0, 255}));
    CColor out;
    // Column -17 is one left of the frame. The read reports failure and the colour holds zeros,
    // not a neighbouring pixel.
    EXPECT_FALSE(sprite.GetPixelColor(-17, -32, &out));
    EXPECT_EQ(out.GetRed() + out.GetGreen() + out.GetBlue() + out.GetAlpha(), 0);
}

TEST(Frame, PixelsRoundTripInEveryDepth)
{
    const CColor color(200, 100, 50, 128);
    // The raw value has red on top and blue at the bottom: 0xC86432 is 200, 100, 50, and 32-bit
    // frames put alpha 128 = 0x80 above that. The 16-bit case loses low bits, so its expected
    // colours go through the expansion tables. Depths without alpha read back as opaque 255.
    const struct {
        std::uint32_t bits;
        std::uint32_t raw;
        std::uint8_t  r, g, b, a;
    } cases[] = {
        {16, PackRGB565(200, 100, 50), static_cast<std::uint8_t>(Expand5To8[PackRGB565(200, 100, 50) >> 11]),
         static_cast<std::uint8_t>(Expand6To8[(PackRGB565(200, 100, 50) >> 5) & 63]),
         static_cast<std::uint8_t>(Expand5To8[PackRGB565(200, 100, 50) & 31]), 255},
        {24, 0xC86432, 200, 100, 50, 255},
        {32, 0x80C86432, 200, 100, 50, 128},
    };
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(4, 4, c.bits);
        frame.SetPixel(2, 3, &color);
        EXPECT_EQ(frame.GetPixel(2, 3), c.raw) << c.bits;
        EXPECT_TRUE(frame.IsPixelSet(2, 3));
        EXPECT_FALSE(frame.IsPixelSet(1, 3));
        // Column 4 is the first one past the right edge; reading it gives 0.
        EXPECT_EQ(frame.GetPixel(4, 3), 0u);
        CColor out;
        ASSERT_TRUE(frame.GetPixelColor(2, 3, &out));
        EXPECT_EQ(out.GetRed(), c.r);
        EXPECT_EQ(out.GetGreen(), c.g);
        EXPECT_EQ(out.GetBlue(), c.b);
        EXPECT_EQ(out.GetAlpha(), c.a);
    }
}

TEST(Frame, EightBitPixelsStoreAndReadPaletteIndices)
{
    // No palette is attached to the frame, so the colour of an index is looked up in the screen
    // palette installed here. In the test palette the red part equals the index, which is why
    // index 44 reads back as red 44.
    ScopedScreenPalette screen;
    CFrame              frame;
    frame.Create(4, 4, 8);
    CColor color;
    color.SetPaletteIndex(33);
    frame.SetPixel(1, 1, &color);
    EXPECT_EQ(frame.GetPixel(1, 1), 33u);
    frame.SetPixel8(2, 2, 44);
    EXPECT_EQ(*frame.GetPixelAddress8(2, 2), 44);
    frame.SetPixel8(9, 2, 44);  // outside: ignored
    CColor out;
    ASSERT_TRUE(frame.GetPixelColor(2, 2, &out));
    EXPECT_EQ(out.GetIndex(), 44);
    EXPECT_EQ(out.GetRed(), 44);
}

TEST(Frame, ContentQueries)
{
    CFrame frame;
    frame.Create(8, 8, 24);
    RECT bounds;
    frame.GetContentBounds(&bounds);
    EXPECT_EQ(bounds.right, 0);
    EXPECT_FALSE(frame.HasContent());
    const CColor grey(1, 1, 1, 255);
    frame.SetPixel(3, 5, &grey);
    EXPECT_TRUE(frame.HasContent());
    // The bounds are half-open: one pixel at (3, 5) gives 3, 5, 4, 6. Adding (6, 1) stretches them
    // to 3, 1, 7, 6, the smallest rectangle around both pixels.
    frame.GetContentBounds(&bounds);
    EXPECT_EQ(bounds.left, 3);
    EXPECT_EQ(bounds.top, 5);
    EXPECT_EQ(bounds.right, 4);
    EXPECT_EQ(bounds.bottom, 6);
    frame.SetPixel(6, 1, &grey);
    frame.GetContentBounds(&bounds);
    EXPECT_EQ(bounds.left, 3);
    EXPECT_EQ(bounds.top, 1);
    EXPECT_EQ(bounds.right, 7);
    EXPECT_EQ(bounds.bottom, 6);

    CFrame deep;  // 32-bit frames count only alpha
    deep.Create(4, 4, 32);
    const CColor clear(255, 255, 255, 0);
    deep.SetPixel(1, 1, &clear);
    EXPECT_FALSE(deep.HasContent());
    deep.GetContentBounds(&bounds);
    EXPECT_EQ(bounds.right, 0);

    CFrame sixteen;  // never reports content
    sixteen.Create(4, 4, 16);
    sixteen.SetPixel(1, 1, &grey);
    EXPECT_FALSE(sixteen.HasContent());
}

TEST(Frame, ClearAndClearRect)
{
    for (std::uint32_t bits : {8u, 16u, 24u, 32u}) {
        CFrame frame;
        frame.Create(6, 5, bits);
        frame.SetOffset(10, 20);
        FillPattern(&frame, bits);
        // In storage terms the offset (10, 20) turns this into columns -2 to 1 and rows 1 to 2.
        // The two negative columns are cut off, which leaves columns 0 and 1.
        RECT rect = {8, 21, 12, 23};  // hangs over the left edge
        frame.ClearRect(&rect);
        for (std::uint32_t y = 0; y < 5; ++y)
            for (std::uint32_t x = 0; x < 6; ++x) {
                const bool cleared = x < 2 && y >= 1 && y < 3;
                if (cleared) {
                    EXPECT_EQ(PixelBytes(frame, x, y), std::vector<std::uint8_t>(bits / 8, 0)) << bits << " " << x;
                }
            }
        frame.Clear();
        for (std::uint32_t i = 0; i < 6 * 5 * bits / 8; ++i)
            ASSERT_EQ(frame.GetPixels()[i], 0);
    }
}

namespace {

// Installs storage the way the loaders do: borrowed file images and extra planes.
class LoadedFrame : public CFrame {
public:
    // Frees the old storage first, since the pointers to it are overwritten next. The borrowed
    // flag keeps FreePixels from releasing the caller's arrays, which must outlive their use by
    // the frame.
    void BorrowPixels(std::uint8_t* pixels, std::uint32_t* rows, std::uint32_t width, std::uint32_t height)
    {
        FreePixels();
        m_pPixels     = pixels;
        m_pRowOffsets = rows;
        m_width       = static_cast<std::uint16_t>(width);
        m_height      = static_cast<std::uint16_t>(height);
        m_formatFlags = FrameDepth32 | FrameBorrowedStorage;
    }
    // Index 3 is the plane that GetExtraPlane4 returns. The frame takes ownership, so the data
    // must come from malloc.
    void SetPlane4(std::uint8_t* data) { m_planes[3].m_pData = data; }
};

}  // namespace

TEST(Frame, FreeingBorrowedStorageLeavesItAlone)
{
    // The 64 bytes are 4 x 4 pixels of 4 bytes, and the rows start at pixels 0, 4, 8 and 12. The
    // vectors own this memory, so a frame that freed it would cause a double release.
    std::vector<std::uint8_t>  image(64, 0xAB);
    std::vector<std::uint32_t> rows = {0, 4, 8, 12};
    {
        LoadedFrame frame;
        frame.BorrowPixels(image.data(), rows.data(), 4, 4);
        EXPECT_EQ(frame.GetPixel(1, 1), 0xABABABABu);
        frame.FreePixels();
        EXPECT_EQ(frame.GetPixels(), nullptr);
        EXPECT_EQ(frame.GetFormatFlags() & FrameBorrowedStorage, 0u);
        // Borrowing again puts the destructor to the test as well, because the explicit FreePixels
        // above has already dropped the first loan.
        frame.BorrowPixels(image.data(), rows.data(), 4, 4);
    }  // destroyed while borrowing
    EXPECT_EQ(image[10], 0xAB);
    EXPECT_EQ(rows[3], 12u);
}

TEST(Frame, CopyTakesPixelsOffsetsAndPalette)
{
    CFrame source;
    source.Create(5, 4, 24);
    source.SetOffset(-2, -1);
    FillPattern(&source, 3);
    CPalette palette;
    MakeTestPalette(&palette);
    source.SetPalette(&palette);

    CFrame copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.GetWidth(), 5u);
    EXPECT_EQ(copy.GetXOffset(), -2);
    EXPECT_EQ(copy.GetYOffset(), -1);
    EXPECT_EQ(std::memcmp(copy.GetPixels(), source.GetPixels(), 5 * 4 * 3), 0);
    ASSERT_NE(copy.GetPalette(), nullptr);
    EXPECT_FALSE(copy.GetPalette()->Differs(palette));

    CFrame part;
    // With the source offset (-2, -1) the rectangle starts at stored pixel (1, 1) and is 3 x 2
    // pixels large. Pixel (2, 1) of the part thus comes from (3, 2), and the part starts again at
    // x offset 0.
    const RECT rect = {-1, 0, 2, 2};  // drawing coordinates of the source
    part.CopyRectFrom(&source, &rect);
    EXPECT_EQ(part.GetWidth(), 3u);
    EXPECT_EQ(part.GetHeight(), 2u);
    EXPECT_EQ(part.GetXOffset(), 0);
    EXPECT_EQ(PixelBytes(part, 0, 0), PixelBytes(source, 1, 1));
    EXPECT_EQ(PixelBytes(part, 2, 1), PixelBytes(source, 3, 2));

    CFrame beyond;  // a rectangle reaching past the source reads only what exists
    // The source begins at x = -2, so the first two of the five columns have nothing to read and
    // stay 0. Column 2 is the source's column 0.
    const RECT wide = {-4, -1, 1, 1};
    beyond.CopyRectFrom(&source, &wide);
    EXPECT_EQ(PixelBytes(beyond, 0, 0), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(PixelBytes(beyond, 2, 0), PixelBytes(source, 0, 0));
}

TEST(Frame, CopyOfA16BitFrameTakesItsAlphaPlaneToo)
{
    LoadedFrame source;
    source.Create(4, 3, 16);
    source.SetOffset(10, 10);
    auto* alpha = static_cast<std::uint8_t*>(std::malloc(12));  // the frame owns and frees it
    for (std::uint8_t i = 0; i < 12; ++i)
        alpha[i] = static_cast<std::uint8_t>(100 + i);
    source.SetPlane4(alpha);

    CFrame     copy;
    // Less the offset 10, this is the 2 x 2 block at (1, 1). Its first alpha byte is number 1 * 4
    // + 1 = 5, value 105, and the copied plane is packed to the new width of 2.
    const RECT rect = {11, 11, 13, 13};
    copy.CopyRectFrom(&source, &rect);
    ASSERT_NE(copy.GetExtraPlane4(), nullptr);
    const std::uint8_t expected[] = {105, 106, 109, 110};  // rows 1-2, columns 1-2 of the source plane
    EXPECT_EQ(std::memcmp(copy.GetExtraPlane4(), expected, 4), 0);
}

TEST(Frame, MemorySizeCountsThePixels)
{
    CFrame frame;
    frame.Create(10, 3, 24);
    // 10 * 3 pixels of 3 bytes make 90; the row table is not part of the sum.
    EXPECT_EQ(frame.GetMemorySize(), sizeof(CFrame) + 90);
}

TEST(ScreenDepth, ReadsEightUntilSet)
{
    // This holds only while no earlier test has left a depth behind; the 0 at the end withdraws
    // the 16 for the tests that follow.
    EXPECT_EQ(GetScreenBitsPerPixel(), 8u);
    SetScreenBitsPerPixel(16);
    EXPECT_EQ(GetScreenBitsPerPixel(), 16u);
    SetScreenBitsPerPixel(0);
}
