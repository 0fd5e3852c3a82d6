// Speed of the hue remap of 16-bit images. No library remaps through a 65,536-entry table, so the
// reference is the physical bound of the same bytes: an 800 x 600 16-bit copy by memcpy.
// memcpy_time_over_ours is memcpy's time over ours; 1.0 would be as fast as copying.

#include "bench/PairTimer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/hue/HueRemapBlitType.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void RemapSixteenAgainstMemcpy(benchmark::State& state)
{
    CFrame source, dest;
    source.Create(800, 600, 16);
    dest.Create(800, 600, 16);
    for (std::uint32_t i = 0; i < 800 * 600 * 2; ++i)
        source.GetPixels()[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    CHueRemapBlitType type;
    HueRemapRange     range;
    range.sourceSaturationError = 0.6f;
    range.sourceHueError = 60;
    range.destHue = 200;
    type.BuildRemapTable(range);
    const double oursSeconds = ReportSpeedRatio(
        state, "memcpy_time_over_ours",
        [&] {
            HiddenPixels(source);
            HiddenPixels(dest);
            dest.BlitAt(&source, 0, 0, &type);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(HiddenPixels(dest), HiddenPixels(source), 800 * 600 * 2);
            benchmark::ClobberMemory();
        });
    ReportOurRate(state, oursSeconds, 800 * 600);
}
BENCHMARK(RemapSixteenAgainstMemcpy);

// The one-off cost of building a table (all 65,536 colours through HSL), per parameter set.
void BuildRemapTable(benchmark::State& state)
{
    CHueRemapBlitType type;
    HueRemapRange     range;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&range);
        type.BuildRemapTable(range);
        benchmark::DoNotOptimize(type.GetRemapTable());
    }
}
BENCHMARK(BuildRemapTable);

}  // namespace
