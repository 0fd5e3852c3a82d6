// The engine heap against glibc malloc on a seeded trace of engine-like sizes and lifetimes,
// and the cost of a large free when many pool pages exist (a free first asks every pool).

#include "racing/zel/src/memory/MemoryAllocator.h"

#include "platform/win32/Console.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Step {
    std::uint32_t size;   // 0: free the slot
    std::uint32_t slot;
};

// Sizes: most small (pooled), some medium, a few large; each allocation lives until a later
// step frees its slot.
std::vector<Step> MakeTrace(std::size_t steps, std::uint32_t slots)
{
    std::mt19937 random(1234);
    std::vector<Step> trace;
    std::vector<bool> live(slots, false);
    for (std::size_t i = 0; i < steps; ++i) {
        const std::uint32_t slot = random() % slots;
        if (live[slot]) {
            trace.push_back({0, slot});
            live[slot] = false;
            continue;
        }
        const std::uint32_t pick = random() % 100;
        const std::uint32_t size = pick < 60 ? 4 + random() % 61 : pick < 92 ? 65 + random() % 960 : 1024 + random() % 16384;
        trace.push_back({size, slot});
        live[slot] = true;
    }
    return trace;
}

const std::vector<Step>& Trace()
{
    static const std::vector<Step> trace = MakeTrace(200000, 4096);
    return trace;
}

struct alignas(16) Region {
    std::uint8_t bytes[64 << 20];
};

void EngineHeap(benchmark::State& state)
{
    auto region = std::make_unique<Region>();
    memMemoryAllocator heap;
    std::vector<void*> slots(4096, nullptr);
    for (auto _ : state) {
        heap.Init(region->bytes, sizeof region->bytes, true, false);
        for (const Step& s : Trace()) {
            if (s.size) {
                slots[s.slot] = heap.Allocate(s.size, 0, "bench", 1);
            } else {
                heap.Free(slots[s.slot], 0);
                slots[s.slot] = nullptr;
            }
        }
        for (void*& p : slots) {
            heap.Free(p, 0);
            p = nullptr;
        }
    }
    state.SetItemsProcessed(state.iterations() * Trace().size());
}
BENCHMARK(EngineHeap)->Unit(benchmark::kMillisecond);

void GlibcMalloc(benchmark::State& state)
{
    std::vector<void*> slots(4096, nullptr);
    for (auto _ : state) {
        for (const Step& s : Trace()) {
            if (s.size) {
                slots[s.slot] = std::malloc(s.size);
                benchmark::DoNotOptimize(slots[s.slot]);
            } else {
                std::free(slots[s.slot]);
                slots[s.slot] = nullptr;
            }
        }
        for (void*& p : slots) {
            std::free(p);
            p = nullptr;
        }
    }
    state.SetItemsProcessed(state.iterations() * Trace().size());
}
BENCHMARK(GlibcMalloc)->Unit(benchmark::kMillisecond);

// Freeing a large block after filling `range(0)` pool pages of every slot size.
void LargeFreeWithManyPoolPages(benchmark::State& state)
{
    auto region = std::make_unique<Region>();
    memMemoryAllocator heap;
    heap.Init(region->bytes, sizeof region->bytes, true, false);
    std::vector<void*> small;
    for (int page = 0; page < state.range(0); ++page)
        for (std::uint32_t size : {8u, 12u, 16u, 32u, 48u, 64u})
            for (int i = 0; i < 480; ++i)
                small.push_back(heap.Allocate(size, 0, "bench", 1));
    for (auto _ : state) {
        void* large = heap.Allocate(4096, 0, "bench", 2);
        heap.Free(large, 0);
    }
}
BENCHMARK(LargeFreeWithManyPoolPages)->Arg(1)->Arg(16)->Arg(128);

} // namespace
