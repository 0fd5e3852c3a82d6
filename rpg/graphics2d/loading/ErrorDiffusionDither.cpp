#include "rpg/graphics2d/loading/ErrorDiffusionDither.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr float ByteToUnit = 1.0f / 255.0f;

// Diffusion weights of the right, below-left, below and below-right neighbours.
constexpr float RightWeight      = 7.0f / 16.0f;
constexpr float BelowLeftWeight  = 3.0f / 16.0f;
constexpr float BelowWeight      = 5.0f / 16.0f;
constexpr float BelowRightWeight = 1.0f / 16.0f;

// Channels are never negative here, so truncation is a conversion to int and rounding half away
// from zero (as lround) adds one when the dropped fraction, exact in float, is at least a half.
std::uint8_t UnitToByte(float value)
{
    const float        scaled = value * 255.0f;
    const std::int32_t whole  = static_cast<std::int32_t>(scaled);
    return static_cast<std::uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// The value cut down to one of levels + 1 steps of 0..1.
float Truncate(float value, float levels)
{
    return static_cast<float>(static_cast<std::int32_t>(value * levels)) * (1.0f / levels);
}

}  // namespace

CErrorDiffusionDither::CErrorDiffusionDither(std::uint32_t width, float revertDistance, const CPalette* palette,
                                             const CPalette* inverseTable)
    : m_width(width), m_ringLength(width + 1), m_revertDistanceSquared(revertDistance * revertDistance), m_pPalette(palette), m_pInverseTable(inverseTable)
{
    m_ring.assign(m_ringLength, RingEntry{});
}

void CErrorDiffusionDither::TakeError(float* c1, float* c2, float* c3)
{
    float* channels[3] = {c1, c2, c3};
    for (int i = 0; i < 3; ++i) {
        m_wanted[i] = *channels[i];
        float value = *channels[i] - m_ring[m_position].m_error[i];
        m_ring[m_position].m_error[i] = 0.0f;
        value       = std::clamp(value, 0.0f, 1.0f);
        *channels[i] = m_target[i] = value;
    }
    m_position = WrapRing(m_position + 1);
    if (++m_column >= m_width)
        m_column = 0;
    m_reverted = false;
}

bool CErrorDiffusionDither::SpreadError(float* q1, float* q2, float* q3)
{
    float* quantized[3] = {q1, q2, q3};
    if (!m_reverted) {
        float distance = 0.0f;
        for (int i = 0; i < 3; ++i)
            distance += (m_wanted[i] - *quantized[i]) * (m_wanted[i] - *quantized[i]);
        if (distance > m_revertDistanceSquared) {
            m_reverted = true;
            for (int i = 0; i < 3; ++i)
                *quantized[i] = m_target[i] = m_wanted[i];
            return true;
        }
    }
    // m_column is the next pixel's column, so this pixel is first when it is 1 (or the row has
    // one pixel) and last when it is 0.
    const bool first = m_column == 1 || m_width <= 1;
    const bool last  = m_column == 0;
    const std::uint32_t s          = m_position;  // ring entry of the next pixel
    const std::uint32_t below      = WrapRing(s + m_width - 1);
    const std::uint32_t belowLeft  = first ? below : WrapRing(s + m_width - 2);
    const std::uint32_t belowRight = WrapRing(s + m_width);
    for (int i = 0; i < 3; ++i) {
        const float error = *quantized[i] - m_target[i];
        m_ring[s].m_error[i] += RightWeight * error;
        if (!first)
            m_ring[belowLeft].m_error[i] += BelowLeftWeight * error;
        m_ring[below].m_error[i] += BelowWeight * error;
        if (!last)
            m_ring[belowRight].m_error[i] += BelowRightWeight * error;
    }
    return false;
}

std::uint8_t CErrorDiffusionDither::Quantize(float red, float green, float blue)
{
    TakeError(&red, &green, &blue);
    for (;;) {
        const std::uint8_t index =
            m_pInverseTable->FindNearestIndex(UnitToByte(red), UnitToByte(green), UnitToByte(blue), 0, 256);
        std::uint8_t r, g, b;
        m_pPalette->GetEntry(index, &r, &g, &b);
        red   = r * ByteToUnit;
        green = g * ByteToUnit;
        blue  = b * ByteToUnit;
        if (!SpreadError(&red, &green, &blue))
            return index;
    }
}

void QuantizeToScreenPalette(CFrame* frame)
{
    const CPalette* palette = GetScreenPalette();
    if (frame->GetBitsPerPixel() != 32 || IsRunLengthFrame(frame) || frame->GetPixels() == nullptr ||
        palette->GetData() == nullptr || ScreenInverseColorTable.GetData() == nullptr)
        return;
    CErrorDiffusionDither ditherer(frame->GetWidth(), 0.5f, palette, &ScreenInverseColorTable);
    for (std::uint32_t y = 0; y < frame->GetHeight(); ++y) {
        std::uint8_t* p = frame->GetPixels() + std::size_t{frame->GetRowOffsets()[y]} * 4;
        for (std::uint32_t x = 0; x < frame->GetWidth(); ++x, p += 4) {
            const std::uint8_t index = ditherer.Quantize(p[2] * ByteToUnit, p[1] * ByteToUnit, p[0] * ByteToUnit);
            palette->GetEntry(index, &p[2], &p[1], &p[0]);
        }
    }
}

namespace {

// One pixel after the other through TakeError and SpreadError.
void DitherPixelsTo565(std::uint8_t* row, std::uint32_t width, CErrorDiffusionDither* ditherer)
{
    for (std::uint32_t x = 0; x < width; ++x, row += 4) {
        float red = row[2] * ByteToUnit, green = row[1] * ByteToUnit, blue = row[0] * ByteToUnit;
        ditherer->TakeError(&red, &green, &blue);
        do {
            red   = Truncate(red, 31.0f);
            green = Truncate(green, 63.0f);
            blue  = Truncate(blue, 31.0f);
        } while (ditherer->SpreadError(&red, &green, &blue));
        row[2] = UnitToByte(red);
        row[1] = UnitToByte(green);
        row[0] = UnitToByte(blue);
    }
}

}  // namespace

#if defined(__SSE2__)

namespace {

// Four lanes: red, green, blue and an unused one, as in a ring entry.
__m128 Lanes(float red, float green, float blue) { return _mm_setr_ps(red, green, blue, 0.0f); }

// The red, green and blue bytes of a 32-bit pixel (blue, green, red, alpha) as lanes 0 to 2.
__m128 PixelLanes(const std::uint8_t* pixel)
{
    std::int32_t bytes;
    std::memcpy(&bytes, pixel, 4);
    const __m128i zero  = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    return _mm_cvtepi32_ps(_mm_shuffle_epi32(words, _MM_SHUFFLE(3, 0, 1, 2)));
}

// Truncate on each lane.
__m128 TruncateLanes(__m128 value, __m128 levels, __m128 steps)
{
    return _mm_mul_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(value, levels))), steps);
}

// UnitToByte of lanes 0 to 2 written to the pixel's red, green and blue bytes.
void StoreUnitLanes(std::uint8_t* pixel, __m128 value)
{
    const __m128  scaled = _mm_mul_ps(value, _mm_set1_ps(255.0f));
    const __m128i whole  = _mm_cvttps_epi32(scaled);
    const __m128  half   = _mm_cmpge_ps(_mm_sub_ps(scaled, _mm_cvtepi32_ps(whole)), _mm_set1_ps(0.5f));
    alignas(16) std::int32_t bytes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_sub_epi32(whole, _mm_castps_si128(half)));
    pixel[2] = static_cast<std::uint8_t>(bytes[0]);
    pixel[1] = static_cast<std::uint8_t>(bytes[1]);
    pixel[0] = static_cast<std::uint8_t>(bytes[2]);
}

// Lane 0 + lane 1 + lane 2, added in that order from 0.
float SumOfThreeLanes(__m128 value)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, value);
    return ((0.0f + lanes[0]) + lanes[1]) + lanes[2];
}

}  // namespace

void DitherRowTo565(std::uint8_t* row, std::uint32_t width, CErrorDiffusionDither* ditherer)
{
    CErrorDiffusionDither& d = *ditherer;
    if (d.m_width < 3) {
        DitherPixelsTo565(row, width, ditherer);
        return;
    }
    // TakeError and SpreadError on the three channels at once, lane by lane with the same float
    // operations in the same order. From width 3 on, a pixel's four neighbours lie in four
    // different ring entries, so the next pixel's entry, which takes the error to the right, is
    // held in a register (carry) rather than written and read straight back.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), toUnit = _mm_set1_ps(ByteToUnit);
    const __m128 levels = Lanes(31.0f, 63.0f, 31.0f), steps = Lanes(1.0f / 31.0f, 1.0f / 63.0f, 1.0f / 31.0f);
    const __m128 right = _mm_set1_ps(RightWeight), belowLeftWeight = _mm_set1_ps(BelowLeftWeight);
    const __m128 belowWeight = _mm_set1_ps(BelowWeight), belowRightWeight = _mm_set1_ps(BelowRightWeight);
    CErrorDiffusionDither::RingEntry* const ring = d.m_ring.data();
    std::uint32_t position = d.m_position, column = d.m_column;
    bool          reverted = d.m_reverted;
    __m128        carry    = _mm_load_ps(ring[position].m_error);
    __m128        wanted   = _mm_loadu_ps(d.m_wanted), target = _mm_loadu_ps(d.m_target);
    for (std::uint32_t x = 0; x < width; ++x, row += 4) {
        wanted = _mm_mul_ps(PixelLanes(row), toUnit);
        target = _mm_min_ps(_mm_max_ps(_mm_sub_ps(wanted, carry), zero), one);
        _mm_store_ps(ring[position].m_error, zero);
        __m128       quantized = TruncateLanes(target, levels, steps);
        const __m128 miss      = _mm_sub_ps(wanted, quantized);
        reverted               = SumOfThreeLanes(_mm_mul_ps(miss, miss)) > d.m_revertDistanceSquared;
        if (reverted) {
            target    = wanted;
            quantized = TruncateLanes(wanted, levels, steps);
        }
        const std::uint32_t next      = d.WrapRing(position + 1);
        const std::uint32_t below     = d.WrapRing(position + d.m_width);  // the entry before this one
        const std::uint32_t belowLeft = d.WrapRing(position + d.m_width - 1);
        const __m128        error     = _mm_sub_ps(quantized, target);
        auto spread = [&](std::uint32_t entry, __m128 weight) {
            _mm_store_ps(ring[entry].m_error, _mm_add_ps(_mm_load_ps(ring[entry].m_error), _mm_mul_ps(weight, error)));
        };
        carry = _mm_add_ps(_mm_load_ps(ring[next].m_error), _mm_mul_ps(right, error));
        if (column != 0)
            spread(belowLeft, belowLeftWeight);
        spread(below, belowWeight);
        const bool last = column == d.m_width - 1;
        if (!last)
            spread(position, belowRightWeight);
        StoreUnitLanes(row, quantized);
        position = next;
        column   = last ? 0 : column + 1;
    }
    _mm_store_ps(ring[position].m_error, carry);
    _mm_storeu_ps(d.m_wanted, wanted);
    _mm_storeu_ps(d.m_target, target);
    d.m_position = position;
    d.m_column   = column;
    d.m_reverted = reverted;
}

#else

void DitherRowTo565(std::uint8_t* row, std::uint32_t width, CErrorDiffusionDither* ditherer)
{
    DitherPixelsTo565(row, width, ditherer);
}

#endif
