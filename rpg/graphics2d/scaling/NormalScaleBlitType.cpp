/*
 * Every supported pair of pixel depths runs through one template loop, ScaleRects. It turns the
 * horizontal steps into a table of source byte offsets, then walks the destination rows, either
 * sampling a row through that table or copying the row above. The blit functions supply the pixel
 * sizes, the choice of row copying and a lambda that writes one pixel; the constructor ties each
 * of them to its depths. Only source samples are limited to their rectangle, so the destination
 * rectangle must already lie inside its frame.
 */
#include "rpg/graphics2d/scaling/NormalScaleBlitType.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Walks the destination rectangle and hands each pixel's address with its sampled source
// pixel's address to put(destination, source). SourceBytes and DestBytes are the pixel sizes;
// with RepeatRows a destination row that samples the same source row as the one above is a copy
// of it.
template <std::size_t SourceBytes, std::size_t DestBytes, bool RepeatRows, class Put>
void ScaleRects(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
                CBlitType* blitType, Put put)
{
    BeginOpacity(blitType);
    const std::int64_t destWidth = destRect->right - destRect->left;
    const std::int64_t destHeight = destRect->bottom - destRect->top;
    const std::uint8_t* sourcePixels = source->GetPixels();
    std::uint8_t* destPixels = dest->GetPixels();
    // These checks must precede the step computations, which divide by the destination's width and
    // height.
    if (destWidth <= 0 || destHeight <= 0 || sourceRect->right <= sourceRect->left ||
        sourceRect->bottom <= sourceRect->top || sourcePixels == nullptr || destPixels == nullptr)
        return;
    const std::int64_t sourceWidth = sourceRect->right - sourceRect->left;
    const std::int64_t sourceHeight = sourceRect->bottom - sourceRect->top;
    // Steps are source pixels per destination pixel in 16.16 form: 20 columns onto 10 give 131072,
    // or 2.0, and 3 onto 2 give 98304, or 1.5. The product is formed in 64 bits because a width of
    // 32768 or more times 65536 would overflow a signed 32-bit value.
    const auto stepX = static_cast<std::uint32_t>(sourceWidth * 65536 / destWidth);
    const auto stepY = static_cast<std::uint32_t>(sourceHeight * 65536 / destHeight);
    const std::uint32_t* sourceRows = source->GetRowOffsets();
    const std::uint32_t* destRows = dest->GetRowOffsets();

    // The phase of the edge values can carry the last samples of a large enlargement one pixel
    // past the rectangle (and the frame): they take its last row and column instead.
    const std::int32_t lastColumn = sourceRect->right - 1, lastRow = sourceRect->bottom - 1;
    // The table keeps its storage between calls on a thread, and the loop below rewrites all its
    // entries.
    thread_local std::vector<std::uint32_t> columns;
    columns.resize(static_cast<std::size_t>(destWidth));
    auto accX = static_cast<std::uint32_t>(sourceRect->left);
    for (std::uint32_t& column : columns) {
        // Example of the limit: column 20 alone drawn 4096 pixels wide has a step of 16, so the
        // last accumulator is 20 + 4095 x 16 = 65540. Its whole part is 1, which would read column
        // 21; the minimum keeps it at 20. Storing byte offsets saves a multiplication per pixel in
        // the row loop.
        column = static_cast<std::uint32_t>(std::min(sourceRect->left + static_cast<std::int32_t>(accX >> 16), lastColumn)) *
                 SourceBytes;
        accX += stepX;
    }

    const std::size_t rowBytes = static_cast<std::size_t>(destWidth) * DestBytes;
    const std::uint8_t* previousRow = nullptr;
    // No row inside a frame is -1, so the first destination row is sampled and the null
    // previousRow is never copied.
    std::int32_t previousSourceRow = -1;
    auto accY = static_cast<std::uint32_t>(sourceRect->top);
    for (std::int64_t k = 0; k < destHeight; ++k, accY += stepY) {
        const std::int32_t sourceRow = std::min(sourceRect->top + static_cast<std::int32_t>(accY >> 16), lastRow);
        // Row offsets count pixels, so the left edge is added before multiplying by the pixel
        // size.
        std::uint8_t* to = destPixels + (std::size_t{destRows[destRect->top + k]} + destRect->left) * DestBytes;
        // When rows are doubled, every second one takes this path. Only rowBytes are copied, so
        // pixels beside the rectangle stay as they are.
        if (RepeatRows && sourceRow == previousSourceRow) {
            std::memcpy(to, previousRow, rowBytes);
        } else {
            const std::uint8_t* from = sourcePixels + std::size_t{sourceRows[sourceRow]} * SourceBytes;
            for (std::size_t j = 0; j < columns.size(); ++j)
                put(to + j * DestBytes, from + columns[j]);
        }
        // The row just written becomes the model for the next one, so a run of equal source rows
        // is sampled once and then copied down.
        previousRow = to;
        previousSourceRow = sourceRow;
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

CNormalScaleBlitType* GetNormalScaleBlitType() { return BlitTypeObject<CNormalScaleBlitType>(); }

void BlitScale8To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
                   CBlitType* blitType)
{
    ScaleRects<1, 1, true>(source, sourceRect, dest, destRect, blitType,
                           [](std::uint8_t* d, const std::uint8_t* s) { *d = *s; });
}

void BlitScale8To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
                    CBlitType* blitType)
{
    // The palette is looked up while drawing, so the result keeps the colours of that moment and
    // does not follow later palette changes.
    ScaleRects<1, 2, true>(source, sourceRect, dest, destRect, blitType,
                           [](std::uint8_t* d, const std::uint8_t* s) { StorePixel16(d, Palette565Pixels[*s]); });
}

void BlitScale16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    // Copying bytes avoids any alignment demand on the two addresses.
    ScaleRects<2, 2, true>(source, sourceRect, dest, destRect, blitType,
                           [](std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, s, 2); });
}

void BlitScale24To24(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    // Exactly three bytes are moved, since a four-byte store would run into the next pixel and, at
    // the end of a row, past the rectangle.
    ScaleRects<3, 3, true>(source, sourceRect, dest, destRect, blitType,
                           [](std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, s, 3); });
}

void BlitScale24To32(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType* blitType)
{
    // Each destination row keeps its own fourth bytes, so rows are never copied from the one above.
    ScaleRects<3, 4, false>(source, sourceRect, dest, destRect, blitType,
                            [](std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, s, 3); });
}
