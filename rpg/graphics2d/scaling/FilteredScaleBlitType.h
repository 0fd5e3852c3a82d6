#pragma once
// CFilteredScaleBlitType: draws the source rectangle resized to the destination rectangle with
// the cubic filter of CFilteredScaler, for the quick item bar's icons and saved-game thumbnails.
// 16-bit plain onto 16-bit plain; 8-bit plain onto 8-bit plain through 16-bit colour and back
// to palette indices. Its opacity does not enter the result. Not in the blit type list: callers
// use the one instance directly. Main thread only.

#include "rpg/graphics2d/blits/BlitType.h"

class CFilteredScaleBlitType : public CBlitType {
public:
    CFilteredScaleBlitType();
    bool IsSameSize() const override { return false; }
};

CFilteredScaleBlitType* GetFilteredScaleBlitType();

void BlitFilteredScale8To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitFilteredScale16To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
