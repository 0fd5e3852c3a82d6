// Water warps: the wave tables and phases, the four passes over a patterned texture, and the
// frame a warp keeps for the game time.

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/world/textures/WaterWarpEffectFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace {

// A 128 x 128 frame whose pixel (x, y) is x + 128 y (16 bits) or x ^ y (8 bits).
std::unique_ptr<CFrame> Pattern(std::uint32_t bits)
{
    auto frame = std::make_unique<CFrame>();
    frame->Create(128, 128, bits);
    for (std::uint32_t y = 0; y < 128; ++y)
        for (std::uint32_t x = 0; x < 128; ++x) {
            std::uint8_t* at = frame->GetPixels() + (y * frame->GetPitch() + x) * (bits / 8);
            if (bits == 16) StorePixel16(at, x + 128 * y);
            else *at = static_cast<std::uint8_t>(x ^ y);
        }
    return frame;
}

std::uint32_t At(const CFrame& frame, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* at = frame.GetPixels() + (y * frame.GetPitch() + x) * frame.GetBytesPerPixel();
    return frame.GetBitsPerPixel() == 16 ? LoadPixel16(at) : *at;
}

TEST(WaterWarp, WaveTablesAndPhases)
{
    CWaterWaveFormData wave;
    wave.Set(4, 2.5f, -37.0f);
    EXPECT_EQ(wave.GetOffset(0), 2) << "halves go to the even neighbour";
    EXPECT_EQ(wave.GetOffset(8), 0);
    EXPECT_EQ(wave.GetOffset(16), -2);
    EXPECT_EQ(wave.GetPhase(1.0), 91u);
    EXPECT_EQ(wave.GetPhase(0.0), 0u);
    wave.SetNumWaves(0);
    for (std::uint32_t i = 0; i < 128; i += 17) EXPECT_EQ(wave.GetOffset(i), 2) << i;
    wave.SetAmplitude(std::numeric_limits<float>::infinity());
    EXPECT_EQ(wave.GetOffset(3), 0) << "an amplitude that is no number is flat";

    // The setters run when a wave is read from its text.
    CWaterWaveFormData read;
    ASSERT_TRUE(LoadText(read, "CWaterWaveFormData\r\n{\r\nNum Waves=0\r\nAmplitude=7\r\n}\r\n"));
    EXPECT_EQ(read.GetOffset(50), 7);
}

TEST(WaterWarp, PassesShiftRowsAndColumns)
{
    CWaterWarpEffect effect;
    for (std::uint32_t i = 0; i < 4; ++i) effect.GetWave(i).Set(0, 0.0f, 0.0f);
    effect.GetWave(2).Set(0, 3.0f, 0.0f);  // H1: every row moves 3 pixels
    effect.GetWave(0).Set(0, 5.0f, 0.0f);  // V1: every column moves 5 pixels
    const auto source = Pattern(16);
    CFrame out;
    out.Create(128, 128, 16);
    effect.WarpHorizontal(&out, source.get(), 0.0);
    EXPECT_EQ(At(out, 0, 0), At(*source, 3, 0));
    EXPECT_EQ(At(out, 126, 9), At(*source, 1, 9)) << "wraps";
    effect.WarpVertical(&out, source.get(), 0.0);
    EXPECT_EQ(At(out, 4, 125), At(*source, 4, 2));
    effect.WarpHorizontalThenVertical(&out, source.get(), 0.0);
    EXPECT_EQ(At(out, 10, 10), At(*source, 13, 15));
    effect.WarpVerticalThenHorizontal(&out, source.get(), 0.0);
    EXPECT_EQ(At(out, 10, 10), At(*source, 13, 15));

    const auto indexed = Pattern(8);
    CFrame out8;
    out8.Create(128, 128, 8);
    effect.WarpHorizontalThenVertical(&out8, indexed.get(), 0.0);
    EXPECT_EQ(At(out8, 10, 10), At(*indexed, 13, 15));

    // Frames of another depth or size are left alone.
    out8.FillBytes(7);
    effect.WarpHorizontal(&out8, indexed.get(), 0.0);
    effect.WarpHorizontalThenVertical(&out8, source.get(), 0.0);
    CFrame small;
    small.Create(64, 64, 16);
    small.FillBytes(7);
    effect.WarpVertical(&small, source.get(), 0.0);
    effect.WarpVerticalThenHorizontal(&out, &small, 0.0);
    EXPECT_EQ(out8.GetPixels()[500], 7);
    EXPECT_EQ(small.GetPixels()[500], 7);
}

// Every pixel of each pass with the default waves, whose shifts differ from row to row and column
// to column, against the passes' definition: H(y) moves row y sideways, V(x) moves column x up
// and down, all coordinates wrapping; the second pass reads the first's shifted coordinate.
TEST(WaterWarp, EveryPixelOfEachPassFollowsItsWaves)
{
    CWaterWarpEffect effect;
    const double seconds = 1.25;
    const auto shift = [&](std::uint32_t first, std::uint32_t second, std::uint32_t i) {
        const CWaterWaveFormData& a = effect.GetWave(first);
        const CWaterWaveFormData& b = effect.GetWave(second);
        return static_cast<std::uint32_t>(a.GetOffset(a.GetPhase(seconds) + i) + b.GetOffset(b.GetPhase(seconds) + i));
    };
    const auto H = [&](std::uint32_t y) { return shift(2, 3, y); };
    const auto V = [&](std::uint32_t x) { return shift(0, 1, x); };
    using Pass = void (CWaterWarpEffect::*)(CFrame*, const CFrame*, double) const;
    struct SCase {
        const char*    name;
        Pass           pass;
        std::uint32_t  bits;
        std::function<std::pair<std::uint32_t, std::uint32_t>(std::uint32_t, std::uint32_t)> from;
    };
    const SCase cases[] = {
        {"horizontal", &CWaterWarpEffect::WarpHorizontal, 16, [&](std::uint32_t x, std::uint32_t y) {
             return std::pair{x + H(y), y};
         }},
        {"vertical", &CWaterWarpEffect::WarpVertical, 16, [&](std::uint32_t x, std::uint32_t y) {
             return std::pair{x, y + V(x)};
         }},
        {"horizontal then vertical", &CWaterWarpEffect::WarpHorizontalThenVertical, 16,
         [&](std::uint32_t x, std::uint32_t y) {
             const std::uint32_t xs = (x + H(y)) & 127;
             return std::pair{xs, y + V(xs)};
         }},
        {"horizontal then vertical, 8 bits", &CWaterWarpEffect::WarpHorizontalThenVertical, 8,
         [&](std::uint32_t x, std::uint32_t y) {
             const std::uint32_t xs = (x + H(y)) & 127;
             return std::pair{xs, y + V(xs)};
         }},
        {"vertical then horizontal", &CWaterWarpEffect::WarpVerticalThenHorizontal, 16,
         [&](std::uint32_t x, std::uint32_t y) {
             const std::uint32_t ys = (y + V(x)) & 127;
             return std::pair{x + H(ys), ys};
         }},
    };
    for (const SCase& c : cases) {
        const auto source = Pattern(c.bits);
        CFrame out;
        out.Create(128, 128, c.bits);
        (effect.*c.pass)(&out, source.get(), seconds);
        std::uint32_t wrong = 0;
        for (std::uint32_t y = 0; y < 128; ++y)
            for (std::uint32_t x = 0; x < 128; ++x) {
                const auto [sx, sy] = c.from(x, y);
                wrong += At(out, x, y) != At(*source, sx & 127, sy & 127);
            }
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

TEST(WaterWarp, TheFrameFollowsTheGameTime)
{
    CWaterWarpEffectFrame warp;
    EXPECT_EQ(warp.GetWave(1).GetPhase(1.0), 91u) << "V2 starts at -37 pixels a second";
    const std::int32_t shift = warp.GetWave(1).GetOffset(5);
    warp.ResetToDefaults();
    EXPECT_EQ(warp.GetWave(1).GetOffset(5), shift) << "defaults set without the setters keep the table";
    GetWaterWarpList();
    CFrame* first = warp.GetFrameAt(1.5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 128u);
    EXPECT_EQ(warp.GetFrameAt(1.5), first);
    warp.SetRenderType(9);  // no pass: the frame stays as it was
    first->FillBytes(3);
    EXPECT_EQ(warp.GetFrameAt(2.0)->GetPixels()[77], 3);
}

}  // namespace
