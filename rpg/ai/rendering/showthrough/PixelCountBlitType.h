#pragma once
// CPixelCountBlitType: the program-wide pixel-counting blit type of the show-through check. It
// draws nothing: for a 16-bit run-length sprite drawn into a 16-bit frame at opacity exactly 1 it
// adds the sprite's main-stream pixels inside the drawn rectangle to the total count and, of
// those, the pixels equal to the pixel already in the frame to the match count. A sprite pixel
// whose colour happens to equal what lies under it counts as visible.
//
// Not counted, as the drawing routines these rows would otherwise go to: rows that span the
// frame's whole width, any opacity below 1, the translucent stream, and every other pair of
// formats. The two counters are program-wide and reset by the caller; counts do not nest. One
// object exists for the run, built at start-up. Main thread only.

#include "rpg/graphics2d/blits/BlitType.h"

#include <cstdint>

class CPixelCountBlitType : public CBlitType {
public:
    CPixelCountBlitType();

    static void          ResetCounters();
    static std::uint32_t GetTotal();
    static std::uint32_t GetMatches();
};

// The start-up object.
CPixelCountBlitType* GetPixelCountBlitType();

// The span function of 16-bit run-length sources into 16-bit frames.
void BlitRleCount16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
