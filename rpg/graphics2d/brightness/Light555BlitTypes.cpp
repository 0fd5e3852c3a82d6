/*
 * Draws 8-bit, 16-bit and 24-bit pixels into 16-bit 5-5-5 frames, the 16-bit ones optionally with
 * light added or subtracted. The three blit types share one registration helper and pass it
 * different 16-bit routines. A lighting routine fetches its light amount once per draw and hands
 * it, inside a small function, to one of two walkers: one lights each pixel after converting it,
 * the other lights whole groups before converting them. The constructors of the two light types
 * pick the walker by CPU.
 */
#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/brightness/SaturatedLight.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/spans/SpanRows.h"

#include <cstdint>

namespace {

using namespace screenlight;

// Every pixel converted, then lit in 5-5-5.
template <class Light>
void LightConverted(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, Light light)
{
    ForEachSpanRun(source, sourceRect, dest, destRect, [light](std::uint8_t* d, const std::uint8_t* s,
                                                               std::uint32_t pixels) {
        for (std::uint32_t x = 0; x < pixels; ++x)
            StorePixel16(d + 2 * x, light(Convert565To555(LoadPixel16(s + 2 * x))));
    });
}

// Per row: single pixels lit after converting until the destination address is a multiple of 8,
// then whole groups of four lit in 5-6-5 and converted, then the last one to three singly.
template <class Single, class Group>
void LightConvertedInGroups(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                            const RECT* destRect, Single single, Group group)
{
    // Four 16-bit pixels fill the eight bytes that the alignment loop aims for. With a destination
    // address 2 past a multiple of 8 and a width of 9, pixels 0 to 2 go singly, 3 to 6 as a group,
    // 7 and 8 singly.
    constexpr std::uint32_t groupPixels = 4;
    ForEachSpanRow(source, sourceRect, dest, destRect, [=](std::uint8_t* d, const std::uint8_t* s,
                                                           std::uint32_t width) {
        // single takes a 5-5-5 pixel and group a 5-6-5 one, so the two are not interchangeable. In
        // a group green still has its sixth bit while the light is applied, so moving the boundary
        // between them may change the result.
        auto one = [&](std::uint32_t x) { StorePixel16(d + 2 * x, single(Convert565To555(LoadPixel16(s + 2 * x)))); };
        std::uint32_t x = 0;
        // The width test lets a narrow row end here. An odd destination address never reaches a
        // multiple of 8, and then the whole row is drawn singly.
        for (; x < width && reinterpret_cast<std::uintptr_t>(d + 2 * x) % 8 != 0; ++x)
            one(x);
        // x never passes width, so the unsigned difference cannot wrap.
        for (; width - x >= groupPixels; x += groupPixels)
            for (std::uint32_t k = x; k < x + groupPixels; ++k)
                StorePixel16(d + 2 * k, Convert565To555(group(LoadPixel16(s + 2 * k))));
        for (; x < width; ++x)
            one(x);
    });
}

// The 8-bit, 24-bit and plain 16-bit routines of a 5-5-5 type.
void Register555(CBlitType* type, SpanFunction sixteen)
{
    // The 8-bit and 24-bit routines read no light level themselves; only the routine passed in
    // differs by type.
    type->RegisterSpanFunction(8, 0, 16, 0, BlitPaletteTo555);
    type->RegisterSpanFunction(16, 0, 16, 0, sixteen);
    type->RegisterSpanFunction(24, 0, 16, 0, Blit24To555);
}

}  // namespace

void BlitConvert555(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, CBlitType*)
{
    // Returning the pixel unchanged leaves plain conversion.
    LightConverted(source, sourceRect, dest, destRect, [](std::uint32_t q) { return q; });
}

void BlitAddLight555(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType*)
{
    const LightAmount light = CAddLight555BlitType::Light();
    LightConverted(source, sourceRect, dest, destRect, [light](std::uint32_t q) { return AddLight555(q, light); });
}

void BlitSubtractLight555(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                          const RECT* destRect, CBlitType*)
{
    const LightAmount light = CSubtractLight555BlitType::Light();
    LightConverted(source, sourceRect, dest, destRect,
                   [light](std::uint32_t q) { return SubtractLight555(q, light); });
}

void BlitAddLight555Mmx(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                        const RECT* destRect, CBlitType*)
{
    const LightAmount light = CAddLight555BlitType::Light();
    LightConvertedInGroups(
        source, sourceRect, dest, destRect, [light](std::uint32_t q) { return AddLight555(q, light); },
        [light](std::uint32_t c) { return AddLight565(c, light); });
}

void BlitSubtractLight555Mmx(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                             const RECT* destRect, CBlitType*)
{
    const LightAmount light = CSubtractLight555BlitType::Light();
    LightConvertedInGroups(
        source, sourceRect, dest, destRect, [light](std::uint32_t q) { return SubtractLight555(q, light); },
        [light](std::uint32_t c) { return SubtractLight565(c, light); });
}

void BlitPaletteTo555(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, CBlitType*)
{
    ForEachSpanRow(source, sourceRect, dest, destRect, [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t width) {
        for (std::uint32_t x = 0; x < width; ++x)
            StorePixel16(d + 2 * x, Palette555Pixels[s[x]]);
    });
}

void Blit24To555(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                 const RECT* destRect, CBlitType*)
{
    ForEachSpanRow(source, sourceRect, dest, destRect, [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t width) {
        // Source bytes are in blue, green, red order; each table gives its channel's share of the
        // pixel and the sum joins them. The source moves three bytes per pixel, the destination
        // two.
        for (std::uint32_t x = 0; x < width; ++x, s += 3)
            StorePixel16(d + 2 * x, BlueScaleTable[s[0]] + Green555ScaleTable[s[1]] + Red555ScaleTable[s[2]]);
    });
}

CConvertTo555BlitType::CConvertTo555BlitType()
{
    Register555(this, BlitConvert555);
}

CAddLight555BlitType::CAddLight555BlitType()
{
    // The CPU is asked while the object is built and the choice stays registered, so a draw makes
    // no such test.
    Register555(this, CCpuFeatures::HasMMX() ? BlitAddLight555Mmx : BlitAddLight555);
}

CSubtractLight555BlitType::CSubtractLight555BlitType()
{
    Register555(this, CCpuFeatures::HasMMX() ? BlitSubtractLight555Mmx : BlitSubtractLight555);
}

CConvertTo555BlitType* GetConvertTo555BlitType() { return BlitTypeObject<CConvertTo555BlitType>(); }

CAddLight555BlitType* GetAddLight555BlitType() { return BlitTypeObject<CAddLight555BlitType>(); }

CSubtractLight555BlitType* GetSubtractLight555BlitType() { return BlitTypeObject<CSubtractLight555BlitType>(); }

namespace {
// The 5-5-5 screen types are built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetConvertTo555BlitType, GetAddLight555BlitType, GetSubtractLight555BlitType);
}  // namespace
