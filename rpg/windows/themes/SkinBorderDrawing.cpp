/*
 * Paints a skin border's background and edge into a window's drawing frame. The public functions
 * find the border's concrete type by dynamic_cast and send it to the classic or the alpha
 * routines. A classic border is drawn under the clip the frame already has, while the alpha
 * routines run inside a CParentAreaClip, which lets art reach past the window up to its parent's
 * visible area and restores the window's clip when it goes out of scope. Alpha backgrounds are
 * built from masked corners and three texture fills between them; alpha edges are built from tiled
 * strips, then corner images, then decals.
 */
#include "rpg/windows/themes/SkinBorderDrawing.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/blits/TileBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/Window.h"
#include "rpg/windows/themes/ClassicTheme.h"
#include "rpg/windows/themes/SkinBorder.h"

#include <algorithm>

namespace {

using Border = CAlphaSkinBorder;

// 16384 pixels either way: far beyond a screen, yet small enough that adding a few such distances
// to window coordinates stays well inside 32 bits.
constexpr std::int32_t kMaxSkinDistance = 1 << 14;

// The rectangle an image covers when drawn with its own offset at a point; empty without one.
RECT PlacedRect(const CFrame* image, std::int32_t x, std::int32_t y)
{
    // The empty rectangle still lies at the anchor point, so strips measured from a missing corner
    // image run to the rectangle's own corner.
    if (!image) return RECT{x, y, x, y};
    // A 16 by 16 image with offsets -4, -4 placed at (100, 50) covers (96, 46) to (112, 62).
    const std::int32_t left = x + image->GetXOffset(), top = y + image->GetYOffset();
    return RECT{left, top, left + static_cast<std::int32_t>(image->GetWidth()),
                top + static_cast<std::int32_t>(image->GetHeight())};
}

// Distances from theme data are kept within a range where rectangle sums cannot overflow.
std::int32_t Bounded(std::int32_t distance) { return std::clamp(distance, -kMaxSkinDistance, kMaxSkinDistance); }

// Crossed edges count as empty too, so callers can compute a strip or an inset without checking
// first that room is left.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give crossed edges, which IsEmpty reports as empty.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Limits drawing to the parent's visible area for as long as it lives, then gives the window
// its own clip back (the window's drawing frame; other frames keep their clip).
class CParentAreaClip {
public:
    // A frame of another kind leaves m_pFrame null, and the clip calls below then do nothing.
    CParentAreaClip(const CJWindow& window, CFrameInterface& frame)
        : m_window(window), m_pFrame(dynamic_cast<COffsetClippedProxyFrame*>(&frame))
    {
        m_area = ParentArea();
        if (m_pFrame) m_pFrame->SetClipRect(&m_area);
    }
    // Restoring here covers early returns as well, such as the one in FillAlphaBackground. Without
    // it the window's later drawing could spill over its neighbours.
    ~CParentAreaClip()
    {
        if (m_pFrame) m_pFrame->SetClipRect(&m_window.GetLocalClip());
    }
    // A copy would put the window's clip back when it died, while the first object was still
    // drawing.
    CParentAreaClip(const CParentAreaClip&)            = delete;
    CParentAreaClip& operator=(const CParentAreaClip&) = delete;

    // Narrows the clip further (within the parent's area).
    void Narrow(const RECT& rect)
    {
        // Starts from the parent's area and not from the current clip, so a second call replaces
        // the first instead of adding to it.
        const RECT narrowed = Intersect(m_area, rect);
        if (m_pFrame) m_pFrame->SetClipRect(&narrowed);
    }
    void Widen()
    {
        if (m_pFrame) m_pFrame->SetClipRect(&m_area);
    }

private:
    // The parent's clip rectangle (screen) in this window's content coordinates.
    RECT ParentArea() const
    {
        // A window without a parent is limited to its own clip rectangle.
        const CJWindow* parent = m_window.GetParent();
        const RECT      screen = parent ? parent->GetClipRect() : m_window.GetClipRect();
        // Content coordinate = screen - window left + scroll. With the window at 100, no scroll
        // and the parent's clip starting at 80, the area starts at -20, so art may reach 20 pixels
        // left of the window; scrolled by 30, it starts at 10.
        const std::int32_t dx = m_window.GetScrollX() - m_window.GetScreenRect().left;
        const std::int32_t dy = m_window.GetScrollY() - m_window.GetScreenRect().top;
        return RECT{screen.left + dx, screen.top + dy, screen.right + dx, screen.bottom + dy};
    }

    // Read again in the destructor, so the window must outlive this object.
    const CJWindow&           m_window;
    COffsetClippedProxyFrame* m_pFrame;  // null: a frame without a clip of its own
    RECT                      m_area{};
};

void FillTexture(CFrameInterface& frame, CFrame* texture, const RECT& rect)
{
    // The rectangle's corner goes along as the texture position: pieces filled separately, and the
    // corners from DrawTexturedMask, join without a seam only if they share one origin.
    if (!IsEmpty(rect)) BlitTexture(frame, texture, rect.left, rect.top, rect);
}

// The mask's alpha over the texture as it lies at the mask's place, drawn with "Normal".
void DrawTexturedMask(CFrameInterface& frame, CFrame& texture, const CFrame& mask, const RECT& place)
{
    // Being static, it is shared by successive calls, which is one reason drawing must stay on one
    // thread.
    static CFrame scratch;  // reused: corner masks are small and drawn every frame
    const std::uint32_t w = mask.GetWidth(), h = mask.GetHeight();
    // Remade only when the size or depth differs. Old contents need no clearing, because the loop
    // writes each pixel. 32 bits are needed to hold an alpha per pixel.
    if (scratch.GetWidth() != w || scratch.GetHeight() != h || scratch.GetBitsPerPixel() != 32) scratch.Create(w, h, 32);
    const std::uint32_t tw = texture.GetWidth(), th = texture.GetHeight();
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            // Only the mask's alpha is used, its colours are ignored; the texture supplies the
            // colour, and its own alpha is dropped.
            CColor alpha, colour;
            mask.GetPixelColor(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), &alpha);
            // Texture sides are powers of two: the window coordinate wraps with a mask.
            const std::int32_t tx = (place.left + static_cast<std::int32_t>(x)) & static_cast<std::int32_t>(tw - 1);
            // The bit mask also wraps negative coordinates, which occur when a corner reaches
            // above or left of the content: with a side of 64, -4 & 63 is 60, where -4 % 64 would
            // be -4. A side that is not a power of two would pick wrong texels.
            const std::int32_t ty = (place.top + static_cast<std::int32_t>(y)) & static_cast<std::int32_t>(th - 1);
            texture.GetPixelColor(tx, ty, &colour);
            colour.SetRGBA(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), alpha.GetAlpha());
            scratch.SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), &colour);
        }
    // The place already includes the mask's offset, so it is not added again.
    frame.BlitAt(&scratch, place.left, place.top, GetNormalBlitType());
}

// Expects a clip set to the parent's area and leaves it that way. The masked corners come first,
// then the band between the top and bottom corners, then the strips between the corners at the top
// and at the bottom.
void FillAlphaBackground(CParentAreaClip& clip, CFrameInterface& frame, const RECT& rect, const Border& border,
                         CFrame* texture)
{
    CFrame* masks[Border::kCornerCount];
    bool    anyMask = false;
    for (std::uint32_t c = 0; c < Border::kCornerCount; ++c) {
        masks[c] = border.GetCornerMask(static_cast<Border::ECorner>(c));
        anyMask |= masks[c] != nullptr;
    }
    // Without a texture or without a corner mask the plain rectangle is filled, and the side
    // offsets have no effect.
    if (!texture || !anyMask) {
        if (texture)
            FillTexture(frame, texture, rect);
        else
            frame.FillRectXY(rect.left, rect.top, rect.right, rect.bottom, &border.GetBackgroundColour());
        return;
    }

    // Positive offsets push a side outward and negative ones pull it in: a left edge at 10 with an
    // offset of 4 moves to 6.
    const RECT outer{rect.left - Bounded(border.m_nLeftOffset), rect.top - Bounded(border.m_nTopOffset),
                     rect.right + Bounded(border.m_nRightOffset), rect.bottom + Bounded(border.m_nBottomOffset)};
    // In the order of ECorner. Masks hang on the rectangle's corners, not on the outer extent, and
    // the right and bottom anchors lie just past the last pixel, so a mask needs negative offsets
    // there to lie inside.
    const POINT anchors[] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom},
                             {rect.right, rect.bottom}};
    RECT placed[Border::kCornerCount];
    clip.Narrow(outer);  // a mask larger than the rectangle is cut at the border's extent
    for (std::uint32_t c = 0; c < Border::kCornerCount; ++c) {
        placed[c] = PlacedRect(masks[c], anchors[c].x, anchors[c].y);
        if (masks[c] && !IsEmpty(placed[c])) DrawTexturedMask(frame, *texture, *masks[c], placed[c]);
    }
    clip.Widen();

    // The middle band starts below the lower of the two top masks. In a rectangle from 0 to 100,
    // masks 16 high placed at -4 end at 12; bottom masks starting at 88 then give a full-width
    // band from 12 to 88.
    const std::int32_t topEdge = std::max(masks[Border::kTopLeft] ? placed[Border::kTopLeft].bottom : rect.top,
                                          masks[Border::kTopRight] ? placed[Border::kTopRight].bottom : rect.top);
    const std::int32_t bottomEdge =
        std::min(masks[Border::kBottomLeft] ? placed[Border::kBottomLeft].top : rect.bottom,
                 masks[Border::kBottomRight] ? placed[Border::kBottomRight].top : rect.bottom);
    // When the rectangle is so low that the masks pass each other, the band becomes empty and the
    // bottom strip starts at topEdge. With 20 and 14 both meet at 20, so the strips do not cover
    // the same rows twice, which would show with a translucent texture.
    const std::int32_t middleBottom = std::max(topEdge, bottomEdge);
    FillTexture(frame, texture, RECT{outer.left, topEdge, outer.right, middleBottom});
    // A missing mask leaves the strip ending at the rectangle's side, not at the outer extent.
    const std::int32_t topLeftEnd   = masks[Border::kTopLeft] ? placed[Border::kTopLeft].right : rect.left;
    const std::int32_t topRightEnd  = masks[Border::kTopRight] ? placed[Border::kTopRight].left : rect.right;
    FillTexture(frame, texture, RECT{topLeftEnd, outer.top, topRightEnd, topEdge});
    const std::int32_t bottomLeftEnd  = masks[Border::kBottomLeft] ? placed[Border::kBottomLeft].right : rect.left;
    const std::int32_t bottomRightEnd = masks[Border::kBottomRight] ? placed[Border::kBottomRight].left : rect.right;
    FillTexture(frame, texture, RECT{bottomLeftEnd, middleBottom, bottomRightEnd, outer.bottom});
}

// The bevel lies wholly inside the rectangle, whose right and bottom are exclusive. The top colour
// owns the top-right and bottom-left corner pixels: for (0, 0) to (10, 10) the bottom outer row
// runs from x = 1 to 9 and the right column from y = 1 to 8.
void DrawClassicEdge(CFrameInterface& frame, const RECT& r, const CClassicSkinBorder& border)
{
    const std::int32_t l = r.left, t = r.top, right = r.right, b = r.bottom;
    frame.FillRectXY(l, t, right, t + 1, &border.m_topOuter);
    frame.FillRectXY(l, t, l + 1, b, &border.m_topOuter);
    frame.FillRectXY(right - 1, t + 1, right, b - 1, &border.m_bottomOuter);
    frame.FillRectXY(l + 1, b - 1, right, b, &border.m_bottomOuter);
    // The second ring repeats the pattern one pixel further in.
    frame.FillRectXY(l + 1, t + 1, right - 1, t + 2, &border.m_topInner);
    frame.FillRectXY(l + 1, t + 1, l + 2, b - 1, &border.m_topInner);
    frame.FillRectXY(right - 2, t + 2, right - 1, b - 2, &border.m_bottomInner);
    frame.FillRectXY(l + 2, b - 2, right - 1, b - 1, &border.m_bottomInner);
}

// Repeats the image along the strip (whole copies side by side).
void TileStrip(CFrameInterface& frame, CFrame* image, const RECT& strip)
{
    // Corner images that meet or overlap leave crossed edges here, and the strip is then skipped.
    if (!image || IsEmpty(strip)) return;
    RECT source{0, 0, static_cast<std::int32_t>(image->GetWidth()), static_cast<std::int32_t>(image->GetHeight())};
    RECT dest = strip;
    frame.Blit(image, &source, &dest, GetTileBlitType());
}

void DrawAlphaEdge(CFrameInterface& frame, const RECT& r, const Border& border, bool specialTopRight)
{
    CFrame* topLeft = border.GetHighlight(Border::kHighlightTopLeft);
    // The top-left image switches the whole edge on: without it no strip, corner or decal is
    // drawn.
    if (!topLeft) return;
    CFrame* topRight = border.GetHighlight(Border::kHighlightTopRight);
    // Falls back to the ordinary top-right image when the border names no special one.
    if (specialTopRight && border.GetSpecialTopRight()) topRight = border.GetSpecialTopRight();
    CFrame* bottomLeft  = border.GetHighlight(Border::kHighlightBottomLeft);
    CFrame* bottomRight = border.GetHighlight(Border::kHighlightBottomRight);
    const std::int32_t l = r.left, t = r.top, right = r.right, b = r.bottom;
    // Measured before drawing, because the strips end where the corner images begin. Missing
    // images are fine here, as PlacedRect accepts null.
    const RECT tl = PlacedRect(topLeft, l, t), tr = PlacedRect(topRight, right, t);
    const RECT bl = PlacedRect(bottomLeft, l, b), br = PlacedRect(bottomRight, right, b);
    const bool overlap = border.m_bOverlapCorners;

    CFrame* top = border.GetHighlight(Border::kHighlightTopCentre);
    const RECT topImage = PlacedRect(top, l, t);
    // A strip starts on the last column of the corner image before it, or at the side itself when
    // corners overlap. With the left corner ending at 12, the right one starting at 88 and an
    // overlap of 3, the top strip runs from 8 to 91.
    const std::int32_t topFrom = (overlap ? l : tl.right - 1) - Bounded(border.m_nTopOverlap);
    const std::int32_t topTo   = (overlap ? right : tr.left) + Bounded(border.m_nTopOverlap);
    TileStrip(frame, top, RECT{topFrom, topImage.top, topTo, topImage.bottom});

    CFrame* bottom = border.GetHighlight(Border::kHighlightBottomCentre);
    const RECT bottomImage = PlacedRect(bottom, l, b);
    // The top overlap amount does not apply here or to the side strips.
    TileStrip(frame, bottom, RECT{overlap ? l : bl.right - 1, bottomImage.top, overlap ? right : br.left, bottomImage.bottom});

    CFrame* left = border.GetHighlight(Border::kHighlightCentreLeft);
    const RECT leftImage = PlacedRect(left, l, t);
    TileStrip(frame, left, RECT{leftImage.left, overlap ? t : tl.bottom - 1, leftImage.right, overlap ? b : bl.top});

    CFrame* rightEdge = border.GetHighlight(Border::kHighlightCentreRight);
    // This strip is drawn one pixel left of where its offset places it, with its width kept: an
    // image placed at 92 to 100 is tiled over 91 to 99.
    const RECT rightImage = PlacedRect(rightEdge, right, t);
    TileStrip(frame, rightEdge,
              RECT{rightImage.left - 1, overlap ? t : tr.bottom - 1, rightImage.right - 1, overlap ? b : br.top});

    CNormalBlitType* normal = GetNormalBlitType();
    // Corners go over the strips, which may run beneath them when corners overlap. BlitAt gets the
    // bare corner point, since the images are placed by their own offsets.
    frame.BlitAt(topLeft, l, t, normal);
    if (topRight) frame.BlitAt(topRight, right, t, normal);
    if (bottomLeft) frame.BlitAt(bottomLeft, l, b, normal);
    if (bottomRight) frame.BlitAt(bottomRight, right, b, normal);

    // The middle of each side is an anchor, not a centred position: a decal 40 wide needs an x
    // offset of -20 to sit centred on the top edge. Decals come last and so cover strips and
    // corners.
    const std::int32_t cx = l + (right - l) / 2, cy = t + (b - t) / 2;
    if (CFrame* decal = border.GetDecal(Border::kDecalTop)) frame.BlitAt(decal, cx, t, normal);
    if (CFrame* decal = border.GetDecal(Border::kDecalBottom)) frame.BlitAt(decal, cx, b, normal);
    if (CFrame* decal = border.GetDecal(Border::kDecalLeft)) frame.BlitAt(decal, l, cy, normal);
    if (CFrame* decal = border.GetDecal(Border::kDecalRight)) frame.BlitAt(decal, right, cy, normal);
}

} // namespace

void FillSkinBorderBackground(const CJWindow& window, CFrameInterface& frame, const RECT& rect,
                              const CSkinBorder& border)
{
    CFrame* texture = border.GetBackgroundTexture();
    if (const auto* classic = dynamic_cast<const CClassicSkinBorder*>(&border)) {
        // Inset on all four sides: a margin of 2 turns 0 to 100 into 2 to 98, and a negative
        // margin enlarges the fill. A margin that uses up the rectangle leaves nothing to draw.
        const std::int32_t m = Bounded(classic->m_nTextureMargin);
        const RECT inner{rect.left + m, rect.top + m, rect.right - m, rect.bottom - m};
        if (texture)
            FillTexture(frame, texture, inner);
        else if (!IsEmpty(inner))
            frame.FillRectXY(inner.left, inner.top, inner.right, inner.bottom, &border.GetBackgroundColour());
        return;
    }
    // Made only after the classic branch has returned, so a classic fill keeps the clip the frame
    // came with. It lasts to the end of the function.
    CParentAreaClip clip(window, frame);
    if (const auto* alpha = dynamic_cast<const Border*>(&border))
        FillAlphaBackground(clip, frame, rect, *alpha, texture);
    else if (texture)
        FillTexture(frame, texture, rect);
    else
        frame.FillRectXY(rect.left, rect.top, rect.right, rect.bottom, &border.GetBackgroundColour());
}

void DrawSkinBorderEdge(const CJWindow& window, CFrameInterface& frame, const RECT& rect,
                        const CSkinBorder& border, bool specialTopRight)
{
    if (const auto* classic = dynamic_cast<const CClassicSkinBorder*>(&border)) {
        DrawClassicEdge(frame, rect, *classic);
        return;
    }
    const auto* alpha = dynamic_cast<const Border*>(&border);
    // A border of neither concrete type has a background but no edge.
    if (!alpha) return;
    CParentAreaClip clip(window, frame);
    DrawAlphaEdge(frame, rect, *alpha, specialTopRight);
}

// The background has to come first, as the edge art would be covered by it. Each step sets and
// restores its own clip, so the two can also be called separately.
void DrawSkinBorder(const CJWindow& window, CFrameInterface& frame, const RECT& rect, const CSkinBorder& border,
                    bool fillBackground, bool specialTopRight)
{
    if (fillBackground) FillSkinBorderBackground(window, frame, rect, border);
    DrawSkinBorderEdge(window, frame, rect, border, specialTopRight);
}
