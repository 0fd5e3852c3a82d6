// The race editor's checkpoint path search over the road graph of a grid city from one corner to
// the opposite one, against Boost Graph Library's dijkstra_shortest_paths over the same vertices
// and edges, each edge weighing what crossing its source road costs (as the editor's search adds
// them). The argument is the city's columns (its rows one fewer): 9 makes 199 roads (72
// intersections and 127 streets), 18 and 36 about four and sixteen times as many. Both sides take
// their ends hidden from the compiler and build the path back to the start; the pair timer runs
// them and the control (PairTimer.h): ours_ns, dijkstra_ns, ours_over_dijkstra. Before timing,
// one run of each must find legs of the same cost (legs of equal cost may differ on a tie);
// `roads` and `leg` give the graph's size and the leg's vertices.

#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;

struct City {
    explicit City(int columns)
    {
        vlGridCity grid;
        grid.columns = columns;
        grid.rows = columns - 1;
        std::string text = grid.Text();
        Stream*     stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
        datAsciiTokenizer reader("grid", stream);
        roads.Read(reader);
        stream->Close();
        editor.BuildNodes(roads, 0);
        // Edges made in place (a vecS graph grows its vertices to the largest index named).
        for (int v = 0; v < editor.VertexCount(); ++v)
            for (const int target : editor.VertexLinks(v))
                boost::add_edge(static_cast<std::size_t>(v), static_cast<std::size_t>(target), editor.VertexCost(v), graph);
        from = bench::Opaque(grid.IntersectionIndex(0, 0));
        targets = {bench::Opaque(grid.IntersectionIndex(grid.columns - 1, grid.rows - 1))};
        previous.resize(boost::num_vertices(graph));
        distance.resize(boost::num_vertices(graph));
    }
    std::vector<int> Ours() const { return editor.SearchLeg(from, targets); }
    std::vector<int> Reference()
    {
        boost::dijkstra_shortest_paths(graph, static_cast<std::size_t>(from),
                                       boost::predecessor_map(previous.data()).distance_map(distance.data()));
        std::vector<int> leg;
        for (std::size_t v = static_cast<std::size_t>(targets[0]); v != static_cast<std::size_t>(from); v = previous[v])
            leg.push_back(static_cast<int>(v));
        leg.push_back(from);
        std::reverse(leg.begin(), leg.end());
        return leg;
    }
    // What crossing every vertex of the leg but its last costs.
    float Cost(const std::vector<int>& leg) const
    {
        float cost = 0.0f;
        for (std::size_t i = 0; i + 1 < leg.size(); ++i)
            cost += editor.VertexCost(leg[i]);
        return cost;
    }

    aiRailNetwork            roads;
    vlRaceEditor             editor;
    Graph                    graph;
    int                      from = 0;
    std::vector<int>         targets;
    std::vector<std::size_t> previous;
    std::vector<float>       distance;
};

City& TheCity(int columns)
{
    static std::map<int, std::unique_ptr<City>> cities;
    std::unique_ptr<City>& city = cities[columns];
    if (!city)
        city = std::make_unique<City>(columns);
    return *city;
}

void BM_RaceEditorLegSearch(benchmark::State& state)
{
    City&                  city = TheCity(static_cast<int>(state.range(0)));
    const std::vector<int> ours = city.Ours();
    const std::vector<int> reference = city.Reference();
    const float            cost = city.Cost(reference);
    if (ours.empty() || ours.front() != reference.front() || ours.back() != reference.back() ||
        std::fabs(city.Cost(ours) - cost) > 1e-4f * std::fabs(cost)) {
        state.SkipWithError("leg search and Dijkstra disagree");
        return;
    }
    ComparePair(
        state, 1,
        [&] {
            std::vector<int> leg = city.Ours();
            bench::Hide(leg);
        },
        [&] {
            std::vector<int> leg = city.Reference();
            bench::Hide(leg);
        },
        "dijkstra");
    state.counters["roads"] = city.editor.VertexCount();
    state.counters["leg"] = static_cast<double>(ours.size());
}
BENCHMARK(BM_RaceEditorLegSearch)->Arg(9)->Arg(18)->Arg(36)->ArgNames({"columns"});

} // namespace
