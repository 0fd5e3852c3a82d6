#pragma once
// COverlapBlitType: "Overlap Blit", an overdraw display. It does not copy the source's colours:
// every destination pixel under a drawn source pixel moves one step along a fixed chain of colours
// (dark green, bright green, yellow, orange, red, white; white stays white), so over a cleared
// area a pixel's colour counts how many sprites covered it. 16-bit pixels step by their low byte,
// 8-bit pixels by their palette index; a pixel that is on no step of the chain goes to a fixed
// off-chain value (0x00C8, or index 255) and stays there.
//
// It draws 8-bit into 8-bit and 16-bit into 16-bit unpacked frames (every pixel of the rectangle,
// whatever the source pixel) and 16-bit alpha run-length sources into 16-bit frames (pixels under
// the main and the translucent stream alike, not under skipped runs); other pairs draw nothing.
// The opacity has no effect.
//
// The step tables are built on the first look-up of a drawing routine, from the screen palette of
// that moment, and are never rebuilt. One instance exists for the whole run, built at start-up.
// Main thread only.

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/BlitType.h"

class COverlapBlitType : public CBlitType {
public:
    COverlapBlitType();

    // Builds the step tables when not yet built, then looks the pair up as any blit type does.
    SpanFunction FindSpanFunction(const CFrameInterface* source, const CFrameInterface* dest) override;
};

// The start-up "Overlap Blit" object.
COverlapBlitType* GetOverlapBlitType();

// The first colour of the chain, the one a cleared (zero) pixel steps to.
extern const CColor OverlapBaseColor;

void OverlapBlit8To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void OverlapBlit16To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void OverlapBlitRle16To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
