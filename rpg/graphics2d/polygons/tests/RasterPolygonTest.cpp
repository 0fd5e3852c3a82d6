/*
 * Checks which pixels a filled polygon covers and what each fill mode writes. Vertices are in
 * sixteenths of a pixel, and the fill is compared with a slow reference that applies the rule to
 * one pixel at a time in exact integer arithmetic. Random convex shapes are drawn into a white
 * frame, then every pixel of the frame is compared with the reference for the polygon that was
 * really drawn, which after clipping is not the one passed in. The remaining tests use small
 * shapes with results that can be counted by hand.
 */
#include "rpg/graphics2d/polygons/RasterPolygon.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/polygons/Poly2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Vertices = std::vector<RasterVertex>;

// The fill rule itself, per pixel: the centre (16x, 16y) of pixel (x, y) in drawing coordinates
// lies on or right of the polygon's left boundary, strictly left of its right boundary, and on a
// row from the top vertex's row (rounded up) to the bottom vertex's (exclusive). Convex polygons.
bool ReferenceCovers(const Vertices& polygon, std::int64_t x, std::int64_t y)
{
    // Kept as a fraction so that no rounding enters the reference.
    struct Crossing {
        std::int64_t numerator, denominator;  // x at the row = numerator / denominator (28.4)
    };
    std::vector<Crossing> crossings;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        // The index wraps round, so the last vertex connects to the first. An empty polygon never
        // gets here and simply covers nothing.
        RasterVertex a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // A horizontal edge has no single crossing with a row, and its height of 0 would become
        // the denominator.
        if (a.y == b.y)
            continue;
        // Puts the upper end first, which makes every denominator positive; the cross-multiplied
        // comparisons below are only valid then.
        if (a.y > b.y)
            std::swap(a, b);
        // The upper end counts and the lower one does not, so a vertex joining two edges on one
        // side gives one crossing instead of two. An edge from y = 16 to y = 160 meets rows 1 to
        // 9.
        if (16 * y < a.y || 16 * y >= b.y)
            continue;
        const std::int64_t dy = std::int64_t{b.y} - a.y;
        // For an edge from (16, 16) to (48, 80) and row 2, this gives 16 * 64 + 32 * 16 = 1536
        // over 64, which is x = 24 or one and a half pixels. The products need 64 bits.
        crossings.push_back({std::int64_t{a.x} * dy + (std::int64_t{b.x} - a.x) * (16 * y - a.y), dy});
    }
    // A row through a convex polygon crosses its outline twice; with any other number the row lies
    // outside.
    if (crossings.size() != 2)
        return false;
    const auto less = [](const Crossing& p, const Crossing& q) {
        return p.numerator * q.denominator < q.numerator * p.denominator;
    };
    const Crossing left = std::min(crossings[0], crossings[1], less);
    const Crossing right = std::max(crossings[0], crossings[1], less);
    // Including the left boundary and excluding the right one gives a pixel centre on a shared
    // edge to just one of two neighbours.
    return 16 * x * left.denominator >= left.numerator && 16 * x * right.denominator < right.numerator;
}

// A convex polygon: the hull of random 28.4 points (monotone chain, collinear points dropped).
Vertices RandomConvex(std::mt19937& random, std::int32_t low, std::int32_t high)
{
    std::uniform_int_distribution<std::int32_t> coordinate(low * 16, high * 16);
    // Between 3 and 9 points; the hull may keep fewer.
    std::vector<RasterVertex> points(3 + random() % 7);
    for (RasterVertex& p : points)
        p = {coordinate(random), coordinate(random)};
    // The chain below needs the points ordered by x, then by y.
    std::sort(points.begin(), points.end(), [](const RasterVertex& a, const RasterVertex& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    // The cross product of o-a and o-b. Its sign tells which way the path turns at a, and 0 means
    // the three points are in line.
    const auto turn = [](const RasterVertex& o, const RasterVertex& a, const RasterVertex& b) {
        return (std::int64_t{a.x} - o.x) * (std::int64_t{b.y} - o.y) - (std::int64_t{a.y} - o.y) * (std::int64_t{b.x} - o.x);
    };
    Vertices hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Drops the previous point while it does not make a proper turn; testing for <= 0 also
        // removes collinear points.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // Walks back for the other half of the hull, starting at the second-last point since the last
    // is already stored. The bound in lower keeps this pass from removing points of the first
    // half.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The second pass ends on the starting point again, so that duplicate is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

// A frame of the depth with every byte 0xFF, at the offsets.
void MakeWhite(CFrame* frame, std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::int16_t x = 0,
               std::int16_t y = 0)
{
    frame->Create(width, height, bits);
    frame->FillBytes(0xFF);
    frame->SetOffset(x, y);
}

// Zero marks a drawn pixel: frames checked this way start white, and their polygons keep the
// default mode, which is expected to write 0.
bool IsBlack(const CFrame& frame, std::int32_t x, std::int32_t y)
{
    return frame.GetPixel(x, y) == 0;
}

void ExpectMatchesReference(const CFrame& frame, const Vertices& reference, const char* what, int trial)
{
    // The rectangle is in drawing coordinates, so frames with an offset are compared at the right
    // place.
    RECT rect;
    frame.GetRect(&rect);
    int wrong = 0;
    for (std::int32_t y = rect.top; y < rect.bottom; ++y)
        for (std::int32_t x = rect.left; x < rect.right; ++x)
            wrong += IsBlack(frame, x, y) != ReferenceCovers(reference, x, y);
    EXPECT_EQ(wrong, 0) << what << " trial " << trial;
}

}  // namespace

TEST(RasterPolygon, RandomConvexPolygonsFollowTheFillRule)
{
    // The fixed seed repeats the same shapes on each run, so a trial number identifies a failing
    // case.
    std::mt19937 random(21);
    for (const std::uint32_t bits : {16u, 24u}) {
        for (int trial = 0; trial < 150; ++trial) {
            CRasterPolygon polygon;
            const Vertices vertices = RandomConvex(random, -20, 70);
            polygon.SetVertices(vertices.data(), static_cast<std::uint32_t>(vertices.size()));
            CFrame frame;
            // The frame covers x from -5 to 42 and y from 7 to 46, while vertices range from -20
            // to 70, so many shapes get clipped.
            MakeWhite(&frame, 48, 40, bits, -5, 7);
            polygon.Fill(&frame);
            RECT rect;
            frame.GetRect(&rect);
            // The clipped polygon is the one drawn: the reference rule applies to it, and every
            // pixel it covers lies inside the frame.
            const Vertices clipped = polygon.ClipToRect(rect);
            for (const RasterVertex& v : clipped) {
                // Vertices may lie on the right and bottom limits themselves, because the fill
                // rule excludes those boundaries.
                EXPECT_GE(v.x, rect.left * 16);
                EXPECT_LE(v.x, rect.right * 16);
                EXPECT_GE(v.y, rect.top * 16);
                EXPECT_LE(v.y, rect.bottom * 16);
            }
            // Clipping can leave fewer than three vertices, and then nothing may be drawn.
            ExpectMatchesReference(frame, clipped.size() >= 3 ? clipped : Vertices{}, bits == 16 ? "16" : "24", trial);
        }
    }
}

TEST(RasterPolygon, PolygonsInsideTheFrameAreDrawnAsGivenWithoutCopying)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 100; ++trial) {
        CRasterPolygon polygon;
        const Vertices vertices = RandomConvex(random, 1, 30);
        polygon.SetVertices(vertices.data(), static_cast<std::uint32_t>(vertices.size()));
        RECT rect = {0, 0, 32, 32};
        // Comparing addresses, not contents, shows that no clipped copy was made.
        EXPECT_EQ(&polygon.ClipToRect(rect), &polygon.GetVertices());
        CFrame frame;
        MakeWhite(&frame, 32, 32, 16);
        polygon.Fill(&frame);
        ExpectMatchesReference(frame, vertices, "inside", trial);
    }
}

TEST(RasterPolygon, TrianglesSharingAnEdgeCoverTheirUnionOnce)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<std::int32_t> coordinate(0, 32 * 16);  // unclipped: drawn as given
    for (int trial = 0; trial < 200; ++trial) {
        const RasterVertex a{coordinate(random), coordinate(random)}, b{coordinate(random), coordinate(random)};
        const RasterVertex c{coordinate(random), coordinate(random)}, d{coordinate(random), coordinate(random)};
        // c and d on opposite sides of the shared edge a-b, so the triangles do not overlap.
        const auto side = [&](const RasterVertex& p) {
            return (std::int64_t{b.x} - a.x) * (std::int64_t{p.y} - a.y) - (std::int64_t{b.y} - a.y) * (std::int64_t{p.x} - a.x);
        };
        // Skips pairs on the same side, which could overlap, and triangles without area.
        if ((side(c) > 0) == (side(d) > 0) || side(c) == 0 || side(d) == 0)
            continue;
        CFrame frame;
        frame.Create(32, 32, 16);  // zero: blue tint counts the coverage, 10 a time
        // The second triangle takes the shared edge as b to a, so both run round in the same
        // direction.
        for (const Vertices& triangle : {Vertices{a, b, c}, Vertices{b, a, d}}) {
            CRasterPolygon polygon;
            polygon.SetMode(CRasterPolygon::kModeTintBlue);
            polygon.SetVertices(triangle.data(), 3);
            polygon.Fill(&frame);
        }
        for (std::int32_t y = 0; y < 32; ++y)
            for (std::int32_t x = 0; x < 32; ++x) {
                // A gap along the edge would read 0 and a double hit 20. Both differ from 10 and
                // stay below the blue maximum of 31, so saturation cannot hide them.
                const int expected = ReferenceCovers({a, b, c}, x, y) + ReferenceCovers({b, a, d}, x, y);
                ASSERT_LE(expected, 1);
                ASSERT_EQ(frame.GetPixel(x, y), static_cast<std::uint32_t>(10 * expected)) << trial;
            }
    }
}

TEST(RasterPolygon, FillModesOnEachDepth)
{
    CFrame texture16, texture24;
    texture16.Create(4, 2, 16);
    texture24.Create(4, 2, 24);
    // Each texel has its own value, so the result shows which one was read: texel 5 is 0x1005 at
    // 16 bits and 0x606060 at 24.
    for (std::uint32_t i = 0; i < 8; ++i) {  // texel i = (i % 4, i / 4)
        StorePixel16(texture16.GetPixels() + 2 * i, 0x1000 + i);
        std::memset(texture24.GetPixels() + 3 * i, static_cast<int>(0x10 * (i + 1)), 3);
    }
    // Tints add 10 to a 16-bit channel and 80 to a 24-bit one, stopping at the channel's maximum.
    // Mode 2 halves each channel by itself: 31, 63, 31 become 15, 31, 15, which is 0x7BEF.
    const struct {
        std::uint32_t bits;
        std::int32_t  mode;
        std::uint32_t before, after;  // the pixel at drawing (5, 1)
    } cases[] = {
        {16, 1, 0xFFFF, 0},
        {16, 2, 0xFFFF, 0x7BEF},
        {16, 3, 25, 31},                                    // blue 25 + 10 saturates
        {16, 3, 3, 13},
        {16, 4, 60 << 5, 63 << 5},
        {16, 5, 0x2800 | 7, 0x7800 | 7},                    // red 5 + 10, blue kept
        {16, 6, 0xFFFF, 0x1000 + 5},                        // texel (5 & 3, 1 & 1) = 5
        {16, 7, 0x0000, BlendPixel565(0, 0x1005, 128)},
        {16, 0, 0x1234, 0x1234},                            // no fill of its own
        {16, 8, 0x1234, 0x1234},
        {24, 1, 0xFFFFFF, 0},
        {24, 2, 0xFFFFFF, 0x7F7F7F},
        {24, 3, 0x1010C8, 0x1010FF},                        // blue 200 + 80 saturates
        {24, 4, 0x101010, 0x106010},
        {24, 5, 0x101010, 0x601010},
        {24, 6, 0, 0x606060},                               // texel 5
        {24, 7, 0x123456, 0x123456},                        // nothing on 24-bit frames
    };
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(8, 4, c.bits);
        // Copies the low 2 or 3 bytes of the value into each pixel, which relies on the low byte
        // being stored first.
        for (std::uint32_t i = 0; i < 32; ++i)
            std::memcpy(frame.GetPixels() + i * (c.bits / 8), &c.before, c.bits / 8);
        CRasterPolygon polygon;
        polygon.SetMode(c.mode);
        polygon.SetTexture(c.bits == 16 ? &texture16 : &texture24);
        // The rectangle covers the whole 8 by 4 frame, so the pixel at (5, 1) is always inside.
        for (const RasterVertex v : {RasterVertex{0, 0}, {8 * 16, 0}, {8 * 16, 4 * 16}, {0, 4 * 16}})
            polygon.AddVertex(v.x, v.y);
        polygon.Fill(&frame);
        EXPECT_EQ(frame.GetPixel(5, 1), c.after) << c.bits << " mode " << c.mode;
    }
}

TEST(RasterPolygon, DegenerateAndUnsupportedCasesDrawNothing)
{
    // Fills a white 16 by 16 frame and returns the number of pixels that turned black.
    const auto fill = [](const Vertices& vertices, std::uint32_t bits) {
        CFrame frame;
        MakeWhite(&frame, 16, 16, bits);
        CRasterPolygon polygon;
        polygon.SetVertices(vertices.data(), static_cast<std::uint32_t>(vertices.size()));
        polygon.Fill(&frame);
        int black = 0;
        for (std::int32_t y = 0; y < 16; ++y)
            for (std::int32_t x = 0; x < 16; ++x)
                black += IsBlack(frame, x, y);
        return black;
    };
    const Vertices square = {{16, 16}, {160, 16}, {160, 160}, {16, 160}};
    // From 16 to 160 the square covers pixels 1 to 9 on each axis, and 9 * 9 = 81.
    EXPECT_EQ(fill(square, 16), 81);
    EXPECT_EQ(fill(square, 32), 0);
    EXPECT_EQ(fill(square, 8), 0);
    EXPECT_EQ(fill({{16, 16}, {160, 16}}, 16), 0);
    // Between two scanline centres: y from 1.25 to 1.75.
    EXPECT_EQ(fill({{0, 20}, {200, 20}, {100, 28}}, 16), 0);
    // Clipped down to a line along the frame's edge.
    EXPECT_EQ(fill({{-100, 0}, {-100, 200}, {-50, 100}}, 16), 0);
    // Far outside the 16-bit range of pixel products: the whole frame, no wrap-around.
    const std::int32_t far = 1 << 26;
    // The frame has 16 * 16 = 256 pixels. Edges here are 2^27 long, so multiplying two such
    // lengths goes far beyond 32 bits.
    EXPECT_EQ(fill({{-far, -far}, {far, -far}, {far, far}, {-far, far}}, 24), 256);
    // Checks the depths against each other: both must clip and fill this shape alike.
    EXPECT_EQ(fill({{-far, -far}, {far, far / 3}, {-far, far}}, 16),
              fill({{-far, -far}, {far, far / 3}, {-far, far}}, 24));
}

TEST(RasterPolygon, TakesThePointsOfAPolygon)
{
    CPoly2D shape;
    for (const Poly2DPoint& p : {Poly2DPoint{1.5f, 2.0f}, {-3.07f, 4.0f}, {0.0f, 8.0f}})
        shape.AddPoint(p.x, p.y);
    shape.Close();
    CRasterPolygon polygon;
    // This vertex must be gone afterwards, since taking a polygon's points replaces the old list.
    polygon.AddVertex(99, 99);
    polygon.SetFromPoly2D(shape);
    // Points are multiplied by 16 and truncated towards zero: -3.07 gives -49.12 and then -49. The
    // closing point is kept as a fourth vertex.
    const Vertices expected = {{24, 32}, {-49, 64}, {0, 128}, {24, 32}};
    ASSERT_EQ(polygon.GetVertices().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(polygon.GetVertices()[i].x, expected[i].x);
        EXPECT_EQ(polygon.GetVertices()[i].y, expected[i].y);
    }
}
