/*
 * Checks the colour quantizer on small hand-made histograms whose answers can be worked out by
 * hand. Most tests fill a grid of 64 x 64 x 64 cells, ask one helper for a number of colours and
 * compare the bytes that come back. A cell coordinate c stands for the channel value 4 x c, so the
 * expected bytes are four times the pixel-weighted mean coordinates. The last test calls the box
 * shrinking and the box sums directly.
 */
#include "rpg/graphics2d/palettes/ColorQuantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Colour = std::array<std::uint8_t, 3>;

struct Histogram {
    std::vector<std::uint32_t> m_cells = std::vector<std::uint32_t>(ColorHistogramCells);

    void Add(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t count)
    {
        // x is the slowest axis and z the fastest: cell (10, 20, 30) lies at (10 x 64 + 20) x 64 +
        // 30 = 42270.
        m_cells[(x * 64 + y) * 64 + z] += count;
    }
};

std::vector<Colour> Quantize(const Histogram& histogram, std::uint32_t maxColors)
{
    // There is room for one colour even when none is asked for. The count starts at a nonzero
    // value, so an empty result has to come from the call writing 0.
    std::vector<std::uint8_t> bytes(3 * std::max(maxColors, 1u), 0xEE);
    std::uint32_t             count = 12345;
    EXPECT_EQ(QuantizeColorHistogram(histogram.m_cells.data(), maxColors, bytes.data(), &count), 0);
    std::vector<Colour> colours;
    for (std::uint32_t i = 0; i < count; ++i)
        colours.push_back({bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]});
    return colours;
}

}  // namespace

TEST(ColorQuantizer, OneCellGivesOneColour)
{
    Histogram h;
    h.Add(10, 20, 30, 7);
    for (std::uint32_t n : {1u, 2u, 254u})
        EXPECT_EQ(Quantize(h, n), (std::vector<Colour>{{40, 80, 120}})) << n;
}

TEST(ColorQuantizer, TwoCellsGiveTheirOwnColours)
{
    Histogram h;
    h.Add(1, 2, 3, 5);
    h.Add(60, 50, 40, 1);
    EXPECT_EQ(Quantize(h, 2), (std::vector<Colour>{{4, 8, 12}, {240, 200, 160}}));
    EXPECT_EQ(Quantize(h, 10).size(), 2u);  // fewer cells than colours asked for
}

TEST(ColorQuantizer, OneColourIsTheRoundedMean)
{
    Histogram h;
    h.Add(0, 0, 0, 1);
    h.Add(1, 3, 63, 2);
    // x: (1 + 4 x 2) / 3 = 3, y: (1 + 4 x 6) / 3 = 8, z: (1 + 4 x 126) / 3 = 168.
    EXPECT_EQ(Quantize(h, 1), (std::vector<Colour>{{3, 8, 168}}));
}

TEST(ColorQuantizer, SplitsTheWorstBoxFirstAtItsCheapestPlane)
{
    // Two tight clusters far apart along z, and a third along x with fewer pixels.
    Histogram h;
    h.Add(10, 10, 5, 100);
    h.Add(10, 10, 6, 100);
    h.Add(10, 10, 55, 100);
    h.Add(10, 10, 56, 100);
    h.Add(40, 10, 30, 10);
    const std::vector<Colour> two = Quantize(h, 2);
    ASSERT_EQ(two.size(), 2u);
    const std::vector<Colour> three = Quantize(h, 3);
    ASSERT_EQ(three.size(), 3u);
    std::vector<Colour> sorted = three;
    // The order of the returned colours is not part of the check, so they are sorted by their
    // third byte, which differs in all three.
    std::sort(sorted.begin(), sorted.end(), [](const Colour& a, const Colour& b) { return a[2] < b[2]; });
    EXPECT_EQ(sorted[0], (Colour{40, 40, 22}));   // cells z 5 and 6: 4 x 5.5 rounded
    EXPECT_EQ(sorted[2], (Colour{40, 40, 222}));  // cells z 55 and 56
    // The lone cell keeps its own colour: 4 x 40, 4 x 10 and 4 x 30.
    EXPECT_EQ(sorted[1], (Colour{160, 40, 120}));
    // Five cells, five colours: every box ends as one cell.
    EXPECT_EQ(Quantize(h, 5).size(), 5u);
    EXPECT_EQ(Quantize(h, 8).size(), 5u);
}

TEST(ColorQuantizer, EqualCutsTakeTheLowerPositionAndTheEarlierAxis)
{
    // A symmetric 2 x 2 square in x and y: the x axis and its only cut win.
    Histogram h;
    for (std::uint32_t x : {20u, 21u})
        for (std::uint32_t y : {20u, 21u})
            h.Add(x, y, 0, 1);
    // Each half keeps both y values, whose mean is 20.5 and gives 82. A cut along y would have
    // given 82 in the first byte instead.
    EXPECT_EQ(Quantize(h, 2), (std::vector<Colour>{{80, 82, 0}, {84, 82, 0}}));
}

TEST(ColorQuantizer, NoPixelsOrNoColoursGiveNothing)
{
    Histogram empty;
    EXPECT_TRUE(Quantize(empty, 4).empty());
    Histogram one;
    one.Add(1, 1, 1, 1);
    EXPECT_TRUE(Quantize(one, 0).empty());
}

TEST(ColorQuantizer, ShrinkAndStats)
{
    Histogram h;
    h.Add(3, 40, 7, 2);
    h.Add(9, 5, 8, 1);
    const std::uint32_t low[3] = {0, 0, 0}, high[3] = {63, 63, 63};
    std::uint32_t       outLow[3], outHigh[3];
    // Both corners are inclusive: the two cells span x 3 to 9, y 5 to 40 and z 7 to 8.
    QuantizerShrinkBox(h.m_cells.data(), low, high, outLow, outHigh);
    EXPECT_EQ((std::vector<std::uint32_t>{outLow[0], outLow[1], outLow[2], outHigh[0], outHigh[1], outHigh[2]}),
              (std::vector<std::uint32_t>{3, 5, 7, 9, 40, 8}));
    const QuantizerStats s = QuantizerBoxStats(h.m_cells.data(), outLow, outHigh);
    EXPECT_EQ(s.m_n, 3u);
    EXPECT_EQ(s.m_sx, 2u * 3 + 9);
    EXPECT_EQ(s.m_sy, 2u * 40 + 5);
    // The sum of count x (x² + y² + z²) over the cells: 2 x 1658 + 170 = 3486.
    EXPECT_EQ(s.m_s2, 2u * (9 + 1600 + 49) + (81 + 25 + 64));
    // The low x lies above the high x, so the box holds no cell and its count must be 0.
    const std::uint32_t emptyLow[3] = {5, 0, 0}, emptyHigh[3] = {4, 63, 63};
    EXPECT_EQ(QuantizerBoxStats(h.m_cells.data(), emptyLow, emptyHigh).m_n, 0u);
}
