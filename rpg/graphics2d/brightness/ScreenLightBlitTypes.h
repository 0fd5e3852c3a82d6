#pragma once
// The screen's light blit types. In 16-bit modes there is no palette to darken or brighten, so
// the screen draws what would be drawn with "Normal" through one of these: they add or remove a
// constant amount of light per channel of 16-bit pixels, saturating at each channel's limits.
// 16-bit images are 5-6-5 in memory; on a 5-5-5 screen the 555 types also convert them.
//
//   CConvertTo555BlitType       5-5-5 screen, converts only
//   CAddLight555BlitType        5-5-5 screen, converts and adds light
//   CSubtractLight555BlitType   5-5-5 screen, converts and removes light
//   CAddLight565BlitType        5-6-5 screen, adds light (also its 16-bit run-length sprites)
//   CSubtractLight565BlitType   5-6-5 screen, removes light
//
// Each light type has a level 0..255; the light added to a 5-bit field is level >> 3, to a 6-bit
// field level >> 2. These two values are kept per type for the whole process (the run spans of
// sprites read them), so SetLightLevel on any object of a type changes them for all its drawing.
// 8- and 24-bit sources are drawn without light. One object of each type exists for the run,
// built at start-up; each chooses its four-pixel routines once, when built, by CCpuFeatures::HasMMX.

#include "rpg/graphics2d/blits/BlitType.h"

#include <cstdint>

// The light of one type: its level and the per-field amounts derived from it.
struct LightAmount {
    std::int32_t  m_level  = 0;
    std::uint32_t m_light5 = 0;  // level >> 3
    std::uint32_t m_light6 = 0;  // level >> 2

    // Clamps the level to 0..255 and derives the field amounts.
    void Set(std::int32_t level);
};

class CConvertTo555BlitType : public CBlitType {
public:
    CConvertTo555BlitType();
};

// A light type whose amounts are shared by every object of Derived.
template <class Derived>
class CScreenLightBlitType : public CBlitType {
public:
    void                      SetLightLevel(std::int32_t level) { s_light.Set(level); }
    std::int32_t              GetLightLevel() const { return s_light.m_level; }
    static const LightAmount& Light() { return s_light; }

private:
    static inline LightAmount s_light;
};

class CAddLight555BlitType : public CScreenLightBlitType<CAddLight555BlitType> {
public:
    CAddLight555BlitType();
};
class CSubtractLight555BlitType : public CScreenLightBlitType<CSubtractLight555BlitType> {
public:
    CSubtractLight555BlitType();
};
class CAddLight565BlitType : public CScreenLightBlitType<CAddLight565BlitType> {
public:
    CAddLight565BlitType();
};
class CSubtractLight565BlitType : public CScreenLightBlitType<CSubtractLight565BlitType> {
public:
    CSubtractLight565BlitType();
};

// The start-up objects.
CConvertTo555BlitType*     GetConvertTo555BlitType();
CAddLight555BlitType*      GetAddLight555BlitType();
CSubtractLight555BlitType* GetSubtractLight555BlitType();
CAddLight565BlitType*      GetAddLight565BlitType();
CSubtractLight565BlitType* GetSubtractLight565BlitType();

// The blit type the 16-bit screen draws with when asked for `requested`: x = fadeLevel x
// brightness - 1, level = trunc(128 x x), or trunc(256 x x) when that is negative. A 5-5-5 screen
// adds light from level 8, removes it from -8 and otherwise only converts; a 5-6-5 screen adds
// from 4, removes from -4 and otherwise keeps "Normal". The chosen light type's level is set.
// Any type other than "Normal" is kept as it is.
CBlitType* SelectScreenBlitType(CBlitType* requested, float fadeLevel, float brightness, bool screenIs565);

// 5-6-5 to 5-5-5: red and the upper five green bits move down one bit, blue stays.
constexpr std::uint32_t Convert565To555(std::uint32_t pixel)
{
    return ((pixel >> 1) & 0x7FE0) | (pixel & 0x001F);
}

// The 16-bit routines. Converting gives the same pixel however many are taken at once, and so do
// the 5-6-5 light routines, so each has one form. The 5-5-5 light routines have a four-pixel form
// that lights groups in 5-6-5 precision before converting: its pixels from the first 8-byte
// aligned destination address of a row up to the last whole group of four can differ by one in
// green from those of the plain form, which lights the converted pixel.
void BlitConvert555(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitAddLight555(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitAddLight555Mmx(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitSubtractLight555(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitSubtractLight555Mmx(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitAddLight565(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void BlitSubtractLight565(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
// 8-bit palette indices and 24-bit pixels to 5-5-5, without light.
void BlitPaletteTo555(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
void Blit24To555(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
// 16-bit run-length sprites lit, then drawn as "Normal" draws them: copied at opacity exactly 1,
// else cross-faded by the opacity; translucent pixels blended by their alpha (scaled by the
// opacity below 1).
void BlitRleAddLight565(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);
