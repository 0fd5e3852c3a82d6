/*
 * Each input row is expanded to float channel bytes and weighted into an intermediate image, then
 * each column of that image is weighted into the output. Weight lists, prepared before the passes,
 * name the input pixels that count for each output position and how much. Both passes pack their
 * sums to 5-6-5 through rounding, clamping tables, so the vertical pass starts from already
 * rounded pixels. The intermediate image and the lists live in the shared scaler, so two calls
 * must not overlap.
 */
#include "rpg/graphics2d/scaling/FilteredScaler.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"

#include <algorithm>
#include <cmath>

namespace {

// Channel bytes (blue, green, red) of a 5-6-5 pixel.
struct Channels {
    float blue, green, red;
};

// Red is shifted down without a mask, so p must fit in 16 bits; a larger value would index past
// the table.
Channels Expand(std::uint32_t p)
{
    return {static_cast<float>(Expand5To8[p & 31]), static_cast<float>(Expand6To8[(p >> 5) & 63]),
            static_cast<float>(Expand5To8[p >> 11])};
}

// Adding 128 moves the lowest expected sum to entry 0 and the extra half rounds: 255.0 becomes
// 383.5 and picks entry 383. Sums beyond the table take its first or last entry.
std::uint32_t TableIndex(float sum)
{
    return static_cast<std::uint32_t>(std::clamp(static_cast<std::int32_t>(sum + 128.5f), 0, 511));
}

}  // namespace

float MitchellNetravali(float x)
{
    // The kernel is symmetric, and its two pieces meet at a = 1 with 1/18 each. Between 1 and 2 it
    // dips below zero (about -0.035 at 1.5), which is why channel sums can leave 0 .. 255.
    const float a = std::fabs(x);
    if (a < 1.0f)
        return (7.0f * a * a * a - 12.0f * a * a + 5.3333335f) * 0.16666667f;
    if (a < 2.0f)
        return (-2.3333333f * a * a * a + 12.0f * a * a - 20.0f * a + 10.666667f) * 0.16666667f;
    return 0.0f;
}

CFilteredScaler& CFilteredScaler::GetInstance()
{
    static CFilteredScaler scaler;
    return scaler;
}

CFilteredScaler::CFilteredScaler()
{
    const float f5 = 31.0f / 255.0f, f6 = 63.0f / 255.0f;
    for (std::int32_t i = 0; i < 512; ++i) {
        const float v = static_cast<float>(i - 128);
        // Clamping comes before the cast because a float of -1 or less has no defined conversion
        // to an unsigned integer. Entry 256 stands for 128: 128 x 31 / 255 + 0.5 is about 16.06,
        // giving 16.
        m_blue[i] = static_cast<std::uint32_t>(std::clamp(v * f5 + 0.5f, 0.0f, 31.0f));
        m_green[i] = static_cast<std::uint32_t>(std::clamp(v * f6 + 0.5f, 0.0f, 63.0f)) << 5;
        // Red has five bits like blue, so its entry is the blue one moved up. The three fields
        // share no bits, which lets Pack add them.
        m_red[i] = m_blue[i] << 11;
    }
}

std::uint16_t CFilteredScaler::Pack(float blue, float green, float red) const
{
    return static_cast<std::uint16_t>(m_blue[TableIndex(blue)] + m_green[TableIndex(green)] + m_red[TableIndex(red)]);
}

std::vector<CFilteredScaler::WeightList> CFilteredScaler::BuildWeights(std::uint32_t inSize, std::uint32_t outSize,
                                                                       float scale)
{
    std::vector<WeightList> lists(outSize);
    const bool shrinking = scale < 1.0f;
    // Shrinking widens the kernel so that no input pixel between two output positions is skipped:
    // scale 0.5 gives a reach of 4 and at most nine taps. Multiplying each weight by the scale
    // keeps the sum of a list near 1.
    const float reach = shrinking ? 2.0f / scale : 2.0f;
    const std::int64_t last = static_cast<std::int64_t>(inSize) - 1;
    for (std::uint32_t i = 0; i < outSize; ++i) {
        // Positions map without a half-pixel shift: output 0 is centred on input 0, and at scale
        // 0.5 output 10 is centred on input 20.
        const float centre = static_cast<float>(i) * (1.0f / scale);
        WeightList& list = lists[i];
        list.reserve(shrinking ? static_cast<std::size_t>(2.0f * reach + 1.0f) : 5);
        // Both ends are inclusive and may lie outside the input, so they are signed.
        const auto first = static_cast<std::int64_t>(std::ceil(centre - reach));
        const auto final = static_cast<std::int64_t>(std::floor(centre + reach));
        for (std::int64_t j = first; j <= final; ++j) {
            const float offset = centre - static_cast<float>(j);
            const float weight = shrinking ? MitchellNetravali(offset * scale) * scale : MitchellNetravali(offset);
            // Mirrored into the input; inputs narrower than the filter's reach stay at their edges.
            std::int64_t index = j < 0 ? -j : j >= static_cast<std::int64_t>(inSize) ? 2 * last + 1 - j : j;
            // The two sides mirror differently: -1 reads 1, skipping the edge pixel, while with
            // four pixels 4 reads 3, repeating it, and 5 reads 2. In a one-pixel input -2 mirrors
            // to 2, which the clamp brings back to 0.
            index = std::clamp<std::int64_t>(index, 0, last);
            list.push_back({static_cast<std::uint32_t>(index), weight});
        }
    }
    return lists;
}

void CFilteredScaler::Direction::Prepare(std::uint32_t in, std::uint32_t out, float s)
{
    // An exact float comparison is enough, since equal sizes give the same quotient. The initial
    // scale of 0 matches no real request, so the first call builds the lists.
    if (s == scale && out == outSize && in == inSize)
        return;
    lists = BuildWeights(in, out, s);
    scale = s;
    outSize = out;
    inSize = in;
}

void CFilteredScaler::Resample(CFrame* output, const CFrame& input)
{
    const std::uint32_t wOut = output->GetWidth(), hOut = output->GetHeight();
    const std::uint32_t wIn = input.GetWidth(), hIn = input.GetHeight();
    const std::uint8_t* in = input.GetPixels();
    std::uint8_t* out = output->GetPixels();
    // Returning here keeps zero sizes away from the divisions below and leaves the output
    // untouched.
    if (wOut == 0 || hOut == 0 || wIn == 0 || hIn == 0 || in == nullptr || out == nullptr)
        return;
    // Old contents may survive the resize, but the horizontal pass overwrites each entry before
    // the vertical pass reads it.
    m_intermediate.resize(std::size_t{wOut} * hIn);
    m_horizontal.Prepare(wIn, wOut, static_cast<float>(static_cast<double>(wOut) / wIn));
    m_vertical.Prepare(hIn, hOut, static_cast<float>(static_cast<double>(hOut) / hIn));

    // One buffer serves both passes, holding an input row of wIn pixels first and an intermediate
    // column of hIn pixels later, hence the larger of the two.
    std::vector<Channels> line(std::max(wIn, hIn));
    const std::uint32_t* inRows = input.GetRowOffsets();
    for (std::uint32_t y = 0; y < hIn; ++y) {
        // Row offsets count pixels, so they are doubled to get bytes.
        const std::uint8_t* row = in + std::size_t{inRows[y]} * 2;
        for (std::uint32_t x = 0; x < wIn; ++x)
            line[x] = Expand(LoadPixel16(row + 2 * x));
        for (std::uint32_t x = 0; x < wOut; ++x) {
            Channels sum{0, 0, 0};
            for (const Tap& tap : m_horizontal.lists[x]) {
                sum.blue += tap.weight * line[tap.index].blue;
                sum.green += tap.weight * line[tap.index].green;
                sum.red += tap.weight * line[tap.index].red;
            }
            m_intermediate[std::size_t{y} * wOut + x] = Pack(sum.blue, sum.green, sum.red);
        }
    }

    const std::uint32_t* outRows = output->GetRowOffsets();
    // Going column by column lets each intermediate column be expanded once and reused for all
    // output rows.
    for (std::uint32_t x = 0; x < wOut; ++x) {
        for (std::uint32_t y = 0; y < hIn; ++y)
            line[y] = Expand(m_intermediate[std::size_t{y} * wOut + x]);
        for (std::uint32_t y = 0; y < hOut; ++y) {
            Channels sum{0, 0, 0};
            for (const Tap& tap : m_vertical.lists[y]) {
                sum.blue += tap.weight * line[tap.index].blue;
                sum.green += tap.weight * line[tap.index].green;
                sum.red += tap.weight * line[tap.index].red;
            }
            StorePixel16(out + (std::size_t{outRows[y]} + x) * 2, Pack(sum.blue, sum.green, sum.red));
        }
    }
}
