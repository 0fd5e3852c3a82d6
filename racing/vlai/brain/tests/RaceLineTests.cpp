// The race line: its minimum radii, the S-bend fit, the corridor's margins, the brain's choice
// between race line and follower (hairpins, no spheres ahead), a right-angle corner taken at
// speed, the turn-around arc, the road piece a standing car drives and the corridor distance.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/brain/RaceLine.h"

#include "platform/win32/system/output/Console.h"

#include "racing/vlai/tests/AiTestOwner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class RaceLineTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override { SetConsoleCapture(nullptr); }

    // A car at position heading along forward, spheres at previous, corner and the points ahead.
    bool Think(const Vector3& position, const Vector3& forward, float speed, std::initializer_list<aiSteeringSphere> ahead,
               const aiSteeringSphere* previous)
    {
        aiBrainCar car;
        car.position = position;
        car.forward = forward;
        car.speed = speed;
        return brain.ThinkRaceLine(previous, ahead.begin(), static_cast<int>(ahead.size()), 100.0f, car);
    }

    std::string console;
    aiSeededDraws seeded{1};
    aiBrain     brain;
};

aiSteeringSphere Sphere(float x, float z, float width, std::uint8_t kind = aiSteeringSphere::kRoad)
{
    return aiSteeringSphere(x, z, width, -1.0f, false, kind);
}

TEST(RaceLine, SmallestRadiusGrowsWithSpeed)
{
    const struct {
        float speed, radius;
    } cases[] = {{10.0f, 5.333f}, {17.89f, 8.0f}, {20.0f, 8.0f}, {26.83f, 16.0f}, {30.0f, 16.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(aiRaceLine::MinimumRadius(c.speed), c.radius, 1e-3f) << c.speed;
}

TEST(RaceLine, SBendCirclesShareTheirDistance)
{
    const struct {
        float r1, r2, distance, fitted1, fitted2;
    } cases[] = {
        {30.0f, 20.0f, 40.0f, 20.0f, 20.0f},      // shrinks to r2, not D - r2 - 1
        {20.0f, 30.0f, 40.0f, 14.359f, 25.641f},  // split 0.66 : 0.34, sum D
        {50.0f, 10.0f, 55.0f, 15.0f, 10.0f},      // 44, then capped at 1.5 r2
        {50.0f, 10.0f, 70.0f, 50.0f, 10.0f},      // apart: untouched, no cap
    };
    for (const auto& c : cases) {
        float r1 = c.r1, r2 = c.r2;
        aiRaceLine::FitSBend(r1, r2, c.distance);
        EXPECT_NEAR(r1, c.fitted1, 1e-3f) << c.r1 << " " << c.r2 << " " << c.distance;
        EXPECT_NEAR(r2, c.fitted2, 1e-3f) << c.r1 << " " << c.r2 << " " << c.distance;
    }
}

TEST(RaceLine, StraightKeepsItsMarginsAtTheCorner)
{
    // On a straight the inside point lies the margin off the centre: 0.7071 r - 0.75, the full
    // 0.7071 r for a shortcut sphere, and never less than 1 m.
    const struct {
        float        radius;
        std::uint8_t kind;
        float        margin;
    } cases[] = {{10.0f, aiSteeringSphere::kRoad, 6.321f}, {10.0f, aiSteeringSphere::kShortcut, 7.071f},
                 {1.0f, aiSteeringSphere::kRoad, 1.0f}};
    for (const auto& c : cases) {
        aiRaceLine line;
        line.Setup({0, 0, -50}, {0, 0, 1}, 10.0f, 0.05f, {0, 0, -40}, {0, 0, -1}, 10.0f, 0, Sphere(0, 0, c.radius, c.kind),
                   {0, 0, 40}, {0, 0, 1}, 10.0f, 0, true, true, 0.0f, 0);
        line.BuildCorridor();
        EXPECT_NEAR(line.CornerCosine(), 1.0f, 1e-6f);
        EXPECT_NEAR(std::sqrt(line.InsidePoint().Mag2()), c.margin, 1e-3f) << c.radius << " " << int{c.kind};
    }
}

TEST_F(RaceLineTest, HairpinsAndEmptyBuffersLeaveItToTheFollower)
{
    EXPECT_FALSE(Think({0, 0, -30}, {0, 0, 1}, 10.0f, {}, nullptr));
    EXPECT_NE(console.find("none ahead"), std::string::npos);

    // Back and next directions at an angle whose cosine is 0.81, then 0.8.
    const struct {
        float cosine;
        bool  used;
    } cases[] = {{0.81f, false}, {0.8f, true}};
    for (const auto& c : cases) {
        console.clear();
        const float sine = std::sqrt(1.0f - c.cosine * c.cosine);
        const aiSteeringSphere previous = Sphere(0, -40, 8);
        EXPECT_EQ(Think({0, 0, -30}, {0, 0, 1}, 10.0f, {Sphere(0, 0, 8), Sphere(40 * sine, -40 * c.cosine, 8)}, &previous),
                  c.used)
            << c.cosine;
        EXPECT_EQ(console.find("vp:") != std::string::npos, !c.used) << c.cosine;
        EXPECT_EQ(console.find("un:") != std::string::npos, !c.used) << c.cosine;
        EXPECT_EQ(brain.RaceLine().Valid(), c.used);
    }
}

TEST_F(RaceLineTest, ACorridorWithoutANeighbourIsNotCheckedNorUsed)
{
    // The first sphere of a route has none behind it, the last none ahead: a zero normal, not a
    // corridor pointing the wrong way. A right angle with both is checked and passes.
    const aiSteeringSphere previous = Sphere(0, -40, 8);
    const struct {
        const aiSteeringSphere*                 previous;
        std::initializer_list<aiSteeringSphere> ahead;
        bool                                    valid;
    } cases[] = {
        {nullptr, {Sphere(0, 0, 8), Sphere(40, 0, 8)}, false},
        {&previous, {Sphere(0, 0, 8)}, false},
        {&previous, {Sphere(0, 0, 8), Sphere(40, 0, 8)}, true},
    };
    for (const auto& c : cases) {
        console.clear();
        Think({0, 0, -30}, {0, 0, 1}, 10.0f, c.ahead, c.previous);
        EXPECT_EQ(brain.RaceLine().Valid(), c.valid);
        EXPECT_EQ(console.find("doesn't point"), std::string::npos) << console;
    }
}

TEST_F(RaceLineTest, RightAngleAtSpeedKeepsAWideArcIntoTheCorner)
{
    // A 90-degree turn towards the left normal of the heading +z (that is, towards -x).
    const aiSteeringSphere previous = Sphere(0, -60, 8);
    ASSERT_TRUE(Think({0, 0, -40}, {0, 0, 1}, 20.0f, {Sphere(0, 0, 8), Sphere(-60, 0, 8), Sphere(-120, 0, 8)}, &previous));
    const aiRaceLine& line = brain.RaceLine();
    EXPECT_GE(std::fabs(line.ChosenRadius()), 8.0f);
    const aiSteerTarget& target = brain.Target();
    EXPECT_EQ(target.fresh, 1);
    EXPECT_FLOAT_EQ(target.speed, 100.0f);   // the state's speed
    EXPECT_LE(std::sqrt(Vector3(target.position.x, 0, target.position.z + 40).Mag2()), 18.0f + 1e-3f);
    EXPECT_GT(target.distanceToTurn, 0.0f);
    EXPECT_GT(line.DistanceFromSegment({0, 0, -40}), 0.0f);   // the car drives inside the corridor
    EXPECT_LT(line.DistanceFromSegment({30, 0, -20}), 0.0f);  // far beyond the outside edge
}

TEST_F(RaceLineTest, CarFacingBackTurnsAroundWithoutSpeedLimit)
{
    const aiSteeringSphere previous = Sphere(0, -60, 8);
    ASSERT_TRUE(Think({0, 0, -20}, {0, 0, -1}, 30.0f, {Sphere(0, 0, 8), Sphere(-60, 0, 8)}, &previous));
    EXPECT_NEAR(std::fabs(brain.RaceLine().ChosenRadius()), aiRaceLine::kTurnAroundRadius, 1e-4f);
}

TEST(RaceLine, StandingCarIsNotYetInTheCorner)
{
    // At the corner's edge a moving car drives the next piece; a standing one (no 0/0) not yet.
    for (const float speed : {10.0f, 0.0f}) {
        aiRaceLine line;
        line.Setup({0, 0, -8}, {0, 0, 1}, speed, 0.05f, {0, 0, -40}, {0, 0, -1}, 8.0f, 0, Sphere(0, 0, 8), {-40, 0, 0},
                   {-1, 0, 0}, 8.0f, 0, true, true, 0.0f, 0);
        const Vector3& road = line.Target().roadDirection;
        EXPECT_FLOAT_EQ(road.x, speed > 0.0f ? -1.0f : 0.0f) << speed;
        EXPECT_FLOAT_EQ(road.z, speed > 0.0f ? 0.0f : 1.0f) << speed;
        EXPECT_TRUE(std::isfinite(line.Target().planeDistance));
    }
}

} // namespace
