// Path graphs: a two-lap route walked point by point with the lap wrap logged once, branch
// choices by drawn and forced probabilities, the start and end records, lap shortcuts, rewinding
// to the nearest passed point with the laps left when it was passed, and routes that do not
// fit: bad intersections, edges, shortcuts and probabilities that add to less than 1.

#include "racing/vlai/routes/PathGraph.h"

#include "racing/vlai/tests/RouteText.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PathGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        argFreeAll();
        SetConsoleCapture(&console);
        // Intersections 10, 11, 12, 13 at the corners of a 100 m square.
        network.Roads().resize(16);
        const float corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (int i = 0; i < 4; ++i) {
            network.Roads()[static_cast<std::size_t>(10 + i)].kind = aiRoad::kIntersection;
            network.Roads()[static_cast<std::size_t>(10 + i)].centreX = corners[i][0];
            network.Roads()[static_cast<std::size_t>(10 + i)].centreZ = corners[i][1];
        }
        shortcuts.resize(2);
        shortcuts[0].nodes = {{0, 0, 0, 0, -1}, {0, 50, 0, 0, -1}};
        shortcuts[1].nodes = {{0, 50, 30, 0, -1}, {0, 50, 70, 0, -1}};
    }
    void TearDown() override
    {
        SetConsoleCapture(nullptr);
        argFreeAll();
    }

    static vlRaceRoute Parse(const std::string& text) { return ParseRoute(text); }
    int                Count(const char* text) const { return CountLines(console, text); }

    std::string                 console;
    aiRailNetwork               network;
    std::vector<vlRaceShortcut> shortcuts;
};

const char* const kSquare = "Route { NumOfLaps 2 numWaypoints 4 waypoint 10 1 60 2 waypoint 11 0 0 -1 "
                            "waypoint 12 0 30 0 waypoint 13 0 0 0 numEdges 5 edge -1 0 1 -1 edge 0 1 1 -1 "
                            "edge 1 2 1 -1 edge 2 3 1 -1 edge 3 -1 1 -1 }";

TEST_F(PathGraphTest, TwoLapRouteVisitsEachCornerTwiceThenEnds)
{
    argParseString("vl2 -pathProb=0");
    aiPathGraph graph;
    ASSERT_TRUE(graph.Load(Parse(kSquare), network, shortcuts));
    EXPECT_EQ(graph.Capacity(), 6);
    EXPECT_FLOAT_EQ(graph.Point(0).speed, 26.8224f);
    EXPECT_FLOAT_EQ(graph.Point(1).speed, -1.0f);
    EXPECT_EQ(graph.Point(0).flag, 1);
    EXPECT_EQ(graph.LapShortcut(), -1);

    graph.Rewind();
    EXPECT_EQ(graph.CurrentIndex(), 4);   // the start record has an edge
    EXPECT_EQ(graph.CurrentPoint(), nullptr);
    EXPECT_FLOAT_EQ(graph.CurrentSpeed(), 111.76f);
    std::vector<int> visited;
    for (int step = 0; step < 12 && !graph.IsAtEnd(); ++step)
        visited.push_back(graph.AdvanceCurrentIsect(nullptr));
    EXPECT_EQ(visited, (std::vector<int>{10, 11, 12, 13, 10, 11, 12, 13, 0xFFFF}));
    EXPECT_EQ(graph.CurrentIndex(), 5);   // the end record
    EXPECT_TRUE(graph.IsAtEnd());
    EXPECT_EQ(graph.AdvanceCurrentIsect(nullptr), 0xFFFF);
    EXPECT_EQ(graph.CurrentIndex(), -1);
    EXPECT_EQ(Count("completed lap, remaining 1"), 1);
    EXPECT_EQ(Count("completed lap"), 1);
    EXPECT_EQ(Count("lastIsect"), 2);

    EXPECT_EQ(graph.AdvanceCurrentIsect(nullptr), 0xFFFF);
    EXPECT_EQ(Count("there is no current path point"), 1);
}

TEST_F(PathGraphTest, BranchChoicesFollowTheDrawOrTheForcedProbability)
{
    const char* text = "Route { numWaypoints 3 waypoint 10 0 0 0 waypoint 11 0 0 0 waypoint 12 0 0 0 "
                       "numEdges 3 edge 0 1 0.5 -1 edge 0 2 0.5 1 edge 1 -1 1 -1 }";
    struct Case {
        const char* option;
        std::uint32_t seed;
        int expected;
        std::uint16_t shortcut;
    };
    // Seed 0's first draw is 38 / 32768 (first edge); seed 99999's is 31,681 / 32768 (second).
    const Case cases[] = {{"vl2 -pathProb=0", 0, 11, 0xFFFF},
                          {"vl2 -pathProb=0.5", 0, 11, 0xFFFF},    // 0.5 - 0.5 = 0 takes the first
                          {"vl2 -pathProb=0.75", 0, 12, 1},
                          {"vl2 -pathProb=7", 0, 12, 1},           // beyond the sum: the last, reported
                          {"vl2", 0, 11, 0xFFFF},
                          {"vl2", 99999, 12, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " seed " + std::to_string(c.seed));
        argFreeAll();
        argParseString(c.option);
        coreSrand(c.seed);
        aiPathGraph graph;
        ASSERT_TRUE(graph.Load(Parse(text), network, shortcuts));
        graph.Rewind();
        EXPECT_EQ(graph.CurrentIndex(), 0);   // no start edges: point 0
        std::uint16_t shortcut = 0;
        EXPECT_EQ(graph.AdvanceCurrentIsect(&shortcut), c.expected);
        EXPECT_EQ(shortcut, c.shortcut);
    }
    EXPECT_EQ(Count("path choices don't add to 1"), 1);
}

TEST_F(PathGraphTest, LapShortcutJoinsTheLastAndStartShortcuts)
{
    argParseString("vl2 -pathProb=0");
    const char* text = "Route { RedoStartCutOnLap 1 NumOfLaps 3 numWaypoints 2 waypoint 10 0 0 0 waypoint 12 0 0 0 "
                       "numEdges 3 edge -1 0 1 1 edge 0 1 1 -1 edge 1 -1 1 0 }";
    aiPathGraph graph;
    ASSERT_TRUE(graph.Load(Parse(text), network, shortcuts));
    ASSERT_EQ(graph.LapShortcut(), 2);
    ASSERT_EQ(shortcuts.size(), 3u);
    EXPECT_EQ(shortcuts[2].source, 12);
    EXPECT_EQ(shortcuts[2].destination, 10);
    EXPECT_EQ(shortcuts[2].nodes.size(), 4u);
    EXPECT_FLOAT_EQ(shortcuts[2].length, 50.0f + 30.0f + 40.0f);

    graph.Rewind();
    std::uint16_t shortcut = 0;
    EXPECT_EQ(graph.AdvanceCurrentIsect(&shortcut), 10);
    EXPECT_EQ(shortcut, 1);
    EXPECT_EQ(graph.AdvanceCurrentIsect(&shortcut), 12);
    EXPECT_EQ(graph.AdvanceCurrentIsect(&shortcut), 10);   // the wrap
    EXPECT_EQ(shortcut, 2);
}

TEST_F(PathGraphTest, RewindToPointTakesTheNearestPassedPoint)
{
    argParseString("vl2 -pathProb=0");
    aiPathGraph graph;
    ASSERT_TRUE(graph.Load(Parse(kSquare), network, shortcuts));
    graph.Rewind();
    EXPECT_FALSE(graph.RewindToPoint(Vector3{0, 0, 0}, network));
    EXPECT_EQ(Count("no passed points found"), 1);
    for (int i = 0; i < 4; ++i)
        graph.AdvanceCurrentIsect(nullptr);   // passed: start, 10, 11, 12
    EXPECT_TRUE(graph.RewindToPoint(Vector3{90, 0, 20}, network));
    EXPECT_EQ(graph.CurrentIntersection(), 11);
    EXPECT_TRUE(graph.RewindToPoint(Vector3{-5, 0, -5}, network));
    EXPECT_EQ(graph.CurrentIntersection(), 10);
}

// The spheres queued ahead of a car walk the route past the lap wrap before the car gets there;
// a car put back behind the wrap drives that lap again, so the lap comes back with the point.
TEST_F(PathGraphTest, RewindingBehindTheLapWrapGivesTheLapBack)
{
    argParseString("vl2 -pathProb=0");
    aiPathGraph graph;
    ASSERT_TRUE(graph.Load(Parse(kSquare), network, shortcuts));
    graph.Rewind();
    for (int i = 0; i < 6; ++i)
        graph.AdvanceCurrentIsect(nullptr);   // passed: start, 10, 11, 12, 13, the wrap, 10 again
    ASSERT_EQ(graph.CurrentIntersection(), 11);
    ASSERT_EQ(graph.LapsRemaining(), 0);
    EXPECT_TRUE(graph.RewindToPoint(Vector3{100, 0, 100}, network));
    EXPECT_EQ(graph.CurrentIntersection(), 12);
    EXPECT_EQ(graph.LapsRemaining(), 1);
    // Point 10 was passed in both laps: the later pass is the nearer in time and is taken.
    EXPECT_TRUE(graph.RewindToPoint(Vector3{0, 0, 0}, network));
    EXPECT_EQ(graph.CurrentIntersection(), 10);
    EXPECT_EQ(graph.LapsRemaining(), 0);
}

TEST_F(PathGraphTest, BadRoutesAreMendedOrRefused)
{
    argParseString("vl2 -pathProb=0.9");
    // Intersection 99 is not a road; five edges from point 0 (the fifth dropped); shortcut 7 is
    // not the race's; point 0's choices add to 0.4 and are scaled to 1.
    const char* text = "Route { numWaypoints 2 waypoint 99 0 0 0 waypoint 11 0 0 0 numEdges 6 "
                       "edge 0 1 0.1 7 edge 0 1 0.1 -1 edge 0 1 0.1 -1 edge 0 -1 0.1 -1 edge 0 1 0.5 -1 "
                       "edge 1 -1 1 -1 }";
    aiPathGraph graph;
    ASSERT_TRUE(graph.Load(Parse(text), network, shortcuts));
    EXPECT_EQ(graph.Point(0).intersection, 0xFFFF);
    EXPECT_EQ(graph.Point(0).EdgeCount(), 4);
    EXPECT_EQ(graph.Point(0).edges[0].shortcut, 0xFFFF);
    EXPECT_FLOAT_EQ(graph.Point(0).edges[0].probability, 0.25f);
    EXPECT_EQ(Count("is not a road of the city"), 1);
    EXPECT_EQ(Count("edge to 1 dropped"), 1);
    EXPECT_EQ(Count("shortcut 7 is not one of the race's 2"), 1);
    EXPECT_EQ(Count("scaled to 1"), 1);
    graph.Rewind();
    EXPECT_EQ(graph.AdvanceCurrentIsect(nullptr), 0xFFFF);   // 0.9 reaches the fourth: the end record
    EXPECT_EQ(graph.CurrentIndex(), 3);

    // A second load keeps the first storage: a longer route is refused, a shorter one fits and
    // numbers its start and end records after its own waypoints.
    EXPECT_FALSE(graph.Load(Parse("Route { numWaypoints 3 waypoint 10 0 0 0 waypoint 11 0 0 0 waypoint 12 0 0 0 "
                                  "numEdges 1 edge -1 2 1 -1 }"),
                            network, shortcuts));
    EXPECT_EQ(graph.WaypointCount(), 0);
    graph.Rewind();
    EXPECT_TRUE(graph.IsAtEnd());
    ASSERT_TRUE(graph.Load(Parse("Route { numWaypoints 1 waypoint 13 0 0 0 numEdges 2 edge -1 0 1 -1 edge 0 -1 1 -1 }"),
                           network, shortcuts));
    EXPECT_EQ(graph.Capacity(), 4);
    graph.Rewind();
    EXPECT_EQ(graph.CurrentIndex(), 1);
    EXPECT_EQ(graph.AdvanceCurrentIsect(nullptr), 13);
    EXPECT_EQ(graph.AdvanceCurrentIsect(nullptr), 0xFFFF);
    EXPECT_TRUE(graph.IsAtEnd());
}

} // namespace
