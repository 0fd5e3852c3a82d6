#include "rpg/graphics2d/runlength/RunLengthMask.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"
#include "rpg/graphics2d/spans/BlendLanes565.h"
#include "rpg/graphics2d/spans/MmxBlendSpans.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls run(pos, m, literal, valueOffset, valuesBefore) for each run that row y of the stream
// draws unclipped, as the drawing routines walk it: m is the run cut to the width, valuesBefore
// the number of values of the row before the run (its alpha bytes' index).
template <typename Run>
void ForEachDrawnRun(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width, std::uint32_t y,
                     Run run)
{
    std::uint32_t values = 0;
    WalkRunLengthRow(block, rows, width, y, 2, [&](std::uint32_t pos, std::uint32_t count, bool literal, std::uint32_t offset) {
        run(pos, std::min(count, width - pos), literal, offset, values);
        values += literal ? count : 1;
        return true;
    });
}

}  // namespace

bool CRunLengthMask::Build(const CFrameInterface& frame)
{
    *this = CRunLengthMask();
    if (frame.GetBitsPerPixel() != 16 || (frame.GetFormatFlags() & FrameRunLengthBits) != FrameAlphaRunLength)
        return false;
    const std::uint32_t width = frame.GetWidth(), height = frame.GetHeight();
    const std::size_t   pixels = std::size_t{width} * height;
    std::vector<std::uint16_t> values(pixels);
    std::vector<std::uint8_t>  alpha(pixels), kinds(pixels, kNone);
    bool overlap = false;

    const std::uint8_t*  main = frame.GetPixels();
    const std::uint32_t* mainRows = frame.GetRowOffsets();
    const std::uint8_t*  colours = frame.GetExtraPlane4();
    const std::uint32_t* colourRows = frame.GetExtraPlaneRowOffsets4();
    const std::uint8_t*  alphaBlock = frame.GetExtraPlane3();
    const std::uint32_t* alphaRows = frame.GetExtraPlaneRowOffsets3();
    const std::uint32_t  alphaSize = RunLengthBlockSize(alphaBlock);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::size_t row = std::size_t{y} * width;
        ForEachDrawnRun(main, mainRows, width, y, [&](std::uint32_t pos, std::uint32_t m, bool literal, std::uint32_t offset, std::uint32_t) {
            for (std::uint32_t i = 0; i < m; ++i) {
                values[row + pos + i] = spans::LoadPixel16(main + offset + (literal ? 2 * i : 0));
                kinds[row + pos + i] = kCopy;
            }
        });
        if (colours == nullptr || alphaRows == nullptr) continue;
        const std::uint32_t rowStart = alphaRows[y];
        ForEachDrawnRun(colours, colourRows, width, y, [&](std::uint32_t pos, std::uint32_t m, bool literal, std::uint32_t offset, std::uint32_t before) {
            // A run whose alpha bytes do not lie inside the alpha block is not drawn.
            const std::uint64_t first = std::uint64_t{rowStart} + before;
            if (first < RunLengthBlockHeader || first + (literal ? m : 1) > alphaSize) return;
            // In a run of m pixels the first 4 x (m div 4) are blended in groups of four.
            const std::uint32_t grouped = m - m % spans::GroupPixels;
            for (std::uint32_t i = 0; i < m; ++i) {
                const std::size_t at = row + pos + i;
                overlap = overlap || kinds[at] != kNone;
                values[at] = spans::LoadPixel16(colours + offset + (literal ? 2 * i : 0));
                alpha[at] = alphaBlock[first + (literal ? i : 0)];
                kinds[at] = i < grouped ? kGroup : kSingle;
            }
        });
    }
    if (overlap) return false;

    std::int32_t left = static_cast<std::int32_t>(width), right = 0, top = static_cast<std::int32_t>(height), bottom = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (kinds[std::size_t{y} * width + x] != kNone) {
                left = std::min(left, static_cast<std::int32_t>(x));
                right = std::max(right, static_cast<std::int32_t>(x) + 1);
                top = std::min(top, static_cast<std::int32_t>(y));
                bottom = std::max(bottom, static_cast<std::int32_t>(y) + 1);
            }
    m_bDecoded = true;
    frame.GetRect(&m_frameRect);
    m_frameFlags = frame.GetFormatFlags();
    if (right <= left) return true;  // nothing drawn: an empty box

    m_nLeft = left;
    m_nTop = top;
    m_nWidth = right - left;
    m_nHeight = bottom - top;
    m_nStride = (m_nWidth + kRowPadding - 1) / kRowPadding * kRowPadding;
    const std::size_t size = std::size_t(m_nStride) * m_nHeight;
    m_Values.assign(size, 0);
    m_Alpha.assign(size, 0);
    m_Kinds.assign(size, kNone);
    m_RowKinds.assign(std::size_t(m_nHeight), 0);
    for (std::int32_t y = 0; y < m_nHeight; ++y) {
        const std::size_t from = std::size_t(y + top) * width + left, to = std::size_t(y) * m_nStride;
        std::copy_n(values.begin() + from, m_nWidth, m_Values.begin() + to);
        std::copy_n(alpha.begin() + from, m_nWidth, m_Alpha.begin() + to);
        std::copy_n(kinds.begin() + from, m_nWidth, m_Kinds.begin() + to);
        for (std::int32_t x = 0; x < m_nWidth; ++x) m_RowKinds[std::size_t(y)] |= KindBit(kinds[from + std::size_t(x)]);
    }
    return true;
}

bool CRunLengthMask::Covers(const RECT& sourceRect) const
{
    return m_nWidth == 0 || (sourceRect.left <= m_nLeft && sourceRect.right >= m_nLeft + m_nWidth);
}

namespace {

using spans::LoadLanes;
using spans::U16x8;

void StorePixel(std::uint8_t* p, std::uint16_t pixel) { std::memcpy(p, &pixel, 2); }

// The kinds a row is drawn with, as lane constants made once per draw.
struct KindLanes {
    U16x8 none, copy, group;
};

// Eight pixels as the mask says, worked out from the destination pixels d with no branch: the
// blend rule of each lane (Single, Group: those the row uses), then a choice between blended,
// copied and kept lanes.
template <bool Single, bool Group>
[[gnu::always_inline]] inline U16x8 MaskedLanes(U16x8 d, const std::uint16_t* values, const std::uint16_t* alpha,
                                                const std::uint16_t* kinds, const KindLanes& kind)
{
    const U16x8 s = LoadLanes<U16x8>(values), k = LoadLanes<U16x8>(kinds);
    const U16x8 isCopy = (U16x8)(k == kind.copy), isNone = (U16x8)(k == kind.none);
    U16x8 blended = {};
    if constexpr (Single || Group) {
        const U16x8 a = LoadLanes<U16x8>(alpha);
        if constexpr (Single && Group) {
            const U16x8 isGroup = (U16x8)(k == kind.group);
            blended = spans::BlendEitherLanes565(d, s, a, isGroup);
        } else if constexpr (Group) {
            blended = spans::MmxBlendLanes565(d, s, a);
        } else {
            blended = spans::BlendLanes565(d, s, a);
        }
    }
    return (d & isNone) | (s & isCopy) | (blended & ~(isNone | isCopy));
}

// A row of n pixels of dest as the mask says; room is the number of pixels from dest to the end
// of the destination's row. Rows of eight pixels or more go eight at a time, the last eight of
// the row overlapping the eight before them: every eight are worked out from the pixels as they
// were before the row was drawn, so the overlap gets the same pixels twice.
template <bool Single, bool Group>
[[gnu::always_inline]] inline void CompositeRow(std::uint8_t* dest, const std::uint16_t* values,
                                                const std::uint16_t* alpha, const std::uint16_t* kinds, std::size_t n,
                                                std::size_t room, const KindLanes& kind)
{
    constexpr std::size_t kLanes = 8;
    if (n < kLanes && room >= kLanes) {
        // The eight pixels from the row's start lie in the destination's row; those past the
        // mask's row are padding it does not draw, so they are written back as they were.
        U16x8 d;
        std::memcpy(&d, dest, sizeof d);
        const U16x8 out = MaskedLanes<Single, Group>(d, values, alpha, kinds, kind);
        std::memcpy(dest, &out, sizeof out);
        return;
    }
    if (n < kLanes) {
        // A narrow row at the end of the destination's row: only its own pixels are read and written.
        U16x8 d = {};
        for (std::size_t i = 0; i < n; ++i) d[i] = spans::LoadPixel16(dest + 2 * i);
        const U16x8 out = MaskedLanes<Single, Group>(d, values, alpha, kinds, kind);
        for (std::size_t i = 0; i < n; ++i) StorePixel(dest + 2 * i, out[i]);
        return;
    }
    const std::size_t last = n - kLanes;
    U16x8 lastBefore;
    std::memcpy(&lastBefore, dest + 2 * last, sizeof lastBefore);
    for (std::size_t i = 0; i < last; i += kLanes) {
        U16x8 d;
        std::memcpy(&d, dest + 2 * i, sizeof d);
        const U16x8 out = MaskedLanes<Single, Group>(d, values + i, alpha + i, kinds + i, kind);
        std::memcpy(dest + 2 * i, &out, sizeof out);
    }
    const U16x8 out = MaskedLanes<Single, Group>(lastBefore, values + last, alpha + last, kinds + last, kind);
    std::memcpy(dest + 2 * last, &out, sizeof out);
}

}  // namespace

void CRunLengthMask::Draw(const RECT& sourceRect, const SpanRowAddresser<std::uint8_t>& to, std::int32_t rows,
                          std::int32_t rowRoom, bool useMmx) const
{
    const std::size_t room = static_cast<std::size_t>(std::max(0, rowRoom - (m_nLeft - static_cast<std::int32_t>(sourceRect.left))));
    const std::int32_t first = std::max(m_nTop, static_cast<std::int32_t>(sourceRect.top));
    const std::int32_t last = std::min(m_nTop + m_nHeight, static_cast<std::int32_t>(sourceRect.top) + rows);
    // Without the four-pixel tables the groups take the single-pixel rule: a kind never stored.
    const std::uint16_t group = useMmx ? kGroup : 0xFFFF;
    const KindLanes kind{U16x8{} + std::uint16_t{kNone}, U16x8{} + std::uint16_t{kCopy}, U16x8{} + group};
    const std::size_t n = std::size_t(m_nWidth);
    for (std::int32_t y = first; y < last; ++y) {
        const std::size_t at = std::size_t(y - m_nTop) * std::size_t(m_nStride);
        std::uint8_t*     dest = to.RowStart(y - sourceRect.top) + std::size_t(m_nLeft - sourceRect.left) * 2;
        const std::uint16_t* values = &m_Values[at];
        const std::uint16_t* alpha = &m_Alpha[at];
        const std::uint16_t* kinds = &m_Kinds[at];
        // Only the rules a row's pixels take are worked out; a row that draws nothing is skipped.
        const std::uint8_t rowKinds = m_RowKinds[std::size_t(y - m_nTop)];
        if ((rowKinds & ~KindBit(kNone)) == 0)
            continue;
        const bool groups = (rowKinds & KindBit(kGroup)) != 0 && useMmx;
        const bool singles = (rowKinds & KindBit(kSingle)) != 0 || ((rowKinds & KindBit(kGroup)) != 0 && !useMmx);
        if (groups && singles)
            CompositeRow<true, true>(dest, values, alpha, kinds, n, room, kind);
        else if (groups)
            CompositeRow<false, true>(dest, values, alpha, kinds, n, room, kind);
        else if (singles)
            CompositeRow<true, false>(dest, values, alpha, kinds, n, room, kind);
        else
            CompositeRow<false, false>(dest, values, alpha, kinds, n, room, kind);
    }
}
