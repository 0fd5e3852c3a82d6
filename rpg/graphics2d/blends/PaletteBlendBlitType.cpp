/*
 * Fills one table of drawing routines that two blend effects share; what tells the effects apart
 * is the palette table each object carries, which the two 8-bit routines look up. The deeper pairs
 * go straight to the ordinary copy, fade and alpha routines.
 */
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"

#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/blends/PaletteTableBlits.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"

CPaletteBlendBlitType::CPaletteBlendBlitType()
{
    const bool mmx = CCpuFeatures::HasMMX();
    RegisterSpanFunction(8, 0, 8, 0, BlitPaletteTable8To8);
    RegisterSpanFunction(16, 0, 16, 0, mmx ? BlitCopyFade16To16Mmx : BlitCopyFade16To16);
    RegisterSpanFunction(32, 0, 16, 0, BlitAlpha32To16);
    RegisterSpanFunction(24, 0, 24, 0, BlitCopy24To24);
    RegisterSpanFunction(32, 0, 24, 0, BlitAlpha32To24);
    RegisterSpanFunction(32, 0, 32, 0, BlitCopy32To32);
    RegisterSpanFunction(8, FrameBandedRunLength, 8, 0, BlitRle8PaletteTable);
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, mmx ? BlitRle16To16Mmx : BlitRle16To16);
    RegisterSpanFunction(24, FrameAlphaRunLength, 24, 0, BlitRle24To24);
}

CPaletteBlendBlitType* GetBlendBlackBiasBlitType() { return BlitTypeObject<CPaletteBlendBlitType>(); }

// The extra argument 1 names a separate template instance; without it both functions would return
// the same object and so share one palette table.
CPaletteBlendBlitType* GetBlendTestLightBlitType() { return BlitTypeObject<CPaletteBlendBlitType, 1>(); }

namespace {
// Both are built during start-up, black bias first, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetBlendBlackBiasBlitType, GetBlendTestLightBlitType);
}  // namespace
