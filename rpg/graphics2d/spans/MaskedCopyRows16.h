#pragma once
// The 16-bit opaque copy of a run-length stream over a rectangle of rows, for processors with
// AVX-512 BW and VL (the row loops' Lanes16MaskedStores): each run, literal or repeat, goes
// through masked loads and stores of 32 pixels, so run lengths take no branches of their own and
// nothing past a run, its source or the visible columns is touched. Two kinds of row take a path
// of their own, their runs copied with a few fixed-size moves, which cost less than the masked ones
// there: a single run between two gaps (most rows of a sprite's outline), and a full run and one
// more run (the widest rows of a sprite more than a run wide).
// Draws what DrawRunLengthSpans draws with the 16-bit copy pair, row for row, and refuses bad input
// the same way: a row stops at its first run whose bytes pass the block's end.

#include "rpg/graphics2d/spans/RunLengthSpanRow.h"

#if defined(__x86_64__) || defined(__i386__)
// The caller has checked that the processor runs AVX-512 BW and VL; values are two bytes.
void CopyRunLengthRowsMasked16(const RunLengthStream& colours, const RunLengthSpanRect& rect);
#endif
