/*
 * Gives the optional queries their default answers and builds the convenience drawing calls on the
 * virtual primitives, so an override of Blit, DrawLine or FillRect also changes what these helpers
 * draw. Blit helpers derive both rectangles from the source's own drawing rectangle, and the
 * clipped one trims them as a pair first. Line clipping for whole-pixel and float coordinates runs
 * through one template that differs only in coordinate type and rounding. Nothing here keeps state
 * between calls.
 */
#include "rpg/graphics2d/FrameInterface.h"

#include "rpg/graphics2d/runlength/RunLengthFramePixels.h"

#include <cmath>

IMPLEMENT_ABSTRACT_CLASS_INFO(CFrameInterface, CObject, 2.0f)
void CFrameInterface::RegisterProperties(CClassInfo&) {}

CFrameInterface* CFrameInterface::GetUnderlyingFrame()
{
    return this;
}

CFrame* CFrameInterface::AsFrame()
{
    return nullptr;
}

const CFrame* CFrameInterface::AsFrame() const
{
    return nullptr;
}

CPalette* CFrameInterface::GetPalette() const
{
    return nullptr;
}

bool CFrameInterface::HasPalette() const
{
    return false;
}

const CRunLengthMask* CFrameInterface::GetRunLengthMask() const
{
    return nullptr;
}

bool CFrameInterface::GetBlitTarget(SBlitTarget*)
{
    return false;
}

std::uint32_t CFrameInterface::ExtensionHook1(std::uint32_t)
{
    return 0;
}

std::uint32_t CFrameInterface::ExtensionHook2(std::uint32_t)
{
    return 0;
}

bool CFrameInterface::BlitAt(const CFrameInterface* source, std::int32_t x, std::int32_t y, CBlitType* blitType)
{
    RECT sourceRect;
    source->GetRect(&sourceRect);
    // The source rectangle already contains the source's offsets, so they carry over into the
    // destination: a left edge of 3 drawn at x = 100 lands at 103.
    RECT destRect = {sourceRect.left + x, sourceRect.top + y, sourceRect.right + x, sourceRect.bottom + y};
    return Blit(source, &sourceRect, &destRect, blitType);
}

void CFrameInterface::BlitAtClipped(const CFrameInterface* source, std::int32_t x, std::int32_t y, const RECT* clip,
                                    CBlitType* blitType)
{
    RECT sourceRect;
    source->GetRect(&sourceRect);
    RECT destRect = {sourceRect.left + x, sourceRect.top + y, sourceRect.right + x, sourceRect.bottom + y};
    // Both rectangles must shrink together or the image would shift. With source columns 0 to 10,
    // x = -4 and a clip starting at 0, the destination -4..6 becomes 0..6 and the source becomes
    // 4..10.
    if (ClipBlitRects(clip, &sourceRect, &destRect))
        Blit(source, &sourceRect, &destRect, blitType);
}

void CFrameInterface::DrawRect(const RECT* rect, const CColor* color)
{
    DrawBevelRect(rect, color, color);
}

void CFrameInterface::DrawRectXY(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                 const CColor* color)
{
    const RECT rect = {left, top, right, bottom};
    DrawRect(&rect, color);
}

void CFrameInterface::DrawBevelRect(const RECT* rect, const CColor* topLeft, const CColor* bottomRight)
{
    // DrawLine includes both end points while RECT excludes its far edges, hence the - 1: a
    // rectangle 0, 0, 10, 5 is outlined through column 9 and row 4.
    const std::int32_t l = rect->left, t = rect->top, r = rect->right - 1, b = rect->bottom - 1;
    DrawLine(l, t, r, t, topLeft);
    DrawLine(l, b, r, b, bottomRight);
    // Drawn after the bottom edge, so the bottom-left corner ends in the topLeft colour; the right
    // edge comes last and gives the top-right corner to bottomRight.
    DrawLine(l, t, l, b, topLeft);
    DrawLine(r, t, r, b, bottomRight);
}

void CFrameInterface::FillRectXY(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                 const CColor* color)
{
    RECT rect = {left, top, right, bottom};
    FillRect(&rect, color);
}

void CFrameInterface::DrawLinePts(const POINT* a, const POINT* b, const CColor* color)
{
    DrawLine(a->x, a->y, b->x, b->y, color);
}

void CFrameInterface::DrawLineFloatPts(const FloatPoint* a, const FloatPoint* b, const CColor* color)
{
    DrawLineFloat(a->x, a->y, b->x, b->y, color);
}

void CFrameInterface::RemapRectXY(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                  const CPalette* remap)
{
    // Only reversed bounds stop here; equal bounds still reach RemapRect as an empty rectangle.
    if (left > right || top > bottom)
        return;
    RECT rect = {left, top, right, bottom};
    RemapRect(&rect, remap);
}

void CFrameInterface::DrawFrameOutline(const CFrameInterface* source, std::int32_t x, std::int32_t y,
                                       const CColor* color)
{
    // Adding the offsets puts the outline where BlitAt would place the image for the same x and y.
    x += source->GetXOffset();
    y += source->GetYOffset();
    if (IsRunLengthFrame(source)) {
        DrawRunLengthSilhouette(this, *source, x, y, color);
        return;
    }
    const std::int32_t w = static_cast<std::int32_t>(source->GetWidth());
    const std::int32_t h = static_cast<std::int32_t>(source->GetHeight());
    DrawLine(x, y, x + w, y, color);
    DrawLine(x + w, y, x + w, y + h, color);
    DrawLine(x + w, y + h, x, y + h, color);
    DrawLine(x, y + h, x, y, color);
}

bool IsRunLengthFrame(const CFrameInterface* frame)
{
    return (frame->GetFormatFlags() & FrameRunLengthBits) != 0;
}

bool ClipRect(const RECT* clip, RECT* rect)
{
    // ClipBlitRects always moves a second rectangle along, so a throwaway copy takes that part.
    // The caller's rect may be changed even when the answer is false.
    RECT ignored = *rect;
    return ClipBlitRects(clip, &ignored, rect);
}

namespace {

// The outcode clipper, shared by the integer and float forms. Coord is the coordinate type;
// Inner is how far inside the far edges the clipped points land (1 for whole pixels, 1.0 for
// floats); Truncate turns a computed float into a coordinate (or a value outside every clip).
template <class Coord, class Rect, class Truncate>
bool ClipSegment(const Rect& clip, Coord inner, Coord* x1, Coord* y1, Coord* x2, Coord* y2, Truncate truncate)
{
    auto outcode = [&](Coord x, Coord y) {
        int code = 0;
        if (y < clip.top)
            code |= 1;
        if (x >= clip.right)
            code |= 2;
        if (y >= clip.bottom)
            code |= 4;
        if (x < clip.left)
            code |= 8;
        return code;
    };
    auto inside = [&](Coord x, Coord y) {
        return clip.left <= x && x < clip.right && clip.top <= y && y < clip.bottom;
    };
    const int code1 = outcode(*x1, *y1);
    const int code2 = outcode(*x2, *y2);
    if ((code1 | code2) == 0)
        return true;
    // Both ends lie beyond the same edge, so no part of the segment can cross the clip.
    if ((code1 & code2) != 0)
        return false;

    // Moves (x, y) onto the clip rectangle along the line through the other end point as given.
    auto move = [&](int code, Coord& x, Coord& y, Coord otherX, Coord otherY) {
        if (code == 0)
            return;
        // Far edges are exclusive, so clipped points land inner short of them. With a clip of
        // 0..100, the end (150, 75) of a line from (50, 25) has slope 0.5 and moves to x = 99, y =
        // 49.
        const Coord top = clip.top, bottom = clip.bottom - inner, left = clip.left, right = clip.right - inner;
        // Vertical and horizontal lines are settled first because the slope below divides by the x
        // difference and is itself a divisor. The shared coordinate is within the clip, since
        // otherwise both ends would have been rejected above.
        if (x == otherX) {
            y = y < clip.top ? top : bottom;
            return;
        }
        if (y == otherY) {
            x = x < clip.left ? left : right;
            return;
        }
        const float m = (static_cast<float>(y) - static_cast<float>(otherY)) /
                        (static_cast<float>(x) - static_cast<float>(otherX));
        const float b = static_cast<float>(y) - static_cast<float>(x) * m;
        // An end beyond a corner has two bits set, so a crossing is taken only if it lies within
        // the clip; otherwise the next edge is tried. The left edge comes last and leaves its
        // check to the caller.
        if (code & 1) {
            const Coord cx = truncate((static_cast<float>(top) - b) / m);
            if (inside(cx, top)) {
                x = cx, y = top;
                return;
            }
        }
        if (code & 2) {
            const Coord cy = truncate(static_cast<float>(right) * m + b);
            if (inside(right, cy)) {
                x = right, y = cy;
                return;
            }
        }
        if (code & 4) {
            const Coord cx = truncate((static_cast<float>(bottom) - b) / m);
            if (inside(cx, bottom)) {
                x = cx, y = bottom;
                return;
            }
        }
        if (code & 8) {
            x = left;
            y = truncate(static_cast<float>(left) * m + b);
        }
    };

    Coord nx1 = *x1, ny1 = *y1, nx2 = *x2, ny2 = *y2;
    // Each end is moved using the other end's original position, so rounding in the first move
    // cannot tilt the second.
    move(code1, nx1, ny1, *x2, *y2);
    move(code2, nx2, ny2, *x1, *y1);
    // Catches segments that pass a corner without entering: from (-50, 20) to (20, -50) the left
    // edge is met at y = -30, above a clip starting at 0.
    if (!inside(nx1, ny1) || !inside(nx2, ny2))
        return false;
    *x1 = nx1, *y1 = ny1, *x2 = nx2, *y2 = ny2;
    return true;
}

// Truncation toward zero; values beyond the 32-bit range (or not numbers) become a coordinate
// that lies outside every clip rectangle.
std::int32_t TruncateToCoordinate(float v)
{
    // The negated test also catches NaN, which fails every comparison; converting such values to
    // an integer would be undefined.
    if (!(v > -2147483520.0f && v < 2147483520.0f))
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace

bool ClipLine(const RECT* clip, std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2)
{
    return ClipSegment<std::int32_t>(*clip, 1, x1, y1, x2, y2, TruncateToCoordinate);
}

bool ClipLineFloat(const FloatRect* clip, float* x1, float* y1, float* x2, float* y2)
{
    // Ends already inside stay as given, even at 99.5 in a clip ending at 100, while moved ends
    // stop at 99.
    return ClipSegment<float>(*clip, 1.0f, x1, y1, x2, y2, [](float v) { return v; });
}
