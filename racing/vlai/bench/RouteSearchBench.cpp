// Road lists over a mesh of 200 ordinary roads (20 x 10) for a near target (3 links), a far one
// (16 links) and one outside the mesh (unreachable), and between neighbouring intersections of
// the 3 x 3 grid city, against the Boost Graph Library's breadth-first search over the same
// roads, which must give the same link count. Both sides run in every iteration (PairTimer.h):
// ours_ns, bfs_ns, ours_over_bfs and the control. The error line an unreachable target reports
// is not printed while timing, so that the console's cost is not counted as the search's.

#include "racing/vlai/RouteSearch.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlgame/world/RailNetwork.h"
#include "racing/zel/src/core/Output.h"

#include "bench/PairTimer.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/visitors.hpp>

#include <algorithm>
#include <vector>

namespace {

constexpr int kColumns = 20;
constexpr int kRoads = 200;
constexpr int kCapacity = 33;
constexpr int kTargets[] = {22, 149, kRoads};   // near, far, unreachable

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

struct Mesh {
    // The 3 x 3 grid city, searched from intersection (0, 0).
    explicit Mesh(const vlGridCity& city)
    {
        LoadGridCity(network, city);
        graph = Graph(static_cast<std::size_t>(network.RoadCount()));
        distances.resize(static_cast<std::size_t>(network.RoadCount()));
        for (int i = 0; i < network.RoadCount(); ++i)
            for (const std::uint16_t next : network.GetRoad(i)->neighbours)
                if (i < next)
                    boost::add_edge(static_cast<std::size_t>(i), next, graph);
    }
    Mesh()
    {
        network.Roads().resize(kRoads + 1);
        network.Rails().resize(kRoads + 1);
        for (int i = 0; i <= kRoads; ++i)
            network.Roads()[static_cast<std::size_t>(i)].rails = {static_cast<std::uint16_t>(i)};
        graph = Graph(kRoads + 1);
        for (int i = 0; i < kRoads; ++i) {
            if (i % kColumns != kColumns - 1)
                Link(i, i + 1);
            if (i + kColumns < kRoads)
                Link(i, i + kColumns);
        }
    }
    void Link(int a, int b)
    {
        network.Roads()[static_cast<std::size_t>(a)].neighbours.push_back(static_cast<std::uint16_t>(b));
        network.Roads()[static_cast<std::size_t>(b)].neighbours.push_back(static_cast<std::uint16_t>(a));
        boost::add_edge(static_cast<std::size_t>(a), static_cast<std::size_t>(b), graph);
    }
    // Links of the road list to target; -1 when it only heads there directly.
    int Ours(int target)
    {
        route[0] = aiSteerSegment::ForRoad(network, 0);
        const int last = search.CalcRoadList(0, static_cast<std::uint16_t>(target), -1.0f, 0, 0, false, false);
        const std::vector<std::uint16_t>& first = network.Roads()[0].neighbours;
        const bool direct = std::find(first.begin(), first.end(), target) != first.end();
        return last == 1 && !direct ? -1 : last;
    }
    int Reference(int target)
    {
        std::fill(distances.begin(), distances.end(), -1);
        distances[0] = 0;
        boost::breadth_first_search(graph, boost::vertex(0, graph),
                                    boost::visitor(boost::make_bfs_visitor(boost::record_distances(distances.data(), boost::on_tree_edge()))));
        return distances[static_cast<std::size_t>(target)];
    }

    aiRailNetwork    network;
    Graph            graph;
    std::vector<int> distances = std::vector<int>(kRoads + 1);
    aiSteerSegment   route[kCapacity], best[kCapacity], reverse[kCapacity];
    aiRouteSearch    search;
};

Mesh& TheMesh()
{
    static Mesh mesh;
    mesh.search.Attach(&mesh.network, mesh.route, mesh.best, mesh.reverse, kCapacity);
    return mesh;
}

Mesh& TheCity()
{
    static vlGridCity city;
    static Mesh       mesh(city);
    mesh.search.Attach(&mesh.network, mesh.route, mesh.best, mesh.reverse, kCapacity);
    return mesh;
}

void Compare(benchmark::State& state, Mesh& mesh, int target)
{
    const int links = mesh.Reference(target);
    if (mesh.Ours(target) != links) {
        state.SkipWithError("road list and breadth-first search disagree");
        return;
    }
    const std::uint32_t mask = coreGetOutputMask();
    coreSetOutputMask(mask & ~8u);
    ComparePair(
        state, 1, [&] { benchmark::DoNotOptimize(mesh.Ours(target)); },
        [&] { benchmark::DoNotOptimize(mesh.Reference(target)); }, "bfs");
    coreSetOutputMask(mask);
    state.counters["links"] = links;
}

void BM_CalcRoadList(benchmark::State& state) { Compare(state, TheMesh(), kTargets[state.range(0)]); }
void BM_CalcRoadListTestCity(benchmark::State& state) { Compare(state, TheCity(), vlGridCity().IntersectionIndex(1, 0)); }

} // namespace

BENCHMARK(BM_CalcRoadList)->DenseRange(0, 2)->ArgNames({"near_far_unreachable"});
BENCHMARK(BM_CalcRoadListTestCity);
