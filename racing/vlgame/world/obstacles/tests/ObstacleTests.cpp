// Obstacles: the sweep test against a car moving along a line (closing, passing beside, above,
// behind), the passing corners, and the grid's cells, heading-shifted queries and the lists an
// obstacle leaves when it is reset or destroyed.

#include "racing/vlgame/world/obstacles/Obstacle.h"
#include "racing/vlgame/world/obstacles/ObstacleGrid.h"
#include "racing/vlgame/world/tests/BoxObstacle.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Obstacle, SweepMeetsWhatLiesAheadWithinReach)
{
    // A car at the origin heading +x at 20 m/s over 40 m; the box lies along z (its backward
    // axis), so along x it is 1 m deep and 2.5 m wide.
    const struct {
        const char* what;
        Vector3     at, velocity;
        bool        hit;
    } cases[] = {
        {"ahead, standing", {30, 0, 0}, {0, 0, 0}, true},
        {"ahead, beside by 3 m", {30, 0, 3}, {0, 0, 0}, true},    // within 2.5 + radius 1
        {"ahead, beside by 4 m", {30, 0, 4}, {0, 0, 0}, false},
        {"ahead, above", {30, 6, 0}, {0, 0, 0}, false},
        {"beyond the sweep", {60, 0, 0}, {0, 0, 0}, false},
        {"behind", {-10, 0, 0}, {0, 0, 0}, false},
        {"ahead, driving away faster", {30, 0, 0}, {30, 0, 0}, false},
    };
    for (const auto& c : cases) {
        const BoxObstacle box(c.at, c.velocity);
        float     time = -1.0f;
        EXPECT_EQ(box.TestSweep({0, 0, 0}, {1, 0, 0}, 40.0f, {20, 0, 0}, 1.0f, &time), c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(time, 1.0f, 1e-6f) << c.what;   // (|d| - 2.5) / 20 is above 1
        }
    }
    Vector3 a, b, c, d;
    BoxObstacle(Vector3{30, 0, 0}, Vector3{0, 0, 2}).PassingCorners(0.5f, {1, 0, 0}, 0.5f, a, b, c, d);
    EXPECT_FLOAT_EQ(a.x, 29.0f);
    EXPECT_FLOAT_EQ(a.z, 1.0f - 3.0f);   // centre z 1, across 2.5 + 0.5
    EXPECT_FLOAT_EQ(d.x, 31.0f);
    EXPECT_FLOAT_EQ(d.z, 4.0f);
}

TEST(ObstacleGrid, CellsQueriesAndLeaving)
{
    aiObstacleGrid grid;
    grid.Build({0, 0, 0}, {500, 0, 500});   // 10 x 10 cells of 50 m
    ASSERT_EQ(grid.CellCount(), 100);
    auto first = std::make_unique<BoxObstacle>(Vector3{75, 0, 75}, Vector3{0, 0, 0});
    BoxObstacle  second(Vector3{80, 0, 80}, Vector3{0, 0, 0});
    grid.Update(*first);
    grid.Update(second);
    EXPECT_EQ(first->gridCell, 11);
    EXPECT_EQ(second.NextInCell(), first.get());
    EXPECT_EQ(grid.CellOf({-100, 0, 9000}), 90);   // clamped

    const aiObstacle* lists[9];
    grid.Query(0, {0, 0, 0}, lists);   // a corner: four cells
    EXPECT_EQ(lists[3], &second);
    EXPECT_EQ(lists[4], nullptr);
    grid.Query(0, {0.9f, 0, 0}, lists);   // one cell ahead along x: six cells
    EXPECT_EQ(lists[3], nullptr);
    EXPECT_EQ(lists[4], &second);

    first.reset();   // a destroyed obstacle leaves its cell
    EXPECT_EQ(second.NextInCell(), nullptr);
    second.m_matrix.d = {480, 0, 480};
    grid.Update(second);
    EXPECT_EQ(second.gridCell, 99);
    second.LeaveGrid();
    EXPECT_EQ(second.gridCell, aiObstacle::kNoCell);
    grid.Query(99, {0, 0, 0}, lists);
    EXPECT_EQ(lists[3], nullptr);
}

} // namespace
