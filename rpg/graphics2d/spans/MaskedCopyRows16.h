#pragma once
// The 16-bit opaque copy of a run-length stream over a rectangle of rows, for processors with
// AVX-512 BW and VL (the row loops' Lanes16MaskedStores): each run, literal or repeat, goes
// through masked loads and stores of 32 pixels, so run lengths take no branches of their own and
// nothing past a run, its source or the visible columns is touched; the one run of a row that
// holds a single run between two gaps (most rows of a sprite's outline) is copied with a few
// fixed-size moves instead, which costs less than the masked ones where it is the row's only run.
// Draws what DrawRunLengthSpans draws with the 16-bit copy pair, row for row, and refuses bad input
// the same way: a row stops at its first run whose bytes pass the block's end.

#include "rpg/graphics2d/spans/RunLengthSpanRow.h"

#if defined(__x86_64__) || defined(__i386__)
// The caller has checked that the processor runs AVX-512 BW and VL; values are two bytes.
void CopyRunLengthRowsMasked16(const RunLengthStream& colours, const RunLengthSpanRect& rect);
#endif
