/*
 * Tests the texture table, palette files, textures and palettes read from resource files, palette
 * numbers, render targets and the binding of a stage. The fixture puts a counting loader in front
 * of the real one, so a test can tell a table hit from a new search. Textures found by name stay
 * in a table shared by the whole program, which is why it is emptied and set up anew between tests
 * and between the cases of the resource tests. The resource tests write a data file and a name
 * index by hand, load both, and then ask for the texture by name.
 */
#include "racing/zel/src/gfx/texture/tests/TextureTestSupport.h"

#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Palette.h"
#include "racing/zel/src/gfx/texture/PreloadedTexture.h"
#include "racing/zel/src/gfx/texture/Texture.h"

namespace {

int g_loads = 0;
// Counts the call and passes it on unchanged, so g_loads rises for failed searches too.
gfxImage* CountingLoader(const char* name, bool wantMipmaps, bool quiet)
{
    ++g_loads;
    return gfxLoadTexture(name, wantMipmaps, quiet);
}

class TextureTableTest : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        gfxInitTextureTable();
        g_loads = 0;
        gfxLoadImage = CountingLoader;
    }
    // The real loader goes back first; the textures are then released and the table made afresh
    // before the base class tears down, so no entry reaches the next test.
    void TearDown() override
    {
        gfxLoadImage = gfxLoadTexture;
        gfxReleaseAllTextures();
        gfxInitTextureTable();
        TextureTest::TearDown();
    }
    void WriteTga(const std::string& name) { Write(name + ".tga", TgaHeader(2, 2, 32).fill(16, 200)); }
    // count is what the header claims and entries what the file holds, so a file can promise more
    // than it has. The header is 24 bytes, and both chunk sizes stay 0: the reader accepts a whole
    // palette without them.
    static Bytes PaletteFile(int versionHigh, int count, int entries)
    {
        Bytes file = Bytes().text("RIFF").u32({0}).text("PAL data").u32({0}).u8({0, versionHigh}).u16({count});
        return file.fill(4 * entries, 0);
    }
};

} // namespace

TEST_F(TextureTableTest, NamesMatchWhateverTheirCaseAndSlashes)
{
    WriteTga("cars/red");
    gfxTexture* first = gfxGetTexture("Cars/Red", false, false);
    gfxTexture* second = gfxGetTexture("cars\\red", false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount, 2u);
    // The table keeps the name in lower case with backslashes, whichever spelling asked first.
    EXPECT_STREQ(first->name, "cars\\red");
    EXPECT_EQ(first->flags, gfxTexture::kAlpha | gfxTexture::kLinear);
    gfxReleaseTexture(first);
    gfxReleaseTexture(second);
    EXPECT_EQ(gfxTextureCount(), 0);
    EXPECT_EQ(gfxGetTexture("cars/red", false, false)->refCount, 1u);   // loaded afresh
}

// A failed search leaves a null entry, which answers the second request without a load. Pruning
// removes it, so the third request searches again and the count goes to 2.
TEST_F(TextureTableTest, AMissingTextureIsSearchedForOnceUntilPruned)
{
    EXPECT_EQ(gfxGetTexture("nosuch", false, true), nullptr);
    EXPECT_EQ(gfxGetTexture("nosuch", false, true), nullptr);
    EXPECT_EQ(g_loads, 1);
    gfxPruneTextureTable();
    EXPECT_TRUE(Printed("Pruned 1 NULL entries in texture hashtable"));
    EXPECT_EQ(gfxGetTexture("nosuch", false, true), nullptr);
    EXPECT_EQ(g_loads, 2);
}

// The Targa has 32-bit pixels and no palette to replace, so "car-0002" yields the same object as
// "car". Both pointers name one texture, and two releases are needed to destroy it.
TEST_F(TextureTableTest, AVariantOfAnUnpalettedTextureIsTheTextureItself)
{
    WriteTga("car");
    Write("car-0002.pal", PaletteFile(3, 1, 1));
    gfxTexture* car = gfxGetTexture("car", false, false);
    gfxTexture* variant = gfxGetTexture("car-0002", false, false);
    EXPECT_EQ(variant, car);
    EXPECT_EQ(car->refCount, 2u);   // the caller and the variant's caller; the variant's name holds none
    gfxReleaseTexture(variant);
    gfxReleaseTexture(car);
    EXPECT_EQ(gfxTextureCount(), 0);   // gone once its callers let go
    gfxTexture* again = gfxGetTexture("car-0002", false, true);   // found afresh, not the destroyed one
    EXPECT_EQ(again, gfxGetTexture("car", false, true));
    EXPECT_EQ(again->refCount, 2u);
}

// A palette file lies beside the picture, but its name is reported as improper and the request
// falls back to the picture of that very name.
TEST_F(TextureTableTest, ANameWithoutVariantSuffixEndsAfterOneReport)
{
    WriteTga("car-0001");
    Write("car-0001.pal", PaletteFile(3, 1, 1));
    gfxTexture* texture = gfxGetTexture("car-0001", false, false);
    EXPECT_NE(texture, nullptr);   // loaded as a plain texture
    EXPECT_TRUE(Printed("Improper palette filename - car-0001"));
}

TEST_F(TextureTableTest, MalformedPaletteFilesAreNoVariant)
{
    WriteTga("sign");
    // The cases go through the reader's checks in file order: the RIFF mark, the PAL form, the
    // data chunk, the count, and then the entries, where 4 are claimed and 3 are there.
    struct Case {
        Bytes       file;
        const char* message;
    } cases[] = {
        {Bytes().text("RIFX"), "sign-b - not a RIFF PAL file"},
        {Bytes().text("RIFF").u32({0}).text("WAVEdata").u32({0}).u32({0}), "sign-b - not a PAL file (form not PAL)"},
        {Bytes().text("RIFF").u32({0}).text("PAL list").u32({0}).u32({0}), "sign-b - not a PAL file (no data chunk)"},
        {PaletteFile(0, 257, 257), "sign-b - a palette holds at most 256 entries, not 257"},
        {PaletteFile(0, 4, 3), "sign-b - cut short"},
    };
    for (const Case& c : cases) {
        console.clear();
        Write("sign-b.pal", c.file);
        gfxPaletteFile read;
        Stream* stream = Stream::Open((scratch.Path() / "texture" / "sign-b.pal").c_str(), true);
        ASSERT_NE(stream, nullptr);
        EXPECT_FALSE(gfxReadPaletteFile(stream, "sign-b", &read));
        // The reader does not close the stream for its caller, not even when it refuses the file.
        stream->Close();
        EXPECT_TRUE(Printed(c.message)) << console;
    }
}

// A resource file whose one "PAL0" entry "sign-b" holds the bytes given, loaded with its name
// index. The palette is read before the base texture is looked at, so a damaged one makes no
// variant even of a base without a palette (which is the variant itself).
TEST_F(TextureTableTest, APaletteResourceIsCheckedAsAPaletteFileBeforeItMakesAVariant)
{
    constexpr std::uint32_t kPal0 = datFourCC('P', 'A', 'L', '0');
    gfxRegisterTextureResources();
    WriteTga("sign");
    struct Case {
        const char* name;
        Bytes       entry;
        const char* report;
    } cases[] = {
        {"a whole palette", PaletteFile(0, 256, 256), nullptr},
        {"a count beyond its bytes", PaletteFile(0, 256, 3), "sign-b - cut short"},
        {"no palette at all", Bytes().text("RIFX"), "sign-b - not a RIFF PAL file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        // The entry starts behind 4 bytes of text and four 32-bit words, at 20. A whole palette
        // file is 24 + 1024 = 1048 bytes, which puts the end at 1068.
        const std::uint32_t end = 20 + std::uint32_t(c.entry.size());
        Bytes rsc = Bytes().text("rsc").u8({0}).u32({1, 20, kPal0, end});
        rsc.insert(rsc.end(), c.entry.begin(), c.entry.end());
        scratch.WriteFile("pal.rsc", rsc.data(), rsc.size());
        // Nine words make 36 bytes, so the 36 among them is the offset at which the name begins.
        const Bytes rnt = Bytes().u32({0, 1, 0, 0, 0, 0, 36, kPal0, 1}).text("sign-b").u8({0});
        scratch.WriteFile("pal.rnt", rnt.data(), rnt.size());
        datResourceHeader* header = datResourceHeader::Load("pal", 5);
        ASSERT_NE(header, nullptr);
        datResourceIndex* index = datResourceIndex::Load("pal", header);
        ASSERT_NE(index, nullptr);
        gfxTexture* variant = gfxGetTexture("sign-b", false, true);
        if (c.report) {
            EXPECT_EQ(variant, nullptr);
            EXPECT_TRUE(Printed(c.report)) << console;
        } else {
            EXPECT_EQ(variant, gfxGetTexture("sign", false, true)) << console;
        }
        index->Unload();
        datResourceHeader::Unload(5);
        // The table would otherwise answer the next case's "sign-b" with this case's result, a
        // null one included.
        gfxReleaseAllTextures();
        gfxInitTextureTable();
    }
}

// A resource file whose "TEX0" entry "brick" holds the bytes given, beside a "MIP0" entry whose
// first word reads like an address, loaded with its name index. The texture is read from the
// entry as a texture file would be; the chain entry is left as it was stored.
TEST_F(TextureTableTest, APreloadedTextureIsReadFromItsResourceThroughTheCheckedReaders)
{
    constexpr std::uint32_t kTex0 = datFourCC('T', 'E', 'X', '0'), kMip0 = datFourCC('M', 'I', 'P', '0');
    gfxRegisterTextureResources();
    struct Case {
        const char* name;
        Bytes       entry;
        int         width;   // 0: no texture
        const char* report;
    } cases[] = {
        {"a Targa picture", TgaHeader(4, 2, 32).fill(32, 200), 4, nullptr},
        {"a .tex picture", TexHeader(2, 2, 9, 1).fill(4, 9), 2, nullptr},
        {"a picture cut short", TgaHeader(64, 64, 32).fill(8, 1), 0, "Texture 'brick' not found"},
        {"a texture record of raw words", Bytes().u32({0x41414141, 0x41414141, 0x41414141, 0x41414141}), 0,
         "Texture 'brick' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        // The header is 4 bytes and six words, 28 in all. The first picture takes 18 + 32 = 50
        // bytes, so it ends at 78 and the 8-byte "MIP0" entry at 86.
        const std::uint32_t textureEnd = 28 + std::uint32_t(c.entry.size());
        Bytes rsc = Bytes().text("rsc").u8({0}).u32({2, 28, kTex0, textureEnd, kMip0, textureEnd + 8});
        rsc.insert(rsc.end(), c.entry.begin(), c.entry.end());
        rsc.u32({0x41414141, 0x41414141});
        scratch.WriteFile("tex.rsc", rsc.data(), rsc.size());
        const Bytes rnt = Bytes().u32({0, 1, 0, 0, 0, 0, 36, kTex0, 1}).text("brick").u8({0});
        scratch.WriteFile("tex.rnt", rnt.data(), rnt.size());
        datResourceHeader* header = datResourceHeader::Load("tex", 5);
        ASSERT_NE(header, nullptr) << console;
        // 0x41 is the letter A, so the second entry must still read as eight of them after
        // loading.
        EXPECT_EQ(std::memcmp(header->Translate(2, kMip0), "AAAAAAAA", 8), 0);
        datResourceIndex* index = datResourceIndex::Load("tex", header);
        ASSERT_NE(index, nullptr);
        gfxTexture* texture = gfxGetTexture("BRICK", false, false);
        if (c.width) {
            ASSERT_NE(texture, nullptr) << console;
            EXPECT_EQ(texture->width, c.width);
            EXPECT_NE(texture->image, nullptr);
            EXPECT_EQ(texture->refCount, 1u);
            // This takes a second reference, which gfxReleaseAllTextures below clears away with
            // the first.
            EXPECT_EQ(gfxGetTexture("brick", false, false), texture) << "found again in the table";
        } else {
            EXPECT_EQ(texture, nullptr);
            EXPECT_TRUE(Printed(c.report)) << console;
        }
        index->Unload();
        datResourceHeader::Unload(5);
        gfxReleaseAllTextures();
        gfxInitTextureTable();
    }
}

TEST_F(TextureTableTest, PaletteNumbersRunOutAfter2048)
{
    // Palettes that exist already are counted in, so the test does not depend on starting from
    // none.
    const int before = gfxPaletteNumbersInUse();
    std::vector<gfxTexturePalette*> palettes;
    while (gfxTexturePalette* p = gfxCreatePalette(16))
        palettes.push_back(p);
    EXPECT_EQ(int(palettes.size()) + before, gfxTexturePalette::kNumbers);
    EXPECT_EQ(palettes.back()->number, gfxTexturePalette::kNumbers - 1);
    palettes[3]->Release();
    gfxTexturePalette* again = gfxCreatePalette(256);
    ASSERT_NE(again, nullptr);
    // Numbers were handed out in rising order without gaps, so the freed one is three above the
    // first.
    EXPECT_EQ(again->number, palettes[0]->number + 3);   // the lowest free number
    // The released pointer is replaced, so the loop below releases the new palette and does not
    // touch the old one again.
    palettes[3] = again;
    for (gfxTexturePalette* p : palettes)
        p->Release();
    EXPECT_EQ(gfxPaletteNumbersInUse(), before);
    // Numbers are free again by now, so the null comes from the size 17 and not from a shortage.
    EXPECT_EQ(gfxCreatePalette(17), nullptr);
}

TEST_F(TextureTableTest, RenderTargetsTakeTheirFormatFromTheFlags)
{
    gfxTexture* colour = gfxCreateTexture(256, 256, 4);
    // Adding 16 to the flags turns the colour target into a depth target, which has a depth
    // surface where the other has a texture.
    gfxTexture* depth = gfxCreateTexture(256, 256, 16 | 4);
    ASSERT_TRUE(colour && depth);
    EXPECT_EQ(colour->image->format, gfxImage::kRGBA32);
    EXPECT_NE(colour->image->texture, nullptr);
    EXPECT_EQ(depth->image->format, gfxImage::kD32);
    EXPECT_NE(depth->image->depthSurface, nullptr);
    EXPECT_EQ(colour->flags, 0x70001u);
}

TEST_F(TextureTableTest, BindingAStageFollowsTheTextureFlags)
{
    WriteTga("clamped");
    gfxTexture* texture = gfxGetTexture("clamped", false, false);
    // The flag is changed after loading, so binding has to read the flags at that moment. U clamps
    // while V still wraps.
    texture->flags |= gfxTexture::kClampU;
    gfxSetTexture(texture);
    EXPECT_EQ(gfxState().texture, texture);
    EXPECT_EQ(gfxGetSamplerState(0, D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(gfxGetSamplerState(0, D3DSAMP_ADDRESSV), DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(gfxGetSamplerState(0, D3DSAMP_MAGFILTER), DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(gfxGetStageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    gfxSetTexture(nullptr);
    EXPECT_EQ(gfxGetStageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_SELECTARG1));
    // Binding null changes the colour operation but leaves the sampler's addressing as the last
    // texture set it.
    EXPECT_EQ(gfxGetSamplerState(0, D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
}
