/*
 * Checks the rasteriser by drawing a few triangles into a small frame and then reading single
 * pixels or counting pixels of one exact colour. The fixture starts the rasteriser with known
 * state before each of its tests and shuts it down after, so a state changed in one test is set
 * again or restarted for the next. Tests tell drawn pixels from untouched ones by clearing to 0,
 * which a drawn pixel never holds. The shrink and feature tests need no started rasteriser and use
 * plain TEST.
 */
#include "platform/pixomatic/Pixomatic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct Vertex {
    float x, y, depth;
};

// A started rasteriser drawing into a cleared w x h frame with its depth buffer.
class RasteriserTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kWidth = 16, kHeight = 12;

    // Sets both buffers and the viewport before the clear, which works on them. Culling is off, so
    // a test may list its vertices in either winding. The depth test is not touched here: tests
    // run with what PixoStartup leaves.
    void SetUp() override
    {
        PixoStartup(0);
        PixoSetFrameBuffer(m_frame.data(), kWidth * 4);
        PixoSetViewport(0, 0, kWidth, kHeight);
        PixoSetZBuffer(m_depth.data(), kWidth * 2, 0);
        PixoClearViewport(kPixoClearColour | kPixoClearDepth, 0, 0.0f, 0);
        PixoSetCullMode(kPixoCullNone);
        PixoSetWStateDiffuse(kPixoDiffuseColourOnly);
    }
    // Runs before the fixture's vectors are destroyed, so the rasteriser is shut down while its
    // buffers still exist.
    void TearDown() override { PixoShutdown(); }

    // One Begin/End pair per triangle, with the colour set once because it sticks for all three
    // vertices.
    void Triangle(std::uint32_t colour, Vertex a, Vertex b, Vertex c)
    {
        PixoBeginPrimitive(0);
        PixoDiffuse1up(colour);
        for (const Vertex& v : {a, b, c}) PixoVertexScreen3f(v.x, v.y, v.depth);
        PixoEndPrimitive();
    }
    int CountPixels(std::uint32_t value) const
    {
        int n = 0;
        for (std::uint32_t p : m_frame) n += p == value;
        return n;
    }
    std::uint32_t At(int x, int y) const { return m_frame[static_cast<std::size_t>(y) * kWidth + x]; }

    // Filled with a value other than 0, so a count of 0 pixels after SetUp also proves that the
    // clear reached them.
    std::vector<std::uint32_t> m_frame = std::vector<std::uint32_t>(kWidth * kHeight, 0xDEADBEEF);
    std::vector<std::uint16_t> m_depth = std::vector<std::uint16_t>(kWidth * kHeight, 0xBEEF);
};

// Each half is first counted alone. A sum of 48 alone could hide a gap matched by an overlap, so
// the first half is then drawn over the second without a clear: 48 coloured pixels in total show
// that the two together leave no hole.
TEST_F(RasteriserTest, TwoTrianglesSharingAnEdgeCoverASquareExactlyOnce)
{
    // The square covers columns 2 to 9 and rows 2 to 7, 8 x 6 pixels, since right and bottom edges
    // are excluded.
    const Vertex a{2, 2, 0.5f}, b{10, 2, 0.5f}, c{10, 8, 0.5f}, d{2, 8, 0.5f};
    Triangle(0xFF0000FF, a, b, c);
    const int first = CountPixels(0xFF0000FF);
    PixoClearViewport(kPixoClearColour | kPixoClearDepth, 0, 0.0f, 0);
    Triangle(0xFF00FF00, a, c, d);
    const int second = CountPixels(0xFF00FF00);
    Triangle(0xFF0000FF, a, b, c);
    EXPECT_EQ(first + second, 8 * 6);
    EXPECT_EQ(CountPixels(0xFF0000FF) + CountPixels(0xFF00FF00), 8 * 6);
    EXPECT_EQ(CountPixels(0), kWidth * kHeight - 8 * 6);
    EXPECT_EQ(At(1, 2), 0u);
    EXPECT_EQ(At(10, 2), 0u);  // right edge excluded
    EXPECT_NE(At(9, 7), 0u);
}

TEST_F(RasteriserTest, NearerPixelsWinWhicheverComesFirst)
{
    // Both orders must leave the 0.25 colour: drawn first, it must survive the 0.75 triangle;
    // drawn last, it must replace it.
    for (bool nearFirst : {true, false}) {
        PixoClearViewport(kPixoClearColour | kPixoClearDepth, 0, 0.0f, 0);
        const auto draw = [&](std::uint32_t colour, float depth) {
            Triangle(colour, {0, 0, depth}, {16, 0, depth}, {0, 12, depth});
        };
        if (nearFirst) draw(0xFF111111, 0.25f);
        draw(0xFF222222, 0.75f);
        if (!nearFirst) draw(0xFF111111, 0.25f);
        EXPECT_EQ(At(1, 1), 0xFF111111u) << nearFirst;
    }
    // Depth outside [0, 1] is clamped, and with the test off the last triangle wins.
    PixoZDisable();
    // The pixel still holds depth 0.25 from the loop, and 5.0 clamps to the farthest value. With
    // the depth test on this triangle would lose, so seeing its colour shows that the test is off.
    Triangle(0xFF333333, {0, 0, 5.0f}, {16, 0, 5.0f}, {0, 12, 5.0f});
    EXPECT_EQ(At(1, 1), 0xFF333333u);
}

TEST_F(RasteriserTest, CullModesKeepOneWinding)
{
    // Right, then down-left: clockwise because y grows downward. Swapping the last two vertices
    // reverses the winding but covers the same area, so pixel (1, 1) serves for both.
    const Vertex a{0, 0, 0}, b{8, 0, 0}, c{0, 8, 0};  // clockwise on screen
    struct Case {
        std::uint32_t mode;
        bool          clockwiseDrawn, counterDrawn;
    } cases[] = {{kPixoCullClockwise, false, true}, {kPixoCullCounterClockwise, true, false}, {kPixoCullNone, true, true}};
    for (const Case& test : cases) {
        PixoSetCullMode(test.mode);
        PixoClearViewport(kPixoClearColour | kPixoClearDepth, 0, 0.0f, 0);
        Triangle(0xFF0000FF, a, b, c);
        EXPECT_EQ(At(1, 1) != 0, test.clockwiseDrawn) << test.mode;
        PixoClearViewport(kPixoClearColour | kPixoClearDepth, 0, 0.0f, 0);
        Triangle(0xFF0000FF, a, c, b);
        EXPECT_EQ(At(1, 1) != 0, test.counterDrawn) << test.mode;
    }
}

TEST_F(RasteriserTest, DrawnPixelsAreNeverZeroAndBadTrianglesDrawNothing)
{
    // Colour 0 is stored as 0x01000000, which keeps 0 free to mean that no triangle touched the
    // pixel.
    Triangle(0x00000000, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    EXPECT_EQ(At(0, 0), 0x01000000u);

    PixoClearViewport(kPixoClearColour | kPixoClearDepth, 0, 0.0f, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // All three points lie on the line y = x. The next three triangles have a NaN coordinate, an
    // infinite depth and an x beyond the 32-bit integer range; the frame must still be all 0 after
    // the four.
    Triangle(0xFFFFFFFF, {0, 0, 0}, {8, 8, 0}, {16, 16, 0});   // no area
    Triangle(0xFFFFFFFF, {0, 0, 0}, {nan, 8, 0}, {0, 8, 0});
    Triangle(0xFFFFFFFF, {0, 0, 0}, {8, 0, inf}, {0, 8, 0});
    Triangle(0xFFFFFFFF, {-3e9f, 0, 0}, {8, 0, 0}, {0, 8, 0});
    EXPECT_EQ(CountPixels(0), kWidth * kHeight);
    // Far outside the viewport: clipped, nothing written past the frame.
    Triangle(0xFFFFFFFF, {-1000, -1000, 0}, {3000, -1000, 0}, {-1000, 3000, 0});
    EXPECT_EQ(CountPixels(0xFFFFFFFF), kWidth * kHeight);
}

// The triangle spans u and v from 0 to 1 over size pixels, so the 4-texel level 0 gives 4 / size
// texels per pixel. Size 4 gives 1 and picks level 0, size 2 gives 2 and picks level 1, and size
// 1.2 gives about 3.3, whose base-2 logarithm of 1.7 is nearest to level 2.
TEST_F(RasteriserTest, TexturesModulateAndPickTheLevelNearestOneTexelPerPixel)
{
    // Level 0 (4 x 4) is white, level 1 (2 x 2) red, level 2 (1 x 1) blue.
    std::vector<std::uint32_t> level0(16, 0xFFFFFFFF), level1(4, 0xFFFF0000), level2(1, 0xFF0000FF);
    PixoSetWStateDiffuse(kPixoDiffuseModulate);
    PixoBeginTextureSpecification(0, kPixoTextureARGB8888, 4, 4, 3);
    PixoSetMipImage(0, 0, level0.data());
    PixoSetMipImage(0, 1, level1.data());
    PixoSetMipImage(0, 2, level2.data());
    PixoEndTextureSpecification(0);
    // Draws half of a square, the right triangle at the origin, and returns the corner pixel. Each
    // texture coordinate must be set before its vertex, which takes the current one.
    const auto square = [&](float size, std::uint32_t colour) {
        PixoClearViewport(kPixoClearColour | kPixoClearDepth, 0, 0.0f, 0);
        PixoBeginPrimitive(0);
        PixoDiffuse1up(colour);
        PixoTexCoord2f(0, 0, 0);
        PixoVertexScreen3f(0, 0, 0);
        PixoTexCoord2f(0, 1, 0);
        PixoVertexScreen3f(size, 0, 0);
        PixoTexCoord2f(0, 0, 1);
        PixoVertexScreen3f(0, size, 0);
        PixoEndPrimitive();
        return At(0, 0);
    };
    EXPECT_EQ(square(4, 0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(square(2, 0xFFFFFFFF), 0xFFFF0000u);
    EXPECT_EQ(square(1.2f, 0xFFFFFFFF), 0xFF0000FFu);
    // Exact equality matters: 0x80 times 0xFF must stay 0x80, while a plain (128 * 255) >> 8 would
    // darken it to 127.
    EXPECT_EQ(square(4, 0xFF808080), 0xFF808080u);  // white x grey
    // Also drops the binding to the level vectors, which are locals and are gone by the time
    // TearDown runs.
    PixoSetTexture(0, nullptr, 0, 0, 0);
    EXPECT_EQ(square(4, 0xFF123456), 0xFF123456u);  // no texture: the colour alone
}

TEST(PixoShrinkTest, AveragesBlocksAndRepeatsOddEdges)
{
    // In the first case each channel sums to 267 and rounds to 67, or 0x43. In the 3 x 1 case the
    // single row is used twice and the third pixel is left out: blue is (0 + 2 + 0 + 2 + 2) >> 2 =
    // 1. A 1 x 1 image averages four copies of itself and comes back unchanged.
    struct Case {
        std::int32_t               width, height;
        std::vector<std::uint32_t> source, expected;
    } cases[] = {
        {2, 2, {0x00000000, 0x04040404, 0x08080808, 0xFFFFFFFF}, {0x43434343}},
        {3, 1, {0xFF000000, 0xFF000002, 0xFF0000FF}, {0xFF000001}},
        {1, 1, {0x12345678}, {0x12345678}},
        {4, 2, {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}, {0, 0xFF}},
    };
    for (const Case& test : cases) {
        std::vector<std::uint32_t> out(test.expected.size(), 0xDEADBEEF);
        const std::int32_t outWidth = std::max(1, test.width / 2);
        PixoBilinear2xShrinkARGB8888(out.data(), 0, 0, outWidth * 4, test.source.data(), 0, 0, test.width, test.height,
                                     test.width * 4);
        EXPECT_EQ(out, test.expected) << test.width << "x" << test.height;
    }
}

TEST(PixoFeaturesTest, ReportsNoFeatureSoNothingFlushesDenormals)
{
    // Word 1 starts with the tested bit set, so the check passes only if the call overwrites it.
    PixoCPUIDFeatures features{{1, 0x200, 3, 4}};
    PixoGetCPUIDFeatures(&features, 0);
    EXPECT_EQ(features.words[1] & 0x200u, 0u);
}

TEST_F(RasteriserTest, ARectangleClearStaysInsideTheViewport)
{
    PixoClearViewport(kPixoClearColour, 0x11111111u, 0.0f, 0);
    // Columns 12 to 21 are cut to 12 to 15 and rows -3 to 1 to rows 0 and 1, leaving 4 x 2 pixels.
    PixoClearRect(kPixoClearColour, 12, -3, 10, 5, 0x22222222u, 0.0f, 0);  // past the right and top edges
    EXPECT_EQ(CountPixels(0x22222222u), 4 * 2);
    EXPECT_EQ(At(12, 0), 0x22222222u);
    EXPECT_EQ(At(11, 0), 0x11111111u);
    EXPECT_EQ(At(12, 2), 0x11111111u);
    PixoClearRect(kPixoClearColour, 20, 20, 4, 4, 0x33333333u, 0.0f, 0);
    EXPECT_EQ(CountPixels(0x33333333u), 0) << "wholly outside";
}

}  // namespace
