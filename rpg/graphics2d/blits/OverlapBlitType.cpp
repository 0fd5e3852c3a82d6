#include "rpg/graphics2d/blits/OverlapBlitType.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/SpanRows.h"

#include <array>

const CColor OverlapBaseColor(1, 150, 16, 255);

namespace {

std::array<std::uint8_t, 256>  OverlapStep8;
std::array<std::uint16_t, 256> OverlapStep16;
bool                           overlapStepsBuilt = false;

// The chain after OverlapBaseColor, then a colour that steps to itself.
constexpr std::uint8_t ChainColours[][3] = {
    {1, 250, 8}, {200, 250, 24}, {245, 162, 32}, {250, 3, 40}, {255, 255, 255},
};
constexpr std::uint8_t SelfColour[3] = {0, 0, 200};

// Later writes win where two chain colours share an index or a low byte, so the order matters.
void BuildOverlapTables()
{
    if (overlapStepsBuilt)
        return;
    OverlapStep8.fill(255);
    OverlapStep16.fill(0x00C8);
    OverlapStep8[0]  = OverlapBaseColor.GetPixel8();
    OverlapStep16[0] = OverlapBaseColor.GetPacked();
    CColor from = OverlapBaseColor;
    for (const auto& rgb : ChainColours) {
        const CColor to(rgb[0], rgb[1], rgb[2], 255);
        OverlapStep8[from.GetPixel8()]          = to.GetPixel8();
        OverlapStep16[from.GetPacked() & 0xFF] = to.GetPacked();
        from = to;
    }
    // The last chain colour (white) and the self colour step to themselves.
    const CColor self(SelfColour[0], SelfColour[1], SelfColour[2], 255);
    for (const CColor& fixed : {from, self}) {
        OverlapStep8[fixed.GetPixel8()]          = fixed.GetPixel8();
        OverlapStep16[fixed.GetPacked() & 0xFF] = fixed.GetPacked();
    }
    overlapStepsBuilt = true;
}

// Steps the count 16-bit destination pixels; the source values and alpha are not read.
void StepPixels16(std::uint8_t* dest, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, dest += 2)
        StorePixel16(dest, OverlapStep16[LoadPixel16(dest) & 0xFF]);
}

void StepLiteralSpan(std::uint8_t* dest, const std::uint8_t*, std::uint32_t count) { StepPixels16(dest, count); }
void StepRepeatSpan(std::uint8_t* dest, std::uint32_t, std::uint32_t count) { StepPixels16(dest, count); }
void StepAlphaLiteralSpan(std::uint8_t* dest, const std::uint8_t*, const std::uint8_t*, std::uint32_t count)
{
    StepPixels16(dest, count);
}
void StepAlphaRepeatSpan(std::uint8_t* dest, std::uint32_t, std::uint32_t, std::uint32_t count)
{
    StepPixels16(dest, count);
}

// Every run length of both streams, literal or repeat, steps its pixels alike.
template <class Pair, auto Literal, auto Repeat>
constexpr Pair StepSpanPair()
{
    Pair pair{};
    pair.m_literal.fill(Literal);
    pair.m_repeat.fill(Repeat);
    return pair;
}
constexpr PlainSpanPair OverlapSpans = StepSpanPair<PlainSpanPair, StepLiteralSpan, StepRepeatSpan>();
constexpr AlphaSpanPair OverlapAlphaSpans =
    StepSpanPair<AlphaSpanPair, StepAlphaLiteralSpan, StepAlphaRepeatSpan>();

// Calls step(pixel) for every destination pixel of destRect, row by row.
template <std::uint32_t Bytes, class Step>
void StepRectangle(CFrameInterface* dest, const RECT* destRect, Step step)
{
    const std::int32_t width  = destRect->right - destRect->left;
    const std::int32_t height = destRect->bottom - destRect->top;
    std::uint8_t*      pixels = dest->GetPixels();
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return;
    const SpanRowAddresser<std::uint8_t> rows(dest, pixels, destRect);
    for (std::int32_t k = 0; k < height; ++k) {
        std::uint8_t* d = rows.RowStart(k);
        for (std::int32_t x = 0; x < width; ++x, d += Bytes)
            step(d);
    }
}

}  // namespace

COverlapBlitType::COverlapBlitType()
{
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, OverlapBlitRle16To16);
    RegisterSpanFunction(8, 0, 8, 0, OverlapBlit8To8);
    RegisterSpanFunction(16, 0, 16, 0, OverlapBlit16To16);
}

SpanFunction COverlapBlitType::FindSpanFunction(const CFrameInterface* source, const CFrameInterface* dest)
{
    BuildOverlapTables();
    return CBlitType::FindSpanFunction(source, dest);
}

COverlapBlitType* GetOverlapBlitType() { return BlitTypeObject<COverlapBlitType>(); }

namespace {
// "Overlap Blit" is built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetOverlapBlitType);
}  // namespace

void OverlapBlit8To8(const CFrameInterface*, const RECT*, CFrameInterface* dest, const RECT* destRect, CBlitType*)
{
    StepRectangle<1>(dest, destRect, [](std::uint8_t* d) { *d = OverlapStep8[*d]; });
}

void OverlapBlit16To16(const CFrameInterface*, const RECT*, CFrameInterface* dest, const RECT* destRect, CBlitType*)
{
    StepRectangle<2>(dest, destRect, [](std::uint8_t* d) { StepPixels16(d, 1); });
}

void OverlapBlitRle16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                          const RECT* destRect, CBlitType*)
{
    DrawRunLengthAlphaFrame(source, sourceRect, dest, destRect, 2, OverlapSpans, OverlapAlphaSpans);
}
