#pragma once
// The drawing routines that the light and palette-table blit types share: 8-bit images and 8-bit
// banded run-length sprites looked up in the blit type's own 256 x 256 palette table (row = source
// index, column = destination index), and the four-pixel form of the 16-bit copy-and-fade.
//
// The 8-bit routines draw nothing while the blit type's palette table is empty (it is built only
// for an 8-bit screen). While one runs, CurrentPaletteTable points at the table in use for the run
// spans; main thread only.

#include "platform/win32/Win32Types.h"
#include "rpg/graphics2d/spans/SpanTables.h"

#include <array>
#include <cstdint>

class CBlitType;
class CFrameInterface;

// The palette table of the 8-bit routine in progress.
extern const std::uint8_t* CurrentPaletteTable;

// Run spans of the five drawing passes of a banded sprite: pass 0 looks the source index up as it
// is, passes 1 to 4 the index of its colour darkened to 80, 60, 40 and 20 per cent.
extern const std::array<PlainSpanPair, 5> PaletteTableSpans;

// Every destination index d under source index s becomes table[s][d]; the opacity plays no part.
void BlitPaletteTable8To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
// Layer j of a banded sprite (the main stream, then planes 4, 3, 2, 1) is drawn in pass j + the
// opacity level, the layers whose pass would pass 4 not at all.
void BlitRle8PaletteTable(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
// At opacity exactly 1 a copy; below it each row's groups of four pixels take the rounding
// cross-fade of the four-pixel spans and its last width mod 4 pixels the plain one.
void BlitCopyFade16To16Mmx(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
