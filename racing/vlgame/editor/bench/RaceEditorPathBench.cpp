// The race editor's checkpoint path search over the road graph of a 9 x 8 grid city (199 roads:
// 72 intersections and 127 streets) from one corner to the opposite one, against Boost Graph
// Library's dijkstra_shortest_paths over the same vertices and edges, each edge weighing what
// crossing its source road costs (as the editor's search adds them). Both sides take their ends
// hidden from the compiler, build the path back to the start, and run in alternating order.

#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/world/GridCity.h"
#include "racing/vlgame/world/RailNetwork.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <string>
#include <vector>

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;

struct City {
    City()
    {
        vlGridCity grid;
        grid.columns = 9;
        grid.rows = 8;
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
        to = bench::Opaque(grid.IntersectionIndex(8, 7));
    }
    aiRailNetwork roads;
    vlRaceEditor  editor;
    Graph         graph;
    int           from = 0, to = 0;
};

City& TheCity()
{
    static City city;
    return city;
}

void BM_RaceEditorLegSearch(benchmark::State& state)
{
    City& city = TheCity();
    for (auto _ : state) {
        std::vector<int> leg = city.editor.SearchLeg(city.from, {city.to});
        bench::Hide(leg);
    }
}

void BM_BoostDijkstraLeg(benchmark::State& state)
{
    City&                    city = TheCity();
    const std::size_t        n = boost::num_vertices(city.graph);
    std::vector<std::size_t> previous(n);
    std::vector<float>       distance(n);
    for (auto _ : state) {
        boost::dijkstra_shortest_paths(city.graph, static_cast<std::size_t>(city.from),
                                       boost::predecessor_map(previous.data()).distance_map(distance.data()));
        std::vector<int> leg;
        for (std::size_t v = static_cast<std::size_t>(city.to); v != static_cast<std::size_t>(city.from); v = previous[v])
            leg.push_back(static_cast<int>(v));
        leg.push_back(city.from);
        bench::Hide(leg);
    }
}

// Alternating, so that neither side always runs on a cold or a warm machine.
const bool g_registered = [] {
    for (int round = 0; round < 2; ++round) {
        benchmark::RegisterBenchmark("BM_RaceEditorLegSearch", BM_RaceEditorLegSearch);
        benchmark::RegisterBenchmark("BM_BoostDijkstraLeg", BM_BoostDijkstraLeg);
    }
    return true;
}();

} // namespace
