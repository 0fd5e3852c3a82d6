// The obstacle detour: which obstacles are gathered and which block, the crossing truck's two
// boxes, the signed distance from the path, and the corner the plan steers at.

#include "racing/vlai/Opponent.h"

#include "racing/vlgame/world/obstacles/ObstacleGrid.h"
#include "racing/vlgame/world/tests/BoxObstacle.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class DetourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        grid.Build({-200.0f, 0.0f, -200.0f}, {200.0f, 0.0f, 200.0f});
        // The car at the origin drives +x at 20 m/s along a straight path towards x = 60.
        for (int i = 0; i < 12; ++i) {
            points[i] = {5.0f * static_cast<float>(i), 0.0f, 0.0f};
            directions[i] = {1.0f, 0.0f, 0.0f};
        }
        frame.position = {0.0f, 0.0f, 0.0f};
        frame.forward = frame.heading = {1.0f, 0.0f, 0.0f};
        frame.velocity = {20.0f, 0.0f, 0.0f};
        frame.speed = 20.0f;
        frame.pathPoints = points;
        frame.pathDirections = directions;
        frame.steerTarget = {60.0f, 0.0f, 0.0f};
        frame.grid = &grid;
    }
    void TearDown() override
    {
        boxes.clear();   // leave the grid before it goes
        SetConsoleCapture(nullptr);
    }
    BoxObstacle& Add(const Vector3& at, const Vector3& velocity = {0.0f, 0.0f, 0.0f}, int kind = aiObstacle::kAmbient)
    {
        boxes.push_back(std::make_unique<BoxObstacle>(at, velocity, kind));
        grid.Update(*boxes.back());
        return *boxes.back();
    }

    std::string                       console;
    aiObstacleGrid                    grid;
    std::vector<std::unique_ptr<BoxObstacle>> boxes;
    Vector3                           points[12];
    Vector3                           directions[12];
    aiDetourFrame                     frame;
    aiOpponent                        opponent;
};

TEST_F(DetourTest, GatherKeepsTheNearestAndBlocksOnlyWhatLiesInTheWay)
{
    BoxObstacle& ahead = Add({20.0f, 0.0f, 0.0f});
    opponent.GatherObstacles(frame);
    EXPECT_EQ(opponent.NearbyCount(), 1);
    ASSERT_EQ(opponent.BlockingCount(), 1);
    EXPECT_EQ(opponent.Blocking(0), &ahead);
    const aiBrainObstacle* list = nullptr;
    ASSERT_EQ(opponent.NearbyObstacles(list), 1);
    EXPECT_EQ(list[0].position.x, 20.0f);

    // The controller's own target, and an obstacle at the steering target, never block.
    const struct {
        const char* what;
        bool        isTarget;
        Vector3     steerTarget;
        int         nearby;
    } cases[] = {
        {"the controller's target", true, {60.0f, 0.0f, 0.0f}, 0},
        {"at the steering target", false, {21.0f, 0.0f, 2.0f}, 1},
    };
    for (const auto& c : cases) {
        aiDetourFrame f = frame;
        f.target = c.isTarget ? &ahead : nullptr;
        f.steerTarget = c.steerTarget;
        opponent.GatherObstacles(f);
        EXPECT_EQ(opponent.NearbyCount(), c.nearby) << c.what;
        EXPECT_EQ(opponent.BlockingCount(), 0) << c.what;
    }

    // A path without a direction (or a NaN speed) looks nowhere.
    aiDetourFrame still = frame;
    directions[0] = {0.0f, 0.0f, 0.0f};
    opponent.GatherObstacles(still);
    EXPECT_EQ(opponent.NearbyCount(), 0);
    directions[0] = {1.0f, 0.0f, 0.0f};
    still.speed = std::nanf("");
    opponent.GatherObstacles(still);
    EXPECT_EQ(opponent.NearbyCount(), 0);

    // Twelve in reach: the ten nearest are kept, nearest first.
    boxes.clear();
    for (int i = 0; i < 12; ++i)
        Add({30.0f - static_cast<float>(i), 0.0f, static_cast<float>(i % 2) * 2.0f});
    opponent.GatherObstacles(frame);
    ASSERT_EQ(opponent.NearbyCount(), aiOpponent::kMaxNearby);
    opponent.NearbyObstacles(list);
    for (int i = 1; i < opponent.NearbyCount(); ++i)
        EXPECT_LE(list[i - 1].position.Mag2(), list[i].position.Mag2()) << i;
    EXPECT_LE(opponent.BlockingCount(), 9);
}

TEST_F(DetourTest, CrossingTruckWithTrailerBecomesTwoBoxes)
{
    const struct {
        const char* what;
        bool        trailer;
        bool        alongPath;
        int         blocking;
    } cases[] = {
        {"crossing with a trailer", true, false, 2},
        {"crossing without a trailer", false, false, 1},
        {"driving along the path", true, true, 1},
    };
    for (const auto& c : cases) {
        boxes.clear();
        BoxObstacle& truck = Add({20.0f, 0.0f, 0.0f});
        truck.m_trailer = c.trailer;
        if (c.alongPath)
            truck.m_matrix = Matrix34({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, truck.m_matrix.d);
        opponent.GatherObstacles(frame);
        ASSERT_EQ(opponent.BlockingCount(), c.blocking) << c.what;
        EXPECT_EQ(opponent.TruckSplitUsed(), c.blocking == 2) << c.what;
        if (c.blocking != 2)
            continue;
        float w = 0.0f, l = 0.0f;
        opponent.Blocking(0)->GetExtents(w, l);
        EXPECT_EQ(l, 3.95f);
        EXPECT_EQ(w, 1.0f);
        EXPECT_NEAR(opponent.Blocking(0)->GetMatrix().d.z, -2.3f, 1e-5f);   // the cab, ahead of the centre
        opponent.Blocking(1)->GetExtents(w, l);
        EXPECT_EQ(l, 2.6f);
        EXPECT_NEAR(opponent.Blocking(1)->GetMatrix().d.z, 8.0f, 1e-5f);
        EXPECT_NEAR(opponent.Blocking(1)->GetMatrix().d.y, 0.6f, 1e-5f);
        EXPECT_EQ(opponent.Blocking(1)->GetObstacleKind(), aiObstacle::kAuxiliaryFace);
    }
}

TEST_F(DetourTest, SignedPathDistanceAndNearestPathPoint)
{
    const struct {
        Vector3 p;
        float   signedDistance;
        int     nearest;
    } cases[] = {
        {{10.0f, 0.0f, 3.0f}, 3.0f, 2},      // left of the path (plus side)
        {{12.0f, 0.0f, -4.0f}, -4.0f, 2},    // right, nearer point 2 than 3
        {{200.0f, 0.0f, -1.0f}, -1.0f, 11},  // far on: the line through point 10
        {{12.5f, 0.0f, 0.0f}, 0.0f, 2},      // a tie goes to the lower index
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(aiOpponent::SignedPathDistance(frame, c.p), c.signedDistance, 1e-4f) << c.p.x;
        EXPECT_EQ(aiOpponent::NearestPathPoint(frame, c.p), c.nearest) << c.p.x;
    }
}

TEST_F(DetourTest, PlanSteersAtTheCheapestCornerAndLeavesTheLookPointWithoutOne)
{
    Vector3 look{1.0f, 2.0f, 3.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    opponent.GatherObstacles(frame);
    EXPECT_FALSE(opponent.PlanDetour(frame, look, direction));
    EXPECT_EQ(look.x, 1.0f);
    EXPECT_EQ(direction.z, 1.0f);

    // One box on the path: both sides cost the same, the minus (right) side is found first.
    Add({20.0f, 0.0f, 0.0f});
    opponent.GatherObstacles(frame);
    ASSERT_TRUE(opponent.PlanDetour(frame, look, direction));
    EXPECT_NEAR(look.x, 19.0f, 1e-4f);    // the rear corner
    EXPECT_NEAR(look.z, -3.8f, 1e-4f);    // 2.5 + 0.3 + 1 m to the side
    EXPECT_EQ(direction.x, 1.0f);

    // A second box beyond, on the right: the left side now turns the car least.
    Add({35.0f, 0.0f, -2.0f});
    opponent.GatherObstacles(frame);
    ASSERT_EQ(opponent.BlockingCount(), 2);
    ASSERT_TRUE(opponent.PlanDetour(frame, look, direction));
    EXPECT_GT(look.z, 0.0f);
}

TEST_F(DetourTest, SearchDepthFromTheTuneFileIsBounded)
{
    aiOpponent::Globals& g = aiOpponent::Shared();
    const aiOpponent::Globals saved = g;
    for (const int depth : {-1, 9, 1 << 30}) {
        g.maxRecursion = depth;
        opponent.PostLoad();
        EXPECT_EQ(g.maxRecursion, 3) << depth;
    }
    g.maxRecursion = 8;
    opponent.PostLoad();
    EXPECT_EQ(g.maxRecursion, 8);
    g = saved;
}

} // namespace
