#pragma once
// Span tables that convert while they draw: 8-bit palette indices into 16-bit pixels, and 16-bit
// 5-6-5 pixels into 24-bit (blue, green, red) or 32-bit (blue, green, red, fourth byte) pixels.
// Every entry of a table, entry 0 included, is the same routine and draws count pixels, so the
// run-length row walkers index them by run length exactly like the tables of SpanTables.
//
// Expansion widens each channel through Expand5To8 / Expand6To8. The 24-bit alpha tables ignore
// the alpha and draw fully opaque; the 32-bit alpha tables copy the alpha byte into the fourth
// byte (no blending), the plain 32-bit tables write 255 there. The palette tables read the low 16
// bits of Palette565Pixels (ScreenPalette.h).

#include "rpg/graphics2d/spans/SpanTables.h"

extern const PlainSpanPair PaletteSpans16;
extern const PlainSpanPair Expand565Spans24;
extern const AlphaSpanPair Expand565AlphaSpans24;
extern const PlainSpanPair Expand565Spans32;
extern const AlphaSpanPair Expand565AlphaSpans32;
