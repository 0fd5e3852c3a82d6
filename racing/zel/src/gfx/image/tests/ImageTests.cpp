/*
 * Checks images in plain memory first, then texture chains and bitmaps with graphics started
 * through GfxTest. Expected values are worked out by hand from a few known bytes or computed from
 * the source pixels. The tests read the public fields directly, so they pin down the memory layout
 * (stride, byte order, the shared palette) along with the results, and a change of layout has to
 * be carried over here.
 */
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"

namespace {

// Fills the first level alone; smaller levels stay zeroed. Steps of 7, wrapping at 256, make
// neighbouring bytes differ, so a read from the wrong pixel shows.
gfxImage* Filled(int width, int height, int format, int extraLevels = 0)
{
    gfxImage* image = gfxImage::Create(width, height, format, extraLevels);
    for (std::size_t i = 0; i < std::size_t(image->stride) * image->height; ++i)
        image->pixels[i] = std::uint8_t(i * 7);
    return image;
}

TEST(Image, FullChainEndsAtASideOfOne)
{
    gfxImage* image = gfxImage::Create(256, 64, gfxImage::kRGBA32, 99);
    int levels = 0;
    const gfxImage* last = image;
    for (const gfxImage* level = image; level; level = level->next, ++levels)
        last = level;
    // 256 x 64, 128 x 32, 64 x 16, 32 x 8, 16 x 4, 8 x 2 and 4 x 1: the side of 1 ends the chain
    // long before the 99 extra levels are used up.
    EXPECT_EQ(levels, 7);
    EXPECT_EQ(last->width, 4);
    EXPECT_EQ(last->height, 1);
    EXPECT_EQ(image->orientation, gfxImage::kBottomUp);
    image->Release();
    EXPECT_EQ(gfxImage::Create(0, 4, gfxImage::kRGBA32, 0), nullptr);
    // 17 is one past the last format, kDXT5.
    EXPECT_EQ(gfxImage::Create(4, 4, 17, 0), nullptr);
}

TEST(Image, PalettedChainSharesTheSmallestLevelsPalette)
{
    gfxImage* image = gfxImage::Create(8, 8, gfxImage::kP4, 2);
    ASSERT_NE(image->palette, nullptr);
    // The levels are 8, 4 and 2 wide; the third owns the palette and the first has borrowed it by
    // way of the second. Eight pixels of 4 bits make the stride of 4.
    EXPECT_EQ(image->palette, image->next->next->palette);
    EXPECT_EQ(image->stride, 4);
    image->Release();
}

TEST(Image, MipmapsAverageEachByte)
{
    gfxImage* image = gfxImage::Create(2, 2, gfxImage::kRGB24, 1);
    const std::uint8_t reds[4] = {10, 20, 30, 41};
    for (int i = 0; i < 4; ++i)
        image->pixels[(i / 2) * image->stride + (i % 2) * 3] = reds[i];
    image->GenerateMipmaps();
    // The sum is 101, and 101 / 4 = 25.25 shows that the remainder is dropped.
    EXPECT_EQ(image->next->pixels[0], 25);
    image->Release();

    gfxImage* paletted = gfxImage::Create(4, 4, gfxImage::kP8, 1);
    SetConsoleCapture(nullptr);
    std::string console;
    SetConsoleCapture(&console);
    paletted->GenerateMipmaps();
    // Capture ends while the local string it was given still exists.
    SetConsoleCapture(nullptr);
    EXPECT_NE(console.find("Can't autogenerate palettized texture mipmaps yet."), std::string::npos);
    paletted->Release();
}

TEST(Image, MipmapsOfAnOddWidthStayInsideTheSmallerLevel)
{
    for (const int format : {int(gfxImage::kRGB24), int(gfxImage::kRGBA32), int(gfxImage::kARGB1555)}) {
        gfxImage* image = Filled(5, 5, format, 1);
        image->GenerateMipmaps();
        const gfxImage& small = *image->next;
        ASSERT_EQ(small.width, 2);
        // The second row of the 2 x 2 level comes from rows 2 and 3 of the 5 x 5 one.
        const int bytes = gfxImage::BitsPerPixel(format) / 8;
        const std::uint8_t* top = image->pixels + 2 * image->stride;
        const std::uint8_t* bottom = top + image->stride;
        // In RGB24 the rows are 15 bytes wide above and 6 below. The second small row must start
        // at byte 6; half of the larger stride would put it at 7.
        EXPECT_EQ(small.pixels[small.stride], std::uint8_t((top[0] + top[bytes] + bottom[0] + bottom[bytes]) >> 2))
            << format;
        image->Release();
    }
}

TEST(Image, ScaleSamplesBilinearlyShortOfTheLastColumn)
{
    gfxImage* image = Filled(4, 4, gfxImage::kRGBA32);
    const std::uint8_t* p = image->pixels;
    // Going from 4 samples to 2 makes the step 3 * 32768 / 1 - 1 = 98303, that is 2 * 32768 +
    // 32767: column 2, one fraction unit short of column 3. The same numbers hold for the rows.
    const int step = 98303, x = step, fraction = x & 32767;
    ASSERT_EQ(x >> 15, 2);
    ASSERT_EQ(fraction, 32767);
    const auto w = [](std::int64_t a, std::int64_t b) { return int((a * b) >> 15); };
    const int w00 = w(32768 - fraction, 32768 - fraction), w10 = w(fraction, 32768 - fraction);
    const int w11 = w(fraction, fraction);
    const int s = int(image->stride);
    // Both fractions are equal, so w10 also serves as the weight of the sample below. The offsets
    // 8 and 12 are the red bytes of columns 2 and 3.
    const int expected = int((std::int64_t(p[2 * s + 8]) * w00 + std::int64_t(p[2 * s + 12]) * w10 +
                              std::int64_t(p[3 * s + 8]) * w10 + std::int64_t(p[3 * s + 12]) * w11) >> 15);
    image->Scale(2, 2);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->stride, 8);
    // Row 1 at the new stride of 8, column 1 at 4 bytes a pixel.
    EXPECT_EQ(image->pixels[1 * 8 + 4], expected);
    image->Scale(1, 2);   // one sample across cannot be interpolated: left as it is
    EXPECT_EQ(image->width, 2);
    image->Release();
}

TEST(Image, ConvertLooksUpThePaletteLowHalfFirst)
{
    gfxImage* image = gfxImage::Create(2, 1, gfxImage::kP4, 0);
    // Entry n holds 16n to 16n + 3, so an output byte tells both which entry and which channel it
    // came from.
    for (int entry = 0; entry < 16; ++entry)
        for (int c = 0; c < 4; ++c)
            image->palette[4 * entry + c] = std::uint8_t(entry * 16 + c);
    image->pixels[0] = 0x21;
    image->Convert(gfxImage::kRGBA32, false);
    EXPECT_EQ(image->format, gfxImage::kRGBA32);
    EXPECT_EQ(image->palette, nullptr);
    // The low half of 0x21 picks entry 1, whose red is 16; the high half picks entry 2, with red
    // 32 and alpha 35.
    EXPECT_EQ(image->pixels[0], 16);
    EXPECT_EQ(image->pixels[4], 32);
    EXPECT_EQ(image->pixels[7], 35);
    image->Release();
}

TEST(Image, FlipAndHalveWorkInPlace)
{
    gfxImage* image = Filled(4, 4, gfxImage::kL8, 2);
    // Stored row 3 is the top one, since new images are bottom-up.
    const std::uint8_t topRow = image->pixels[3 * 4];
    image->FlipVertical();
    EXPECT_EQ(image->pixels[0], topRow);
    // Pixel (2, 2) of the 4 x 4 level must end up at (1, 1) of the halved one, now at a stride of
    // 2.
    const std::uint8_t kept = image->pixels[2 * 4 + 2];
    image->HalveInPlace();
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->pixels[1 * 2 + 1], kept);
    // What was the 2 x 2 level is now 1 x 1.
    EXPECT_EQ(image->next->width, 1);   // the 1 × 1 level went
    EXPECT_EQ(image->next->next, nullptr);
    image->Release();
}

class MipChains : public GfxTest {
protected:
    // Chains and bitmaps get their surfaces through PIPE, so it has to be running before each of
    // these tests.
    void SetUp() override { Start("memory"); }
};

TEST_F(MipChains, UploadSwapsRedAndBlueIntoEachLevel)
{
    gfxImage* image = gfxImage::Create(4, 4, gfxImage::kRGB24, 1);
    image->pixels[0] = 10;
    image->pixels[1] = 20;
    image->pixels[2] = 30;
    image->next->pixels[0] = 40;
    gfxMipChain* chain = gfxMipChain::Create(4, 4, gfxImage::kRGB24, 1);
    ASSERT_NE(chain, nullptr);
    chain->Upload(*image);
    // RGB24 goes into a four-byte X8R8G8B8 texture: blue 30 comes first, red 10 third, and the
    // unused fourth byte is filled with 255. In level 1 the red of 40 likewise lands at byte 2.
    EXPECT_EQ(chain->texture->LevelBits(0)[0], 30);
    EXPECT_EQ(chain->texture->LevelBits(0)[2], 10);
    EXPECT_EQ(chain->texture->LevelBits(0)[3], 255);
    EXPECT_EQ(chain->texture->LevelBits(1)[2], 40);
    delete chain;
    image->Release();
}

TEST_F(MipChains, RenderTargetsAndFailedCreations)
{
    gfxMipChain* target = gfxMipChain::CreateRenderTarget(64, 64, gfxImage::kRGBA32);
    ASSERT_NE(target, nullptr);
    // The colour target adds one to the two resources tracked before it; deleting both targets has
    // to bring the count back to 2.
    EXPECT_EQ(PIPE.TrackedCount(), 3);
    gfxMipChain* depth = gfxMipChain::CreateRenderTarget(64, 64, gfxImage::kD32);
    ASSERT_NE(depth, nullptr);
    EXPECT_NE(depth->depthSurface, nullptr);
    delete depth;
    delete target;
    EXPECT_EQ(PIPE.TrackedCount(), 2);
    d3dFailCreationsAfter(0);
    EXPECT_EQ(gfxMipChain::Create(4, 4, gfxImage::kRGBA32, 0), nullptr);
    // Here the second format fails as well, so the half-built chain is deleted and null returned.
    EXPECT_EQ(gfxMipChain::CreateRenderTarget(4, 4, gfxImage::kRGBA32), nullptr);
}

TEST_F(MipChains, BitmapIsAnUprightPremultipliedCopy)
{
    gfxImage* image = gfxImage::Create(2, 2, gfxImage::kRGBA32, 0);
    const std::uint8_t bottomLeft[4] = {200, 100, 50, 128};
    std::memcpy(image->pixels, bottomLeft, 4);   // row 0 is the bottom
    gfxBitmap* bitmap = gfxCreateBitmap(image);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(image->orientation, gfxImage::kTopDown);
    D3DLOCKED_RECT locked;
    bitmap->surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    // The flip moves stored row 0 to the end, so the pixel written above is found one pitch down,
    // in row 1 of 2.
    const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + locked.Pitch;   // now the last row
    // Blue 50 at alpha 128 gives 25.1, stored as 25, and red 200 gives 100.4, stored as 100.
    EXPECT_EQ(row[0], std::uint8_t(50.0f * (128.0f / 255.0f)));
    EXPECT_EQ(row[2], std::uint8_t(200.0f * (128.0f / 255.0f)));
    EXPECT_EQ(row[3], 255);
    bitmap->surface->UnlockRect();
    image->Release();
    // Bitmaps still alive go at the end of graphics work.
}

TEST(FrameRate, SixtyWithoutPal)
{
    gfxSetFrameRate();
    EXPECT_EQ(gfxGetFrameRate().framesPerSecond, 60);
    EXPECT_FLOAT_EQ(gfxGetFrameRate().period, 1.0f / 60.0f);
}

} // namespace
