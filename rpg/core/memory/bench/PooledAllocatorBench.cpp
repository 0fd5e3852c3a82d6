// The pooled allocator against glibc malloc/free on one mixed small-object trace: sizes 4 to 500
// bytes, lifetimes drawn at random, the same seeded trace for both. Both sides are reached
// through the same kind of call: a function pointer the compiler cannot see through, to an
// out-of-line function, as a call into a library is.

#include "rpg/core/memory/PooledAllocator.h"
#include "bench/PairTimer.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <queue>
#include <random>
#include <vector>

namespace {

// The size is stored with releases too, because the pooled side finds the size class from it.
struct TraceOp {
    bool          m_bAllocate;
    std::uint32_t m_nSlot;
    std::uint32_t m_nSize;
};

struct Trace {
    std::vector<TraceOp> m_ops;
    std::uint32_t        m_nSlots = 0;
};

// Simulates one allocation per step and records the operations. The static is built on the first
// call, before the caller's timed loop, and is shared by the benchmarks. Every allocation gets
// exactly one release, so 200000 steps give 400000 operations.
const Trace& GetTrace()
{
    static const Trace trace = [] {
        constexpr int kAllocations = 200000;
        Trace t;
        std::mt19937 random(12345);
        std::uniform_int_distribution<std::uint32_t> size(4, 500);
        // The mean draw is 299 steps; with the 1 added below, a block lives 300 steps on average,
        // so about 300 blocks are alive once the trace has settled.
        std::geometric_distribution<int> lifetime(1.0 / 300.0);
        struct Death { int m_nStep; std::uint32_t m_nSlot; std::uint32_t m_nSize; };
        // priority_queue keeps the greatest element on top, so the comparison is reversed to put
        // the earliest death there.
        auto later = [](const Death& a, const Death& b) { return a.m_nStep > b.m_nStep; };
        std::priority_queue<Death, std::vector<Death>, decltype(later)> alive(later);
        std::vector<std::uint32_t> freeSlots;
        for (int step = 0; step < kAllocations; ++step) {
            // Releases due at this step come before its allocation, so a slot freed here can be
            // taken again at once.
            while (!alive.empty() && alive.top().m_nStep <= step) {
                t.m_ops.push_back({false, alive.top().m_nSlot, alive.top().m_nSize});
                freeSlots.push_back(alive.top().m_nSlot);
                alive.pop();
            }
            std::uint32_t slot;
            if (freeSlots.empty()) {
                // A new slot is made only when none is free, so m_nSlots ends as the highest
                // number of blocks alive together, which is the size the slots vector needs.
                slot = t.m_nSlots++;
            } else {
                slot = freeSlots.back();
                freeSlots.pop_back();
            }
            const std::uint32_t bytes = size(random);
            t.m_ops.push_back({true, slot, bytes});
            // The added 1 keeps a death out of the current step: a draw of 0 releases the block
            // just before the next allocation.
            alive.push({step + 1 + lifetime(random), slot, bytes});
        }
        // Releasing the survivors leaves no block in use at the end of a replay, so the same trace
        // can be replayed without leaking or overwriting a live slot.
        while (!alive.empty()) {
            t.m_ops.push_back({false, alive.top().m_nSlot, alive.top().m_nSize});
            alive.pop();
        }
        return t;
    }();
    return trace;
}

// One allocator as the trace sees it.
struct Allocator {
    void* (*allocate)(std::uint32_t size);
    void (*release)(void* pointer, std::uint32_t size);
};

[[gnu::noinline]] void* PooledAllocate(std::uint32_t size) { return PooledAlloc(size); }
[[gnu::noinline]] void  PooledRelease(void* pointer, std::uint32_t size) { PooledFree(pointer, size); }
[[gnu::noinline]] void* MallocAllocate(std::uint32_t size) { return std::malloc(size); }
[[gnu::noinline]] void  MallocRelease(void* pointer, std::uint32_t) { std::free(pointer); }

void Replay(const Trace& trace, std::vector<void*>& slots, Allocator allocator)
{
    bench::Hide(allocator);
    for (const TraceOp& op : trace.m_ops) {
        if (op.m_bAllocate) {
            slots[op.m_nSlot] = allocator.allocate(op.m_nSize);
            static_cast<unsigned char*>(slots[op.m_nSlot])[0] = 1; // touch it, as a real object would
        } else {
            // The slot keeps its old pointer; the next allocation in the trace overwrites it
            // before it is used again.
            allocator.release(slots[op.m_nSlot], op.m_nSize);
        }
    }
    benchmark::DoNotOptimize(slots.data());
}

void ReplayPooled(const Trace& trace, std::vector<void*>& slots) { Replay(trace, slots, {PooledAllocate, PooledRelease}); }

void ReplayMalloc(const Trace& trace, std::vector<void*>& slots) { Replay(trace, slots, {MallocAllocate, MallocRelease}); }

void BM_TracePooled(benchmark::State& state)
{
    const Trace& trace = GetTrace();
    std::vector<void*> slots(trace.m_nSlots);
    for (auto _ : state) ReplayPooled(trace, slots);
    // An item is one trace operation, so an allocation and its release count as two.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trace.m_ops.size()));
}
BENCHMARK(BM_TracePooled)->Unit(benchmark::kMillisecond);

void BM_TraceMalloc(benchmark::State& state)
{
    const Trace& trace = GetTrace();
    std::vector<void*> slots(trace.m_nSlots);
    for (auto _ : state) ReplayMalloc(trace, slots);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trace.m_ops.size()));
}
BENCHMARK(BM_TraceMalloc)->Unit(benchmark::kMillisecond);

// How many times faster the pooled allocator ran the trace than malloc.
void BM_TraceRatio(benchmark::State& state)
{
    const Trace& trace = GetTrace();
    std::vector<void*> slots(trace.m_nSlots);
    // Both sides can share the slots, since each replay ends with every block released.
    ReportSpeedRatio(state, "malloc_over_pooled", [&] { ReplayPooled(trace, slots); }, [&] { ReplayMalloc(trace, slots); });
}
BENCHMARK(BM_TraceRatio)->Unit(benchmark::kMillisecond);

} // namespace
