#pragma once
// Plain pixel addressing for drawing routines: walks the rows of a source rectangle and the
// matching destination rectangle (equal size, pixel coordinates, already clipped) and hands each
// pair of row starts to a row function. Pixel (x, y) lies at pixels + (rowOffsets[y] + x) x bytes
// per pixel. Nothing is called for an empty rectangle or a frame without pixels.

#include "platform/win32/Win32Types.h"
#include "rpg/graphics2d/FrameInterface.h"

#include <cstddef>
#include <cstdint>

template <class RowFunction>
void ForEachSpanRow(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, RowFunction row)
{
    const std::int32_t width  = destRect->right - destRect->left;
    const std::int32_t height = destRect->bottom - destRect->top;
    const std::uint8_t* sourcePixels = source->GetPixels();
    std::uint8_t*       destPixels   = dest->GetPixels();
    if (width <= 0 || height <= 0 || sourcePixels == nullptr || destPixels == nullptr)
        return;
    const std::size_t    sourceBytes = source->GetBytesPerPixel();
    const std::size_t    destBytes   = dest->GetBytesPerPixel();
    const std::uint32_t* sourceRows  = source->GetRowOffsets();
    const std::uint32_t* destRows    = dest->GetRowOffsets();
    for (std::int32_t k = 0; k < height; ++k) {
        const std::size_t sourceIndex = std::size_t{sourceRows[sourceRect->top + k]} + sourceRect->left;
        const std::size_t destIndex   = std::size_t{destRows[destRect->top + k]} + destRect->left;
        row(destPixels + destIndex * destBytes, sourcePixels + sourceIndex * sourceBytes,
            static_cast<std::uint32_t>(width));
    }
}
