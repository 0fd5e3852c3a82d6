// The 2:1 shrink of a 512 x 512 ARGB image, and the whole mip chain down to 1 x 1, against
// stb_image_resize making the same sizes (its default filter, four 8-bit channels).
#include "platform/pixomatic/Pixomatic.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image_resize.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr int kSide = 512;

// The same pixels on each run. The shift binds tighter than the OR and leaves 24 bits of the
// product, so the alpha byte stays 0xFF.
std::vector<std::uint32_t> Picture()
{
    std::vector<std::uint32_t> pixels(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) pixels[static_cast<std::size_t>(i)] = 0xFF000000u | (static_cast<std::uint32_t>(i) * 2654435761u >> 8);
    return pixels;
}

// Both sides halve `levels` times from the full picture, each level from the one before.
void Compare(benchmark::State& state, int levels)
{
    const std::vector<std::uint32_t> source = Picture();
    std::vector<std::vector<std::uint32_t>> ours, theirs;
    // Allocates the output levels before the timed loop, so neither side pays for memory. Nine
    // levels have sides 256, 128 and so on down to 1.
    for (int side = kSide / 2, l = 0; l < levels; side = side > 1 ? side / 2 : 1, ++l) {
        ours.emplace_back(static_cast<std::size_t>(side) * side);
        theirs.emplace_back(static_cast<std::size_t>(side) * side);
    }
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, stbSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const std::uint32_t* from = source.data();
        int side = kSide;
        // Here side is the source side and side / 2 the output's. Levels must not pass 9: the
        // ninth pass turns 2 into 1, and a tenth would ask for an output of side 0.
        for (int l = 0; l < levels; ++l, side /= 2) {
            PixoBilinear2xShrinkARGB8888(ours[static_cast<std::size_t>(l)].data(), 0, 0, side / 2 * 4, from, 0, 0, side,
                                         side, side * 4);
            from = ours[static_cast<std::size_t>(l)].data();
        }
        benchmark::DoNotOptimize(ours.back().data());
        oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        from = source.data();
        side = kSide;
        for (int l = 0; l < levels; ++l, side /= 2) {
            // A stride of 0 tells stb that the rows are packed, matching the explicit pitches
            // given to our shrink.
            stbir_resize_uint8(reinterpret_cast<const unsigned char*>(from), side, side, 0,
                               reinterpret_cast<unsigned char*>(theirs[static_cast<std::size_t>(l)].data()), side / 2,
                               side / 2, 0, 4);
            from = theirs[static_cast<std::size_t>(l)].data();
        }
        benchmark::DoNotOptimize(theirs.back().data());
        stbSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    // A ratio above 1 means our shrink was faster. The benchmark's own time column covers both
    // sides together, so only this counter compares them.
    state.counters["stb_time_over_ours"] = oursSeconds > 0 ? stbSeconds / oursSeconds : 0.0;
}

void BM_ShrinkVersusStb(benchmark::State& state) { Compare(state, 1); }
BENCHMARK(BM_ShrinkVersusStb);

void BM_MipChainVersusStb(benchmark::State& state) { Compare(state, 9); }
BENCHMARK(BM_MipChainVersusStb);

}  // namespace
