#pragma once
// CNormalBlitType: "Normal", the default blit type. It puts a source frame into a destination of
// any depth, converting pixel formats, copying at opacity 1.0 exactly and cross-fading where a
// lower opacity applies to the pair. One instance exists for the whole run, built at start-up.
//
// The routines below are shared: other blit types register some of them for the pairs where
// they draw the same way. Tables they need that an 8-bit screen set-up has not filled (the mix
// and inverse colour tables, a blit type's palette) make them draw nothing.

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/BlitType.h"

class CNormalBlitType : public CBlitType {
public:
    CNormalBlitType();
};

// The start-up "Normal" object.
CNormalBlitType* GetNormalBlitType();

void BlitNormal8To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal8To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal8To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal8To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal16To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitCopyFade16To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal16To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal16To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal24To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal24To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitCopy24To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitNormal24To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitAlpha32To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitAlpha32To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitCopy32To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);

// True when the blit type's opacity is not exactly 1.0; CurrentBlendRow is then set to the row
// of its opacity byte. Inline: it runs once per blit, sprite slices included.
inline bool BeginOpacity(const CBlitType* blitType)
{
    if (blitType->GetOpacity() == 1.0f)
        return false;
    CurrentBlendRow = BlendScaleTable[blitType->GetOpacityByte()];
    return true;
}
