#pragma once
// CPaletteBlendBlitType: the class of "Blend Black Bias" and "Blend Test Light". Their effects
// exist only for 8-bit images and banded sprites drawn into 8-bit frames, where each looks the
// result up in its own palette table:
//   - "Blend Black Bias" takes a source pixel's brightness as its opacity and lays down the
//     source's hue at full brightness, so black leaves the destination as it is;
//   - "Blend Test Light" tints the destination with the source as coloured light.
// The 16-, 24- and 32-bit pairs they serve are drawn as "Normal" draws them.
//
// One instance of each exists for the whole run, built at start-up; each chooses its four-pixel
// routines once, when it is built, by CCpuFeatures::HasMMX.

#include "rpg/graphics2d/blits/BlitType.h"

class CPaletteBlendBlitType : public CBlitType {
public:
    CPaletteBlendBlitType();
};

// The start-up "Blend Black Bias" and "Blend Test Light" objects.
CPaletteBlendBlitType* GetBlendBlackBiasBlitType();
CPaletteBlendBlitType* GetBlendTestLightBlitType();
