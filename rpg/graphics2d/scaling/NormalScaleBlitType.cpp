#include "rpg/graphics2d/scaling/NormalScaleBlitType.h"

#include "rpg/graphics2d/BlitTables.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/graphics2d/ScreenPalette.h"

#include <algorithm>
#include <cstring>

namespace {

// Walks the destination rectangle and hands each pixel's address with its sampled source
// pixel's address to put(destination, source).
template <class Put>
void ScaleRects(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
                CBlitType* blitType, Put put)
{
    BeginOpacity(blitType);
    const std::int64_t destWidth = destRect->right - destRect->left;
    const std::int64_t destHeight = destRect->bottom - destRect->top;
    const std::uint8_t* sourcePixels = source->GetPixels();
    std::uint8_t* destPixels = dest->GetPixels();
    if (destWidth <= 0 || destHeight <= 0 || sourceRect->right <= sourceRect->left ||
        sourceRect->bottom <= sourceRect->top || sourcePixels == nullptr || destPixels == nullptr)
        return;
    const std::int64_t sourceWidth = sourceRect->right - sourceRect->left;
    const std::int64_t sourceHeight = sourceRect->bottom - sourceRect->top;
    const auto stepX = static_cast<std::uint32_t>(sourceWidth * 65536 / destWidth);
    const auto stepY = static_cast<std::uint32_t>(sourceHeight * 65536 / destHeight);
    const std::uint32_t* sourceRows = source->GetRowOffsets();
    const std::uint32_t* destRows = dest->GetRowOffsets();
    const std::size_t sourceBytes = source->GetBytesPerPixel(), destBytes = dest->GetBytesPerPixel();

    // The phase of the edge values can carry the last samples of a large enlargement one pixel
    // past the rectangle (and the frame): they take its last row and column instead.
    const std::int32_t lastColumn = sourceRect->right - 1, lastRow = sourceRect->bottom - 1;
    auto accY = static_cast<std::uint32_t>(sourceRect->top);
    for (std::int64_t k = 0; k < destHeight; ++k, accY += stepY) {
        const std::int32_t sourceRow = std::min(sourceRect->top + static_cast<std::int32_t>(accY >> 16), lastRow);
        const std::uint8_t* from = sourcePixels + std::size_t{sourceRows[sourceRow]} * sourceBytes;
        std::uint8_t* to = destPixels + (std::size_t{destRows[destRect->top + k]} + destRect->left) * destBytes;
        auto accX = static_cast<std::uint32_t>(sourceRect->left);
        for (std::int64_t j = 0; j < destWidth; ++j, accX += stepX, to += destBytes) {
            const std::int32_t column = std::min(sourceRect->left + static_cast<std::int32_t>(accX >> 16), lastColumn);
            put(to, from + static_cast<std::size_t>(column) * sourceBytes);
        }
    }
}

}  // namespace

CNormalScaleBlitType::CNormalScaleBlitType()
{
    RegisterSpanFunction(8, 0, 8, 0, BlitScale8To8);
    RegisterSpanFunction(8, 0, 16, 0, BlitScale8To16);
    RegisterSpanFunction(16, 0, 16, 0, BlitScale16To16);
    RegisterSpanFunction(24, 0, 24, 0, BlitScale24To24);
    RegisterSpanFunction(24, 0, 32, 0, BlitScale24To32);
}

CNormalScaleBlitType* GetNormalScaleBlitType()
{
    static CNormalScaleBlitType scale;
    return &scale;
}

void BlitScale8To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
                   CBlitType* blitType)
{
    ScaleRects(source, sourceRect, dest, destRect, blitType, [](std::uint8_t* d, const std::uint8_t* s) { *d = *s; });
}

void BlitScale8To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
                    CBlitType* blitType)
{
    ScaleRects(source, sourceRect, dest, destRect, blitType,
               [](std::uint8_t* d, const std::uint8_t* s) { StorePixel16(d, Palette565Pixels[*s]); });
}

void BlitScale16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    ScaleRects(source, sourceRect, dest, destRect, blitType,
               [](std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, s, 2); });
}

void BlitScale24To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    ScaleRects(source, sourceRect, dest, destRect, blitType,
               [](std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, s, 3); });
}

void BlitScale24To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    ScaleRects(source, sourceRect, dest, destRect, blitType,
               [](std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, s, 3); });
}
