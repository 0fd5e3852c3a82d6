#pragma once
// CTransparentMaskBlitType: "Transparent Mask", the blit type of fonts and sequences unless their
// data names another. Unpacked 8-bit sources (into 8, 16, 24 and 32 bits) and 16-bit sources
// (into 16 and 24 bits) are drawn with pixel value 0 as the colour key: a 0 leaves the
// destination, anything else is drawn as "Normal" would draw it at opacity 1, whatever this
// type's opacity. The other pairs it serves draw exactly as "Normal" (16-bit into 32-bit keeps no
// colour key) or with the shared run-length routines; a 24-bit alpha run-length source into a
// 32-bit frame has a routine of its own that keeps the destination's fourth byte.
//
// One instance exists for the whole run, built at start-up; its routines choose the four-pixel
// 16-bit blends once, when it is built, by CCpuFeatures::HasMMX.

#include "rpg/graphics2d/blits/BlitType.h"

class CTransparentMaskBlitType : public CBlitType {
public:
    CTransparentMaskBlitType();
};

// The start-up "Transparent Mask" object.
CTransparentMaskBlitType* GetTransparentMaskBlitType();

void TransparentMaskBlit8To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void TransparentMaskBlit8To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
// The colours come from the blit type's palette table, else from a source whose palette applies;
// without either nothing is drawn.
void TransparentMaskBlit8To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void TransparentMaskBlit8To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void TransparentMaskBlit16To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void TransparentMaskBlit16To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void TransparentMaskBlitRle24To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
