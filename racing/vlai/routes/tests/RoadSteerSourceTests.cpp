// Road path planning on a grid city: a chase that re-plans as it drives reaches a car two
// blocks away, a freeway cuts the plan before it, start and destination on one street, which
// shortcuts are worth taking, the bounding road of a street and the router's answers.

#include "racing/vlai/routes/RoadSteerSource.h"

#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/race/RaceBase.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RoadSteerSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        city.freewayRing = true;
        LoadGridCity(network, city);
        router.Build(network);
    }
    void TearDown() override { SetConsoleCapture(nullptr); }

    std::uint16_t Isect(int column, int row) const { return static_cast<std::uint16_t>(city.IntersectionIndex(column, row)); }

    std::string   console;
    vlGridCity    city;
    aiRailNetwork network;
    aiRouter      router;
};

TEST_F(RoadSteerSourceTest, RouterAnswersOverTheGrid)
{
    const Vector3 onStreet{50.0f, 0.0f, 1.0f};
    EXPECT_EQ(router.NearestRoad(onStreet, 1e9f), city.StreetXIndex(0, 0));
    EXPECT_EQ(router.NearestRoad({50.0f, 0.0f, 40.0f}, 5.0f), aiRouter::kNone);
    EXPECT_EQ(router.NextRoad(Isect(0, 0), Isect(1, 0)), city.StreetXIndex(0, 0));
    EXPECT_EQ(router.NextRoad(Isect(0, 0), Isect(0, 0)), aiRouter::kNone);
    const aiRouter::Route route = router.RouteFromPoint(onStreet, Isect(2, 0));
    EXPECT_TRUE(route.exists);
    EXPECT_EQ(route.next1, Isect(1, 0));
    EXPECT_EQ(route.next2, city.StreetXIndex(1, 0));
    EXPECT_FALSE(router.RouteFromPoint(onStreet, static_cast<std::uint16_t>(city.StreetXIndex(0, 0))).exists);
    const aiRouter::Route crossing = router.RouteFromPointWithHeading({0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, Isect(0, 2));
    EXPECT_EQ(crossing.start, Isect(0, 0));   // the intersection's turning lanes run every way
    EXPECT_NE(router.RunningOnRail(onStreet, 3.0f), aiRouter::kNone);
    EXPECT_EQ(router.RunningOnRail({5000.0f, 0.0f, 0.0f}, 3.0f), aiRouter::kNone);
    EXPECT_NE(console.find("aiRouter:RunningOnRail - outside of router bounds"), std::string::npos);
    // Along the one-way lane of street (0, 0) from its first rail to a point near its far end.
    const int     firstRail = router.NearestRail({12.0f, 0.0f, 0.0f});
    std::uint16_t nextRail = aiRouter::kNone;
    ASSERT_GE(firstRail, 0);
    ASSERT_TRUE(router.NextRailTowards(static_cast<std::uint16_t>(firstRail), {85.0f, 0.0f, 0.0f}, nextRail));
    EXPECT_EQ(network.GetRail(nextRail)->startNode, network.GetRail(firstRail)->endNode);
    EXPECT_NEAR(router.RailDistanceToPoint(static_cast<std::uint16_t>(firstRail), {85.0f, 0.0f, 0.0f}), 60.0f, 0.5f);
    EXPECT_FALSE(router.NextRailTowards(static_cast<std::uint16_t>(firstRail), {5000.0f, 0.0f, 0.0f}, nextRail));
    std::uint16_t nodes[aiRouter::kMaxNodeRoute];
    const int     count = router.NodeRoute({10.0f, 0.0f, 0.0f}, {70.0f, 0.0f, 0.0f}, nodes);
    ASSERT_EQ(count, 4);
    EXPECT_NEAR(network.GetNode(nodes[3])->position.x, 70.0f, 1e-3f);
}

TEST_F(RoadSteerSourceTest, ChaseReachesACarTwoBlocksAway)
{
    aiRoadSteerSource source(network, router, nullptr);
    Vector3       car{50.0f, 0.0f, 0.0f}, heading{1.0f, 0.0f, 0.0f};
    const Vector3 target{150.0f, 0.0f, 200.0f};
    int           plans = 0;
    for (; plans < 40 && aiGround::Distance(car, target) > 10.0f; ++plans) {
        source.SetDestinationPoint(car, heading, target);
        ASSERT_TRUE(source.UpdateRoadPath()) << plans;
        // Drive three spheres on, then plan again; the sphere the plan starts at is passed at once.
        if (source.GetCurSS() != nullptr && source.GetCurSS()->passAtOnce)
            source.AdvanceSS();
        for (int step = 0; step < 3 && source.GetCurSS() != nullptr; ++step) {
            const Vector3 next = source.GetCurSS()->Centre();
            if (aiGround::Distance(next, car) > 0.1f)
                heading = aiGround::Unit(next - car);
            car = next;
            if (!source.AdvanceSS())
                break;
        }
    }
    EXPECT_LE(aiGround::Distance(car, target), 10.0f);
    EXPECT_LT(plans, 40);
}

TEST_F(RoadSteerSourceTest, FreewayCutsThePlanBeforeIt)
{
    aiRoadSteerSource source(network, router, nullptr);
    // The destination lies on the freeway piece beside intersection (0, 0).
    source.SetDestinationPoint({50.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -50.0f});
    ASSERT_TRUE(source.UpdateRoadPath());
    bool sawIntersection = false;
    for (int i = 0; i <= source.LastSegment(); ++i) {
        const aiRoad* road = network.GetRoad(source.Segment(i).Road());
        EXPECT_TRUE(road == nullptr || road->kind != aiRoad::kFreeway) << road->name;
        sawIntersection = sawIntersection || source.Segment(i).Road() == Isect(0, 0);
    }
    EXPECT_TRUE(sawIntersection);
}

TEST_F(RoadSteerSourceTest, StartAndDestinationOnOneStreet)
{
    aiRoadSteerSource source(network, router, nullptr);
    source.SetDestinationPoint({30.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {70.0f, 0.0f, 0.0f});
    ASSERT_TRUE(source.UpdateRoadPath());
    // The street's end behind the car and the one ahead, then the destination sphere.
    int ends = 0;
    for (int i = 0; i <= source.LastSegment(); ++i)
        ends += source.Segment(i).Road() == Isect(0, 0) || source.Segment(i).Road() == Isect(1, 0);
    EXPECT_GE(ends, 1);
    const aiSteeringSphere& last = source.Sphere(source.SpheresConsumed() + source.SpheresAvailable() - 1);
    EXPECT_FLOAT_EQ(last.x, 70.0f);
    EXPECT_EQ(last.centreOnly, 1);
    EXPECT_EQ(last.kind, aiSteeringSphere::kLane);

    // Without a destination there is nothing to plan.
    aiRoadSteerSource idle(network, router, nullptr);
    EXPECT_FALSE(idle.UpdateRoadPath());
    EXPECT_TRUE(idle.IsEmpty());
}

TEST_F(RoadSteerSourceTest, ShortcutsWorthTakingSaveMoreThanHalfTheirLength)
{
    aiRoadSteerSource source(network, router, nullptr);
    // From intersection (0, 0) the point (0, 200) is 200 m away, from (0, 1) 100 m: 100 m saved.
    const struct {
        float length;
        bool  worth;
    } cases[] = {{199.0f, true}, {200.0f, false}, {0.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(source.IsWorthShortcut({0.0f, 0.0f, 200.0f}, Isect(0, 0), Isect(0, 1), c.length), c.worth)
            << c.length;
}

TEST_F(RoadSteerSourceTest, TakesAWorthyShortcutAndFindsTheRoadBehind)
{
    std::vector<vlRaceShortcut> shortcuts(1);
    shortcuts[0].source = Isect(1, 0);
    shortcuts[0].destination = Isect(1, 2);
    shortcuts[0].length = 150.0f;
    shortcuts[0].nodes = {{0, 100, 0, 6, -1}, {0, 100, 100, 6, -1}, {0, 100, 200, 6, -1}};
    aiRoadSteerSource source(network, router, &shortcuts);
    source.SetUseShortcuts(true);
    source.SetDestinationPoint({50.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 200.0f});
    ASSERT_TRUE(source.UpdateRoadPath());
    EXPECT_EQ(source.PendingShortcut(), 0);
    bool cut = false;
    for (int i = 0; i <= source.LastSegment(); ++i)
        cut = cut || source.Segment(i).kind == aiSteerSegment::kShortcut;
    EXPECT_TRUE(cut);

    // The bounding road of a street is the intersection behind it.
    EXPECT_EQ(source.FindBoundingRoad(static_cast<std::uint16_t>(city.StreetXIndex(0, 0)), Isect(1, 0)), Isect(0, 0));
    EXPECT_EQ(source.FindBoundingRoad(Isect(1, 1), static_cast<std::uint16_t>(city.StreetXIndex(0, 1))),
              static_cast<std::uint16_t>(city.StreetZIndex(1, 1)));
    EXPECT_NE(console.find("FindBoundingRoad - found >=2 bounding roads"), std::string::npos);
}

} // namespace
