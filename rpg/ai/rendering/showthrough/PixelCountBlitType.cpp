/*
 * Compares sprite pixels with the frame beneath them and keeps two running counts. The constructor
 * registers BlitRleCount16, which walks the run-length stream with counting callbacks in place of
 * drawing ones. A caller resets the counters, draws, then reads them.
 */
#include "rpg/ai/rendering/showthrough/PixelCountBlitType.h"

#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/spans/SpanTables.h"

#include <cstring>

namespace {

std::uint32_t g_nTotal = 0;
std::uint32_t g_nMatches = 0;

std::uint16_t Pixel16(const std::uint8_t* at)
{
    // Copied bytewise, so the address need not be aligned for 16-bit access.
    std::uint16_t pixel;
    std::memcpy(&pixel, at, 2);
    return pixel;
}

void CountLiteral(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    g_nTotal += count;
    for (std::uint32_t i = 0; i < count; ++i) g_nMatches += Pixel16(source + 2 * i) == Pixel16(dest + 2 * i) ? 1u : 0u;
}

void CountRepeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    g_nTotal += count;
    // Only the low 16 bits form the pixel; set upper bits would make every comparison fail.
    for (std::uint32_t i = 0; i < count; ++i) g_nMatches += Pixel16(dest + 2 * i) == (value & 0xFFFFu) ? 1u : 0u;
}

const PlainSpanPair& CountingSpans()
{
    static const PlainSpanPair spans = [] {
        PlainSpanPair pair;
        // Every table entry gets the same function, since counting is alike for all of them.
        pair.m_literal.fill(&CountLiteral);
        pair.m_repeat.fill(&CountRepeat);
        return pair;
    }();
    return spans;
}

const SBlitTypesAtStartUp madeAtStartUp(GetPixelCountBlitType);

}  // namespace

void BlitRleCount16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest, const RECT* destRect,
                    CBlitType* blitType)
{
    const bool fullWidth = destRect->left == 0 && destRect->right == static_cast<LONG>(dest->GetWidth());
    // Leaves both counters as they were, so the caller may see a total of 0.
    if (fullWidth || blitType->GetOpacity() != 1.0f) return;
    DrawRunLengthStream(MainRunLengthStream(source), source, sourceRect, dest, destRect, 2, CountingSpans());
}

CPixelCountBlitType::CPixelCountBlitType() { RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, BlitRleCount16); }

void CPixelCountBlitType::ResetCounters() { g_nTotal = g_nMatches = 0; }
std::uint32_t CPixelCountBlitType::GetTotal() { return g_nTotal; }
std::uint32_t CPixelCountBlitType::GetMatches() { return g_nMatches; }

CPixelCountBlitType* GetPixelCountBlitType() { return BlitTypeObject<CPixelCountBlitType>(); }
