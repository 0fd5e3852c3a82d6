// Road lists: direct neighbours, ties between routes (neighbour order, then the reverse search),
// a route back to the road it starts on, roads never passed through (intersections, freeways,
// closed roads unless allowed), the depth bound at 17 links, an unreachable target in a mesh of
// roads, the reported failure, and the destination's speed and flag.

#include "racing/vlai/routes/RouteSearch.h"

#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kCapacity = 33;

class RouteSearchTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override { SetConsoleCapture(nullptr); }

    void Roads(int count)
    {
        network.Roads().resize(static_cast<std::size_t>(count));
        network.Rails().resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            network.Roads()[static_cast<std::size_t>(i)].name = "road" + std::to_string(i);
            network.Roads()[static_cast<std::size_t>(i)].rails = {static_cast<std::uint16_t>(i)};
        }
    }
    void Link(int a, int b)
    {
        network.Roads()[static_cast<std::size_t>(a)].neighbours.push_back(static_cast<std::uint16_t>(b));
        network.Roads()[static_cast<std::size_t>(b)].neighbours.push_back(static_cast<std::uint16_t>(a));
    }
    void Neighbours(int road, std::initializer_list<std::uint16_t> list) { network.Roads()[static_cast<std::size_t>(road)].neighbours = list; }

    // The roads of route[start .. result] after a search from road from to road to.
    std::vector<int> Search(int from, int to, int start = 0, bool allowClosed = false)
    {
        aiRouteSearch search;
        search.Attach(&network, route, best, reverse, kCapacity);
        route[start] = aiSteerSegment::ForRoad(network, static_cast<std::uint16_t>(from));
        const int last = search.CalcRoadList(static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to), 12.7f, 1,
                                             start, allowClosed, false);
        std::vector<int> roads;
        for (int i = start; i <= last; ++i)
            roads.push_back(route[i].Road());
        for (const aiRoad& road : network.Roads())
            EXPECT_EQ(road.searchFlags, 0) << road.name;
        return roads;
    }

    std::string    console;
    aiRailNetwork  network;
    aiSteerSegment route[kCapacity];
    aiSteerSegment best[kCapacity];
    aiSteerSegment reverse[kCapacity];
};

TEST_F(RouteSearchTest, ShortestRoutesAndTheirTies)
{
    Roads(8);
    Link(0, 1);
    EXPECT_EQ(Search(0, 1, 3), (std::vector<int>{0, 1}));   // a direct neighbour: s + 1
    EXPECT_EQ(route[4].speed, 12);
    EXPECT_EQ(route[4].flag, 1);

    // 0 reaches 3 through 1 or 2 (forward order finds 1 first) and back from 3 through 2 first:
    // the tie goes to the reverse search's route.
    Neighbours(0, {1, 2});
    Neighbours(1, {0, 3});
    Neighbours(2, {0, 3});
    Neighbours(3, {2, 1});
    EXPECT_EQ(Search(0, 3), (std::vector<int>{0, 2, 3}));
    // A shorter route found later in neighbour order replaces a longer one.
    Neighbours(0, {4, 2});
    Neighbours(4, {0, 5});
    Neighbours(5, {4, 3});
    Neighbours(3, {5, 2});
    EXPECT_EQ(Search(0, 3), (std::vector<int>{0, 2, 3}));
}

TEST_F(RouteSearchTest, RouteBackToTheSameRoad)
{
    // Road 0 reaches itself round 2 and 1 only, while 1 is also its first neighbour: a road met
    // first next to the start must still close the circuit when met again further round.
    Roads(3);
    Neighbours(0, {1, 2});
    Neighbours(1, {0});
    Neighbours(2, {1});
    EXPECT_EQ(Search(0, 0), (std::vector<int>{0, 1, 2, 0}));   // the reverse search's route, reversed
    Neighbours(0, {1, 0});
    EXPECT_EQ(Search(0, 0), (std::vector<int>{0, 0}));
    EXPECT_EQ(console.find("didn't find road route"), std::string::npos);
}

TEST_F(RouteSearchTest, RoadsThatAreNotPassedThrough)
{
    Roads(4);
    Link(0, 1);
    Link(1, 2);
    struct Case {
        const char* what;
        std::uint8_t kind;
        bool closed;
        bool allowClosed;
        bool found;
    };
    const Case cases[] = {{"street", aiRoad::kStreet, false, false, true},
                          {"other road", aiRoad::kOther, false, false, true},
                          {"intersection", aiRoad::kIntersection, false, false, false},
                          {"freeway", aiRoad::kFreeway, false, false, false},
                          {"closed", aiRoad::kStreet, true, false, false},
                          {"closed but allowed", aiRoad::kStreet, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        network.Roads()[1].kind = c.kind;
        network.Rails()[1].flags = c.closed ? aiRail::kClosed : 0;
        console.clear();
        const std::vector<int> roads = Search(0, 2, 0, c.allowClosed);
        EXPECT_EQ(roads, c.found ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{0, 2}));
        EXPECT_EQ(console.find("didn't find road route") != std::string::npos, !c.found);
    }
}

TEST_F(RouteSearchTest, DepthAndMeshBounds)
{
    // A chain of 18 roads: 17 links are found, 18 are not (the car then heads straight there).
    Roads(19);
    for (int i = 0; i + 1 < 19; ++i)
        Link(i, i + 1);
    EXPECT_EQ(Search(0, 17).size(), 18u);
    EXPECT_EQ(Search(0, 18), (std::vector<int>{0, 18}));
    EXPECT_NE(console.find("didn't find road route"), std::string::npos);

    // A 20 x 10 mesh of ordinary roads and one target outside it: every loop-free path up to 17
    // links would be billions; the search gives up after visiting each road a few times.
    Roads(201);
    for (int i = 0; i < 200; ++i) {
        if (i % 20 != 19)
            Link(i, i + 1);
        if (i + 20 < 200)
            Link(i, i + 20);
    }
    EXPECT_EQ(Search(0, 200), (std::vector<int>{0, 200}));
    EXPECT_EQ(Search(0, 149).size(), 17u);               // 9 + 7 links
    EXPECT_EQ(Search(0, 199), (std::vector<int>{0, 199}));   // 19 + 9 links pass the bound
}

TEST_F(RouteSearchTest, ReportedFailureIsFatal)
{
    Roads(3);
    Link(0, 1);
    aiRouteSearch search;
    search.Attach(&network, route, best, reverse, kCapacity);
    route[0] = aiSteerSegment::ForRoad(network, 0);
    EXPECT_TRUE(CatchProcessExit([&] { search.CalcRoadList(0, 2, -1.0f, 0, 0, false, true); }).has_value());
    EXPECT_NE(console.find("calc road list failed, isect 'ukn' to 'road2' 2"), std::string::npos);
}

TEST_F(RouteSearchTest, ReadNetworkDropsIndicesOutsideIt)
{
    const std::string text = "roads 3\n"
                             "road a 0 0 0 0 10 neighbours 3 1 7 2 rails 2 0 9 edges 2 -5 0 25 -5 0 -5 0\n"
                             "road b 1 2 50 0 10 neighbours 2 0 2 rails 1 1 edges 0 0\n"
                             "road c 0 0 100 0 10 neighbours 1 1 rails 1 2 edges 0 0\n"
                             "nodes 3 node 0 0 0 0 0 1 9 node 0 0 10 0 0 1 0 node 0 0 20 0 0 1 0\n"
                             "rails 4 rail 0 0 1 2 134 1 3 rail 1 0 1 0 0 0 9 rail 5 8 2 3 0 0 0 rail 0 0 1 0 0 0 0\n";
    const auto read = [&](const std::string& file) {
        Stream* stream = Stream::OpenMemory(const_cast<char*>(file.data()), static_cast<int>(file.size()), false);
        datAsciiTokenizer t("test", stream);
        const bool fatal = CatchProcessExit([&] { network.Read(t); }).has_value();
        stream->Close();
        return !fatal;
    };
    ASSERT_TRUE(read(text));
    ASSERT_EQ(network.RoadCount(), 3);
    EXPECT_EQ(network.Roads()[0].neighbours, (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(network.Roads()[0].rails, (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(network.Roads()[1].kind, aiRoad::kIntersection);
    EXPECT_EQ(network.Roads()[1].hood, 2);
    EXPECT_EQ(network.Rails()[2].road, aiRailNetwork::kNone);
    EXPECT_FALSE(network.IsRoadOpen(network.Roads()[2]));
    EXPECT_NE(console.find("road 'a': 1 neighbours outside the network dropped"), std::string::npos);
    EXPECT_NE(console.find("road 'a': 1 rails outside the network dropped"), std::string::npos);
    // Rails: nodes and side lanes outside the network are dropped; the node's tag bit is the
    // steer source's and never read; lengths come from the nodes; leaving rails are listed per
    // node only where they are consecutive.
    EXPECT_EQ(network.Rails()[0].length, 100);
    EXPECT_EQ(network.Rails()[0].speed, 134);
    EXPECT_EQ(network.Rails()[0].side[1], 3);
    EXPECT_EQ(network.Rails()[1].side[1], aiRailNetwork::kNone);
    EXPECT_EQ(network.Rails()[2].endNode, aiRailNetwork::kNone);
    EXPECT_EQ(network.Nodes()[0].flags, 1);
    EXPECT_EQ(network.Nodes()[1].firstRail, 0);
    EXPECT_EQ(network.Nodes()[1].railCount, 2);
    EXPECT_EQ(network.Nodes()[0].railCount, 0);
    EXPECT_NE(console.find("rail 3 leaves node 1 away from its other rails"), std::string::npos);
    EXPECT_NE(console.find("rail 2: end node 3 outside the network"), std::string::npos);
    Vector3 point, tangent;
    ASSERT_TRUE(network.RailPoint(0, 0.25f, point, tangent));
    EXPECT_FLOAT_EQ(point.z, 12.5f);
    EXPECT_FLOAT_EQ(tangent.z, 1.0f);
    EXPECT_FALSE(network.RailPoint(2, 0.5f, point, tangent));
    EXPECT_FLOAT_EQ(network.ProjectOnRail(0, {3, 0, 17}), 0.7f);
    EXPECT_EQ(network.NextRailFromNode(1, 1), 1);
    EXPECT_EQ(network.NextRailFromNode(1, 2), aiRailNetwork::kNone);
    EXPECT_FLOAT_EQ(network.LowestHeight(), 0.0f);
    std::uint16_t at[4];
    EXPECT_EQ(network.RoadsAtPoint({45, 0, 0}, at, 4), 1);
    EXPECT_EQ(at[0], 1);

    // Road a's kerb runs from (-5, 25) to (-5, -5) with the road on its left (+x side): a point
    // beyond it by 1 m answers 1, by 3 m 2; nearer than 4 m to an end, off the kerb's height
    // or 30 m beyond, nothing.
    const struct {
        Vector3 point;
        int     answer;
    } edgeCases[] = {{{-6, 0, 10}, 1}, {{-8, 0, 10}, 2}, {{-3, 0, 10}, 0}, {{-6, 0, -2}, 0}, {{-6, 4, 10}, 0}, {{-40, 0, 10}, 0}};
    for (const auto& c : edgeCases) {
        float distance = 0.0f;
        EXPECT_EQ(network.EdgeTest(0, c.point, nullptr, nullptr, &distance), c.answer) << c.point.x << " " << c.point.z;
        if (c.answer != 0) {
            EXPECT_FLOAT_EQ(distance, c.point.x + 5.0f);
        }
    }
    EXPECT_EQ(Search(2, 0, 0, true), (std::vector<int>{2, 0}));   // c's own list does not name a

    EXPECT_FALSE(read("roads 70000"));
    EXPECT_FALSE(read("roads 1 road a 0 0 0 0 nan neighbours 0 rails 0 edges 0 0 nodes 0 rails 0"));
    EXPECT_FALSE(read("roads 0 nodes 1 node 0 inf 0 0 0 1 0 rails 0"));
    EXPECT_FALSE(read("roads 1 road a 0 0 0 0 1 neighbours 300"));
    EXPECT_FALSE(read("roads 2 road a 0 0 0 0 1 neighbours 0 rails 0"));   // ends early
}

} // namespace
