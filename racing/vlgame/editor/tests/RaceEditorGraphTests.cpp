// The race editor's road graph: what crossing a road costs and the city's shortcuts.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

#include "racing/vlrace/race/RaceBase.h"

#include <algorithm>
#include <limits>

namespace {

using RaceEditorGraph = RaceEditorTest;

TEST_F(RaceEditorGraph, CrossingARoadCostsTheLengthOfItsOwnRails)
{
    vlGridCity grid;
    vlRaceEditor& e = Build(3, 2);
    // A street runs 100 m between intersection centres, less the two intersections' 10 m.
    const float street = e.VertexCost(grid.StreetXIndex(0, 0));
    EXPECT_GT(street, 70.0f);
    EXPECT_LE(street, 100.0f);
    // A turn inside an intersection of 10 m radius is short, but it is a length.
    const float turn = e.VertexCost(grid.IntersectionIndex(1, 0));
    EXPECT_GT(turn, 0.0f);
    EXPECT_LT(turn, 40.0f);

    // Lanes that no neighbour's lane joins give nothing to measure; with one neighbour the road
    // is a dead end.
    for (const std::uint16_t rail : network.GetRoad(grid.StreetXIndex(0, 0))->rails)
        network.Rails()[rail].startNode = 0;   // a node no other lane reaches
    network.GetRoad(grid.IntersectionIndex(2, 1))->neighbours.resize(1);
    for (aiRoad& road : network.Roads())
        if (&road != network.GetRoad(grid.IntersectionIndex(2, 1)))
            std::erase(road.neighbours, static_cast<std::uint16_t>(grid.IntersectionIndex(2, 1)));
    e.BuildNodes(network, 0);
    EXPECT_FLOAT_EQ(e.VertexCost(grid.StreetXIndex(0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(e.VertexCost(grid.IntersectionIndex(2, 1)), 12345.0f);
}

TEST_F(RaceEditorGraph, AShortcutIsEnteredOnlyFromItsSource)
{
    vlRaceEditor&  e = Build(3, 2);
    vlRaceShortcut cut;
    cut.source = 0;
    cut.destination = 2;
    cut.length = 1.0f;
    cut.nodes.resize(2);
    cut.nodes[1].x = 7.0f;
    cut.nodes[1].z = 8.0f;
    cut.nodes[1].value = 9.0f;
    vlRaceShortcut broken = cut;
    broken.source = 999;
    broken.destination = -1;
    broken.length = std::numeric_limits<float>::quiet_NaN();
    e.AddCityShortcuts({cut, broken});
    const int roads = network.RoadCount();
    ASSERT_EQ(e.VertexCount(), roads + 2);
    EXPECT_TRUE(e.VertexLinks(roads + 1).empty());
    EXPECT_FLOAT_EQ(e.VertexCost(roads + 1), 0.0f);

    EXPECT_EQ(e.SearchLeg(0, {2}), (std::vector<int>{0, roads, 2}));
    const std::vector<int> back = e.SearchLeg(2, {0});
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(std::count(back.begin(), back.end(), roads), 0);

    // The opponents' route marks the shortcut on the waypoint before it, and the race file
    // lists the city's shortcuts.
    Place({0, 2});
    e.SetOpponents(1, 0, 0);
    const std::vector<vlRaceEditorWaypoint> route = e.BuildOpponentRoute();
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[0].shortcut, 0);
    const std::string text = e.RaceFileText();
    EXPECT_NE(text.find("NumShortcut 2 \nShortcut\n{\n\tSourceIntersection 0 \n\tDestinationIntersection 2 \n"
                        "\tnumShortcutNodes 2 \n\t0.000000 0.000000 0.000000 0.000000 0 -1.00000"
                        "\n\t7.000000 0.000000 8.000000 9.000000 0 -1.00000\n}\n\n"),
              std::string::npos)
        << text;
}

} // namespace
