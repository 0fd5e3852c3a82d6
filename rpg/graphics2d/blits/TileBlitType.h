#pragma once
// CTileBlitType: fills the destination rectangle with copies of the whole source frame laid edge
// to edge, each copy drawn by "Normal" (so every source kind "Normal" draws, run-length sprites
// included, can be tiled) at "Normal"'s opacity. The source rectangle's top-left corner sets the
// pattern's phase: that source pixel falls on the destination rectangle's corner. A source
// without width or height draws nothing.
//
// One instance exists for the whole run, built at start-up; it has no name in the blit type list.

#include "rpg/graphics2d/blits/BlitType.h"

class CTileBlitType : public CBlitType {
public:
    CTileBlitType();
    // The source rectangle only sets the pattern's phase; every copy is the whole source.
    bool FitToSource(const CFrameInterface*, RECT*, RECT*) const override { return true; }
};

// The start-up tile object.
CTileBlitType* GetTileBlitType();

void BlitTile(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
