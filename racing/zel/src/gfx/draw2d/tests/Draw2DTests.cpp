/*
 * Checks clears, text layout, render targets, sprite batches and drawn pixels in two main ways: by
 * the device calls noted since the recorder was started, and by reading pixels back. The
 * Draw2DTest cases rest on call counts, arguments, computed layouts and plain clears, while the
 * Draw2DGlTest cases look at drawn shapes and skip themselves when there is no OpenGL context.
 */
#include "racing/zel/src/gfx/draw2d/DebugFont.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/draw2d/Sprites.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class Draw2DTest : public GfxTest {
protected:
    void SetUp() override { Start("memory"); }
    // The primitive counts of the recorded calls of that name.
    static std::vector<std::uint64_t> Primitives(const char* name, int argument)
    {
        std::vector<std::uint64_t> counts;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            if (std::string(call.name) == name)
                counts.push_back(call.args[argument]);
        return counts;
    }
};

// Lays a text out on construction, with room for gfxMaxTextQuads quads. The colour starts white
// and is passed by address, so afterwards it holds the colour of the last escape that took effect.
struct Layout {
    int                        quads;
    std::uint32_t              colour = 0xFFFFFFFFu;
    std::vector<std::uint16_t> offsets = std::vector<std::uint16_t>(2 * gfxMaxTextQuads);
    std::vector<gfxTexelRect>  texels = std::vector<gfxTexelRect>(gfxMaxTextQuads);
    explicit Layout(const std::string& text)
    {
        gfxFont font;
        quads = gfxLayoutText(text.c_str(), font, &colour, offsets.data(), texels.data());
    }
};

// Allows a difference of 3 in each of the four channels, alpha included. The bytes become int
// before the subtraction, as an unsigned difference would wrap.
bool Near(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 3)
            return false;
    return true;
}

} // namespace

TEST_F(Draw2DTest, ClearsAddTheStencilWithA32BitDepthAndSkipNoFlags)
{
    d3dGetRecorder().Start();
    gfxClear(0, 0xFF000000u, 1.0f, 0);
    EXPECT_EQ(d3dGetRecorder().Count("Clear"), 0);
    gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    // 1 (target), 2 (depth) and the added 4 (stencil) make 7.
    EXPECT_EQ(Primitives("Clear", 0), std::vector<std::uint64_t>{7});
    gfxClearRect(2, 3, 4, 5, 0xFF00FF00u, 1.0f);
    // The rectangle covers columns 2 to 5 and rows 3 to 7, so (2, 3) is its corner and (6, 3) the
    // first pixel past its right edge.
    EXPECT_EQ(Pixel(2, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(6, 3), 0xFF000000u);
}

TEST_F(Draw2DTest, TextLaysOutGlyphCellsAndColourEscapes)
{
    const Layout ab("AB");
    ASSERT_EQ(ab.quads, 2);
    // Offsets come as x, y pairs, so index 2 is the second glyph's x. Cells 8 wide in a picture
    // 128 wide make 16 a row: row 32 / 8 = 4, column 0 is cell 64, one below the code of "A", 65.
    EXPECT_EQ(ab.offsets[0], 0);
    EXPECT_EQ(ab.offsets[2], 8);
    EXPECT_EQ(ab.texels[0].u, 0);
    EXPECT_EQ(ab.texels[0].v, 32);
    EXPECT_EQ(ab.texels[1].u, 8);
    EXPECT_EQ(ab.texels[1].v, 32);

    struct Case {
        std::string   text;
        int           quads;
        std::uint32_t colour;
    };
    // Escapes make no quads and the last known colour wins; an unknown number such as 99 is
    // swallowed and leaves the colour alone. The 0x80 literal is split because \x80b would be read
    // as one hexadecimal escape. The last case meets the limit: 300 characters give 256 quads.
    const Case cases[] = {
        {"a\x1b[31mb", 2, 0xFFD20000u},
        {"\x1b[31ma\x1b[32mb", 2, 0xFF00D200u},
        {"\x1b[99mab", 2, 0xFFFFFFFFu},
        {"\x1bxab", 2, 0xFFFFFFFFu},   // the escape drops the "x"
        {"a\x80" "b", 2, 0xFFFFFFFFu},
        {std::string(300, 'z'), 256, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        const Layout layout(c.text);
        EXPECT_EQ(layout.quads, c.quads) << c.text;
        EXPECT_EQ(layout.colour, c.colour) << c.text;
    }
    const Layout skipped("a\x80" "b\nc");
    EXPECT_EQ(skipped.offsets[2], 8);    // 0x80 moves no pen
    EXPECT_EQ(skipped.offsets[4], 0);
    EXPECT_EQ(skipped.offsets[5], 8);    // the next line
}

TEST_F(Draw2DTest, FontCellsFollowTheOptions)
{
    struct Case {
        const char* options;
        int         cellWidth, cellHeight, width, height;
    };
    const Case cases[] = {{"vl2", 8, 8, 128, 64}, {"vl2 -bigfont", 16, 16, 256, 128},
                          {"vl2 -bigfont -thinfont", 8, 16, 128, 128}};
    for (const Case& c : cases) {
        // Options are parsed afresh for each case and the image released at its end, so that no
        // case rests on the one before. All three pictures hold 16 by 8 cells, for example 256 /
        // 16 by 128 / 16 with the big font.
        argFreeAll();
        argParseString(c.options);
        int width = 0, height = 0;
        gfxImage* image = gfxGetDebugFontImage(&width, &height);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(width, c.cellWidth) << c.options;
        EXPECT_EQ(height, c.cellHeight) << c.options;
        EXPECT_EQ(image->width, c.width) << c.options;
        EXPECT_EQ(image->height, c.height) << c.options;
        gfxReleaseDebugFontImage();
    }
}

TEST_F(Draw2DTest, ARenderTextureSetsTheScreenSizeUntilTheScreenIsTheTargetAgain)
{
    gfxViewport* viewport = gfxCreateViewport();
    gfxSetViewport(viewport);
    gfxTexture* target = gfxCreateTexture(256, 256, 4);
    ASSERT_NE(target, nullptr);
    const D3DCOLOR before = Pixel(0, 0);
    EXPECT_TRUE(gfxSetRenderTarget(target, nullptr));
    EXPECT_EQ(viewport->width, 256);
    EXPECT_EQ(viewport->height, 256);
    gfxClear(D3DCLEAR_TARGET, 0xFF123456u, 1.0f, 0);
    EXPECT_EQ(Pixel(0, 0), before);   // the back buffer is untouched
    // Going back to the screen also drops the stored pointer to the texture, which must happen
    // before the texture is released below.
    EXPECT_TRUE(gfxSetRenderTarget(nullptr, nullptr));
    EXPECT_EQ(viewport->width, 640);
    EXPECT_EQ(viewport->height, 480);
    gfxReleaseTexture(target);
}

TEST_F(Draw2DTest, ATargetWithADepthTextureDrawsWithItsSurfaceAndTheScreenGetsItsOwnBack)
{
    gfxSetViewport(gfxCreateViewport());
    gfxTexture* target = gfxCreateTexture(256, 256, 4);
    gfxTexture* depth = gfxCreateTexture(256, 256, 16 | 4);
    ASSERT_TRUE(target && depth && depth->image->depthSurface);
    const auto surfaces = [] { return Primitives("SetDepthStencilSurface", 0); };
    const auto address = [](IDirect3DSurface9* s) { return std::uint64_t(reinterpret_cast<std::uintptr_t>(s)); };
    d3dGetRecorder().Start();
    EXPECT_TRUE(gfxSetRenderTarget(target, nullptr));   // the screen's depth serves a target without one
    EXPECT_TRUE(surfaces().empty());
    EXPECT_TRUE(gfxSetRenderTarget(target, depth));
    EXPECT_TRUE(gfxSetRenderTarget(nullptr, nullptr));
    EXPECT_TRUE(gfxSetRenderTarget(nullptr, nullptr));
    // Four switches make only two depth calls: the first finds no own surface wanted or in use,
    // the second sets the texture's, the third puts the screen's back and the fourth has nothing
    // to undo.
    const std::vector<std::uint64_t> expected = {address(depth->image->depthSurface), address(PIPE.DepthStencil())};
    EXPECT_EQ(surfaces(), expected);
    IDirect3DSurface9* current = nullptr;
    ASSERT_EQ(PIPE.Device()->GetDepthStencilSurface(&current), D3D_OK);
    EXPECT_EQ(current, PIPE.DepthStencil());
    current->Release();
    gfxReleaseTexture(depth);
    gfxReleaseTexture(target);
}

TEST_F(Draw2DTest, SpritesAreDrawnInBatchesOf64AndCulledByDepth)
{
    gfxViewport* viewport = gfxCreateViewport();
    gfxSetViewport(viewport);
    Matrix44 identity;
    identity.Identity();
    gfxSetWorldMatrix44(identity);
    gfxSetCameraMatrix44(identity);
    // With identity world and camera matrices the view looks down negative z, so -10 is in front.
    // 65 is one more than a batch holds: 64 quads are 128 triangles, the last one 2.
    std::vector<gfxSprite>    sprites(65, gfxSprite{0.0f, 0.0f, -10.0f, 1.0f, 0xFFFFFFFFu});
    std::vector<std::uint8_t> bytes(2 * 65, 0);
    d3dGetRecorder().Start();
    gfxBeginSprites();
    gfxDrawSprites(1, sprites.data(), bytes.data(), 65);
    EXPECT_EQ(Primitives("DrawIndexedPrimitiveUP", 1), (std::vector<std::uint64_t>{128, 2}));
    sprites.resize(1);
    sprites[0].z = 10.0f;   // behind the camera
    gfxDrawSprites(1, sprites.data(), bytes.data(), 1);
    // Still two draws: the only sprite was dropped, and an empty batch sends nothing.
    EXPECT_EQ(Primitives("DrawIndexedPrimitiveUP", 1).size(), 2u);
    gfxDrawSprites(1, sprites.data(), nullptr, 1);
    EXPECT_EQ(Primitives("DrawPrimitiveUP", 1), std::vector<std::uint64_t>{1});
    gfxEndSprites();

    const float* cell = gfxSpriteCell(2, 3);
    // Cell 3 of grid 2 is the second of the second row, from 0.5 + 0.05 / 2 to 1 - 0.05 / 2 each
    // way.
    EXPECT_FLOAT_EQ(cell[0], 0.525f);
    EXPECT_FLOAT_EQ(cell[1], 0.525f);
    EXPECT_FLOAT_EQ(cell[2], 0.975f);
    EXPECT_FLOAT_EQ(cell[3], 0.975f);

    gfxViewport* wide = gfxCreateViewport();
    wide->SetPerspective(90.0f, 2.0f, 1.0f, 100.0f);
    gfxSetViewport(wide);
    wide->Apply();
    gfxBeginSprites();
    gfxEndSprites();
    // By now both projections have a bank, the first from the sprite draws above, the second from
    // the empty begin and end. The six switches that follow must find them; with a single bank
    // each would rebuild.
    const int builds = gfxSpriteBankBuilds();
    for (int frame = 0; frame < 3; ++frame)
        for (gfxViewport* v : {viewport, wide}) {
            gfxSetViewport(v);
            v->Apply();
            gfxBeginSprites();
            gfxEndSprites();
        }
    EXPECT_EQ(gfxSpriteBankBuilds(), builds);
}

class Draw2DGlTest : public Draw2DTest {
protected:
    // Replaces the base set-up rather than adding to it, so the base's start does not run as well.
    void SetUp() override { Start("gl"); }
};

TEST_F(Draw2DGlTest, TheDebugFontDrawsItsGlyphOnThePixelGrid)
{
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context";
    gfxViewport* viewport = gfxCreateViewport();
    PIPE.BeginFrame();
    gfxSetViewport(viewport);
    gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    gfxEnsureDebugFont();
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetTexture(gfxDebugFontTexture());
    gfxDrawTextAt(10, 20, "A", gfxDebugFont(), 0xFFFFFFFFu);
    // "A": the top row is 0x38 (pixels 2 to 4), the fifth 0xFE.
    EXPECT_TRUE(Near(Pixel(12, 20), 0xFFFFFFFFu)) << std::hex << Pixel(12, 20);
    // 0x38 is 00111000, so column 11 is dark and 12 lit; 0xFE is 11111110, so row 24 is lit from
    // 10 to 16 and dark at 17. A glyph shifted by a whole pixel would fail at these edges.
    EXPECT_TRUE(Near(Pixel(11, 20), 0xFF000000u)) << std::hex << Pixel(11, 20);
    EXPECT_TRUE(Near(Pixel(10, 24), 0xFFFFFFFFu)) << std::hex << Pixel(10, 24);
    EXPECT_TRUE(Near(Pixel(17, 24), 0xFF000000u)) << std::hex << Pixel(17, 24);
    gfxSetTexture(nullptr);
    PIPE.EndFrame();
    gfxDropDebugFont();
}

TEST_F(Draw2DGlTest, WithTheEffectTargetsABitmapReachesTheScreenThroughTheEndOfFrameCopy)
{
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context";
    gfxImage* image = gfxImage::Create(4, 4, gfxImage::kRGBA32, 0);
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t rgba[4] = {0x20, 0x80, 0xC0, 0xFF};
        std::memcpy(image->pixels + 4 * i, rgba, 4);
    }
    gfxBitmap* bitmap = gfxCreateBitmap(image);
    image->Release();
    ASSERT_NE(bitmap, nullptr);
    // Made before the frame is drawn, so the clear and the bitmap go to the effect target, and
    // PIPE.EndFrame brings them to the back buffer that Pixel reads.
    gfxBeginScreenTargets();
    PIPE.BeginFrame();
    gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    const D3DCOLOR before = Pixel(31, 41);
    gfxDrawBitmap(30, 40, *bitmap);
    EXPECT_EQ(Pixel(31, 41), before);   // in the effect target, not yet on the screen
    PIPE.EndFrame();
    // The bitmap covers columns 30 to 33 and rows 40 to 43: (31, 41) is inside, while (35, 41) to
    // its right keeps the clear colour.
    EXPECT_TRUE(Near(Pixel(31, 41), 0xFF2080C0u)) << std::hex << Pixel(31, 41);
    EXPECT_TRUE(Near(Pixel(35, 41), 0xFF000000u));
    gfxEndScreenTargets();
    bitmap->Release();
}

// A font page as loaded (rows kept bottom-up): from its top, 16 red rows, then a glyph whose
// upper half is green and lower half blue. The glyph's texel rectangle counts from the top. Three
// glyphs of one page are one draw, and each lands upright in its place.
TEST_F(Draw2DGlTest, TextQuadsDrawTheirGlyphUprightFromALoadedPage)
{
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context";
    gfxImage* image = gfxImage::Create(256, 64, gfxImage::kRGBA32, 0);
    for (int y = 0; y < 64; ++y) {
        // Row 63 in memory is the top of the picture: y = 40 to 47 are 23 to 16 from the top, the
        // green half.
        const int fromTop = 63 - y;
        const std::uint8_t rgba[4] = {std::uint8_t(fromTop < 16 ? 255 : 0),
                                      std::uint8_t(fromTop >= 16 && fromTop < 24 ? 255 : 0),
                                      std::uint8_t(fromTop >= 24 && fromTop < 32 ? 255 : 0), 255};
        for (int x = 0; x < 256; ++x)
            std::memcpy(image->pixels + std::size_t(image->stride) * y + 4 * x, rgba, 4);
    }
    gfxTexture* page = gfxCreateTextureFromImage(image, false);
    image->Release();
    ASSERT_NE(page, nullptr);
    gfxViewport* viewport = gfxCreateViewport();
    PIPE.BeginFrame();
    gfxSetViewport(viewport);
    gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetTexture(page);
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const int left[3] = {10, 30, 50};
    std::int16_t quads[3][4];
    const gfxTexelRect glyphs[3] = {{0, 16, 8, 16}, {0, 16, 8, 16}, {0, 16, 8, 16}};
    for (int i = 0; i < 3; ++i) {
        // Positions and sizes are in sixteenths of a pixel: left 10 is stored as 160.
        quads[i][0] = std::int16_t(left[i] * 16);
        quads[i][1] = 20 * 16;
        quads[i][2] = 8 * 16;
        quads[i][3] = 16 * 16;
    }
    d3dGetRecorder().Start();
    gfxDrawTextureRectsScaled(origin, quads[0], glyphs, 3, 0xFFFFFFFFu, true);
    EXPECT_EQ(Primitives("DrawPrimitiveUP", 1), std::vector<std::uint64_t>{6});
    for (const int x : left) {
        // Drawn from row 20, the glyph is green to row 27 and blue from 28 to 35. Upside down,
        // rows 22 and 33 would swap colours; texel rows counted from the picture's bottom would
        // give black.
        EXPECT_TRUE(Near(Pixel(x + 3, 22), 0xFF00FF00u)) << x << ": " << std::hex << Pixel(x + 3, 22);
        EXPECT_TRUE(Near(Pixel(x + 3, 33), 0xFF0000FFu)) << x << ": " << std::hex << Pixel(x + 3, 33);
        // The glyphs are 8 wide and 20 apart, so x + 12 falls in the gap after each.
        EXPECT_TRUE(Near(Pixel(x + 12, 28), 0xFF000000u)) << x << ": " << std::hex << Pixel(x + 12, 28);
    }
    gfxSetTexture(nullptr);
    PIPE.EndFrame();
    gfxReleaseTexture(page);
}
