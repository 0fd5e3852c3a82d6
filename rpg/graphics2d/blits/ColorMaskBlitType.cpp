/*
 * Draws the shape of a 16-bit run-length sprite in a single colour: the source decides which
 * pixels are touched and how strongly, but its colours are ignored. BlitColorMaskRle16 puts the
 * packed colour in maskPixel, calls BeginOpacity and hands plain or fading span tables to
 * DrawRunLengthAlphaFrame; the spans then write through FillMask or FadeToMask. The spans have no
 * parameter for colour or opacity, so maskPixel and, for the fading ones, CurrentBlendRow must be
 * set before the first span runs.
 */
#include "rpg/graphics2d/blits/ColorMaskBlitType.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/SpanTableMaker.h"

namespace {

// The packed colour of the drawing in progress, set before the first span runs.
std::uint16_t maskPixel = 0xFFFF;

// The count is in pixels, each two bytes wide.
void FillMask(std::uint8_t* dest, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, dest += 2)
        StorePixel16(dest, maskPixel);
}

// At weight 128 a red field of 0 moves towards 31 by (31 x 16) >> 5 = 15. Weights below 4 change
// nothing, as both shifted weights are then 0.
void FadeToMask(std::uint8_t* dest, std::uint32_t count, std::uint32_t weight)
{
    for (std::uint32_t i = 0; i < count; ++i, dest += 2)
        StorePixel16(dest, BlendPixel565(LoadPixel16(dest), maskPixel, weight));
}

// Main stream: the source values are ignored.
void MaskCopySpan(std::uint8_t* dest, const std::uint8_t*, std::uint32_t count) { FillMask(dest, count); }
void MaskFillSpan(std::uint8_t* dest, std::uint32_t, std::uint32_t count) { FillMask(dest, count); }
void MaskCopySpanFade(std::uint8_t* dest, const std::uint8_t*, std::uint32_t count)
{
    // Entry 255 of a blend row is the opacity byte itself (255 x o / 255), so opaque source pixels
    // fade by exactly the blit's opacity.
    FadeToMask(dest, count, CurrentBlendRow[255]);
}
void MaskFillSpanFade(std::uint8_t* dest, std::uint32_t, std::uint32_t count)
{
    FadeToMask(dest, count, CurrentBlendRow[255]);
}

// Translucent stream: each pixel's (or the run's) alpha weighs the colour.
void MaskAlphaCopySpan(std::uint8_t* dest, const std::uint8_t*, const std::uint8_t* alpha, std::uint32_t count)
{
    // The weight changes from pixel to pixel, so each gets a call with a count of 1.
    for (std::uint32_t i = 0; i < count; ++i)
        FadeToMask(dest + 2 * i, 1, alpha[i]);
}
void MaskAlphaFillSpan(std::uint8_t* dest, std::uint32_t, std::uint32_t alpha, std::uint32_t count)
{
    FadeToMask(dest, count, alpha & 0xFF);
}
void MaskAlphaCopySpanFade(std::uint8_t* dest, const std::uint8_t*, const std::uint8_t* alpha, std::uint32_t count)
{
    // The row scales each alpha by the opacity: alpha 128 under opacity byte 128 gives 16384 /
    // 255, so a weight of 64.
    for (std::uint32_t i = 0; i < count; ++i)
        FadeToMask(dest + 2 * i, 1, CurrentBlendRow[alpha[i]]);
}
void MaskAlphaFillSpanFade(std::uint8_t* dest, std::uint32_t, std::uint32_t alpha, std::uint32_t count)
{
    // The mask keeps the index inside the row's 256 entries.
    FadeToMask(dest, count, CurrentBlendRow[alpha & 0xFF]);
}

using spans::SameSpanForEveryLength;
// The span routines loop over their count, so one routine can serve every run length.
constexpr PlainSpanPair MaskSpans{SameSpanForEveryLength<LiteralSpan>(MaskCopySpan),
                                  SameSpanForEveryLength<RepeatSpan>(MaskFillSpan)};
constexpr PlainSpanPair MaskFadeSpans{SameSpanForEveryLength<LiteralSpan>(MaskCopySpanFade),
                                      SameSpanForEveryLength<RepeatSpan>(MaskFillSpanFade)};
constexpr AlphaSpanPair MaskAlphaSpans{SameSpanForEveryLength<AlphaLiteralSpan>(MaskAlphaCopySpan),
                                       SameSpanForEveryLength<AlphaRepeatSpan>(MaskAlphaFillSpan)};
constexpr AlphaSpanPair MaskAlphaFadeSpans{SameSpanForEveryLength<AlphaLiteralSpan>(MaskAlphaCopySpanFade),
                                           SameSpanForEveryLength<AlphaRepeatSpan>(MaskAlphaFillSpanFade)};

void BlitColorMaskRle16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                        const RECT* destRect, CBlitType* blitType)
{
    // The cast holds because this routine is registered by the constructor of CColorMaskBlitType,
    // which passes itself on as blitType. The colour is read anew for each draw, so a change to it
    // shows from the next draw on.
    maskPixel         = static_cast<CColorMaskBlitType*>(blitType)->GetColor().GetPacked();
    const bool faded  = BeginOpacity(blitType);
    // Both pairs follow the same flag, so the main and the translucent stream fade together. The
    // unfaded pair stores the colour outright, which a fade at weight 255 would not quite reach.
    DrawRunLengthAlphaFrame(source, sourceRect, dest, destRect, 2, faded ? MaskFadeSpans : MaskSpans,
                            faded ? MaskAlphaFadeSpans : MaskAlphaSpans);
}

}  // namespace

CColorMaskBlitType::CColorMaskBlitType()
{
    // This is the one format pair registered here; for a pair with no entry FindSpanFunction
    // answers null.
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, BlitColorMaskRle16);
}

CColorMaskBlitType* GetColorMaskBlitType() { return BlitTypeObject<CColorMaskBlitType>(); }

namespace {
// The colour-mask type is built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetColorMaskBlitType);
}  // namespace
