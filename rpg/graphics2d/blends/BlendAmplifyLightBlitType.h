#pragma once
// CBlendAmplifyLightBlitType: "Blend Amplify Light", which draws its source as light: each
// destination channel d lit by a source channel s becomes about d x (1 + s / max), clamped, so black
// stays black, a zero source changes nothing and a full source doubles the destination. It does so
// for 16-bit run-length sprites drawn at opacity exactly 1 into 16-bit frames (their translucent
// pixels are painted white) and, through its palette table, for 8-bit images and sprites into
// 8-bit frames. The other pairs it serves are drawn as "Normal" draws them.
//
// One instance exists for the whole run, built at start-up; it chooses its four-pixel routines
// once, when it is built, by CCpuFeatures::HasMMX.

#include "rpg/graphics2d/blits/BlitType.h"

#include <cstdint>

class CBlendAmplifyLightBlitType : public CBlitType {
public:
    CBlendAmplifyLightBlitType();
};

// The start-up "Blend Amplify Light" object.
CBlendAmplifyLightBlitType* GetBlendAmplifyLightBlitType();

// The 5-6-5 pixel of dest lit by source: per 5-bit channel min(31, round(d x (31 + s) / 31));
// green from and to the upper five bits of its field, so its lowest bit comes out 0.
std::uint16_t Amplify565(std::uint32_t dest, std::uint32_t source);

// Opacity exactly 1: the main stream amplifies the destination; below it the main stream is
// cross-faded as "Normal" fades it. Either way every translucent pixel becomes 0xFFFF.
void BlitRle16Amplify(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitRle16AmplifyMmx(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
