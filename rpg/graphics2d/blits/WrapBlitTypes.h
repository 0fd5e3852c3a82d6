#pragma once
// The wrap blit types fill the destination rectangle with the source repeated by wrapping its
// coordinates: destination pixel (i, j) of the rectangle takes source pixel (sx0 + i, sy0 + j),
// (sx0, sy0) the source rectangle's corner, wrapped in the type's directions. Wrapping is a bit
// mask, so a source is taken at the largest power-of-two size that fits it (a 100 x 100 source
// repeats its top-left 64 x 64 pixels). Pixels are copied as they are (8, 16 or 24 bits into the
// same depth); the opacity has no effect.
//
// A direction that does not wrap reads the source only where it has pixels: destination rows or
// columns whose source row or column lies outside the source are left as they are. So the types
// take any source rectangle as it is (FitToSource). A source without width or height draws
// nothing.
//
// CWrapBlitType can also texture a 16-bit run-length sprite in place (BlitWrapIntoRle16).
// One instance of each type exists for the whole run, built at start-up; none of them has a name
// in the blit type list.

#include "rpg/graphics2d/blits/BlitType.h"

// Wraps in both directions.
class CWrapBlitType : public CBlitType {
public:
    CWrapBlitType();
    bool FitToSource(const CFrameInterface*, RECT*, RECT*) const override { return true; }
};
// Wraps columns only.
class CWrapHorizontalBlitType : public CBlitType {
public:
    CWrapHorizontalBlitType();
    bool FitToSource(const CFrameInterface*, RECT*, RECT*) const override { return true; }
};
// Wraps rows only.
class CWrapVerticalBlitType : public CBlitType {
public:
    CWrapVerticalBlitType();
    bool FitToSource(const CFrameInterface*, RECT*, RECT*) const override { return true; }
};

CWrapBlitType*           GetWrapBlitType();
CWrapHorizontalBlitType* GetWrapHorizontalBlitType();
CWrapVerticalBlitType*   GetWrapVerticalBlitType();

void BlitWrap8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitWrap16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitWrap24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitWrapHorizontal8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitWrapHorizontal16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitWrapHorizontal24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitWrapVertical8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitWrapVertical16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitWrapVertical24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);

// Replaces the pixel values of a 16-bit run-length sprite (the destination), keeping its runs:
// the whole sprite, row r from source row (sy0 + r) wrapped, the row's pixel x (counting skipped
// pixels) from source column (sx0 + x) wrapped; a repeat run takes the source pixel of its first
// column. The translucent plane is textured the same way; its alpha values stay. The destination
// rectangle is not used.
void BlitWrapIntoRle16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
