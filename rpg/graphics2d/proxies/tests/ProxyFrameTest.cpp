/*
 * Checks how proxy frames pass drawing on to a target frame while clipping or shifting the
 * coordinates. The tests draw through a proxy with coordinates as its caller sees them, then read
 * the target to find where the pixels landed. Clip and offset are tried alone, combined in one
 * proxy and stacked as two proxies. Rectangles are half-open: right and bottom lie just outside.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

RECT RectOf(const CFrameInterface& frame)
{
    RECT r;
    frame.GetRect(&r);
    return r;
}

// The bounds of the changed pixels of a frame, in drawing coordinates.
RECT ChangedArea(const CFrame& frame)
{
    // The content bounds count from the frame's first pixel, so the frame's offset is added to get
    // back to the coordinates used for drawing.
    RECT bounds;
    frame.GetContentBounds(&bounds);
    return {bounds.left + frame.GetXOffset(), bounds.top + frame.GetYOffset(), bounds.right + frame.GetXOffset(),
            bounds.bottom + frame.GetYOffset()};
}

const CColor White(255, 255, 255, 255);

}  // namespace

TEST(ProxyFrame, ForwardsEverythingToItsTarget)
{
    CFrame frame;
    frame.Create(30, 20, 24);
    frame.SetOffset(3, 4);
    CProxyFrame proxy;
    proxy.SetTargetFrame(&frame);
    EXPECT_EQ(proxy.GetUnderlyingFrame(), &frame);
    EXPECT_EQ(proxy.GetWidth(), 30u);
    EXPECT_EQ(proxy.GetPixels(), frame.GetPixels());
    // The pitch counts pixels, not bytes: a row of 30 pixels at 24 bits would take at least 90
    // bytes.
    EXPECT_EQ(proxy.GetPitch(), 30u);
    EXPECT_EQ(proxy.GetXOffset(), 3);
    // The proxy reports 4 more than its target, so the sizes are not interchangeable.
    EXPECT_EQ(proxy.GetMemorySize(), frame.GetMemorySize() + 4);
    EXPECT_EQ(proxy.GetPalette(), nullptr);
    proxy.SetPixel(5, 6, &White);
    EXPECT_EQ(frame.GetPixel(5, 6), 0xFFFFFFu);
    EXPECT_TRUE(proxy.IsPixelSet(5, 6));
}

TEST(ClippedProxyFrame, LimitsDrawingToTheClipRectangle)
{
    CFrame frame;
    frame.Create(640, 480, 24);
    CClippedProxyFrame proxy;
    proxy.SetTargetFrame(&frame);
    ExpectRect(proxy.GetClipRect(), 0, 0, 640, 480);
    const RECT clip = {100, 100, 200, 150};
    proxy.SetClipRect(&clip);
    EXPECT_EQ(proxy.GetWidth(), 100u);
    EXPECT_EQ(proxy.GetHeight(), 50u);
    ExpectRect(RectOf(proxy), 100, 100, 200, 150);

    RECT all = {0, 0, 640, 480};
    proxy.FillRect(&all, &White);
    ExpectRect(ChangedArea(frame), 100, 100, 200, 150);
    ExpectRect(all, 0, 0, 640, 480);  // FillRect clips a copy
    frame.Clear();
    // Column 200 is the clip's exclusive right edge, so this pixel must be dropped. Had it been
    // drawn, the changed area below would end at 201 instead of 200.
    proxy.SetPixel(200, 120, &White);
    proxy.DrawLine(0, 120, 639, 120, &White);
    ExpectRect(ChangedArea(frame), 100, 120, 200, 121);
    CColor out(1, 2, 3, 4);
    EXPECT_FALSE(proxy.GetPixelColor(99, 120, &out));
    EXPECT_EQ(out.GetRed(), 1);  // untouched
    EXPECT_TRUE(proxy.GetPixelColor(100, 120, &out));
    EXPECT_EQ(proxy.GetPixel(99, 120), 0u);
    EXPECT_FALSE(proxy.IsPixelSet(200, 120));

    RECT rect = {50, 50, 150, 150};
    proxy.ClearRect(&rect);  // the caller's rectangle is clipped in place
    ExpectRect(rect, 100, 100, 150, 150);

    // This clip lies wholly right of the 640-pixel target. The reported rectangle collapses to
    // zero size at (700, 0), yet the width stays that of the requested clip, 800 - 700 = 100. An
    // empty area therefore has to be recognised from GetRect, not from GetWidth.
    const RECT away = {700, 0, 800, 10};
    proxy.SetClipRect(&away);
    ExpectRect(RectOf(proxy), 700, 0, 700, 0);
    EXPECT_EQ(proxy.GetWidth(), 100u);
}

TEST(ClippedProxyFrame, BlitsMoveTheSourceWithTheClippedDestination)
{
    CFrame frame;
    frame.Create(640, 480, 24);
    CClippedProxyFrame proxy;
    const RECT         clip = {100, 100, 200, 150};
    proxy.SetTargetAndClip(&frame, &clip);
    CFrame sprite;
    sprite.Create(50, 50, 24);
    FillPattern(&sprite, 7);
    RECT source = {0, 0, 50, 50};
    // Only columns 180 to 199 and rows 130 to 149 lie inside the clip, so 20 by 20 pixels remain
    // and the source rectangle is cut to match. The last one drawn, (199, 149), comes from sprite
    // pixel (19, 19).
    RECT dest   = {180, 130, 230, 180};
    EXPECT_TRUE(proxy.Blit(&sprite, &source, &dest, GetNormalBlitType()));
    ExpectRect(source, 0, 0, 20, 20);
    EXPECT_EQ(frame.GetPixel(199, 149), sprite.GetPixel(19, 19));
    EXPECT_EQ(frame.GetPixel(200, 149), 0u);

    RECT outsideSource = {0, 0, 50, 50};
    // With no overlap between destination and clip, Blit reports false.
    RECT outsideDest   = {300, 300, 350, 350};
    EXPECT_FALSE(proxy.Blit(&sprite, &outsideSource, &outsideDest, GetNormalBlitType()));
}

TEST(OffsetProxyFrame, ShiftsCoordinates)
{
    CFrame frame;
    frame.Create(100, 100, 24);
    COffsetProxyFrame proxy;
    proxy.SetTargetFrame(&frame);
    proxy.SetOffset(30, 40);
    EXPECT_EQ(proxy.GetXOffset(), 30);
    ExpectRect(RectOf(proxy), 30, 40, 130, 140);
    // The offset is subtracted on the way to the target: (35 - 30, 45 - 40) is pixel (5, 5).
    // Reading back through the proxy makes the same shift.
    proxy.SetPixel(35, 45, &White);
    EXPECT_EQ(frame.GetPixel(5, 5), 0xFFFFFFu);
    EXPECT_EQ(proxy.GetPixel(35, 45), 0xFFFFFFu);
    RECT rect = {30, 40, 32, 42};
    proxy.FillRect(&rect, &White);
    EXPECT_EQ(frame.GetPixel(1, 1), 0xFFFFFFu);
    ExpectRect(rect, 30, 40, 32, 42);
    // Both ends of a line are drawn: the end point (49, 60) lands on target pixel (19, 20).
    proxy.DrawLine(40, 60, 49, 60, &White);
    EXPECT_EQ(frame.GetPixel(19, 20), 0xFFFFFFu);
}

TEST(OffsetClippedProxyFrame, OffsetFirstThenTheClip)
{
    CFrame frame;
    frame.Create(640, 480, 24);
    COffsetClippedProxyFrame proxy(&frame);
    proxy.SetOffset(50, 20);
    const RECT clip = {0, 0, 100, 100};
    proxy.SetClipRect(&clip);
    // The limited target area (0, 0, 50, 80) is shifted back by the offset for the caller. The
    // width below still reports the unlimited clip, 100.
    ExpectRect(RectOf(proxy), 50, 20, 100, 100);  // (-50, -20, 50, 80) on the target, limited to it
    EXPECT_EQ(proxy.GetXOffset(), 50);
    EXPECT_EQ(proxy.GetWidth(), 100u);

    proxy.SetPixel(60, 30, &White);
    EXPECT_EQ(frame.GetPixel(10, 10), 0xFFFFFFu);
    proxy.SetPixel(100, 30, &White);  // target x 50: outside the clip
    EXPECT_EQ(frame.GetPixel(50, 10), 0u);
    EXPECT_EQ(proxy.GetPixel(60, 30), 0xFFFFFFu);

    RECT all = {-1000, -1000, 1000, 1000};
    proxy.FillRect(&all, &White);
    ExpectRect(ChangedArea(frame), 0, 0, 50, 80);

    // Moving the offset afterwards leaves the clip where it is on the target.
    frame.Clear();
    // The clip was converted to target coordinates when it was set, so a new offset only moves
    // later drawing. A caller who wants the clip to follow must set it again.
    proxy.SetOffset(0, 0);
    proxy.FillRect(&all, &White);
    ExpectRect(ChangedArea(frame), 0, 0, 50, 80);

    frame.Clear();
    CFrame sprite;
    sprite.Create(10, 10, 24);
    FillPattern(&sprite, 3);
    proxy.SetOffset(50, 20);
    // The sprite starts at target (45, 5) and would reach (55, 15); the clip's right edge at 50
    // leaves its first 5 columns.
    EXPECT_TRUE(proxy.BlitAt(&sprite, 95, 25, GetNormalBlitType()));
    ExpectRect(ChangedArea(frame), 45, 5, 50, 15);
}

TEST(ProxyFrame, StackedProxiesCombineTheirTransformations)
{
    CFrame frame;
    frame.Create(200, 200, 24);
    COffsetProxyFrame inner;
    inner.SetTargetFrame(&frame);
    inner.SetOffset(10, 10);
    CClippedProxyFrame outer;
    outer.SetTargetFrame(&inner);
    // The outer clip is applied first and the inner offset then takes 10 off each edge, giving 10
    // to 30 on the frame.
    const RECT clip = {20, 20, 40, 40};  // in the inner proxy's coordinates
    outer.SetClipRect(&clip);
    EXPECT_EQ(outer.GetUnderlyingFrame(), &frame);
    RECT all = {0, 0, 200, 200};
    outer.FillRect(&all, &White);
    ExpectRect(ChangedArea(frame), 10, 10, 30, 30);
}
