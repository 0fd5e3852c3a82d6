// Four point-and-click controllers' frame against the path tests it would make unthrottled: four
// players' walkers stand on the path benchmarks' 4096 x 4096 map (60 walls, its way-point graph)
// while each player's pointer drifts 4 pixels a frame over ground 300 to 900 pixels away, so the
// spot under the cursor changes every frame. Ours: the frame of the four controllers (the mouse
// stored, the map's update running each controller's hover, open-point search, cursor choice
// and its path test, at most every 0.25 s). The reference: the four FindPath calls from each
// walker to its spot that the same frame would make with the test run every frame. Each timed
// call runs the whole drift, 240 frames, so every call of either side meets the same spots. Counters: nanoseconds a frame each way, our time over the
// reference's, the control beside it, the path tests the four controllers made in one second, and
// the share of the reference's searches that found a path.
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "rpg/ai/bench/BenchWalkerData.h"
#include "rpg/ai/bench/BenchWalls.h"
#include "rpg/ai/paths/WayPointBuild.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/PathPointListListCache.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int   kControllers = 4;
constexpr int   kTrackFrames = 240;  // each pointer's drift (8 s), replayed in a loop
constexpr int   kSecond = 30;        // frames
constexpr float kFrame = 1.0f / 30.0f;

struct SPlayer {
    CEntityWalking*          walker = nullptr;
    CPointClickAI*           controller = nullptr;
    std::vector<SFloatPoint> track;  // the pointer's map point, frame by frame
};

// A pointer drifting in a straight line at 4 pixels a frame, starting 300 to 900 pixels from
// the walker, kept on the map.
std::vector<SFloatPoint> DriftFrom(const SFloatPoint& at, std::mt19937& random)
{
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * kPi), away(300.0f, 900.0f);
    const float start = angle(random), heading = angle(random), distance = away(random);
    std::vector<SFloatPoint> track;
    for (int i = 0; i < kTrackFrames; ++i) {
        const float x = at.x + std::sin(start) * distance + std::sin(heading) * 4.0f * static_cast<float>(i);
        const float y = at.y + std::cos(start) * distance + std::cos(heading) * 4.0f * static_cast<float>(i);
        track.push_back({std::fmin(std::fmax(x, 20.0f), 4076.0f), std::fmin(std::fmax(y, 20.0f), 4076.0f)});
    }
    return track;
}

}  // namespace

// The path test each controller would make this frame without its throttle: one FindPath from
// the walker to its pointer's spot under the walker's rules.
BENCH_OUT_OF_LINE int UnthrottledPathTests(CLayer& map, const std::array<SPlayer, kControllers>& players, int frame)
{
    CWayPointMap&            graph = *map.GetSaveData().GetPathData();
    CPathPointListListCache& cache = *map.GetSaveData().GetActivePaths();
    CLineCollisionQuery      query;
    query.SetPathTest();
    query.SetThirdValue(1.0f);
    query.SetThirdFlag();
    int found = 0;
    for (const SPlayer& player : players) {
        CWayPointPath path;
        path.ResetToDefaults();
        SFloatPoint from;
        player.walker->GetMapPosition(from);
        path.Init(from, player.track[static_cast<std::size_t>(frame % kTrackFrames)]);
        found += graph.FindPath(path, player.walker, cache, query) ? 1 : 0;
        path.Release();
    }
    return found;
}

// One game frame: each player's pointer stored in its controller, then the map's update.
BENCH_OUT_OF_LINE void ControllersFrame(CLayer& map, const std::array<SPlayer, kControllers>& players, int frame,
                                        const std::vector<RECT>& views)
{
    for (const SPlayer& player : players) {
        const SFloatPoint& at = player.track[static_cast<std::size_t>(frame % kTrackFrames)];
        player.controller->StoreMouseData(static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y), 0, true);
    }
    map.GetSaveData().Update(views, kFrame);
}

void BM_FourPointClickControllersFrame(benchmark::State& state)
{
    BuildMathTables();
    g_SecondRandom.Seed(12345);
    CWalkerData  data;
    CLayer       map;
    std::mt19937 random(11);
    AddBenchWalls(map, random);
    CLineCollisionQuery build;
    build.SetPathTest();
    map.GetSaveData().GetPathData()->Build(map, 20.0f, 39.8f, build);

    std::array<SPlayer, kControllers>     players;
    std::uniform_real_distribution<float> place(400.0f, 3700.0f);
    for (SPlayer& player : players) {
        SFloatPoint at{place(random), place(random)};
        while (IsWayPointSpotBlocked(map, at.x, at.y, 8.0f)) at = {place(random), place(random)};
        player.walker = new CEntityWalking;
        player.walker->ResetToDefaults();
        player.walker->SetModel(data.GetModel());
        player.walker->SetPosition(at.x, at.y);
        map.AddLayerPart(player.walker);
        player.walker->AddAI(new CAICharacterProfile);
        player.controller = new CPointClickAI;
        player.controller->ResetToDefaults();
        player.walker->AddAI(player.controller);
        player.walker->GetMapPosition(at);
        player.track = DriftFrom(at, random);
        bench::Hide(player.track);
    }
    // Every part of the map is in view, as if the players' views covered it.
    const std::vector<RECT> everywhere{{0, 0, 4096, 4096}};
    int oursFrame = 0, referenceFrame = 0;
    for (; oursFrame < kSecond; ++oursFrame) ControllersFrame(map, players, oursFrame, everywhere);  // settled
    // One second counted before timing: the spots the controllers' path tests checked.
    int pathTests = 0;
    for (int i = 0; i < kSecond; ++i, ++oursFrame) {
        std::array<SFloatPair, kControllers> checked;
        for (int c = 0; c < kControllers; ++c) checked[c] = players[c].controller->m_LastPathChecked;
        ControllersFrame(map, players, oursFrame, everywhere);
        for (int c = 0; c < kControllers; ++c) pathTests += players[c].controller->m_LastPathChecked != checked[c];
    }
    if (pathTests == 0) state.SkipWithError("the controllers made no path test");
    const int settled = oursFrame;

    std::int64_t found = 0;
    ComparePair(
        state, kTrackFrames,
        [&] {
            for (int i = 0; i < kTrackFrames; ++i) ControllersFrame(map, players, oursFrame++, everywhere);
        },
        [&] {
            for (int i = 0; i < kTrackFrames; ++i) found += UnthrottledPathTests(map, players, referenceFrame++);
        },
        "unthrottled");
    benchmark::DoNotOptimize(found);
    state.counters["found_paths_pct"] = referenceFrame > 0 ? 100.0 * static_cast<double>(found) / (kControllers * referenceFrame) : 0;
    state.counters["frames_run"] = oursFrame - settled;
    state.counters["path_tests_per_s"] = pathTests;
}
BENCHMARK(BM_FourPointClickControllersFrame)->Unit(benchmark::kMillisecond);
