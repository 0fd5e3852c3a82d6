// The steer source: spheres along the lanes of a grid city's streets (one to three lanes), the
// ring's spacing rules, walking the spheres while old intersections go, shortcuts, freeways with
// the wrong number of neighbours, the bounds of the segment list and the ring, and road kinds it
// does not know.

#include "racing/vlai/routes/SteerSource.h"

#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlrace/race/RaceBase.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Feeds roads to an aiSteerSource and reads back the segments and spheres it lays. AddIntersection
// also fills in what lies between the previous intersection and the new one, either a routed road
// or a given shortcut, while AddRoad takes one ready-made segment. Each test prepares the shared
// network first and then builds a source on it; AdvanceSS moves the current sphere forward.
// Refused or failed requests are mostly checked through the text gathered in the shared console
// string, which keeps growing for the whole test.
class SteerSourceTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    // The capture points at a member of this fixture, so it has to be released before the fixture
    // is destroyed.
    void TearDown() override { SetConsoleCapture(nullptr); }

    // Copies the spheres still ahead. Sphere() is indexed by a running number that includes the
    // spheres already passed, so the first one ahead is number SpheresConsumed(), not 0.
    std::vector<aiSteeringSphere> Stored(const aiSteerSource& source) const
    {
        std::vector<aiSteeringSphere> spheres;
        for (int i = 0; i < source.SpheresAvailable(); ++i)
            spheres.push_back(source.Sphere(source.SpheresConsumed() + i));
        return spheres;
    }
    // Two intersections width apart with no roads between them.
    void TwoIntersections(float distance)
    {
        network.Roads().resize(2);
        for (int i = 0; i < 2; ++i) {
            network.Roads()[static_cast<std::size_t>(i)].kind = aiRoad::kIntersection;
            network.Roads()[static_cast<std::size_t>(i)].centreX = static_cast<float>(i) * distance;
            // Radii 6 and 10 differ on purpose, so that a test can tell which of the two a sphere
            // between them takes.
            network.Roads()[static_cast<std::size_t>(i)].radius = 6.0f + static_cast<float>(i) * 4.0f;
        }
    }

    std::string   console;
    aiRailNetwork network;
};

TEST_F(SteerSourceTest, StreetLanesGiveSpheresBetweenThem)
{
    // Widths: one lane max(0.92 * 7 - 1.1, 5); two lanes 3.5 m apart give the floor 3 * 2 + 2;
    // three lanes 7 m apart (1/2 + 1) * 7 * 0.7071 = 7.42, below the floor 3 * 3 + 2.
    const struct {
        int   lanes;
        float width;
    } cases[] = {{1, 5.34f}, {2, 8.0f}, {3, 11.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lanes);
        vlGridCity city;
        city.lanes = c.lanes;
        LoadGridCity(network, city);
        aiSteerSource source(network, nullptr);
        // The second argument is an index into the shortcut list; -1 asks for a road route
        // instead. Speed 20 is given here so that it can be recognised on the first sphere below.
        ASSERT_TRUE(source.AddIntersection(static_cast<std::uint16_t>(city.IntersectionIndex(0, 0)), -1, 20.0f, 1));
        ASSERT_TRUE(source.AddIntersection(static_cast<std::uint16_t>(city.IntersectionIndex(1, 0)), -1, -1.0f, 0));
        // Two calls give three segments, 0 to 2, because the street joining the intersections is
        // inserted between them.
        ASSERT_EQ(source.LastSegment(), 2);
        EXPECT_EQ(source.Segment(1).Road(), city.StreetXIndex(0, 0));
        const std::vector<aiSteeringSphere> spheres = Stored(source);
        // The intersection, four lane spheres from 10 m to 70 m, the next intersection.
        ASSERT_EQ(spheres.size(), 6u);
        EXPECT_EQ(spheres.front().kind, aiSteeringSphere::kRoad);
        EXPECT_EQ(spheres.front().speed, 20);
        EXPECT_EQ(spheres.front().centreOnly, 1);
        EXPECT_EQ(spheres.back().kind, aiSteeringSphere::kRoad);
        EXPECT_FLOAT_EQ(spheres.back().x, 100.0f);
        // Starts at 1 and stops before the last element, since the two end spheres belong to the
        // intersections and do not have the lane width.
        for (std::size_t i = 1; i + 1 < spheres.size(); ++i) {
            EXPECT_EQ(spheres[i].kind, aiSteeringSphere::kLane);
            EXPECT_NEAR(spheres[i].radiusAcross, c.width, 1e-3f);
            EXPECT_NEAR(spheres[i].z, 0.0f, 1e-4f);   // centred between the lanes
        }
        for (std::size_t i = 1; i < spheres.size(); ++i)
            EXPECT_GE(std::hypot(spheres[i].x - spheres[i - 1].x, spheres[i].z - spheres[i - 1].z), 8.0f);
        EXPECT_EQ(source.GetCurSS(), &source.Sphere(0));
    }
}

TEST_F(SteerSourceTest, RingDropsCloseSpheresAndBridgesFarOnes)
{
    // At 5 m the second intersection's sphere is too close to the first and is dropped, leaving 1.
    // At 1500 m both are kept and one more is placed halfway, at 750 m, making 3.
    const struct {
        float distance;
        int   stored;
    } cases[] = {{5.0f, 1}, {1500.0f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        TwoIntersections(c.distance);
        aiSteerSource source(network, nullptr);
        source.AddIntersection(0, -1, -1.0f, 0);
        source.AddIntersection(1, -1, -1.0f, 0);
        ASSERT_EQ(source.SpheresAvailable(), c.stored);
        if (c.stored == 3) {
            EXPECT_FLOAT_EQ(source.Sphere(1).x, 750.0f);
            EXPECT_FLOAT_EQ(source.Sphere(1).radiusAlong, 6.0f);   // the smaller width
        }
    }
    // The failed route is only reported: the second intersection was still added, as the 1500 m
    // case shows.
    EXPECT_NE(console.find("didn't find road route"), std::string::npos);   // nothing joins them
}

TEST_F(SteerSourceTest, WalkingTheSpheresDropsPassedIntersections)
{
    vlGridCity city;
    LoadGridCity(network, city);
    aiSteerSource source(network, nullptr);
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int       fed = 0;
    // Offers the next corner of the block, going round it again after the fourth. The counter
    // moves on even when the source refuses the corner.
    const auto feed = [&] {
        const auto* corner = corners[fed % 4];
        ++fed;
        return source.AddIntersection(static_cast<std::uint16_t>(city.IntersectionIndex(corner[0], corner[1])), -1, -1.0f, 0);
    };
    ASSERT_TRUE(feed());
    ASSERT_TRUE(feed());
    ASSERT_TRUE(feed());
    EXPECT_FALSE(feed());   // three intersections held
    EXPECT_NE(console.find("3 intersections held already"), std::string::npos);
    // The refused call advanced the counter from 3 to 4; stepping back makes the next feed offer
    // corner (0, 1) again, so the route does not skip a corner.
    --fed;
    std::vector<float> xs;
    // Feeding in the loop keeps the route from running out, so the limit of 60 steps is what ends
    // a normal walk.
    for (int steps = 0; steps < 60 && source.GetCurSS() != nullptr; ++steps) {
        xs.push_back(source.GetCurSS()->x);
        if (!source.AdvanceSS())
            break;
        // A count below 3 means that a passed intersection has been let go, which makes room for
        // exactly one more.
        if (source.IntersectionCount() < 3) {
            ASSERT_TRUE(feed());
        }
        // Three intersections with two streets between them are five segments, so the last index
        // stays at 4 only if passed segments are removed from the front.
        EXPECT_LE(source.LastSegment(), 4);
    }
    // Intersection, lanes, intersection, ... around the block and on.
    ASSERT_GE(xs.size(), 12u);
    EXPECT_FLOAT_EQ(xs[0], 0.0f);
    // Sphere 0 is intersection (0, 0) and 1 to 4 lie along the street, so number 5 is intersection
    // (1, 0) at x = 100.
    EXPECT_FLOAT_EQ(xs[5], 100.0f);
    EXPECT_GT(source.SpheresConsumed(), 10);
}

TEST_F(SteerSourceTest, ShortcutsLayASpherePerNodeAfterTheFirst)
{
    TwoIntersections(100.0f);
    std::vector<vlRaceShortcut> shortcuts(2);
    // A single node is the smallest shortcut: its first node gets no sphere, so the segment exists
    // but holds none. The second shortcut has three nodes and gives two spheres.
    shortcuts[0].nodes = {{0, 0, 0, 5, -1}};
    shortcuts[1].nodes = {{0, 0, 0, 5, -1}, {1, 30, 20, 6, 15}, {0, 60, 20, 7, -1}};
    for (int cut = 0; cut < 2; ++cut) {
        aiSteerSource source(network, &shortcuts);
        source.AddIntersection(0, -1, -1.0f, 0);
        source.AddIntersection(1, cut, -1.0f, 0);
        ASSERT_EQ(source.LastSegment(), 2);
        EXPECT_EQ(source.Segment(1).kind, aiSteerSegment::kShortcut);
        EXPECT_EQ(source.Segment(1).sphereCount, cut == 0 ? 0 : 2);
        if (cut == 1) {
            // Sphere 0 is the intersection, so 1 and 2 come from the second and third nodes and
            // carry their speed of 15 and width of 7.
            EXPECT_EQ(source.Sphere(1).kind, aiSteeringSphere::kShortcut);
            EXPECT_EQ(source.Sphere(1).speed, 15);
            EXPECT_FLOAT_EQ(source.Sphere(2).radiusAcross, 7.0f);
        }
    }
}

TEST_F(SteerSourceTest, FreewaysNeedExactlyTwoFreewayNeighbours)
{
    vlGridCity city;
    city.freewayRing = true;
    LoadGridCity(network, city);
    const int piece = city.FreewayIndex(1);
    {
        aiSteerSource source(network, nullptr);
        source.AddRoad(aiSteerSegment::ForRoad(network, static_cast<std::uint16_t>(city.IntersectionIndex(0, 0))));
        source.AddRoad(aiSteerSegment::ForRoad(network, static_cast<std::uint16_t>(piece)));
        source.AddRoad(aiSteerSegment::ForRoad(network, static_cast<std::uint16_t>(city.IntersectionIndex(1, 0))));
        EXPECT_GE(source.Segment(1).sphereCount, 2);
        EXPECT_EQ(source.Sphere(1).kind, aiSteeringSphere::kFreewayLane);
    }
    // Only this piece's own list grows, which is enough to give it one neighbour too many. The
    // source built before this change has already gone out of scope.
    network.Roads()[static_cast<std::size_t>(piece)].neighbours.push_back(static_cast<std::uint16_t>(city.FreewayIndex(5)));
    aiSteerSource source(network, nullptr);
    source.AddRoad(aiSteerSegment::ForRoad(network, static_cast<std::uint16_t>(piece)));
    source.AddRoad(aiSteerSegment::ForRoad(network, static_cast<std::uint16_t>(city.IntersectionIndex(1, 0))));
    EXPECT_NE(console.find("unhandled freeway, too many neighbors"), std::string::npos);
    EXPECT_EQ(source.Segment(1).sphereCount, 0);
}

TEST_F(SteerSourceTest, BoundsAreReportedAndKindsItDoesNotKnowAreFatal)
{
    TwoIntersections(100.0f);
    network.Roads().resize(3);
    network.Roads()[2].kind = aiRoad::kStreet;
    aiSteerSource source(network, nullptr);
    source.AddRoad(aiSteerSegment::ForRoad(network, 0));
    // With the intersection this makes 36 additions for 33 places; the last three must leave the
    // list as it is, ending at index 32.
    for (int i = 0; i < aiSteerSource::kSegments + 2; ++i)
        source.AddRoad(aiSteerSegment::ForRoad(network, 2));
    EXPECT_EQ(source.LastSegment(), aiSteerSource::kSegments - 1);
    EXPECT_NE(console.find("33 segments full"), std::string::npos);

    // Two shortcuts of 120 nodes each fill the ring of 200.
    std::vector<vlRaceShortcut> shortcuts(2);
    // Nodes 0 to 119 go to the first shortcut and 120 to 239 to the second, 10 m apart so that
    // they are not dropped as too close. Without their first nodes they offer 119 + 119 = 238
    // spheres, more than the ring holds.
    for (int i = 0; i < 240; ++i)
        shortcuts[static_cast<std::size_t>(i / 120)].nodes.push_back({0, static_cast<float>(i) * 10.0f, 0, 5, -1});
    aiSteerSource ring(network, &shortcuts);
    ring.AddIntersection(0, -1, -1.0f, 0);
    ring.AddIntersection(1, 0, -1.0f, 0);
    ring.AddIntersection(0, 1, -1.0f, 0);
    EXPECT_EQ(ring.SpheresAvailable(), aiSteerSource::kRing);
    EXPECT_NE(console.find("no room for another sphere"), std::string::npos);

    // A road of another kind on the way between two intersections.
    network.Roads()[2].kind = aiRoad::kOther;
    network.Rails().resize(1);
    network.Roads()[2].rails = {0};
    // These lists give the route 0, 2, 1. The route search passes through roads of this kind, so
    // the failure arises in the steer source when it has to lay spheres for road 2.
    network.Roads()[0].neighbours = {2};
    network.Roads()[2].neighbours = {0, 1};
    aiSteerSource other(network, nullptr);
    other.AddIntersection(0, -1, -1.0f, 0);
    // Catching the process exit lets the test carry on and check the message. The first
    // intersection is added outside the catch because it has no predecessor and needs no route.
    EXPECT_TRUE(CatchProcessExit([&] { other.AddIntersection(1, -1, -1.0f, 0); }).has_value());
    EXPECT_NE(console.find("unknown road type"), std::string::npos);
}

} // namespace
