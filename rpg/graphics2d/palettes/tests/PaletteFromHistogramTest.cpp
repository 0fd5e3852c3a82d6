/*
 * Checks palettes built from the colours of a frame. A small 24-bit frame is counted into a colour
 * histogram, the palette is built from that, and its entries are read back as red, green and blue.
 * The second test covers first indices at and beyond the end of the palette.
 */
#include "rpg/ai/support/ColorHistogram.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Colour = std::array<std::uint8_t, 3>;  // red, green, blue

Colour EntryOf(const CPalette& palette, std::uint32_t index)
{
    Colour c{};
    palette.GetEntry(index, &c[0], &c[1], &c[2]);
    return c;
}

// A 24-bit frame of two colours: 3 pixels of (200, 100, 40), 1 of (8, 12, 252).
void MakeTwoColourFrame(CFrame* frame)
{
    frame->Create(2, 2, 24);
    for (std::uint32_t i = 0; i < 4; ++i) {
        std::uint8_t* p = frame->GetPixels() + i * 3;  // blue, green, red
        const bool    odd = i == 3;
        p[0] = odd ? 252 : 40;
        p[1] = odd ? 12 : 100;
        p[2] = odd ? 8 : 200;
    }
}

}  // namespace

TEST(PaletteFromHistogram, FrameColoursFillTheEntriesFromTheFirstIndex)
{
    CFrame frame;
    MakeTwoColourFrame(&frame);
    ColorHistogram histogram;
    histogram.AddFrame(frame);
    // Blue is the slowest axis here and red the fastest, with two bits dropped per channel: 10 x
    // 4096 + 25 x 64 + 50 = 42610.
    EXPECT_EQ(histogram.GetCounts()[(40 >> 2) * 4096 + (100 >> 2) * 64 + (200 >> 2)], 3u);

    CPalette palette;
    ASSERT_EQ(palette.BuildFromColorHistogram(histogram, 1, 254), 0);
    EXPECT_EQ(palette.GetFormat(), 1);
    EXPECT_EQ(EntryOf(palette, 0), (Colour{0, 0, 0}));
    EXPECT_EQ(EntryOf(palette, 255), (Colour{255, 255, 255}));
    const Colour first = EntryOf(palette, 1), second = EntryOf(palette, 2);
    // All six channel values are multiples of 4, so dropping two bits loses nothing and the
    // colours come back exactly. Their order in the palette is left open.
    const Colour warm{200, 100, 40}, cold{8, 12, 252};
    EXPECT_TRUE((first == warm && second == cold) || (first == cold && second == warm));
    EXPECT_EQ(EntryOf(palette, 3), (Colour{0, 0, 0}));

    // Frames of other depths add nothing.
    CFrame wide;
    wide.Create(2, 2, 32);
    ColorHistogram none;
    none.AddFrame(wide);
    EXPECT_EQ(none.GetCounts()[0], 0u);
}

TEST(PaletteFromHistogram, ColoursNeverPassTheLastEntry)
{
    CFrame frame;
    MakeTwoColourFrame(&frame);
    ColorHistogram histogram;
    histogram.AddFrame(frame);
    CPalette palette;
    // 200 colours are asked for, but from index 255 on there is a single entry to fill.
    ASSERT_EQ(palette.BuildFromColorHistogram(histogram, 255, 200), 0);
    // One entry is left: it takes the one colour of all pixels, white goes.
    EXPECT_NE(EntryOf(palette, 255), (Colour{255, 255, 255}));
    EXPECT_EQ(EntryOf(palette, 254), (Colour{0, 0, 0}));
    // A first index beyond the table is no error: no colour is placed and entry 255 keeps its
    // white.
    EXPECT_EQ(palette.BuildFromColorHistogram(histogram, 300, 10), 0);
    EXPECT_EQ(EntryOf(palette, 255), (Colour{255, 255, 255}));
}
