// The engine heap against glibc malloc on a seeded trace of engine-like sizes and lifetimes,
// and the cost of a large free when many pool pages exist.
//
// EngineHeapVsMalloc prints `speed_vs_malloc`: malloc's time for the trace divided by the
// engine heap's time for the same trace, so 2.0 means the engine heap runs the trace in half
// the time malloc needs, and below 1.0 means it is slower. Both sides make the same kind of
// call (an opaque function pointer to an out-of-line allocator), read the trace through a
// pointer the compiler cannot see through, and take turns at running first. The engine side
// also pays for initialising its heap on every round; malloc keeps its warm state.

#include "racing/zel/src/memory/MemoryAllocator.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Step {
    std::uint32_t size;   // 0: free the slot
    std::uint32_t slot;
};

constexpr std::uint32_t kSlots = 4096;

// The sizes a trace draws: all three groups in the mix below, or only one of them.
enum class Sizes { Mixed, Small, Medium, Large };

// Sizes: most small (pooled), some medium, a few large; each allocation lives until a later
// step frees its slot. A single-group trace keeps the same lifetimes and draws only that group.
std::vector<Step> MakeTrace(std::size_t steps, std::uint32_t slots, Sizes sizes)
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
        std::uint32_t pick = random() % 100;
        if (sizes != Sizes::Mixed)
            pick = sizes == Sizes::Small ? pick * 60 / 100 : sizes == Sizes::Medium ? 60 + pick * 32 / 100 : 92 + pick * 8 / 100;
        const std::uint32_t size = pick < 60 ? 4 + random() % 61 : pick < 92 ? 65 + random() % 960 : 1024 + random() % 16384;
        trace.push_back({size, slot});
        live[slot] = true;
    }
    return trace;
}

const std::vector<Step>& Trace(Sizes sizes)
{
    static const std::vector<Step> traces[] = {MakeTrace(200000, kSlots, Sizes::Mixed), MakeTrace(200000, kSlots, Sizes::Small),
                                               MakeTrace(200000, kSlots, Sizes::Medium), MakeTrace(200000, kSlots, Sizes::Large)};
    return traces[static_cast<int>(sizes)];
}

struct alignas(16) Region {
    std::uint8_t bytes[64 << 20];
};

// One allocator as the trace sees it.
struct Allocator {
    void* (*allocate)(void* context, std::size_t size);
    void (*release)(void* context, void* pointer);
    void* context;
};

void* EngineAllocate(void* heap, std::size_t size) { return static_cast<memMemoryAllocator*>(heap)->Allocate(size, 0, "bench", 1); }
void  EngineRelease(void* heap, void* pointer) { static_cast<memMemoryAllocator*>(heap)->Free(pointer, 0); }
void* MallocAllocate(void*, std::size_t size) { return std::malloc(size); }
void  MallocRelease(void*, void* pointer) { std::free(pointer); }

// Replays the trace, then frees whatever is still alive.
[[gnu::noinline]] void RunTrace(Allocator allocator, const Step* steps, std::size_t count, void** slots)
{
    bench::Hide(allocator);
    bench::Hide(steps);
    for (std::size_t i = 0; i < count; ++i) {
        const Step& s = steps[i];
        if (s.size) {
            slots[s.slot] = allocator.allocate(allocator.context, s.size);
        } else {
            allocator.release(allocator.context, slots[s.slot]);
            slots[s.slot] = nullptr;
        }
    }
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        allocator.release(allocator.context, slots[i]);
        slots[i] = nullptr;
    }
    benchmark::ClobberMemory();
}

void EngineHeapVsMalloc(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    auto region = std::make_unique<Region>();
    memMemoryAllocator heap;
    std::vector<void*> slots(kSlots, nullptr);
    const Allocator engine{EngineAllocate, EngineRelease, &heap};
    const Allocator system{MallocAllocate, MallocRelease, nullptr};
    const std::vector<Step>& trace = Trace(static_cast<Sizes>(state.range(0)));

    auto runEngine = [&] {
        const Clock::time_point start = Clock::now();
        heap.Init(region->bytes, sizeof region->bytes, true, false);
        RunTrace(engine, trace.data(), trace.size(), slots.data());
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    auto runMalloc = [&] {
        const Clock::time_point start = Clock::now();
        RunTrace(system, trace.data(), trace.size(), slots.data());
        return std::chrono::duration<double>(Clock::now() - start).count();
    };

    double engineSeconds = 0, mallocSeconds = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        if (engineFirst) {
            engineSeconds += runEngine();
            mallocSeconds += runMalloc();
        } else {
            mallocSeconds += runMalloc();
            engineSeconds += runEngine();
        }
        engineFirst = !engineFirst;
    }
    state.counters["speed_vs_malloc"] = engineSeconds > 0 ? mallocSeconds / engineSeconds : 0;
    state.counters["engine_ms"] = 1000 * engineSeconds / static_cast<double>(state.iterations());
    state.counters["malloc_ms"] = 1000 * mallocSeconds / static_cast<double>(state.iterations());
    state.SetLabel("speed_vs_malloc = malloc time / engine heap time (above 1: engine heap faster)");
}
// Argument: 0 the mixed trace, 1 small sizes only (4 to 64), 2 medium (65 to 1024), 3 large.
BENCHMARK(EngineHeapVsMalloc)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Freeing a large block after filling `range(0)` pool pages of every slot size: the free must
// tell that the block is no pool slot without looking at the pages.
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
    std::size_t size = 4096;
    for (auto _ : state) {
        bench::Hide(size);
        void* large = heap.Allocate(size, 0, "bench", 2);
        bench::Hide(large);
        heap.Free(large, 0);
    }
}
BENCHMARK(LargeFreeWithManyPoolPages)->Arg(1)->Arg(16)->Arg(128);

} // namespace
