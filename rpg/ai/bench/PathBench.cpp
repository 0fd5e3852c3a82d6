// Path finding against its references:
//   - 1,000 FindPath requests between points up to 1,600 pixels apart whose straight line is
//     blocked, on a 4096 x 4096 map with 60 walls, once every segment they cross has been tested,
//     against Boost.Graph's astar_search over the same way points and free segments with the same
//     straight-line heuristic between the way points nearest the two points, which it looks up
//     in its timed run as ours attaches its temporary end way points in its own. Ours also makes
//     the straight-line test and a shape sweep per segment it crosses, which the reference does
//     not. The argument is the map's side (1,024 to 4,096 pixels, walls in proportion to its
//     area). Before timing, one pass of each side must find a path for every request. Counters:
//     microseconds a request, expansions a request and nanoseconds an expansion, allocations
//     during the timed requests (0 once the graph has settled), the graph's way points.
//   - The neighbour search of a build: our position tree filled with that map's way points one
//     by one, each queried for those within the connect distance, against nanoflann's kd-tree
//     built over the same points and queried the same way; then a whole build of the graph on
//     its own, and a read of the graph's cache form.
// Ratio counters are the reference's time over ours, `control` the reference against itself.
#include "bench/PairTimer.h"
#include "rpg/ai/bench/BenchWalls.h"
#include "rpg/ai/paths/PathSearch.h"
#include "rpg/ai/paths/WayPointBuild.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/ai/paths/WayPointTree.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <nanoflann.hpp>

#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace {

std::size_t g_nAllocations = 0;

}  // namespace

// Counts allocations, for the "no allocation during a search" figure. The replaced pair
// allocates with malloc and frees with free, which GCC cannot tell once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    ++g_nAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class CBenchMover : public CSimpleLayerPart {
public:
    const CPoly2D* GetBoundsPolygon() const override { return &m_box; }
    CPoly2D        m_box;
};

struct SScene {
    explicit SScene(int side)
    {
        BuildMathTables();
        g_SecondRandom.Seed(12345);
        std::mt19937 random(7);
        AddBenchWalls(map, random, side);
        const float                           far = static_cast<float>(side) - 10.0f;
        std::uniform_real_distribution<float> place(100.0f, static_cast<float>(side) - 196.0f);
        mover = new CBenchMover;
        mover->ResetToDefaults();
        for (Poly2DPoint c : {Poly2DPoint{-3, -3}, Poly2DPoint{3, -3}, Poly2DPoint{3, 3}, Poly2DPoint{-3, 3}})
            mover->m_box.AddPoint(c.x, c.y);
        mover->m_box.Close();
        mover->SetFlags(LayerPartFlags::kActive | LayerPartFlags::kCollideable | LayerPartFlags::kHasHitPoints |
                        LayerPartFlags::kTriesToCollide);
        map.AddLayerPart(mover);
        CLineCollisionQuery query;
        query.SetPathTest();
        Graph().Build(map, 20.0f, 39.8f, query);

        // Requests whose straight line is blocked and that find a path; the first search of each
        // tests the segments it crosses.
        std::uniform_real_distribution<float> offset(-1100.0f, 1100.0f);
        while (pairs.size() < 1000) {
            const SFloatPoint a{place(random), place(random)};
            const SFloatPoint b{a.x + offset(random), a.y + offset(random)};
            if (b.x < 10.0f || b.y < 10.0f || b.x > far || b.y > far) continue;
            if (IsWayPointSpotBlocked(map, a.x, a.y, 8.0f) || IsWayPointSpotBlocked(map, b.x, b.y, 8.0f)) continue;
            if (!Find(a, b) || path.GetList()->GetCount() <= 2) continue;
            pairs.push_back({a, b});
        }
    }
    CWayPointMap& Graph() { return *map.GetSaveData().GetPathData(); }
    bool          Find(const SFloatPoint& a, const SFloatPoint& b)
    {
        mover->SetPosition(a.x, a.y);
        path.Init(a, b);
        CLineCollisionQuery query;
        query.SetPathTest();
        return Graph().FindPath(path, mover, *map.GetSaveData().GetActivePaths(), query);
    }

    CLayer                                          map;
    CBenchMover*                                    mover = nullptr;
    CWayPointPath                                   path;
    std::vector<std::pair<SFloatPoint, SFloatPoint>> pairs;
};

// The scene on a map of the side, made on first use.
SScene& Scene(int side = 4096)
{
    static std::map<int, std::unique_ptr<SScene>> s_Scenes;
    std::unique_ptr<SScene>& scene = s_Scenes[side];
    if (!scene) scene = std::make_unique<SScene>(side);
    return *scene;
}

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;

struct SFound {};

// The straight-line distance to the goal way point, as our search estimates it.
class CDistanceHeuristic : public boost::astar_heuristic<Graph, float> {
public:
    CDistanceHeuristic(const CWayPointMap& graph, std::size_t goal)
        : m_pGraph(&graph), m_Goal(*graph.GetWayPoint(static_cast<std::uint32_t>(goal)))
    {
    }
    float operator()(std::size_t v) const
    {
        const CPathWayPoint& p = *m_pGraph->GetWayPoint(static_cast<std::uint32_t>(v));
        const auto           dx = static_cast<float>(p.GetX() - m_Goal.GetX());
        const auto           dy = static_cast<float>(p.GetY() - m_Goal.GetY());
        return FastSqrt(dx * dx + dy * dy);
    }

private:
    const CWayPointMap*  m_pGraph;
    const CPathWayPoint& m_Goal;
};

class CGoalVisitor : public boost::default_astar_visitor {
public:
    explicit CGoalVisitor(std::size_t goal) : m_nGoal(goal) {}
    void examine_vertex(std::size_t u, const Graph&) const
    {
        if (u == m_nGoal) throw SFound();
    }

private:
    std::size_t m_nGoal;
};

void BM_FindPathPairs(benchmark::State& state)
{
    SScene&       scene = Scene(static_cast<int>(state.range(0)));
    CWayPointMap& graph = scene.Graph();

    Graph referenceGraph(graph.GetWayPointCount());
    for (std::uint32_t i = 0; i < graph.GetSegmentCount(); ++i) {
        const CPathLineSegment& s = *graph.GetSegment(i);
        if (s.GetState() == CPathLineSegment::kFree || s.GetState() == CPathLineSegment::kUntested)
            boost::add_edge(static_cast<std::size_t>(s.GetAIndex()), static_cast<std::size_t>(s.GetBIndex()),
                            s.GetLength(), referenceGraph);
    }
    CLineCollisionQuery query;
    // The way points nearest a request's two points, as our search finds its ends: the reference
    // looks them up in its timed run too.
    const auto nearest = [&](const SFloatPoint& p) {
        std::uint32_t index = 0;
        graph.FindNearestWayPoint({static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)}, 160, query, &index,
                                  nullptr, false);
        return static_cast<std::size_t>(index);
    };
    std::vector<std::size_t> predecessors(boost::num_vertices(referenceGraph));
    std::vector<float>       distances(boost::num_vertices(referenceGraph));
    auto                     pairs = scene.pairs;
    benchmark::DoNotOptimize(pairs.data());

    std::uint64_t expansions = 0;
    const auto    ours = [&] {
        std::size_t found = 0;
        for (const auto& [a, b] : pairs) {
            found += scene.Find(a, b);
            expansions += CPathSearch::Get().GetLastExpansions();
        }
        return found;
    };
    const auto reference = [&] {
        std::size_t found = 0;
        for (const auto& [a, b] : pairs) {
            const std::size_t from = nearest(a), to = nearest(b);
            try {
                boost::astar_search(referenceGraph, from, CDistanceHeuristic(graph, to),
                                    boost::visitor(CGoalVisitor(to))
                                        .predecessor_map(predecessors.data())
                                        .distance_map(distances.data()));
            } catch (const SFound&) {
                ++found;
            }
        }
        return found;
    };
    // One pass of each side before timing: both must find a path for every request.
    const std::size_t found = ours(), referenceFound = reference();
    const double      expansionsPerRequest = static_cast<double>(expansions) / static_cast<double>(pairs.size());
    if (found != pairs.size() || referenceFound != pairs.size()) {
        state.SkipWithError("a request found no path");
        return;
    }
    std::size_t  allocations = 0;
    const double seconds = ReportSpeedRatio(
        state, "boost_over_ours",
        [&] {
            const std::size_t before = g_nAllocations;
            benchmark::DoNotOptimize(ours());
            allocations += g_nAllocations - before;
        },
        [&] { benchmark::DoNotOptimize(reference()); });
    const double requests = static_cast<double>(state.iterations()) * static_cast<double>(pairs.size());
    state.counters["us_per_request"] = seconds * 1e6 / requests;
    state.counters["expansions"] = expansionsPerRequest;
    state.counters["ns_per_expansion"] = seconds * 1e9 / (requests * expansionsPerRequest);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["way_points"] = graph.GetWayPointCount();
}
// The argument is the map's side: way points grow with its area.
BENCHMARK(BM_FindPathPairs)->Arg(1024)->Arg(2048)->Arg(4096)->ArgNames({"side"})->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// nanoflann's view of the way point positions.
struct SPointCloud {
    std::vector<float> xy;
    std::size_t        kdtree_get_point_count() const { return xy.size() / 2; }
    float              kdtree_get_pt(std::size_t i, std::size_t axis) const { return xy[i * 2 + axis]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        return false;
    }
};
using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, SPointCloud>, SPointCloud, 2>;

// The neighbour search of a build on both sides: our position tree, filled with the built
// graph's way points one by one as a build adds them, each then queried for those within the
// connect distance; and nanoflann's kd-tree built over the same points, queried the same way.
void BM_NeighbourSearch(benchmark::State& state)
{
    SScene& scene = Scene();
    std::vector<std::int32_t> points;
    for (std::uint32_t i = 0; i < scene.Graph().GetWayPointCount(); ++i) {
        points.push_back(scene.Graph().GetWayPoint(i)->GetX());
        points.push_back(scene.Graph().GetWayPoint(i)->GetY());
    }
    SPointCloud cloud;
    for (const std::int32_t p : points) cloud.xy.push_back(static_cast<float>(p));
    benchmark::DoNotOptimize(points.data());
    benchmark::DoNotOptimize(cloud.xy.data());
    const std::int32_t d = 39;
    const std::int64_t limit = static_cast<std::int64_t>(d) * d;
    CWayPointTree             tree;
    std::vector<std::int32_t> inRect;
    std::size_t               ours = 0, theirs = 0;
    ReportSpeedRatio(
        state, "nanoflann_over_ours",
        [&] {
            tree.Clear();
            tree.Reserve(points.size() / 2);
            for (std::size_t i = 0; i < points.size(); i += 2) {
                const std::int32_t x = points[i], y = points[i + 1];
                tree.Insert(x, y);
                tree.QueryRect(x - d, y - d, x + d, y + d, inRect);
                for (const std::int32_t j : inRect) {
                    const std::int64_t dx = points[static_cast<std::size_t>(j) * 2] - x;
                    const std::int64_t dy = points[static_cast<std::size_t>(j) * 2 + 1] - y;
                    ours += dx * dx + dy * dy <= limit ? 1 : 0;
                }
            }
        },
        [&] {
            KdTree kd(2, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
            std::vector<std::pair<std::uint32_t, float>> found;
            for (std::size_t i = 0; i < cloud.kdtree_get_point_count(); ++i) {
                found.clear();
                theirs += kd.radiusSearch(&cloud.xy[i * 2], static_cast<float>(limit), found, nanoflann::SearchParams(32, 0.0f, false));
            }
        });
    bench::Hide(ours);
    bench::Hide(theirs);
    state.counters["way_points"] = static_cast<double>(points.size() / 2);
}
BENCHMARK(BM_NeighbourSearch)->Unit(benchmark::kMillisecond);

// A whole build of the map's graph (the benchmark's time), and a read of its cache form.
void BM_BuildGraph(benchmark::State& state)
{
    SScene&      scene = Scene();
    CWayPointMap built;
    built.ResetToDefaults();
    for (auto _ : state) {
        CLineCollisionQuery query;
        query.SetPathTest();
        built.Build(scene.map, 20.0f, 39.8f, query);
    }
    state.counters["way_points"] = built.GetWayPointCount();

    // The cache form, read back.
    CObjectFileStream out;
    auto*             buffer = new CFileBuf;
    out.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
    built.WriteBinary(out);
    const std::vector<std::uint8_t> bytes(buffer->GetData(), buffer->GetData() + buffer->GetSize());
    out.Close();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kReads = 5;
    for (int i = 0; i < kReads; ++i) {
        void* data = std::malloc(bytes.size());
        std::memcpy(data, bytes.data(), bytes.size());
        CObjectFileStream in;
        in.OpenOnBuffer(new CFileBuf(data, static_cast<int>(bytes.size()), true), kOpenRead, true);
        CWayPointMap read;
        read.ResetToDefaults();
        benchmark::DoNotOptimize(read.ReadBinary(in));
        in.Close();
    }
    state.counters["cache_read_ms"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3 / kReads;
}
BENCHMARK(BM_BuildGraph)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
