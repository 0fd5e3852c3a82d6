/*
 * Puts HUD windows into the session's back buffer in two passes. CHudBackBufferPicture::Put
 * composes a window into m_Picture, compares it with m_Put, and calls DrawIntoMapBackBuffer once
 * for the dirty cells and, if something differs, once more for every buffer. Offsets and clips on
 * proxy frames translate between window, screen and picture coordinates.
 */
#include "rpg/screens/hud/HudMapFrame.h"

#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/windows/base/Window.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>
#include <cstring>

namespace {

CDirtyRectFrame* SessionBackBuffer()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetDirtyRectFrame() : nullptr;
}

std::uint8_t* Row(const CFrame& frame, std::uint32_t y)
{
    // The pitch counts pixels, so it is multiplied by the pixel size: with a pitch of 800 and 2
    // bytes per pixel, row 3 starts at byte 4800. The widening comes first, so the product is
    // formed in std::size_t.
    return frame.GetPixels() + std::size_t{y} * frame.GetPitch() * frame.GetBytesPerPixel();
}

// The smallest rectangle holding every pixel in which two frames of one size and depth differ;
// empty (right at 0) when they are alike.
RECT DifferingArea(const CFrame& a, const CFrame& b)
{
    const std::uint32_t width = a.GetWidth();
    const std::uint32_t bytes = a.GetBytesPerPixel();
    // The bounds start inside out, so the first differing row sets them all. Any such row makes
    // right at least 1, which is why 0 can mean that nothing differs.
    std::uint32_t       left = width, right = 0, top = a.GetHeight(), bottom = 0;
    for (std::uint32_t y = 0; y < a.GetHeight(); ++y) {
        const std::uint8_t* rowA = Row(a, y);
        const std::uint8_t* rowB = Row(b, y);
        if (std::memcmp(rowA, rowB, std::size_t{width} * bytes) == 0) continue;
        // The rows are known to differ, so both scans stop without a bounds check. If pixels 3 and
        // 5 of an 8-pixel row differ, first stops at 3 and last at 6, one past the final
        // difference.
        std::uint32_t first = 0, last = width;
        while (std::memcmp(rowA + first * bytes, rowB + first * bytes, bytes) == 0) ++first;
        while (std::memcmp(rowA + (last - 1) * bytes, rowB + (last - 1) * bytes, bytes) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right == 0) return RECT{};
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
}

bool SameShape(const CFrame& a, const CFrame& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() && a.GetBitsPerPixel() == b.GetBitsPerPixel();
}

void CopyPixels(const CFrame& from, CFrame& to)
{
    // Rows are copied one by one, since the two frames may have different pitches.
    if (!SameShape(from, to)) to.Create(from.GetWidth(), from.GetHeight(), from.GetBitsPerPixel());
    for (std::uint32_t y = 0; y < from.GetHeight(); ++y)
        std::memcpy(Row(to, y), Row(from, y), std::size_t{from.GetWidth()} * from.GetBytesPerPixel());
}

}  // namespace

bool DrawIntoMapBackBuffer(const CJWindow& window, bool changed, const std::function<void(CFrameInterface&)>& draw)
{
    CDirtyRectFrame* map = SessionBackBuffer();
    if (!map) return false;
    // The tracking mode is bound to this scope, so it covers the draw call below.
    const CScopedDirtyTracking tracking(map, changed ? CDirtyRectFrame::kTrackEveryBuffer
                                                     : CDirtyRectFrame::kTrackInDirtyCellsOnly);
    COffsetClippedProxyFrame onWindow(map);
    const RECT&              place = window.GetScreenRect();
    // The negated offset moves the window's own 0, 0 to its screen place: for a window at 100,
    // 436, drawing at 0, 0 lands at 100, 436.
    onWindow.SetOffset(-place.left, -place.top);
    const RECT whole{0, 0, window.GetWidth(), window.GetHeight()};
    onWindow.SetClipRect(&whole);
    draw(onWindow);
    return true;
}

void DrawChildrenAboveLowerRows(CJWindow& window, const COffsetClippedProxyFrame& frame)
{
    const RECT& place = window.GetScreenRect();
    // For a window reaching down to row 600, the clip ends at 600 - 164 = 436. A window no taller
    // than the lower rows draws nothing here.
    const RECT  above{place.left, place.top, place.right, place.bottom - kHudLowerRows};
    CFrameInterface* screen = frame.GetTargetFrame();
    if (!screen || above.bottom <= above.top) return;
    COffsetClippedProxyFrame clipped(screen);
    clipped.SetClipRect(&above);
    // Each child sets this proxy to its own place and clip; the one beneath keeps them above.
    COffsetClippedProxyFrame children(&clipped);
    // The qualified call runs the base class's Draw even where the window's class overrides it.
    window.CJWindow::Draw(children);
}

bool CHudBackBufferPicture::Put(CJWindow& window, bool changed, const std::function<void(CFrameInterface&)>& background)
{
    const CDirtyRectFrame* map = SessionBackBuffer();
    if (!map) return false;
    // A window without width or height still gets a frame of at least one pixel each way.
    const auto width = static_cast<std::uint32_t>(std::max(window.GetWidth(), 1));
    const auto height = static_cast<std::uint32_t>(std::max(window.GetHeight(), 1));
    if (m_Picture.GetWidth() != width || m_Picture.GetHeight() != height ||
        m_Picture.GetBitsPerPixel() != map->GetBitsPerPixel())
        m_Picture.Create(width, height, map->GetBitsPerPixel());
    // The frame is reused, so pixels that the background and children leave untouched would
    // otherwise remain from the previous composition.
    m_Picture.Clear();
    {
        COffsetClippedProxyFrame own(&m_Picture);
        background(own);
        // The children draw at their screen places: this proxy takes those to the picture's.
        COffsetClippedProxyFrame screen(&m_Picture);
        const RECT& place = window.GetScreenRect();
        // This is the reverse of the offset in DrawIntoMapBackBuffer: screen point 100, 436 of a
        // window placed there becomes 0, 0 in the picture.
        screen.SetOffset(place.left, place.top);
        const RECT whole{place.left, place.top, place.left + static_cast<LONG>(width), place.top + static_cast<LONG>(height)};
        screen.SetClipRect(&whole);
        COffsetClippedProxyFrame children(&screen);
        window.CJWindow::Draw(children);
    }
    // The shape test also guards DifferingArea, which walks both frames with the first one's size.
    // After a resize the whole picture is sent instead.
    const bool all = changed || !m_bPut || !SameShape(m_Picture, m_Put);
    const RECT area = all ? RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)} : DifferingArea(m_Picture, m_Put);
    DrawIntoMapBackBuffer(window, false, [this](CFrameInterface& frame) { frame.BlitAt(&m_Picture, 0, 0, GetNormalBlitType()); });
    // An empty area means that m_Put already equals the picture, so both the second pass and the
    // copy are skipped.
    if (area.right > area.left) {
        DrawIntoMapBackBuffer(window, true, [&](CFrameInterface& frame) {
            RECT source = area, destination = area;
            frame.Blit(&m_Picture, &source, &destination, GetNormalBlitType());
        });
        CopyPixels(m_Picture, m_Put);
    }
    m_bPut = true;
    return true;
}
