#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/ErrorDiffusionDither.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Feeds one grey pixel, quantizes it to q (no revert possible at distance 2) and answers the
// value the pixel had after taking its error.
float Feed(CErrorDiffusionDither& ditherer, float value, float q)
{
    float a = value, b = value, c = value;
    ditherer.TakeError(&a, &b, &c);
    float q1 = q, q2 = q, q3 = q;
    EXPECT_FALSE(ditherer.SpreadError(&q1, &q2, &q3));
    return a;
}

// Floyd-Steinberg to 5-6-5 levels over a whole image of 32-bit pixels, written plainly: pixels in
// row-major order i, the error of pixel i going to i + 1 (the next row's first pixel after a row's
// last), i + w - 1 (not from a row's first pixel), i + w and i + w + 1 (not from a row's last).
std::vector<std::uint8_t> ReferenceDitherTo565(std::vector<std::uint8_t> image, std::uint32_t width, float revert)
{
    const std::size_t  pixels = image.size() / 4;
    std::vector<float> errors[3];
    for (std::vector<float>& e : errors)
        e.assign(pixels + width + 2, 0.0f);
    const float levels[3] = {31.0f, 63.0f, 31.0f};
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p          = &image[i * 4];
        std::uint8_t* channel[3] = {&p[2], &p[1], &p[0]};
        float         wanted[3], target[3], q[3];
        float         distance = 0.0f;
        for (int c = 0; c < 3; ++c) {
            wanted[c] = *channel[c] * (1.0f / 255.0f);
            target[c] = std::clamp(wanted[c] - errors[c][i], 0.0f, 1.0f);
            q[c]      = std::trunc(target[c] * levels[c]) * (1.0f / levels[c]);
            distance += (wanted[c] - q[c]) * (wanted[c] - q[c]);
        }
        if (distance > revert * revert)
            for (int c = 0; c < 3; ++c) {
                target[c] = wanted[c];
                q[c]      = std::trunc(target[c] * levels[c]) * (1.0f / levels[c]);
            }
        const bool first = i % width == 0, last = i % width == width - 1;
        for (int c = 0; c < 3; ++c) {
            const float e = q[c] - target[c];
            errors[c][i + 1] += 7.0f / 16.0f * e;
            if (!first)
                errors[c][i + width - 1] += 3.0f / 16.0f * e;
            errors[c][i + width] += 5.0f / 16.0f * e;
            if (!last)
                errors[c][i + width + 1] += 1.0f / 16.0f * e;
            *channel[c] = static_cast<std::uint8_t>(std::lround(q[c] * 255.0f));
        }
    }
    return image;
}

}  // namespace

TEST(ErrorDiffusionDither, DitherTo565MatchesPlainErrorDiffusionOverAnImage)
{
    std::mt19937 random(5);
    for (const std::uint32_t width : {1u, 2u, 5u, 64u})
        for (const float revert : {100.0f, 0.05f}) {
            std::vector<std::uint8_t> image(std::size_t{width} * 7 * 4);
            for (std::uint8_t& byte : image)
                byte = static_cast<std::uint8_t>(random());
            const std::vector<std::uint8_t> expected = ReferenceDitherTo565(image, width, revert);
            CErrorDiffusionDither           ditherer(width, revert, nullptr, nullptr);
            for (std::uint32_t y = 0; y < 7; ++y)
                DitherRowTo565(image.data() + std::size_t{y} * width * 4, width, &ditherer);
            EXPECT_EQ(image, expected) << "width " << width << ", revert distance " << revert;
        }
}

TEST(ErrorDiffusionDither, ErrorReachesRightAndLowerNeighbours)
{
    // Width 3: pixel (0, 0) leaves -0.5 of error; every other pixel quantizes to its own value.
    CErrorDiffusionDither ditherer(3, 2.0f, nullptr, nullptr);
    EXPECT_FLOAT_EQ(Feed(ditherer, 0.5f, 0.0f), 0.5f);
    const float right = Feed(ditherer, 0.5f, 0.5f + 0.5f * 7 / 16);
    EXPECT_FLOAT_EQ(right, 0.5f + 0.5f * 7 / 16);
    EXPECT_FLOAT_EQ(Feed(ditherer, 0.5f, 0.5f), 0.5f);
    const float below = Feed(ditherer, 0.5f, 0.5f + 0.5f * 5 / 16);
    EXPECT_FLOAT_EQ(below, 0.5f + 0.5f * 5 / 16);
    const float belowRight = Feed(ditherer, 0.5f, 0.5f + 0.5f * 1 / 16);
    EXPECT_FLOAT_EQ(belowRight, 0.5f + 0.5f * 1 / 16);
    EXPECT_FLOAT_EQ(Feed(ditherer, 0.5f, 0.5f), 0.5f);
}

TEST(ErrorDiffusionDither, MiddlePixelReachesBelowLeft)
{
    CErrorDiffusionDither ditherer(3, 2.0f, nullptr, nullptr);
    Feed(ditherer, 0.5f, 0.5f);
    Feed(ditherer, 0.5f, 0.0f);  // (1, 0): error -0.5
    Feed(ditherer, 0.5f, 0.5f + 0.5f * 7 / 16);
    EXPECT_FLOAT_EQ(Feed(ditherer, 0.5f, 0.5f), 0.5f + 0.5f * 3 / 16);
}

TEST(ErrorDiffusionDither, OneColumnSpreadsOnlyRightAndBelow)
{
    CErrorDiffusionDither ditherer(1, 2.0f, nullptr, nullptr);
    Feed(ditherer, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(Feed(ditherer, 0.5f, 0.875f), 0.5f + 0.5f * 12 / 16);
    EXPECT_FLOAT_EQ(Feed(ditherer, 0.5f, 0.5f), 0.5f);
}

TEST(ErrorDiffusionDither, FarQuantizationRevertsOnce)
{
    CErrorDiffusionDither ditherer(4, 0.5f, nullptr, nullptr);
    float r = 1.0f, g = 1.0f, b = 1.0f;
    ditherer.TakeError(&r, &g, &b);
    float q1 = 0.0f, q2 = 0.0f, q3 = 0.0f;
    EXPECT_TRUE(ditherer.SpreadError(&q1, &q2, &q3));
    EXPECT_EQ(q1, 1.0f);
    q1 = q2 = q3 = 0.0f;
    EXPECT_FALSE(ditherer.SpreadError(&q1, &q2, &q3));  // a pixel reverts at most once
    // The error still spreads: the next pixel moves up by 7/16 of it.
    r = g = b = 0.25f;
    ditherer.TakeError(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.25f + 7.0f / 16);
}

TEST(ErrorDiffusionDither, DitherTo565KeepsWhiteBlackAndAlpha)
{
    for (std::uint8_t value : {0, 255}) {
        std::vector<std::uint8_t> row;
        for (std::uint8_t alpha : {0, 7, 128, 255, 1})
            row.insert(row.end(), {value, value, value, alpha});
        const std::vector<std::uint8_t> before = row;
        CErrorDiffusionDither           ditherer(5, 100.8f, nullptr, nullptr);
        DitherRowTo565(row.data(), 5, &ditherer);
        EXPECT_EQ(row, before) << int(value);
    }
}

TEST(ErrorDiffusionDither, DitherTo565GivesLevelsOfTheFields)
{
    std::vector<std::uint8_t> row;
    for (int i = 0; i < 64; ++i)
        row.insert(row.end(), {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(i * 3), 100, 9});
    CErrorDiffusionDither ditherer(64, 100.8f, nullptr, nullptr);
    DitherRowTo565(row.data(), 64, &ditherer);
    // The bytes of the 5-bit and 6-bit levels.
    auto isLevel = [](std::uint8_t value, int levels) {
        for (int k = 0; k <= levels; ++k)
            if (std::lround(k * 255.0 / levels) == value)
                return true;
        return false;
    };
    long blueSum = 0, sourceSum = 0;
    for (int i = 0; i < 64; ++i) {
        const std::uint8_t* p = &row[i * 4];
        EXPECT_EQ(p[3], 9);
        EXPECT_TRUE(isLevel(p[0], 31) && isLevel(p[1], 63) && isLevel(p[2], 31)) << i;
        blueSum += p[0];
        sourceSum += i * 4;
    }
    // Diffusion keeps the row's average brightness within a level.
    EXPECT_NEAR(blueSum / 64.0, sourceSum / 64.0, 255.0 / 31);
}

TEST(ErrorDiffusionDither, QuantizeToScreenPaletteUsesPaletteColours)
{
    // Well separated colours: red and green in 8 steps of 36, blue in 4 steps of 85.
    CPalette cube;
    cube.SetFormat(1);
    for (std::uint32_t i = 0; i < 256; ++i)
        cube.SetEntry(i, static_cast<std::uint8_t>((i & 7) * 36), static_cast<std::uint8_t>(((i >> 3) & 7) * 36),
                      static_cast<std::uint8_t>((i >> 6) * 85));
    ScopedScreenPalette screen(cube);
    CFrame              frame;
    frame.Create(16, 8, 32);
    FillPattern(&frame, 3);
    std::vector<std::uint8_t> alphas;
    for (std::uint32_t i = 0; i < 16 * 8; ++i)
        alphas.push_back(frame.GetPixels()[i * 4 + 3]);
    // The first row is of one exact palette colour: it takes no error and keeps it.
    for (std::uint32_t x = 0; x < 16; ++x) {
        std::uint8_t* p = frame.GetPixels() + x * 4;
        cube.GetEntry(0x53, &p[2], &p[1], &p[0]);
    }
    QuantizeToScreenPalette(&frame);
    for (std::uint32_t i = 0; i < 16 * 8; ++i) {
        const std::uint8_t* p = frame.GetPixels() + i * 4;
        EXPECT_EQ(p[3], alphas[i]);
        EXPECT_TRUE(p[2] % 36 == 0 && p[1] % 36 == 0 && p[0] % 85 == 0) << i;
        if (i < 16) {
            EXPECT_EQ((std::vector<std::uint8_t>{p[0], p[1], p[2]}), (std::vector<std::uint8_t>{85, 72, 108})) << i;
        }
    }
}
