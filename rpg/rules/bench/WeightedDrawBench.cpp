// The weighted draw of the item generators over 8 and 64 weights against the standard library's
// discrete distribution over the same weights, 1000 draws a side per iteration; the counter
// `std_over_ours` is how many times faster ours ran. Each side draws from its own generator and
// its result is read through DoNotOptimize. Run from a Release build.
#include "rpg/core/bench/BenchRatio.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/rules/InventoryItemGenerator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kDraws = 1000;

void WeightedDraw(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    std::vector<std::uint32_t> weights(count);
    for (std::uint32_t i = 0; i < count; ++i) weights[i] = 1 + (i * 7919u) % 50u;
    CR250Random                          ours(7);
    std::mt19937                         engine(7);
    std::discrete_distribution<unsigned> reference(weights.begin(), weights.end());
    ReportSpeedRatio(
        state, "std_over_ours",
        [&] {
            for (int i = 0; i < kDraws; ++i)
                benchmark::DoNotOptimize(PickWeightedIndex(weights.data(), sizeof(weights[0]), count, ours));
        },
        [&] {
            for (int i = 0; i < kDraws; ++i) benchmark::DoNotOptimize(reference(engine));
        });
}
BENCHMARK(WeightedDraw)->Arg(8)->Arg(64);

}  // namespace
