// Road lists over a mesh of ordinary roads 20 wide (the second argument: 200 roads make 10 rows, up
// to 12,800) for a near target (3 links), a far one (16 links) and one outside the mesh
// (unreachable), and between neighbouring intersections of
// the 3 x 3 grid city, against the Boost Graph Library's breadth-first search over the same
// roads, which must give the same link count. Both sides run in every iteration (PairTimer.h):
// ours_ns, bfs_ns, ours_over_bfs and the control. The error line an unreachable target reports
// is not printed while checking and timing, so that the console's cost is not counted as the search's.

#include "racing/vlai/routes/RouteSearch.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/core/Output.h"

#include "bench/PairTimer.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/visitors.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 20;
constexpr int kCapacity = 33;
constexpr int kTargets[] = {22, 149, -1};   // near, far, unreachable (the road after the mesh)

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
    // A mesh of `roads` roads, kColumns to a row, and one road outside it.
    explicit Mesh(int roads)
    {
        const auto all = static_cast<std::size_t>(roads) + 1;
        network.Roads().resize(all);
        network.Rails().resize(all);
        for (std::size_t i = 0; i < all; ++i)
            network.Roads()[i].rails = {static_cast<std::uint16_t>(i)};
        graph = Graph(all);
        distances.resize(all);
        for (int i = 0; i < roads; ++i) {
            if (i % kColumns != kColumns - 1)
                Link(i, i + 1);
            if (i + kColumns < roads)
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
    std::vector<int> distances;
    aiSteerSegment   route[kCapacity], best[kCapacity], reverse[kCapacity];
    aiRouteSearch    search;
};

Mesh& TheMesh(int roads)
{
    static std::map<int, std::unique_ptr<Mesh>> meshes;
    std::unique_ptr<Mesh>& mesh = meshes[roads];
    if (!mesh)
        mesh = std::make_unique<Mesh>(roads);
    mesh->search.Attach(&mesh->network, mesh->route, mesh->best, mesh->reverse, kCapacity);
    return *mesh;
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
    const std::uint32_t mask = coreGetOutputMask();
    coreSetOutputMask(mask & ~8u);
    const int links = mesh.Reference(target);
    if (mesh.Ours(target) != links) {
        coreSetOutputMask(mask);
        state.SkipWithError("road list and breadth-first search disagree");
        return;
    }
    ComparePair(
        state, 1, [&] { benchmark::DoNotOptimize(mesh.Ours(target)); },
        [&] { benchmark::DoNotOptimize(mesh.Reference(target)); }, "bfs");
    coreSetOutputMask(mask);
    state.counters["links"] = links;
}

void BM_CalcRoadList(benchmark::State& state)
{
    const int roads = static_cast<int>(state.range(1));
    const int target = kTargets[state.range(0)];
    Compare(state, TheMesh(roads), target < 0 ? roads : target);
    state.counters["roads"] = roads;
}
void BM_CalcRoadListTestCity(benchmark::State& state) { Compare(state, TheCity(), vlGridCity().IntersectionIndex(1, 0)); }

} // namespace

BENCHMARK(BM_CalcRoadList)
    ->ArgsProduct({{0, 1, 2}, {200, 800, 3200, 12800}})
    ->ArgNames({"near_far_unreachable", "roads"});
BENCHMARK(BM_CalcRoadListTestCity);
