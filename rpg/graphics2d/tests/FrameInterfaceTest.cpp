/*
 * Checks the clipping of rectangles and lines, blits placed by a frame's offset, outline drawing
 * and rectangle remapping on small inputs whose results can be worked out by hand. The clip
 * functions change their arguments in place, so those tests compare the edited rectangles or end
 * points. The drawing tests fill small frames and read single pixels back, or compare a text
 * picture. Right and bottom edges of a RECT are exclusive, and many expected numbers rest on that.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

const RECT Clip100 = {0, 0, 100, 100};

struct Segment {
    std::int32_t x1, y1, x2, y2;
};

bool operator==(const Segment& a, const Segment& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

std::ostream& operator<<(std::ostream& out, const Segment& s)
{
    return out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

}  // namespace

TEST(ClipRect, IntersectsOrReportsNothingLeft)
{
    RECT touching = {100, 10, 120, 20};  // starts at the clip's right edge
    EXPECT_FALSE(ClipRect(&Clip100, &touching));
    RECT below = {10, 100, 20, 120};
    EXPECT_FALSE(ClipRect(&Clip100, &below));
    // The rectangle is cut in place: left -5 rises to 0 and bottom 130 falls to 100, while top 90
    // and right 20 already lie inside.
    RECT overlap = {-5, 90, 20, 130};
    ASSERT_TRUE(ClipRect(&Clip100, &overlap));
    EXPECT_EQ(overlap.left, 0);
    EXPECT_EQ(overlap.top, 90);
    EXPECT_EQ(overlap.right, 20);
    EXPECT_EQ(overlap.bottom, 100);
}

TEST(ClipBlitRects, MovesTheSourceEdgesWithTheDestinationEdges)
{
    // Both rectangles are 50 x 50, so pixels map one to one. Five columns hang over the left and
    // 20 rows over the bottom, hence source.left becomes 5 and source.bottom 50 - 20 = 30; the
    // other two source edges must not move.
    RECT source = {0, 0, 50, 50};
    RECT dest   = {-5, 70, 45, 120};
    ASSERT_TRUE(ClipBlitRects(&Clip100, &source, &dest));
    EXPECT_EQ(source.left, 5);
    EXPECT_EQ(source.bottom, 30);
    EXPECT_EQ(dest.left, 0);
    EXPECT_EQ(dest.bottom, 100);
    EXPECT_EQ(source.right, 50);
    EXPECT_EQ(source.top, 0);
}

TEST(ClipLine, ClipsSegmentsToTheRectangle)
{
    const struct {
        Segment in;
        bool    visible;
        Segment out;
    } cases[] = {
        {{-10, 5, 10, 5}, true, {0, 5, 10, 5}},        // horizontal, left end outside
        {{50, 50, 150, 50}, true, {50, 50, 99, 50}},   // horizontal, right end outside
        {{5, -5, 5, 200}, true, {5, 0, 5, 99}},        // vertical, both ends outside
        {{-10, -10, 50, 50}, true, {0, 0, 50, 50}},    // diagonal through the corner
        {{10, 10, 20, 30}, true, {10, 10, 20, 30}},    // inside
        {{-10, -20, 50, -1}, false, {-10, -20, 50, -1}},  // both ends above
        {{-50, 10, 10, -50}, false, {-50, 10, 10, -50}},  // passes the corner outside
    };
    for (const auto& c : cases) {
        Segment s = c.in;
        // End points are pixels, so a line cut at the exclusive right edge 100 ends at 99. The
        // last case runs along x + y = -40: it reaches x = 0 only at y = -40, although neither end
        // alone rules it out.
        EXPECT_EQ(ClipLine(&Clip100, &s.x1, &s.y1, &s.x2, &s.y2), c.visible) << c.in;
        // Rejected segments list the same points as input and output, because a failed clip must
        // leave the caller's coordinates as they were.
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(ClipLine, FloatFormKeepsFractionsAndUsesInnerEdges)
{
    const FloatRect clip = {0, 0, 100, 100};
    float           x1 = -10.5f, y1 = 5.25f, x2 = 150.0f, y2 = 5.25f;
    ASSERT_TRUE(ClipLineFloat(&clip, &x1, &y1, &x2, &y2));
    EXPECT_EQ(x1, 0.0f);
    EXPECT_EQ(y1, 5.25f);
    EXPECT_EQ(x2, 99.0f);
    // Both ends lie above the top edge, so nothing is left to draw.
    float ax = 10.5f, ay = -3.0f, bx = 10.5f, by = -1.0f;
    EXPECT_FALSE(ClipLineFloat(&clip, &ax, &ay, &bx, &by));
}

TEST(FrameInterface, BlitAtPlacesTheSourceByItsOffset)
{
    CFrame source;
    source.Create(4, 4, 24);
    // The offset is added to the blit position: 100 - 16 = 84 and 100 - 32 = 68, which is where
    // the red pixel must land. SetPixel takes the same offset coordinates, so (-16, -32) addresses
    // the first stored pixel.
    source.SetOffset(-16, -32);
    const CColor red(255, 0, 0, 255);
    source.SetPixel(-16, -32, &red);
    CFrame dest;
    dest.Create(100, 100, 24);
    EXPECT_TRUE(dest.BlitAt(&source, 100, 100, GetNormalBlitType()));
    EXPECT_EQ(dest.GetPixel(84, 68), 0xFF0000u);
    EXPECT_EQ(dest.GetPixel(85, 68), 0u);

    // Clipped: only the part inside the clip rectangle is drawn.
    CFrame     other;
    other.Create(100, 100, 24);
    // Column 84 is the last one inside, since the right edge 85 is exclusive.
    const RECT clip = {0, 0, 85, 100};
    FillPattern(&source, 1);
    other.BlitAtClipped(&source, 100, 100, &clip, GetNormalBlitType());
    EXPECT_NE(other.GetPixel(84, 68), 0u);
    EXPECT_EQ(other.GetPixel(85, 68), 0u);
}

TEST(FrameInterface, RectangleOutlines)
{
    CFrame frame;
    frame.Create(24, 24, 8);
    CColor one;
    one.SetZeroIndex1();
    // With exclusive far edges the outline runs through columns and rows 10 and 19, not 20. The
    // loop also checks that the inside and the surroundings stay 0.
    frame.DrawRectXY(10, 10, 20, 20, &one);
    for (std::int32_t y = 0; y < 24; ++y)
        for (std::int32_t x = 0; x < 24; ++x) {
            const bool edge = (x == 10 || x == 19) && y >= 10 && y <= 19;
            const bool rim  = (y == 10 || y == 19) && x >= 10 && x <= 19;
            ASSERT_EQ(frame.GetPixel(x, y), edge || rim ? 1u : 0u) << x << "," << y;
        }

    CFrame bevel;
    bevel.Create(4, 4, 8);
    const RECT rect = {0, 0, 4, 4};
    CColor     light, dark;
    light.SetPaletteIndex(5);
    dark.SetPaletteIndex(6);
    bevel.DrawBevelRect(&rect, &light, &dark);
    EXPECT_EQ(bevel.GetPixel(0, 0), 5u);
    EXPECT_EQ(bevel.GetPixel(1, 3), 6u);
    EXPECT_EQ(bevel.GetPixel(3, 1), 6u);
    EXPECT_EQ(bevel.GetPixel(0, 2), 5u);
    EXPECT_EQ(bevel.GetPixel(3, 3), 6u);  // the right side is drawn last
}

TEST(FrameInterface, FrameOutlineLiesOnePixelOutsideTheFarEdges)
{
    CFrame sprite;
    sprite.Create(4, 3, 8);
    sprite.SetOffset(1, 1);
    CFrame canvas;
    canvas.Create(10, 8, 8);
    CColor one;
    one.SetZeroIndex1();
    // The offset moves the sprite to (3, 3), where its 4 x 3 pixels cover columns 3-6 and rows
    // 3-5. The outline therefore shares the near edges but runs through column 7 and row 6 on the
    // far sides.
    canvas.DrawFrameOutline(&sprite, 2, 2, &one);
    EXPECT_EQ(Picture(canvas), "..........\n"
                               "..........\n"
                               "..........\n"
                               "...#####..\n"
                               "...#...#..\n"
                               "...#...#..\n"
                               "...#####..\n"
                               "..........\n");
}

TEST(FrameInterface, RemapRectXYNeedsAnOrderedRectangle)
{
    CFrame frame;
    frame.Create(4, 4, 8);
    frame.FillBytes(3);
    CPalette remap;
    remap.SetFormat(2);
    remap.GetData()[3] = 9;
    // Left 3 lies beyond right 1, so the call must change nothing; the edges are not swapped.
    frame.RemapRectXY(3, 0, 1, 4, &remap);
    EXPECT_EQ(frame.GetPixel(2, 2), 3u);
    frame.RemapRectXY(1, 0, 3, 4, &remap);
    EXPECT_EQ(frame.GetPixel(2, 2), 9u);
    EXPECT_EQ(frame.GetPixel(3, 2), 3u);
}
