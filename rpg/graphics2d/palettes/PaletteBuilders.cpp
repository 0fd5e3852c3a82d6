// The table builders of CPalette: lightness remaps, blend tables, the two light tables and the
// inverse colour tables, all computed from an RGB palette (format 1).

#include "rpg/graphics2d/palettes/ColorSpace.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include <algorithm>
#include <cmath>

namespace {

// Channels on the 0..255 scale, kept as floats for mixing.
struct Rgb {
    float r, g, b;
};

Rgb EntryOf(const CPalette& palette, std::uint32_t i)
{
    const std::uint8_t* e = palette.GetData() + 3 * i;
    return {static_cast<float>(e[2]), static_cast<float>(e[1]), static_cast<float>(e[0])};
}

struct Hsl {
    float h, s, l;
};

Hsl HslOfEntry(const CPalette& palette, std::uint32_t i)
{
    const Rgb c = EntryOf(palette, i);
    Hsl       out;
    RGBToHSL(c.r * ByteToUnit, c.g * ByteToUnit, c.b * ByteToUnit, &out.h, &out.s, &out.l);
    return out;
}

std::uint32_t TruncateToByte(float v)
{
    // Drops the fraction, 200.9 to 200; callers that want rounding add 0.5 first. Values are
    // expected to be non-negative, as a negative one would become a huge unsigned number.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
}

}  // namespace

// Maps each index in first .. last - 1 to the nearest colour with scaled lightness, keeping hue
// and saturation; indices outside that range map to themselves.
void CPalette::BuildLightnessRemap(const CPalette& palette, std::int32_t lightnessFactor, std::int32_t,
                                   std::int32_t, std::uint32_t first, std::uint32_t last,
                                   std::uint32_t searchFirst, std::uint32_t searchLast,
                                   const CPalette* searchPalette)
{
    // A format change frees the old table, so palette must not be this object.
    SetFormat(2);
    const CPalette& search = searchPalette != nullptr ? *searchPalette : palette;
    for (std::uint32_t i = 0; i < first; ++i)
        m_pData[i] = static_cast<std::uint8_t>(i);
    for (std::uint32_t i = first; i < last; ++i) {
        // 128 stands for a factor of 1. Skipping the search keeps the index itself, where a search
        // could return a lower index holding the same colour.
        if (lightnessFactor == 128) {
            m_pData[i] = static_cast<std::uint8_t>(i);
            continue;
        }
        Hsl hsl = HslOfEntry(palette, i);
        // 0.0078125 is 1 / 128: factor 64 turns lightness 0.6 into 0.3. Factor 192 turns 0.8 into
        // 1.2, which is why the channels are clamped before they become bytes.
        hsl.l   = static_cast<float>(lightnessFactor) * hsl.l * 0.0078125f;
        float rgb[3];
        HSLToRGB(hsl.h, hsl.s, hsl.l, &rgb[0], &rgb[1], &rgb[2]);
        std::uint32_t bytes[3];
        for (int c = 0; c < 3; ++c)
            bytes[c] = TruncateToByte(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f + 0.5f);
        m_pData[i] = search.FindNearestIndex(bytes[0], bytes[1], bytes[2], searchFirst, searchLast);
    }
    for (std::uint32_t i = last; i < 256; ++i)
        m_pData[i] = static_cast<std::uint8_t>(i);
}

void CPalette::BuildBlendTable(const CPalette& palette, float weight)
{
    SetFormat(4);
    FillBlendTable(m_pData, palette, weight);
}

// Works out one colour and weight per row, then mixes them with all 256 column colours. EntryOf
// reads three bytes per entry, so palette must be in format 1.
void FillBlendTable(std::uint8_t* table, const CPalette& palette, float weight)
{
    for (std::uint32_t a = 0; a < 256; ++a) {
        Rgb   colourA = EntryOf(palette, a);
        float k       = weight;
        if (weight == 0.0f) {
            // Black bias: the row colour at full brightness, weighted by its brightness^1.5.
            const float m = std::max(std::max(colourA.r, colourA.g), colourA.b);
            float       f = m * ByteToUnit;
            if (f > 0.0f)
                for (float channel : {colourA.r, colourA.g, colourA.b})
                    if (channel / f > 255.0f)
                        f = channel * ByteToUnit;
            // A black row colour cannot be scaled up and would divide by zero; its weight below
            // becomes 0 as well.
            if (f <= 0.0f) {
                colourA = {0.0f, 0.0f, 0.0f};
            } else {
                // Scales the largest channel to 255 and keeps the proportions: (100, 20, 0)
                // becomes (255, 51, 0).
                for (float* channel : {&colourA.r, &colourA.g, &colourA.b})
                    *channel = static_cast<float>(std::min<std::uint32_t>(255, TruncateToByte(*channel / f + 0.5f)));
            }
            // Brightness 255 gives weight 1, so the row colour replaces b; brightness 64 gives
            // about an eighth.
            k = std::pow(m * ByteToUnit, 1.5f);
        }
        // Only the colour is replaced; k keeps the value set above.
        if (a == 0)
            colourA = {255.0f, 255.0f, 255.0f};
        for (std::uint32_t b = 0; b < 256; ++b) {
            const Rgb colourB = EntryOf(palette, b);
            // With k 0.2, a channel of 100 in b and 200 in a gives 80 + 40 = 120. The search range
            // leaves out entries 0 and 255 as results.
            table[a * 256 + b] = palette.FindNearestIndex(TruncateToByte(colourB.r * (1.0f - k) + colourA.r * k),
                                                          TruncateToByte(colourB.g * (1.0f - k) + colourA.g * k),
                                                          TruncateToByte(colourB.b * (1.0f - k) + colourA.b * k), 1,
                                                          255);
        }
    }
}

// Multiplies each channel of b by 1 plus the light's channel / 255, so a black light leaves the
// colour as it is and a white one doubles it.
void CPalette::BuildAmplifyLightTable(const CPalette& palette)
{
    SetFormat(4);
    for (std::uint32_t a = 0; a < 256; ++a) {
        const Rgb light = EntryOf(palette, a);
        for (std::uint32_t b = 0; b < 256; ++b) {
            const Rgb lit   = EntryOf(palette, b);
            auto      boost = [](float l, float c) {
                // Under a light channel of 255, 100 becomes 200, while 150 would reach 300 and is
                // held at 255.
                return std::min<std::uint32_t>(255, TruncateToByte((l * ByteToUnit + 1.0f) * c));
            };
            m_pData[a * 256 + b] =
                palette.FindNearestIndex(boost(light.r, lit.r), boost(light.g, lit.g), boost(light.b, lit.b), 1, 255);
        }
    }
}

// Mixes in HSL: the hue moves from b towards a by k, the higher saturation wins, and a third of
// a's lightness is added to b's.
void CPalette::BuildTestLightTable(const CPalette& palette)
{
    // The hue period of this table is 342.128 degrees, not 360.
    constexpr float period = 342.128f;
    constexpr float half   = 171.064f;
    SetFormat(4);
    // Converted once per entry, not once for each of the 65536 pairs.
    Hsl hsl[256];
    for (std::uint32_t i = 0; i < 256; ++i)
        hsl[i] = HslOfEntry(palette, i);
    for (std::uint32_t a = 0; a < 256; ++a) {
        const Hsl   A  = hsl[a];
        // Dark or grey lights barely shift the hue; from lightness 0.25 upwards the saturation
        // alone decides. Lightness 0.1 and saturation 0.5 give 0.2.
        const float k  = std::clamp(4.0f * A.l, 0.0f, 1.0f) * A.s;
        const float l3 = A.l * 0.33333334f;
        for (std::uint32_t b = 0; b < 256; ++b) {
            const Hsl   B   = hsl[b];
            // Raises the smaller hue by one period when the two lie more than half a period apart,
            // so the mix takes the short way round. For A 340, B 20 and k 0.25, hB is 362.128 and
            // the mix 356.596, which wraps to 14.468.
            const float hB  = A.h - B.h > half ? B.h + period : B.h;
            const float hA  = hB - A.h > half ? A.h + period : A.h;
            float       hue = k * hA + (1.0f - k) * hB;
            if (hue > period)
                hue -= period;
            const float saturation = B.s > A.s ? B.s : A.s;
            const float lightness  = std::clamp(B.l + l3, 0.0f, 1.0f);
            float       rgb[3];
            HSLToRGB(hue, saturation, lightness, &rgb[0], &rgb[1], &rgb[2]);
            std::uint32_t bytes[3];
            for (int c = 0; c < 3; ++c)
                bytes[c] = static_cast<std::uint32_t>(std::clamp(static_cast<std::int32_t>(rgb[c] * 255.0f), 0, 255));
            m_pData[a * 256 + b] = palette.FindNearestIndex(bytes[0], bytes[1], bytes[2], 1, 255);
        }
    }
}

void CPalette::BuildInverseTable(const CPalette& palette, std::int32_t format, std::uint32_t first,
                                 std::uint32_t last)
{
    SetFormat(format);
    // Only the address is kept; FindNearestIndex reads it for format 6.
    m_pSource = &palette;
    // The sample colours are the low corners of each cell (8r, not 8r + 4).
    switch (format) {
    case 5:
        // Cell (1, 2, 3) lies at (32 + 2) x 32 + 3 = 1091 and holds the index nearest to (8, 16,
        // 24).
        for (std::uint32_t r = 0; r < 32; ++r)
            for (std::uint32_t g = 0; g < 32; ++g)
                for (std::uint32_t b = 0; b < 32; ++b)
                    m_pData[(r * 32 + g) * 32 + b] = palette.FindNearestIndex(8 * r, 8 * g, 8 * b, first, last);
        break;
    case 6:
        // The identity bytes from SetFormat would pass for computed answers, so every cell is
        // cleared. first and last play no part here, as the later search has its own range.
        std::fill_n(m_pData, GetFormatSize(6), std::uint8_t{0});
        break;
    case 7:
        // Green has 64 levels in steps of 4: cell (1, 2, 3) lies at 2115 and samples (8, 8, 24).
        for (std::uint32_t r = 0; r < 32; ++r)
            for (std::uint32_t g = 0; g < 64; ++g)
                for (std::uint32_t b = 0; b < 32; ++b)
                    m_pData[(r * 64 + g) * 32 + b] = palette.FindNearestIndex(8 * r, 4 * g, 8 * b, first, last);
        break;
    default:
        break;
    }
}
