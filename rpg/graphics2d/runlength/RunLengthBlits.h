#pragma once
// The drawing routines of run-length sources that several blit types register: 8-bit banded
// frames onto 8- and 16-bit frames, 16-bit alpha frames onto 16-, 24- and 32-bit frames, 24-bit
// alpha frames onto 24-bit frames. Each row of the source rectangle goes to the span tables run by
// run, cut to the rectangle's columns (DrawRunLengthSpans).
//
// An alpha frame is drawn row by row: each row's runs of its main stream, then that row's runs of
// its translucent stream (plane 4, alpha bytes in plane 3), so translucent pixels land on top. A
// frame without one of the streams draws only the other. At opacity exactly 1 the main stream is copied;
// below it the routines set CurrentBlendRow and blend by the opacity.

#include "platform/win32/Win32Types.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/spans/RunLengthSpanRow.h"
#include "rpg/graphics2d/spans/SpanRows.h"

#include <optional>

class CBlitType;
class CRunLengthMask;

void BlitRleBanded8To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitRleBanded8To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
// The plain and the four-pixel (MMX) form; a blit type picks one when it is built.
void BlitRle16To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitRle16To16Mmx(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
// Draws a frame's decoded pixels (its CRunLengthMask, which covers sourceRect) at opacity 1 as
// BlitRle16To16 (useMmx: BlitRle16To16Mmx) draws the frame: sourceRect and destRect are the
// fitted pixel rectangles those routines are given.
void DrawRunLengthMask(const CRunLengthMask& mask, const RECT& sourceRect, CFrameInterface* dest,
                       const RECT& destRect, bool useMmx);
// Expanded to 24 or 32 bits whatever the opacity; the translucent stream is drawn opaque (32 bits:
// its alpha bytes go to the fourth byte).
void BlitRle16To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitRle16To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitRle24To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);

// The main stream and the translucent stream (plane 4 with the alpha bytes of plane 3) of a frame.
RunLengthStream MainRunLengthStream(const CFrameInterface* source);
RunLengthStream TranslucentRunLengthStream(const CFrameInterface* source);
RunLengthStream TranslucentAlphaStream(const CFrameInterface* source);

// Draws one stream over all rows of the rectangle; nothing when the stream is absent.
void DrawRunLengthStream(const RunLengthStream& stream, const CFrameInterface* source, const RECT* sourceRect,
                         CFrameInterface* dest, const RECT* destRect, std::uint32_t valueBytes,
                         const PlainSpanPair& spans);
// Draws an alpha frame: each row's main runs, then its translucent runs.
void DrawRunLengthAlphaFrame(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                             const RECT* destRect, std::uint32_t valueBytes, const PlainSpanPair& main,
                             const AlphaSpanPair& translucent);
// The layers of a banded frame: 0 the main stream, then planes 4, 3, 2 and 1 as 1 to 4.
inline constexpr std::uint32_t BandedRunLengthLayers = 5;
RunLengthStream BandedRunLengthLayer(const CFrameInterface* source, std::uint32_t layer);

// The rows of the source rectangle, each addressing the matching destination row at
// destRect.left; nothing for an empty rectangle or a destination without pixels. The frames are
// asked for their sizes once, not per row.
std::optional<RunLengthSpanRect> RunLengthRowsOf(const CFrameInterface* source, const RECT* sourceRect,
                                                 CFrameInterface* dest, const RECT* destRect,
                                                 std::uint32_t valueBytes);

// Calls draw(row) for each row of RunLengthRowsOf.
template <class DrawRow>
void ForEachRunLengthRow(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                         const RECT* destRect, std::uint32_t valueBytes, DrawRow draw)
{
    if (const std::optional<RunLengthSpanRect> rect = RunLengthRowsOf(source, sourceRect, dest, destRect, valueBytes))
        ForEachRowOf(*rect, draw);
}
