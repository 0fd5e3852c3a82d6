/*
 * Draws 16-bit run-length sprites as light by table lookup and serves other depths with shared
 * routines. A registered routine enters DrawAmplified, which picks the main-stream spans by
 * opacity and hands them, with the white translucent spans, to the run-length decoder; the
 * amplifying spans then call Amplify565 for each pixel. The lookup tables are computed at compile
 * time and only read afterwards, so drawing needs no set-up beyond building the type, whose
 * constructor fixes the routines.
 */
#include "rpg/graphics2d/blends/BlendAmplifyLightBlitType.h"

#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/blends/PaletteTableBlits.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/SpanTableMaker.h"

#include <algorithm>
#include <array>

namespace {

// Per destination and source 5-bit channel, the lit channel already shifted into its field:
// no multiplication happens while drawing.
struct AmplifyTables {
    std::uint16_t m_red[32][32];
    std::uint16_t m_green[32][32];
    std::uint16_t m_blue[32][32];
};

constexpr AmplifyTables MakeAmplifyTables()
{
    AmplifyTables tables{};
    for (std::uint32_t d = 0; d < 32; ++d)
        for (std::uint32_t s = 0; s < 32; ++s) {
            // Adding 15 before dividing by 31 rounds to nearest, and the odd divisor leaves no
            // ties: d = 16, s = 15 gives 751 / 31 = 24. The clamp keeps the result in five bits: d
            // = 31, s = 1 gives 32, which would spill out of its field.
            const std::uint32_t v = std::min<std::uint32_t>(31, (d * (31 + s) + 15) / 31);
            tables.m_red[d][s]    = static_cast<std::uint16_t>(v << 11);
            tables.m_green[d][s]  = static_cast<std::uint16_t>(v << 6);
            tables.m_blue[d][s]   = static_cast<std::uint16_t>(v);
        }
    return tables;
}

constexpr AmplifyTables Amplify = MakeAmplifyTables();

void AmplifyCopySpan565(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        StorePixel16(dest + 2 * i, Amplify565(LoadPixel16(dest + 2 * i), LoadPixel16(source + 2 * i)));
}

void AmplifyFillSpan565(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        StorePixel16(dest + 2 * i, Amplify565(LoadPixel16(dest + 2 * i), value));
}

// Source and alpha are ignored, which is why the fill form below can pass null for both.
void WhiteAlphaCopySpan16(std::uint8_t* dest, const std::uint8_t*, const std::uint8_t*, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        StorePixel16(dest + 2 * i, 0xFFFF);
}

void WhiteAlphaFillSpan16(std::uint8_t* dest, std::uint32_t, std::uint32_t, std::uint32_t count)
{
    WhiteAlphaCopySpan16(dest, nullptr, nullptr, count);
}

constexpr PlainSpanPair AmplifySpans = {spans::SameSpanForEveryLength<LiteralSpan>(&AmplifyCopySpan565),
                                        spans::SameSpanForEveryLength<RepeatSpan>(&AmplifyFillSpan565)};
constexpr AlphaSpanPair WhiteSpans   = {spans::SameSpanForEveryLength<AlphaLiteralSpan>(&WhiteAlphaCopySpan16),
                                        spans::SameSpanForEveryLength<AlphaRepeatSpan>(&WhiteAlphaFillSpan16)};

void DrawAmplified(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                   const RECT* destRect, CBlitType* blitType, bool useMmx)
{
    // True means the opacity is below 1. Only then does useMmx matter, since the amplifying spans
    // have a single form.
    const bool           faded = BeginOpacity(blitType);
    const PlainSpanPair* main  = faded ? SelectRunLengthSpans16(useMmx, false).m_main : &AmplifySpans;
    DrawRunLengthAlphaFrame(source, sourceRect, dest, destRect, 2, *main, WhiteSpans);
}

}  // namespace

std::uint16_t Amplify565(std::uint32_t dest, std::uint32_t source)
{
    // 0x8410 lit by 0x07FF: red 16 with 0 stays 16, green and blue 16 with 31 reach 31, giving
    // 0x87DF. The masks keep each index below 32, so higher bits in either argument cannot reach
    // past the tables.
    return static_cast<std::uint16_t>(Amplify.m_red[(dest >> 11) & 31][(source >> 11) & 31] |
                                      Amplify.m_green[(dest >> 6) & 31][(source >> 6) & 31] |
                                      Amplify.m_blue[dest & 31][source & 31]);
}

void BlitRle16Amplify(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                      const RECT* destRect, CBlitType* blitType)
{
    DrawAmplified(source, sourceRect, dest, destRect, blitType, false);
}

void BlitRle16AmplifyMmx(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                         const RECT* destRect, CBlitType* blitType)
{
    DrawAmplified(source, sourceRect, dest, destRect, blitType, true);
}

CBlendAmplifyLightBlitType::CBlendAmplifyLightBlitType()
{
    // Read once here, so a built object keeps its choice even if the answer changes later.
    const bool mmx = CCpuFeatures::HasMMX();
    RegisterSpanFunction(8, 0, 8, 0, BlitPaletteTable8To8);
    RegisterSpanFunction(16, 0, 16, 0, mmx ? BlitCopyFade16To16Mmx : BlitCopyFade16To16);
    RegisterSpanFunction(24, 0, 24, 0, BlitCopy24To24);
    RegisterSpanFunction(32, 0, 24, 0, BlitAlpha32To24);
    RegisterSpanFunction(32, 0, 32, 0, BlitCopy32To32);
    RegisterSpanFunction(8, FrameBandedRunLength, 8, 0, BlitRle8PaletteTable);
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, mmx ? BlitRle16AmplifyMmx : BlitRle16Amplify);
    RegisterSpanFunction(24, FrameAlphaRunLength, 24, 0, BlitRle24To24);
}

CBlendAmplifyLightBlitType* GetBlendAmplifyLightBlitType() { return BlitTypeObject<CBlendAmplifyLightBlitType>(); }

namespace {
// "Blend Amplify Light" is built during start-up, before anything is drawn.
const SBlitTypesAtStartUp madeAtStartUp(GetBlendAmplifyLightBlitType);
}  // namespace
