#pragma once
// CRunLengthMask
//
// A 16-bit alpha run-length frame's drawn pixels decoded once into a tight box: per pixel its
// value, its alpha byte and how the frame's runs draw it at opacity 1 (copied from the main
// stream, or blended from the translucent stream, by the four-pixel group rule or the single-pixel
// rule, see MmxBlendSpans.h). A frame drawn again and again at the same size (a glyph) is then
// blended a whole row at a time instead of run by run, with the same pixels as its runs give.
//
// The runs decide each pixel's rule only while none of them is cut: Covers says whether a source
// rectangle keeps every drawn column of the box. Build refuses frames that are not 16-bit alpha
// run-length frames, whose streams do not read back whole, or whose two streams draw one pixel
// twice. The mask owns its storage and does not follow later changes of the frame. Main thread
// only.

#include "platform/win32/Win32Types.h"
#include "rpg/graphics2d/spans/SpanRows.h"

#include <cstdint>
#include <vector>

class CFrameInterface;

class CRunLengthMask {
public:
    // Decodes the frame; false (and nothing decoded) when it cannot be used for it. A frame that
    // draws nothing decodes to an empty box.
    bool Build(const CFrameInterface& frame);
    bool IsDecoded() const { return m_bDecoded; }
    // The rectangle (drawing coordinates) and format flags of the frame when it was decoded.
    const RECT&   GetFrameRect() const { return m_frameRect; }
    std::uint32_t GetFrameFormatFlags() const { return m_frameFlags; }

    // True when sourceRect (pixel coordinates of the frame) holds every drawn column of the box.
    bool Covers(const RECT& sourceRect) const;
    // Draws the rows of the box inside sourceRect at opacity 1, as the frame's runs would through
    // the 16-bit copy and alpha tables (useMmx: the four-pixel ones); `to` addresses destRect, the
    // destination of sourceRect, `rows` rows high. rowRoom is the number of pixels from destRect's
    // left edge to the end of the destination's row (at least destRect's width): pixels there that
    // the frame does not draw may be read and written back as they are, so narrow glyphs still
    // blend eight pixels at once. The caller has checked Covers.
    void Draw(const RECT& sourceRect, const SpanRowAddresser<std::uint8_t>& to, std::int32_t rows,
              std::int32_t rowRoom, bool useMmx) const;

private:
    enum : std::uint8_t { kNone = 0, kCopy = 1, kSingle = 2, kGroup = 3 };
    static constexpr std::uint8_t KindBit(std::uint8_t kind) { return static_cast<std::uint8_t>(1u << kind); }

    // Rows are blended eight pixels at a time, so each is stored padded to a multiple of eight
    // with pixels the frame does not draw. Alpha and kind are stored as wide as the pixels, so
    // eight of each load straight into the lanes they are worked out in.
    static constexpr std::int32_t kRowPadding = 8;

    bool                       m_bDecoded = false;
    RECT                       m_frameRect{};
    std::uint32_t              m_frameFlags = 0;
    std::int32_t               m_nLeft = 0, m_nTop = 0, m_nWidth = 0, m_nHeight = 0;
    std::int32_t               m_nStride = 0;  // stored pixels per row
    std::vector<std::uint16_t> m_Values;  // m_nStride x m_nHeight, row after row
    std::vector<std::uint16_t> m_Alpha;
    std::vector<std::uint16_t> m_Kinds;
    std::vector<std::uint8_t>  m_RowKinds;  // per row, a KindBit for each kind it holds
};
