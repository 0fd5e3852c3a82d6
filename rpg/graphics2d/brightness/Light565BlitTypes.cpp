/*
 * Draws into 16-bit 5-6-5 frames with light added to or subtracted from the source pixels. Plain
 * 16-bit frames go through one shared walker; run-length sprites, which only the add-light type
 * registers, go through span tables picked per draw by whether the opacity fades. The light amount
 * comes from a static function of the add-light type, while the opacity comes from the blit type
 * passed to the draw, so another type can use these routines with its own opacity. Source pixels
 * are lit before they are blended, and the destination's own pixels are not lit.
 */
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/brightness/SaturatedLight.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/SpanRows.h"
#include "rpg/graphics2d/spans/SpanTableMaker.h"

#include <cstdint>

namespace {

using namespace screenlight;

template <class Light>
void LightPixels(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                 const RECT* destRect, Light light)
{
    ForEachSpanRun(source, sourceRect, dest, destRect, [light](std::uint8_t* d, const std::uint8_t* s,
                                                               std::uint32_t pixels) {
        for (std::uint32_t x = 0; x < pixels; ++x)
            StorePixel16(d + 2 * x, light(LoadPixel16(s + 2 * x)));
    });
}

// The run spans of lit sprites. The light is read once per run; the faded spans take the opacity
// byte from CurrentBlendRow, which the drawing routine sets below opacity 1.
std::uint32_t Lit(std::uint32_t pixel)
{
    // Serves repeat runs, where one pixel value stands for the whole run and needs lighting just
    // once.
    return AddLight565(pixel, CAddLight565BlitType::Light());
}

void AddLightCopySpan565(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    const LightAmount light = CAddLight565BlitType::Light();
    for (std::uint32_t i = 0; i < count; ++i)
        StorePixel16(dest + 2 * i, AddLight565(LoadPixel16(source + 2 * i), light));
}

void AddLightFillSpan565(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    const std::uint32_t lit = Lit(value);
    for (std::uint32_t i = 0; i < count; ++i)
        StorePixel16(dest + 2 * i, lit);
}

// Blends each lit source pixel into the destination with weight(i).
template <class Weight>
void BlendLitPixels(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count, Weight weight)
{
    const LightAmount light = CAddLight565BlitType::Light();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t lit = AddLight565(LoadPixel16(source + 2 * i), light);
        // The weight is asked for at each pixel, so the same loop serves runs with one weight and
        // runs with a weight per pixel.
        StorePixel16(dest + 2 * i, BlendPixel565(LoadPixel16(dest + 2 * i), lit, weight(i)));
    }
}

// Blends one lit pixel into count destination pixels with one weight.
void BlendLitFill(std::uint8_t* dest, std::uint32_t value, std::uint32_t count, std::uint32_t weight)
{
    const std::uint32_t lit = Lit(value);
    for (std::uint32_t i = 0; i < count; ++i)
        StorePixel16(dest + 2 * i, BlendPixel565(LoadPixel16(dest + 2 * i), lit, weight));
}

void AddLightCopySpanFade565(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    // Entry 255 is full alpha scaled by the opacity, which is the opacity itself: pixels without
    // an alpha byte count as opaque before fading.
    const std::uint32_t opacity = CurrentBlendRow[255];
    BlendLitPixels(dest, source, count, [opacity](std::uint32_t) { return opacity; });
}

void AddLightFillSpanFade565(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    BlendLitFill(dest, value, count, CurrentBlendRow[255]);
}

// Alpha is the pixel's alpha byte itself, or scaled by the opacity.
struct OwnAlpha {
    // The mask keeps the weight in one byte: 0x140 would count as 0x40.
    static std::uint32_t Of(std::uint32_t alpha) { return alpha & 0xFF; }
};
struct FadedAlpha {
    // The mask keeps the index within 0 to 255. The row must already hold this draw's opacity, so
    // only the faded tables use this.
    static std::uint32_t Of(std::uint32_t alpha) { return CurrentBlendRow[alpha & 0xFF]; }
};

template <class Alpha>
void AddLightAlphaCopySpan565(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha,
                              std::uint32_t count)
{
    // The alpha bytes run beside the pixels, one byte to each two-byte pixel, so both are found
    // from the same i.
    BlendLitPixels(dest, source, count, [alpha](std::uint32_t i) { return Alpha::Of(alpha[i]); });
}

template <class Alpha>
void AddLightAlphaFillSpan565(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t count)
{
    // A repeat run has one alpha value, so its weight is worked out once.
    BlendLitFill(dest, value, count, Alpha::Of(alpha));
}

using spans::SameSpanForEveryLength;

// Each span function loops over its count, so one function can serve every length; a count of 0
// writes nothing.
constexpr PlainSpanPair LitSpans       = {SameSpanForEveryLength<LiteralSpan>(&AddLightCopySpan565),
                                          SameSpanForEveryLength<RepeatSpan>(&AddLightFillSpan565)};
constexpr PlainSpanPair LitFadedSpans  = {SameSpanForEveryLength<LiteralSpan>(&AddLightCopySpanFade565),
                                          SameSpanForEveryLength<RepeatSpan>(&AddLightFillSpanFade565)};
constexpr AlphaSpanPair LitAlphaSpans  = {
    SameSpanForEveryLength<AlphaLiteralSpan>(&AddLightAlphaCopySpan565<OwnAlpha>),
    SameSpanForEveryLength<AlphaRepeatSpan>(&AddLightAlphaFillSpan565<OwnAlpha>)};
constexpr AlphaSpanPair LitAlphaFadedSpans = {
    SameSpanForEveryLength<AlphaLiteralSpan>(&AddLightAlphaCopySpan565<FadedAlpha>),
    SameSpanForEveryLength<AlphaRepeatSpan>(&AddLightAlphaFillSpan565<FadedAlpha>)};

}  // namespace

void BlitAddLight565(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                     const RECT* destRect, CBlitType*)
{
    const LightAmount light = CAddLight565BlitType::Light();
    LightPixels(source, sourceRect, dest, destRect, [light](std::uint32_t c) { return AddLight565(c, light); });
}

void BlitSubtractLight565(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                          const RECT* destRect, CBlitType*)
{
    const LightAmount light = CSubtractLight565BlitType::Light();
    LightPixels(source, sourceRect, dest, destRect, [light](std::uint32_t c) { return SubtractLight565(c, light); });
}

void BlitRleAddLight565(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                        const RECT* destRect, CBlitType* blitType)
{
    // This comes before drawing because the faded spans read CurrentBlendRow, which it prepares.
    // At full opacity the unfaded tables apply, and runs without alpha are then stored without
    // reading the destination.
    const bool faded = BeginOpacity(blitType);
    // Both table pairs switch on the same flag, so a sprite's plain and alpha runs fade together.
    DrawRunLengthAlphaFrame(source, sourceRect, dest, destRect, 2, faded ? LitFadedSpans : LitSpans,
                            faded ? LitAlphaFadedSpans : LitAlphaSpans);
}

CAddLight565BlitType::CAddLight565BlitType()
{
    // 8-bit and 24-bit sources share the normal blit routines; the routines in this file that
    // apply the light take 16-bit pixels.
    RegisterSpanFunction(8, 0, 16, 0, BlitNormal8To16);
    RegisterSpanFunction(16, 0, 16, 0, BlitAddLight565);
    RegisterSpanFunction(24, 0, 16, 0, BlitNormal24To16);
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, BlitRleAddLight565);
}

CSubtractLight565BlitType::CSubtractLight565BlitType()
{
    // No run-length routine is registered here; subtracting light covers plain 16-bit sources.
    RegisterSpanFunction(8, 0, 16, 0, BlitNormal8To16);
    RegisterSpanFunction(16, 0, 16, 0, BlitSubtractLight565);
    RegisterSpanFunction(24, 0, 16, 0, BlitNormal24To16);
}

CAddLight565BlitType* GetAddLight565BlitType() { return BlitTypeObject<CAddLight565BlitType>(); }

CSubtractLight565BlitType* GetSubtractLight565BlitType() { return BlitTypeObject<CSubtractLight565BlitType>(); }

namespace {
// The 5-6-5 screen types are built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetAddLight565BlitType, GetSubtractLight565BlitType);
}  // namespace
