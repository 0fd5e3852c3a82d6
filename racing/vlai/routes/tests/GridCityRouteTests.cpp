// A race route on the 3 x 3 grid city, end to end: the path graph's two laps round one block
// feed the steer source, whose spheres a point steered at the race line's target drives every
// 1/60 s, staying within a metre of the corridor.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlai/routes/SteerSource.h"
#include "racing/zel/src/core/Random.h"

#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlai/tests/RouteText.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/dat/Args.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class GridCityRoute : public ::testing::Test {
protected:
    void SetUp() override
    {
        argFreeAll();
        // Parsed before any graph is made, since the graph takes the option when it is made; 0
        // makes each choice take its first edge.
        argParseString("vl2 -pathProb=0");
        SetConsoleCapture(&console);
        LoadGridCity(network, city);
    }
    void TearDown() override
    {
        // The capture points at this fixture's string, so it is detached before the fixture is
        // destroyed.
        SetConsoleCapture(nullptr);
        argFreeAll();
    }

    // Two laps over intersections A (0, 0), B (1, 0), C (1, 1), D (0, 1).
    vlRaceRoute Route() const { return ParseRoute(SquareRouteText(city, 2)); }

    std::string                 console;
    vlGridCity                  city;
    aiRailNetwork               network;
    std::vector<vlRaceShortcut> shortcuts;
};

// Drives a point round the route in fixed steps, with the graph refilling the source after each
// passed sphere, then checks the intersections visited, the spheres passed and the distance kept
// from the corridor edge.
TEST_F(GridCityRoute, PointLapsTheRouteOnTheRaceLine)
{
    aiPathGraph graph;
    ASSERT_TRUE(graph.Load(Route(), network, shortcuts));
    graph.Rewind();
    aiSteerSource    source(network, &shortcuts);
    std::vector<int> visited;
    const auto       feed = [&] {
        while (source.IntersectionCount() < aiSteerSource::kIntersections && !graph.IsAtEnd()) {
            // Speed and flag are read after this advance, so they belong to the intersection just
            // entered. The end record's kNone is logged before the break and so closes the visited
            // list.
            const std::uint16_t isect = graph.AdvanceCurrentIsect(nullptr);
            visited.push_back(isect);
            if (isect == aiPathGraph::kNone || !source.AddIntersection(isect, -1, graph.CurrentSpeed(), graph.CurrentFlag()))
                break;
        }
    };
    feed();

    coreSrand(1);
    aiBrain          brain;
    aiBrainCar       car;
    car.position = {0.0f, 0.0f, 0.0f};
    car.forward = {1.0f, 0.0f, 0.0f};
    car.speed = 12.0f;
    aiSteeringSphere previous;
    bool             havePrevious = false;
    std::vector<aiSteeringSphere> passed;
    float            worst = 1e9f;
    int              frames = 0, raceLineFrames = 0;
    constexpr float  kDt = 1.0f / 60.0f;
    // At most 18,000 passes, 300 s of driving; a pass that only consumes a sphere counts too,
    // though the car stands still in it.
    for (; frames < 60 * 300 && source.GetCurSS() != nullptr; ++frames) {
        const int        ahead = std::min(source.SpheresAvailable(), 3);
        aiSteeringSphere spheres[3];
        // Indices count from the first sphere ever laid, so the consumed count is the current
        // sphere's index.
        for (int i = 0; i < ahead; ++i)
            spheres[i] = source.Sphere(source.SpheresConsumed() + i);
        const aiSteeringSphere& current = spheres[0];
        // Passed: at the centre, or beyond the line across the way in.
        const Vector3 way = havePrevious ? aiGround::Unit(current.Centre() - previous.Centre()) : VEC3_ZERO;
        // The car moves 0.2 m a frame, so it cannot jump a 2 m circle it heads straight through.
        // The dot product catches a pass further to the side, where the car would otherwise turn
        // back for the centre.
        if (aiGround::Distance(car.position, current.Centre()) < 2.0f ||
            (havePrevious && aiGround::Dot(car.position - current.Centre(), way) > 0.0f)) {
            passed.push_back(current);
            // Copied before the advance, because the next leg's way in starts at this centre.
            previous = current;
            havePrevious = true;
            if (!source.AdvanceSS())
                break;
            feed();
            continue;
        }
        // The sphere's centre stays the aim in frames where the brain gives no race line; those
        // frames do not count towards `worst`.
        Vector3 aim = current.Centre();
        if (brain.ThinkRaceLine(havePrevious ? &previous : nullptr, spheres, ahead, 100.0f, car)) {
            aim = brain.Target().position;
            worst = std::min(worst, brain.RaceLine().DistanceFromSegment(car.position));
            ++raceLineFrames;
        }
        const Vector3 heading = aiGround::Unit(aim - car.position);
        // With the aim on the car itself the heading has no length, and the old forward is kept.
        if (heading.Mag2() > 0.0f)
            car.forward = heading;
        car.position = car.position + car.forward * (car.speed * kDt);
    }

    const std::vector<int> corners = {city.IntersectionIndex(0, 0), city.IntersectionIndex(1, 0), city.IntersectionIndex(1, 1),
                                      city.IntersectionIndex(0, 1)};
    std::vector<int> expected = corners;
    expected.insert(expected.end(), corners.begin(), corners.end());
    // Nine entries: four corners, the same four again, then the end record.
    expected.push_back(aiPathGraph::kNone);
    EXPECT_EQ(visited, expected);
    // With four waypoints the start record is 4 and the end record 5.
    EXPECT_EQ(graph.CurrentIndex(), graph.WaypointCount() + 1);   // the end record
    // Two laps wrap only once, so the message appears a single time.
    EXPECT_EQ(CountLines(console, "remaining 1"), 1);

    // One kind-0 sphere per intersection; single-lane spheres of width 5.34, 8 m apart at least.
    int intersections = 0;
    for (std::size_t i = 0; i < passed.size(); ++i) {
        intersections += passed[i].kind == aiSteeringSphere::kRoad;
        if (passed[i].kind == aiSteeringSphere::kLane) {
            EXPECT_NEAR(passed[i].radiusAcross, 5.34f, 1e-3f) << i;
        }
        if (i > 0) {
            EXPECT_GE(aiGround::Distance(passed[i].Centre(), passed[i - 1].Centre()), 8.0f) << i;
        }
    }
    // Four corners in two laps; kNone never reaches the source, so it adds no sphere.
    EXPECT_EQ(intersections, 8);
    // Without enough race line frames `worst` could keep its starting 1e9 and pass the next check
    // unproved.
    EXPECT_GT(raceLineFrames, 1000);
    EXPECT_GE(worst, -1.0f);
    RecordProperty("closest_to_the_corridor_edge_cm", static_cast<int>(worst * 100.0f));
    // Reaching the cap means the point got stuck or circled a sphere instead of using up the
    // route.
    EXPECT_LT(frames, 60 * 300);
}

} // namespace
