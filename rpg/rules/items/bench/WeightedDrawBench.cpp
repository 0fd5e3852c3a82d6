// The weighted draw of the item generators over 8 and 64 weights against the standard library's
// discrete distribution over the same weights, 1000 draws a side per iteration; the counter
// `std_over_ours` is how many times faster ours ran, `control` the reference against itself.
// Both sides draw from the game's generator (each its own, seeded alike; the standard
// distribution takes its words through a bit-generator adapter, two per draw as it needs 53
// bits), so that the ratio compares the draws, not two generators. Results are read through
// DoNotOptimize. Run from a Release build.
#include "bench/PairTimer.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/rules/items/InventoryItemGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kDraws = 1000;

// The game's generator as a standard uniform random bit generator.
struct R250Bits {
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT32_MAX; }
    result_type operator()() { return random.Next(); }
    CR250Random& random;
};

void WeightedDraw(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    std::vector<std::uint32_t> weights(count);
    for (std::uint32_t i = 0; i < count; ++i) weights[i] = 1 + (i * 7919u) % 50u;
    CR250Random                          ours(7);
    CR250Random                          theirs(7);
    R250Bits                             engine{theirs};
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
