#pragma once
// CNormalScaleBlitType: "Normal Scale", drawing the source rectangle into a destination
// rectangle of another size by nearest-neighbour sampling with 16.16 fixed-point steps. It copies
// pixels opaquely whatever its opacity. The accumulators start at the source rectangle's edge
// values (not shifted by 16 bits), a phase of left / 65536 and top / 65536 of a pixel that data
// drawn with it relies on. A destination without width or height draws nothing.
//
// Pairs: 8 -> 8 (index), 8 -> 16 (screen palette pixel), 16 -> 16, 24 -> 24, 24 -> 32 (the
// fourth byte kept); plain sources only. One instance, listed as "Normal Scale". Main thread only.

#include "rpg/graphics2d/blits/BlitType.h"

class CNormalScaleBlitType : public CBlitType {
public:
    CNormalScaleBlitType();
    bool IsSameSize() const override { return false; }
};

CNormalScaleBlitType* GetNormalScaleBlitType();

void BlitScale8To8(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitScale8To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitScale16To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitScale24To24(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitScale24To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
