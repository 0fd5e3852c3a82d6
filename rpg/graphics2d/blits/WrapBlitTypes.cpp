/*
 * Copies pixels from a source whose coordinates are wrapped with a bit mask, into a plain frame or
 * into the stored values of a run-length sprite. The plain functions registered by the
 * constructors go through BlitWrapped, which picks the wrapped directions at compile time;
 * BlitWrapIntoRle16 goes through TextureStream. Both paths call GetWrapSource first and draw
 * nothing when it fails. No state is kept between calls.
 */
#include "rpg/graphics2d/blits/WrapBlitTypes.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/SpanRows.h"

#include <algorithm>
#include <cstring>

namespace {

// Which source coordinates wrap.
enum class Wrap { Both, Columns, Rows };

// The source's pixels and its wrap masks (2^log2 - 1 of each side).
struct WrapSource {
    const std::uint8_t*  m_pixels;
    // Start of each row counted in pixels, not bytes, so it is multiplied by the pixel size before
    // use.
    const std::uint32_t* m_rows;
    std::int32_t         m_width;
    std::int32_t         m_height;
    std::int32_t         m_columnMask;
    std::int32_t         m_rowMask;
};

// Returns false when the pixels or row offsets are null or a side is zero. The masks are then left
// unset, so a caller must stop there.
bool GetWrapSource(const CFrameInterface* source, WrapSource* out)
{
    out->m_pixels = source->GetPixels();
    out->m_rows   = source->GetRowOffsets();
    out->m_width  = static_cast<std::int32_t>(source->GetWidth());
    out->m_height = static_cast<std::int32_t>(source->GetHeight());
    if (out->m_pixels == nullptr || out->m_rows == nullptr || out->m_width <= 0 || out->m_height <= 0)
        return false;
    // A width log2 of 6 gives 63: column 70 becomes 6 and column -1 becomes 63, so negative phases
    // wrap as well.
    out->m_columnMask = static_cast<std::int32_t>((1u << source->GetWidthLog2()) - 1);
    out->m_rowMask    = static_cast<std::int32_t>((1u << source->GetHeightLog2()) - 1);
    return true;
}

// Bytes is the pixel size of both frames, so their depths must agree. destRect is not compared
// with the frame's size here; it has to lie inside the destination already.
template <std::uint32_t Bytes, Wrap Mode>
void BlitWrapped(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect)
{
    WrapSource   from;
    std::uint8_t* destPixels = dest->GetPixels();
    const std::int32_t width  = destRect->right - destRect->left;
    const std::int32_t height = destRect->bottom - destRect->top;
    if (width <= 0 || height <= 0 || destPixels == nullptr || !GetWrapSource(source, &from))
        return;
    const SpanRowAddresser<std::uint8_t> to(dest, destPixels, destRect);
    // Any phase is taken: sums run in 64 bits, and wrapped coordinates keep only their low bits.
    const std::int64_t left = sourceRect->left, top = sourceRect->top;
    // Unwrapped columns are limited to the source's: i in [first, last).
    std::int64_t first = 0, last = width;
    if constexpr (Mode == Wrap::Rows) {
        // With a 6-pixel source, left = -2 and width = 10, first is 2 and last is 8: destination
        // columns 2 to 7 take source columns 0 to 5. Using first as the lower limit of last gives
        // an empty range, not a negative count, when the source lies wholly to one side.
        first = std::clamp<std::int64_t>(-left, 0, width);
        last  = std::clamp<std::int64_t>(from.m_width - left, first, width);
    }
    for (std::int32_t j = 0; j < height; ++j) {
        std::int64_t y = top + j;
        if constexpr (Mode == Wrap::Columns) {
            // Must come before the row table is read, since y is its index.
            if (y < 0 || y >= from.m_height)
                continue;
        } else {
            y &= from.m_rowMask;
        }
        const std::uint8_t* row = from.m_pixels + std::size_t{from.m_rows[y]} * Bytes;
        std::uint8_t*       d   = to.RowStart(j);
        if constexpr (Mode == Wrap::Rows) {
            if (last > first)
                std::memcpy(d + first * Bytes, row + (left + first) * Bytes, static_cast<std::size_t>(last - first) * Bytes);
        } else {
            // The mask can send the next step back to column 0, so pixels go one at a time; memcpy
            // also copes with 3-byte pixels and unaligned addresses.
            for (std::int32_t i = 0; i < width; ++i)
                std::memcpy(d + i * Bytes, row + ((left + i) & from.m_columnMask) * Bytes, Bytes);
        }
    }
}

// Textures each run of one run-length stream's rows with the wrapped source.
void TextureStream(const RunLengthStream& stream, std::uint32_t spriteWidth, std::uint32_t spriteHeight,
                   const WrapSource& from, std::int32_t sx0, std::int32_t sy0)
{
    if (stream.m_pBlock == nullptr)
        return;
    for (std::uint32_t r = 0; r < spriteHeight; ++r) {
        const std::uint8_t* row = from.m_pixels + std::size_t{from.m_rows[(std::int64_t{sy0} + r) & from.m_rowMask]} * 2;
        WalkRunLengthRow(stream.m_pBlock, stream.m_pRows, spriteWidth, r, 2,
                         [&](std::uint32_t pos, std::uint32_t count, bool literal, std::uint32_t offset) {
                             const std::int64_t  x      = std::int64_t{sx0} + pos;
                             // A repeat run stores one value for its whole length, so just one is
                             // written. With sx0 = 3 and a mask of 7, a repeat run of 5 at pos 10
                             // gets source column 13 & 7 = 5. Only value bytes are overwritten,
                             // which keeps run lengths and row offsets valid.
                             const std::uint32_t values = literal ? count : 1;
                             for (std::uint32_t k = 0; k < values; ++k) {
                                 const std::int64_t column = (x + k) & from.m_columnMask;
                                 std::memcpy(stream.m_pBlock + offset + 2 * k, row + 2 * column, 2);
                             }
                             return true;
                         });
    }
}

}  // namespace

CWrapBlitType::CWrapBlitType()
{
    RegisterSpanFunction(8, 0, 8, 0, BlitWrap8);
    RegisterSpanFunction(16, 0, 16, 0, BlitWrap16);
    RegisterSpanFunction(24, 0, 24, 0, BlitWrap24);
    // The run-length encoding is on the destination side here: the sprite is the frame being
    // written.
    RegisterSpanFunction(16, 0, 16, FrameAlphaRunLength, BlitWrapIntoRle16);
}

CWrapHorizontalBlitType::CWrapHorizontalBlitType()
{
    RegisterSpanFunction(8, 0, 8, 0, BlitWrapHorizontal8);
    RegisterSpanFunction(16, 0, 16, 0, BlitWrapHorizontal16);
    RegisterSpanFunction(24, 0, 24, 0, BlitWrapHorizontal24);
}

CWrapVerticalBlitType::CWrapVerticalBlitType()
{
    RegisterSpanFunction(8, 0, 8, 0, BlitWrapVertical8);
    RegisterSpanFunction(16, 0, 16, 0, BlitWrapVertical16);
    RegisterSpanFunction(24, 0, 24, 0, BlitWrapVertical24);
}

CWrapBlitType* GetWrapBlitType() { return BlitTypeObject<CWrapBlitType>(); }

CWrapHorizontalBlitType* GetWrapHorizontalBlitType() { return BlitTypeObject<CWrapHorizontalBlitType>(); }

CWrapVerticalBlitType* GetWrapVerticalBlitType() { return BlitTypeObject<CWrapVerticalBlitType>(); }

namespace {
// The wrap types are built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetWrapBlitType, GetWrapHorizontalBlitType, GetWrapVerticalBlitType);
}  // namespace

#define DEFINE_WRAP_BLIT(Name, Bytes, Mode)                                                                      \
    void Name(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect, \
              CBlitType*)                                                                                        \
    {                                                                                                            \
        BlitWrapped<Bytes, Mode>(source, sourceRect, dest, destRect);                                            \
    }
// Bytes must equal the depth each function is registered for divided by 8, because it sets the
// destination step as well as the source step.
DEFINE_WRAP_BLIT(BlitWrap8, 1, Wrap::Both)
DEFINE_WRAP_BLIT(BlitWrap16, 2, Wrap::Both)
DEFINE_WRAP_BLIT(BlitWrap24, 3, Wrap::Both)
DEFINE_WRAP_BLIT(BlitWrapHorizontal8, 1, Wrap::Columns)
DEFINE_WRAP_BLIT(BlitWrapHorizontal16, 2, Wrap::Columns)
DEFINE_WRAP_BLIT(BlitWrapHorizontal24, 3, Wrap::Columns)
DEFINE_WRAP_BLIT(BlitWrapVertical8, 1, Wrap::Rows)
DEFINE_WRAP_BLIT(BlitWrapVertical16, 2, Wrap::Rows)
DEFINE_WRAP_BLIT(BlitWrapVertical24, 3, Wrap::Rows)
#undef DEFINE_WRAP_BLIT

void BlitWrapIntoRle16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT*,
                       CBlitType*)
{
    WrapSource from;
    if (!GetWrapSource(source, &from))
        return;
    const std::uint32_t width = dest->GetWidth(), height = dest->GetHeight();
    // Both streams get the same corner, so a given sprite position takes the same source pixel
    // whichever plane holds it.
    TextureStream(MainRunLengthStream(dest), width, height, from, sourceRect->left, sourceRect->top);
    TextureStream(TranslucentRunLengthStream(dest), width, height, from, sourceRect->left, sourceRect->top);
}
