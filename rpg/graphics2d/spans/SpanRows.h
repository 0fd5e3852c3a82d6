#pragma once
// Plain pixel addressing for drawing routines: walks the rows of a source rectangle and the
// matching destination rectangle (pixel coordinates, the destination already clipped) and hands
// each pair of row starts to a row function. Pixel (x, y) lies at pixels + (rowOffsets[y] + x) x
// bytes per pixel, rows a pitch apart. Nothing is called for an empty rectangle or a frame
// without pixels. A frame's blit clips only its destination, so a destination larger than the
// source rectangle, or a source rectangle reaching outside the source, is cut to what the source
// holds: the walk never reads past the source.

#include "platform/win32/Win32Types.h"
#include "rpg/graphics2d/FrameInterface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

// One frame's rectangle, its fields read once: RowStart(k) is the address of pixel (left, top + k).
// The frame is any CFrameInterface; a CFrame's fields are read without calls.
template <class Byte>
class SpanRowAddresser {
public:
    template <class Frame>
    SpanRowAddresser(const Frame* frame, Byte* pixels, const RECT* rect)
        : m_pixels(pixels), m_rows(frame->GetRowOffsets() + rect->top), m_left(rect->left),
          m_bytes(frame->GetBytesPerPixel())
    {
    }
    Byte* RowStart(std::int32_t k) const { return m_pixels + (std::size_t{m_rows[k]} + m_left) * m_bytes; }
    // RowStart for a caller that knows the frame's pixel size: no multiply, one register fewer in
    // its loop.
    template <std::size_t Bytes>
    Byte* RowStartOf(std::int32_t k) const
    {
        return m_pixels + (std::size_t{m_rows[k]} + m_left) * Bytes;
    }

private:
    Byte*                m_pixels;  // borrowed: the frame's
    const std::uint32_t* m_rows;  // borrowed: the frame's
    std::int32_t         m_left;
    std::size_t          m_bytes;
};

// The two rectangles cut to the part that the source rectangle, the source frame and the
// destination rectangle all cover, kept the same size; false when nothing is left.
inline bool FitSpanRects(const CFrameInterface* source, RECT& from, RECT& to)
{
    const std::int32_t skipX = from.left < 0 ? -from.left : 0;
    const std::int32_t skipY = from.top < 0 ? -from.top : 0;
    from.left += skipX;
    from.top += skipY;
    to.left += skipX;
    to.top += skipY;
    const std::int32_t width = std::min({to.right - to.left, from.right - from.left,
                                         static_cast<std::int32_t>(source->GetWidth()) - from.left});
    const std::int32_t height = std::min({to.bottom - to.top, from.bottom - from.top,
                                          static_cast<std::int32_t>(source->GetHeight()) - from.top});
    if (width <= 0 || height <= 0)
        return false;
    from.right = from.left + width;
    to.right = to.left + width;
    from.bottom = from.top + height;
    to.bottom = to.top + height;
    return true;
}

// The rectangles cut by FitSpanRects and their addressers; empty when nothing is left to draw
// or a frame has no pixels.
struct FittedSpanRects {
    SpanRowAddresser<const std::uint8_t> m_from;
    SpanRowAddresser<std::uint8_t>       m_to;
    std::int32_t                         m_width, m_height;
};
inline std::optional<FittedSpanRects> FitSpanRows(const CFrameInterface* source, const RECT* sourceRect,
                                                  CFrameInterface* dest, const RECT* destRect)
{
    const std::uint8_t* sourcePixels = source->GetPixels();
    std::uint8_t*       destPixels   = dest->GetPixels();
    RECT                fromRect = *sourceRect, toRect = *destRect;
    if (sourcePixels == nullptr || destPixels == nullptr || !FitSpanRects(source, fromRect, toRect))
        return std::nullopt;
    return FittedSpanRects{SpanRowAddresser<const std::uint8_t>(source, sourcePixels, &fromRect),
                           SpanRowAddresser<std::uint8_t>(dest, destPixels, &toRect), toRect.right - toRect.left,
                           toRect.bottom - toRect.top};
}

template <class RowFunction>
void ForEachSpanRow(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, RowFunction row)
{
    const std::optional<FittedSpanRects> rects = FitSpanRows(source, sourceRect, dest, destRect);
    if (!rects)
        return;
    for (std::int32_t k = 0; k < rects->m_height; ++k)
        row(rects->m_to.RowStart(k), rects->m_from.RowStart(k), static_cast<std::uint32_t>(rects->m_width));
}

// As ForEachSpanRow, for run functions that treat every pixel on its own: when both rectangles
// span whole rows (each frame's pitch equals the width), their rows lie back to back and the
// function is called once, with the whole rectangle as one run of width x height pixels.
template <class RunFunction>
void ForEachSpanRun(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, RunFunction run)
{
    const std::int32_t width  = destRect->right - destRect->left;
    const std::int32_t height = destRect->bottom - destRect->top;
    const std::uint8_t* sourcePixels = source->GetPixels();
    std::uint8_t*       destPixels   = dest->GetPixels();
    // Whole rows of both frames, so the rectangles are equal and inside the source.
    const bool backToBack = width > 0 && height > 1 && source->GetPitch() == static_cast<std::uint32_t>(width) &&
                            dest->GetPitch() == static_cast<std::uint32_t>(width) &&
                            sourceRect->right - sourceRect->left == width &&
                            sourceRect->bottom - sourceRect->top == height && sourceRect->left == 0 &&
                            sourceRect->top >= 0 && sourceRect->bottom <= static_cast<std::int32_t>(source->GetHeight());
    if (!backToBack || sourcePixels == nullptr || destPixels == nullptr) {
        ForEachSpanRow(source, sourceRect, dest, destRect, run);
        return;
    }
    // Frame sides are 16-bit, so the pixel count of a whole frame fits 32 bits.
    run(SpanRowAddresser<std::uint8_t>(dest, destPixels, destRect).RowStart(0),
        SpanRowAddresser<const std::uint8_t>(source, sourcePixels, sourceRect).RowStart(0),
        static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height));
}

// As ForEachSpanRow, for functions that take the whole rectangle at once: block(dest, destPitch,
// source, sourcePitch, width, height) gets the first row of each side and the bytes from one row
// to the next.
template <class BlockFunction>
void ForEachSpanBlock(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, BlockFunction block)
{
    const std::optional<FittedSpanRects> rects = FitSpanRows(source, sourceRect, dest, destRect);
    if (!rects)
        return;
    block(rects->m_to.RowStart(0), std::size_t{dest->GetPitch()} * dest->GetBytesPerPixel(), rects->m_from.RowStart(0),
          std::size_t{source->GetPitch()} * source->GetBytesPerPixel(), static_cast<std::uint32_t>(rects->m_width),
          static_cast<std::uint32_t>(rects->m_height));
}
