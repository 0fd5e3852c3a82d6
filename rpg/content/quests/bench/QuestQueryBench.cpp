// 10,000 quest look-ups over a manager of 500 statuses, as the quest actions make them: the
// manager's own get-or-add (a scan from the front, then the quest moved to the front) against a
// std::unordered_map from quest to status. Both sides answer the same seeded queries, hidden
// from the compiler, and run in alternating order in each iteration. Reported as nanoseconds a
// query for each side (`manager_ns`, `map_ns`) and their ratio. Run from a Release build.
#include "rpg/content/quests/QuestStatus.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/maths/R250Random.h"

#include "platform/win32/Backend.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::uint32_t kStatuses = 500;
constexpr std::uint32_t kQueries = 10000;

template <typename Body>
double Seconds(Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_QuestQueries(benchmark::State& state)
{
    SelectBackend("headless");
    CQuestStatusManager manager;
    manager.ResetToDefaults();
    std::unordered_map<std::uint32_t, CQuestStatus*> map;
    // Quest 0 is nobody's: the statuses are of quests 1 to 500.
    for (std::uint32_t quest = 1; quest <= kStatuses; ++quest) {
        manager.AddQuestStatus(quest);
        map.emplace(quest, manager.GetAt(manager.GetCount() - 1));
    }
    CR250Random random(7);
    std::vector<std::uint32_t> queries(kQueries);
    for (std::uint32_t& query : queries) query = 1 + random.Random(kStatuses);
    benchmark::DoNotOptimize(queries.data());

    double managerSeconds = 0.0, mapSeconds = 0.0;
    bool   managerFirst = true;
    for (auto _ : state) {
        const auto runManager = [&] {
            for (std::uint32_t query : queries) benchmark::DoNotOptimize(manager.GetOrAddQuestStatus(query));
        };
        const auto runMap = [&] {
            for (std::uint32_t query : queries) benchmark::DoNotOptimize(map.find(query)->second);
        };
        if (managerFirst) {
            managerSeconds += Seconds(runManager);
            mapSeconds += Seconds(runMap);
        } else {
            mapSeconds += Seconds(runMap);
            managerSeconds += Seconds(runManager);
        }
        managerFirst = !managerFirst;
    }
    const double queriesRun = static_cast<double>(state.iterations()) * kQueries;
    state.counters["manager_ns"] = managerSeconds * 1e9 / queriesRun;
    state.counters["map_ns"] = mapSeconds * 1e9 / queriesRun;
    state.counters["ratio"] = mapSeconds > 0.0 ? managerSeconds / mapSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_QuestQueries)->Unit(benchmark::kMillisecond);
