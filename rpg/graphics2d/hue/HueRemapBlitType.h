#pragma once
// CHueRemapBlitType: draws with colours recoloured by hue. Every colour whose saturation lies
// near a source saturation and whose hue lies near a source hue takes the destination hue, its
// saturation and lightness scaled; other colours stay. The rule is held as a table over all
// 65,536 5-6-5 colours, built once from up to two ranges (the second applied over the first, and
// tested against the original colour). Colour 0 stays 0.
//
// Pairs: 16-bit plain onto 16-bit (at opacity 1 through the table; below 1 a cross-fade of the
// source as it is), 32-bit plain onto 32-bit (reduced to 5-6-5, remapped, expanded, alpha 255;
// nothing below opacity 1), 16-bit run-length onto 16-bit (the opaque and translucent streams
// remapped into scratch copies, then drawn as "Normal" draws them), and, when built while the
// screen runs at 8 bits, 8-bit run-length onto 8-bit drawn as "Normal" (its index map stays the
// identity). Instances are made by the hue-remap cache, one per parameter set. Main thread only.

#include "rpg/graphics2d/blits/BlitType.h"

#include <cstdint>
#include <memory>

struct HueRemapRange {
    float sourceHue            = 0.0f;  // degrees
    float sourceHueError       = 5.0f;  // degrees
    float sourceSaturation     = 1.0f;  // 0..1
    float sourceSaturationError = 0.2f;
    float destHue              = 0.0f;  // degrees
    float saturationMultiplier = 1.0f;
    float lightnessMultiplier  = 1.0f;
};

class CHueRemapBlitType : public CBlitType {
public:
    CHueRemapBlitType();

    // Resets the table to the identity, then applies the range.
    void BuildRemapTable(const HueRemapRange& range);
    // Applies the range over the table as it stands.
    void AddRemapRange(const HueRemapRange& range);

    std::uint16_t        Remap(std::uint32_t pixel565) const { return m_table[pixel565 & 0xFFFF]; }
    const std::uint16_t* GetRemapTable() const { return m_table.get(); }

private:
    std::unique_ptr<std::uint16_t[]> m_table;
};

void BlitHueRemap16To16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitHueRemap32To32(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitHueRemapRle16(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitHueRemapRle16Mmx(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
