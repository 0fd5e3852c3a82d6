#pragma once
// The measured side of the pair benchmarks: the impact list tests bodies i and i + 1 of a
// scene for every i a stride apart, with the scene hidden from the compiler.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"

template <class Bound>
void TestNeighbourPairs(phImpactList& list, const std::vector<std::unique_ptr<phInst>>& instances,
                        const std::vector<std::unique_ptr<Bound>>& bounds, std::size_t stride)
{
    benchmark::DoNotOptimize(instances.data());
    benchmark::ClobberMemory();
    for (std::size_t i = 0; i + 1 < instances.size(); i += stride) {
        list.InitInstances(instances[i].get(), bounds[i].get(), instances[i + 1].get(), bounds[i + 1].get());
        benchmark::DoNotOptimize(list.TestCollision());
    }
    bench::Hide(list);
}
