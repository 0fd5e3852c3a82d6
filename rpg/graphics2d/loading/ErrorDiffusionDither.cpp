#include "rpg/graphics2d/loading/ErrorDiffusionDither.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/ScreenPalette.h"

#include <algorithm>
#include <cstddef>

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
    for (std::vector<float>& ring : m_rings)
        ring.assign(m_ringLength, 0.0f);
}

void CErrorDiffusionDither::TakeError(float* c1, float* c2, float* c3)
{
    float* channels[3] = {c1, c2, c3};
    for (int i = 0; i < 3; ++i) {
        m_wanted[i] = *channels[i];
        float value = *channels[i] - m_rings[i][m_position];
        m_rings[i][m_position] = 0.0f;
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
        float*      ring  = m_rings[i].data();
        const float error = *quantized[i] - m_target[i];
        ring[s] += RightWeight * error;
        if (!first)
            ring[belowLeft] += BelowLeftWeight * error;
        ring[below] += BelowWeight * error;
        if (!last)
            ring[belowRight] += BelowRightWeight * error;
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

void DitherRowTo565(std::uint8_t* row, std::uint32_t width, CErrorDiffusionDither* ditherer)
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
