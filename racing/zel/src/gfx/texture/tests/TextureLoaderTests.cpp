/*
 * Builds small texture files byte by byte, loads them and compares pixels, level counts or the
 * printed reason for a refusal. A test writes its file into the fixture's scratch folder, calls a
 * loader with the bare name and lets ImagePtr give the image back. Expected pixels are written as
 * little-endian numbers. The fixture starts a test with paletted textures off, and tests that want
 * palette indices kept turn them on before loading.
 */
#include "racing/zel/src/gfx/texture/tests/TextureTestSupport.h"

#include "racing/zel/src/gfx/image/Image.h"

#include <cstring>

namespace {

// Copies just the pixel's own bytes over a zero, so a 24-bit pixel leaves the top byte 0 and bytes
// 1, 2, 3 read as 0x030201. The coordinates are not checked and must lie inside the level.
std::uint32_t PixelBytes(const gfxImage* image, int x, int y)
{
    const int bytes = gfxImage::BitsPerPixel(image->format) / 8;
    std::uint32_t value = 0;
    std::memcpy(&value, image->pixels + std::size_t(y) * image->stride + std::size_t(x) * bytes, std::size_t(bytes));
    return value;
}

int Levels(const gfxImage* image)
{
    int n = 0;
    for (; image; image = image->next)
        ++n;
    return n;
}

// Gives back the one reference a loader returned, also when an ASSERT leaves the test early.
struct Released {
    void operator()(gfxImage* image) const
    {
        if (image)
            image->Release();
    }
};
using ImagePtr = std::unique_ptr<gfxImage, Released>;

} // namespace

using TexFileTest = TextureTest;

// Each pixel type's first pixel after conversion, without 8-bit paletted textures.
TEST_F(TexFileTest, PixelTypesConvert)
{
    // The first and third bytes trade places on loading: 30, 20, 10 in the file is 10, 20, 30 in
    // memory, which reads as 0x1E140A.
    Bytes bgraPalette = Bytes().u8({30, 20, 10, 40}).fill(255 * 4, 0);   // entry 0 = (10, 20, 30, 40)
    // Type 9 splits a byte into alpha and grey halves, so 0x3C becomes alpha 0x33 and grey 0xCC.
    // Type 6 keeps bit 15 and moves the low five bits to the top colour field, 0x801F to 0xFC00.
    // Type 10 stores alpha before grey; type 11 stores alpha alone and gets white as its colour.
    struct Case {
        int           type;
        Bytes         pixels;   // palette (if any) and 4 × 4 pixels
        int           format;
        std::uint32_t first;
    } cases[] = {
        {9, Bytes().u8({0x3C}).fill(15, 0), gfxImage::kRGBA32, 0x33CCCCCC},
        {6, Bytes().u16({0x801F}).fill(30, 0), gfxImage::kARGB1555, 0xFC00},
        {8, Bytes().u8({0x80}).fill(15, 0), gfxImage::kRGB24, 0x808080},
        {10, Bytes().u8({0x40, 0x90}).fill(30, 0), gfxImage::kRGBA32, 0x40909090},
        {11, Bytes().u8({0x70}).fill(15, 0), gfxImage::kRGBA32, 0x70FFFFFF},
        {1, Bytes(bgraPalette).fill(16, 0), gfxImage::kRGB24, 0x1E140A},
        {14, Bytes(bgraPalette).fill(16, 0), gfxImage::kRGBA32, 0x281E140A},
        {16, Bytes(), gfxImage::kRGBA32, 0},
        {17, Bytes().u8({1, 2, 3}).fill(45, 0), gfxImage::kRGB24, 0x030201},
    };
    // Entry 7 is type 16: sixteen 4-byte palette entries, then eight bytes for 16 pixels. 0xF0 has
    // index 0 in its low half, so the first pixel is palette entry 0 with its alpha of 40 (0x28).
    cases[7].pixels = Bytes().u8({30, 20, 10, 40}).fill(60, 0).u8({0xF0}).fill(7, 0);   // index 0, then 15
    cases[7].first = 0x281E140A;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes file = TexHeader(4, 4, c.type, 1);
        file.insert(file.end(), c.pixels.begin(), c.pixels.end());
        Write("t.tex", file);
        ImagePtr image(gfxLoadTex("t", false));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format, c.format);
        EXPECT_EQ(PixelBytes(image.get(), 0, 0), c.first);
    }
}

// Byte 0x10 must give index 0 and then 1. Entry 200 lies past the file's 16 entries and must still
// have alpha 255.
TEST_F(TexFileTest, FourBitIndicesTakeTheLowHalfFirstAndPadWithOpaqueBlack)
{
    // With paletted textures off the palette would be applied on loading and there would be no
    // indices to look at.
    gfxForcePalettedTextures(1);
    Bytes file = TexHeader(2, 2, 15, 1).u8({0, 0, 0, 0}).u8({9, 9, 9, 9}).fill(14 * 4, 0).u8({0x10, 0x00});
    Write("p.tex", file);
    ImagePtr image(gfxLoadTex("p", false));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, gfxImage::kP8);
    EXPECT_EQ(image->pixels[0], 0);
    EXPECT_EQ(image->pixels[1], 1);
    EXPECT_EQ(image->palette[4 * 1], 9);
    EXPECT_EQ(image->palette[4 * 200 + 3], 255);
}

TEST_F(TexFileTest, LevelsAreReadOnlyWhenWantedAndCarryTheFlags)
{
    Bytes file = TexHeader(8, 8, 18, 4, 0x00200021);
    // Levels 8, 4, 2 and 1 pixels square at 4 bytes a pixel: 85 pixels, 340 bytes.
    file.fill(4 * (64 + 16 + 4 + 1), 7);
    Write("m.tex", file);
    ImagePtr one(gfxLoadTex("m", false));
    ImagePtr all(gfxLoadTex("m", true));
    ASSERT_TRUE(one && all);
    EXPECT_EQ(Levels(one.get()), 1);
    EXPECT_EQ(Levels(all.get()), 4);
    // The file has one header, yet the 1 x 1 level at the end of the chain must have its flags
    // too.
    EXPECT_EQ(all->next->next->next->textureFlags, 0x00200021u);
}

TEST_F(TexFileTest, BadFilesAreRefused)
{
    // The cut files hold 6 of the header's 14 bytes, 47 of the 48 that 4 x 4 pixels of 3 bytes
    // need, and 100 of a palette's 1024. A level of 65535 x 65535 at 4 bytes takes 17,179,344,900
    // bytes, more than 32 bits can count, so a wrapped product could pass for a small size.
    struct Case {
        const char* what;
        Bytes       file;
        const char* message;
    } cases[] = {
        {"unsupported type", TexHeader(4, 4, 12, 1).fill(64, 0), "'t' uses an unsupported .tex type: 12"},
        {"cut header", Bytes().u16({4, 4, 17}), "'t' is cut short"},
        {"cut level", TexHeader(4, 4, 17, 1).fill(47, 0), "'t' is cut short"},
        {"cut palette", TexHeader(4, 4, 1, 1).fill(100, 0), "'t' is cut short"},
        {"huge size, small file", TexHeader(65535, 65535, 18, 1).fill(16, 0), "'t' is cut short"},
        // No stored level: the top level still has to be in the file.
        {"huge size, no levels", TexHeader(65535, 65535, 18, 0).fill(16, 0), "'t' is cut short"},
    };
    for (const Case& c : cases)
        for (const bool mipmaps : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (mipmaps ? ", with mip maps" : ""));
            // A message left by the case before would otherwise satisfy Printed.
            console.clear();
            Write("t.tex", c.file);
            EXPECT_EQ(gfxLoadTex("t", mipmaps), nullptr);
            EXPECT_TRUE(Printed(c.message)) << console;
        }
}

using TgaFileTest = TextureTest;

// Row 0 of the image is the bottom of the picture. With descriptor 0 the first stored row, 1, 2,
// 3, is the bottom one; with 0x20 the rows are stored top down, so the second, 4, 5, 6, is. The
// first and third bytes are swapped too, so 1, 2, 3 reads as 0x010203.
TEST_F(TgaFileTest, RowsEndBottomUpWhicheverWayTheyAreStored)
{
    for (int descriptor : {0, 0x20}) {
        Bytes file = TgaHeader(1, 2, 24, descriptor).u8({1, 2, 3, 4, 5, 6});
        Write("r.tga", file);
        ImagePtr image(gfxLoadTga("r", false));
        ASSERT_TRUE(image);
        EXPECT_EQ(PixelBytes(image.get(), 0, 0), descriptor ? 0x040506u : 0x010203u);
    }
}

// Were the three letters taken for pixel data, the result would be 0x01616263.
TEST_F(TgaFileTest, TheIdentificationFieldIsSkippedByItsLength)
{
    Write("id.tga", TgaHeader(1, 1, 32, 0, 3).text("abc").u8({1, 2, 3, 4}));
    ImagePtr image(gfxLoadTga("id", false));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelBytes(image.get(), 0, 0), 0x04010203u);
}

TEST_F(TgaFileTest, MipLevelsNeedASquarePicture)
{
    Write("wide.tga", TgaHeader(64, 32, 32).fill(64 * 32 * 4, 9));
    Write("square.tga", TgaHeader(8, 8, 32).fill(8 * 8 * 4, 9));
    ImagePtr wide(gfxLoadTga("wide", true));
    ImagePtr square(gfxLoadTga("square", true));
    ASSERT_TRUE(wide && square);
    EXPECT_EQ(Levels(wide.get()), 1);
    EXPECT_EQ(Levels(square.get()), 4);
    // A picture of one value keeps it however the levels are averaged, so the 1 x 1 level can be
    // checked exactly.
    EXPECT_EQ(PixelBytes(square->next->next->next, 0, 0), 0x09090909u);
}

TEST_F(TgaFileTest, RunLengthAndShortFilesAreRefused)
{
    // Type 10 is refused although 12 bytes would do for 2 x 2 uncompressed pixels at 24 bits. The
    // second file has 11 of those 12, and the third claims a 200-byte identification field with 10
    // bytes behind the header.
    Write("rle.tga", TgaHeader(2, 2, 24, 0, 0, 10).fill(12, 0));
    Write("short.tga", TgaHeader(2, 2, 24).fill(11, 0));
    Write("shortid.tga", TgaHeader(1, 1, 24, 0, 200).fill(10, 0));
    Write("shortpal.tga", TgaHeader(1, 1, 8).fill(300, 0));
    for (const char* name : {"rle", "short", "shortid", "shortpal"})
        EXPECT_EQ(gfxLoadTga(name, false), nullptr) << name;
    EXPECT_TRUE(Printed("'rle' is run-length encoded"));
}

using BmpFileTest = TextureTest;

namespace {
// Lays out a 14-byte file header, an information header of 40 or 12 bytes, the palette and the
// rows. Any other headerSize would make the data offset disagree with the bytes written. The
// caller pads the rows to 4 bytes; the 12-byte form has no place for compression and drops it.
Bytes BmpFile(int width, int height, int bits, const Bytes& palette, const Bytes& rows, int headerSize = 40,
              int signature = 0x4D42, int compression = 0)
{
    const int dataOffset = 14 + headerSize + int(palette.size());
    Bytes file = Bytes().u16({signature}).u32({std::uint32_t(dataOffset + rows.size()), 0, std::uint32_t(dataOffset)});
    if (headerSize == 12)
        file.u32({12}).u16({width, height, 1, bits});
    else
        file.u32({40, std::uint32_t(width), std::uint32_t(height)}).u16({1, bits}).u32({std::uint32_t(compression), 0, 0, 0, 0, 0});
    file.insert(file.end(), palette.begin(), palette.end());
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}
} // namespace

TEST_F(BmpFileTest, RowsSkipTheirPadding)
{
    // 3 × 2 at 24 bits: 9 bytes a row and 3 of padding.
    Bytes rows = Bytes().u8({1, 2, 3, 4, 5, 6, 7, 8, 9}).fill(3, 0xEE).u8({10, 11, 12, 13, 14, 15, 16, 17, 18}).fill(3, 0xEE);
    Write("pad.bmp", BmpFile(3, 2, 24, Bytes(), rows));
    ImagePtr image(gfxLoadBmp("pad", false));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4);   // an odd width is widened
    EXPECT_EQ(PixelBytes(image.get(), 2, 0), 0x070809u);
    EXPECT_EQ(PixelBytes(image.get(), 0, 1), 0x0A0B0Cu);
}

TEST_F(BmpFileTest, PalettesAreReadWhereTheyLie)
{
    for (int headerSize : {40, 12}) {
        SCOPED_TRACE(headerSize);
        const int entry = headerSize == 12 ? 3 : 4;
        // Entry 1 is the coloured one, with a zero fourth byte in the 4-byte form. The whole comes
        // to 256 entries: 1024 bytes, or 768 in the 3-byte form.
        Bytes palette = Bytes().fill(entry, 0).u8({30, 20, 10}).fill(entry - 3, 0).fill(254 * entry, 0);
        Write("pal.bmp", BmpFile(2, 1, 8, palette, Bytes().u8({1, 0, 0, 0}), headerSize));
        gfxForcePalettedTextures(1);
        ImagePtr image(gfxLoadBmp("pal", false));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format, gfxImage::kP8);
        EXPECT_EQ(image->pixels[0], 1);
        EXPECT_EQ(image->palette[4], 10);
        EXPECT_EQ(image->palette[5], 20);
        EXPECT_EQ(image->palette[6], 30);
        // The file's fourth byte is 0 or absent, so the opaque alpha comes from the loader.
        EXPECT_EQ(image->palette[7], 255);
    }
}

TEST_F(BmpFileTest, BadFilesAreRefusedWithTheirReason)
{
    // The first three files carry their full 4-byte row, so a header field and not the length
    // causes the refusal. The fourth has 47 of 48 bytes, and the last ends after 6, inside the
    // file header.
    struct Case {
        Bytes       file;
        const char* message;
    } cases[] = {
        {BmpFile(1, 1, 24, Bytes(), Bytes().fill(4, 0), 40, 0x4D41), "Bitmap 'b' isn't a valid bitmap: 4d41 != 4d42."},
        {BmpFile(1, 1, 16, Bytes(), Bytes().fill(4, 0)), "Bitmap 'b' isn't 8bpp or 24bpp"},
        {BmpFile(1, 1, 24, Bytes(), Bytes().fill(4, 0), 40, 0x4D42, 1), "Don't support compression on bitmap 'b'"},
        {BmpFile(4, 4, 24, Bytes(), Bytes().fill(47, 0)), "'b' is cut short"},
        {Bytes().u16({0x4D42}).u32({0}), "'b' is cut short"},
    };
    for (const Case& c : cases) {
        console.clear();
        Write("b.bmp", c.file);
        EXPECT_EQ(gfxLoadBmp("b", false), nullptr);
        EXPECT_TRUE(Printed(c.message)) << console;
    }
}

TEST_F(TextureTest, SpritesBecomeRgbWithoutPalettedTextures)
{
    // An 11-byte header for 2 x 1 pixels, 256 palette entries of three bytes, then one index a
    // pixel. The entry's byte order is kept: 7, 8, 9 reads as 0x090807.
    Bytes file = Bytes().text("SPR").fill(2, 0).u16({2, 1}).fill(2, 0).u8({0, 0, 0, 7, 8, 9}).fill(254 * 3, 0).u8({0, 1});
    Write("s.spr", file);
    ImagePtr image(gfxLoadSpr("s", false));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, gfxImage::kRGB24);
    EXPECT_EQ(PixelBytes(image.get(), 1, 0), 0x090807u);
    file.pop_back();
    Write("cut.spr", file);
    EXPECT_EQ(gfxLoadSpr("cut", false), nullptr);
}

// Rows of more than 65535 bytes, which a 16-bit stride cannot hold, load whole in every kind of
// file: the row's last pixel is the file's (a sprite's only once converted to 24 bits).
TEST_F(TextureTest, RowsWiderThan64KiBLoadWhole)
{
    // The rows take 80000, 66000, 68000 and, for the sprite after conversion, 90000 bytes; in 16
    // bits 80000 would wrap to 14464. The marked pixel is the last one stored, so it also shows
    // that the data was read to its end.
    struct Case {
        const char*   name;
        Bytes         file;
        gfxImage* (*load)(const char*, bool);
        int           width, height;
        std::uint32_t last;   // of the top row
    } cases[] = {
        {"w.tga", TgaHeader(20000, 1, 32).fill(19999 * 4, 0).u8({1, 2, 3, 4}), gfxLoadTga, 20000, 1, 0x04010203},
        {"w.bmp", BmpFile(22000, 1, 24, Bytes(), Bytes().fill(21999 * 3, 0).u8({1, 2, 3})), gfxLoadBmp, 22000, 1,
         0x010203},
        {"w.tex", TexHeader(17000, 1, 18, 1).fill(16999 * 4, 0).u8({1, 2, 3, 4}), gfxLoadTex, 17000, 1, 0x04030201},
        {"w.spr", Bytes().text("SPR").fill(2, 0).u16({30000, 2}).fill(2, 0).fill(3, 0).u8({7, 8, 9}).fill(254 * 3, 0)
                      .fill(59999, 0).u8({1}),
         gfxLoadSpr, 30000, 2, 0x090807},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.file);
        ImagePtr image(c.load("w", false));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, c.width);
        EXPECT_GT(image->stride, 0xFFFFu);
        EXPECT_EQ(PixelBytes(image.get(), c.width - 1, c.height - 1), c.last);
    }
}

TEST_F(TextureTest, TheSearchFollowsTheExtension)
{
    Write("both.tex", TexHeader(1, 1, 17, 1).u8({1, 2, 3}));
    Write("both.tga", TgaHeader(1, 1, 24).u8({9, 9, 9}));
    Write("only.bmp", BmpFile(2, 1, 24, Bytes(), Bytes().fill(8, 5)));
    Write("movie.tga", TgaHeader(1, 1, 24).u8({4, 5, 6}));
    ImagePtr both(gfxLoadTexture("both", false, false));
    ASSERT_TRUE(both);
    EXPECT_EQ(PixelBytes(both.get(), 0, 0), 0x030201u);   // ".tex" first
    ImagePtr ipu(gfxLoadTexture("movie.IPU", false, false));
    ASSERT_TRUE(ipu);
    EXPECT_EQ(PixelBytes(ipu.get(), 0, 0), 0x040506u);
    EXPECT_EQ(gfxLoadTexture("only.tga", false, false), nullptr);   // not looked for as ".bmp"
    EXPECT_TRUE(Printed("Texture 'only.tga' not found."));
    // The message for 'only.tga' contains the words that must be absent below, so it has to go
    // first.
    console.clear();
    EXPECT_EQ(gfxLoadTexture("nothing", false, true), nullptr);
    EXPECT_FALSE(Printed("not found"));
}
