// The obstacle detour of one car: gathering from the obstacle grid and planning round ten
// obstacles staggered across its way, as many as the blocking list takes. "blocking" reports
// how many of them block, "found" whether a chain was found; the time per iteration is one
// car's detour step in a frame.

#include "racing/vlai/Opponent.h"

#include "racing/vlgame/world/ObstacleGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class StillBox : public aiObstacle {
public:
    explicit StillBox(const Vector3& at) { m_matrix = Matrix34({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, at); }
    const Matrix34& GetMatrix() const override { return m_matrix; }
    Vector3         GetVelocity() const override { return {0.0f, 0.0f, 0.0f}; }
    float           GetExtents(float& halfWidth, float& halfLength) const override
    {
        halfWidth = 1.0f;
        halfLength = 2.5f;
        return 2.7f;
    }
    int GetObstacleKind() const override { return kAmbient; }

private:
    Matrix34 m_matrix;
};

void BM_DetourRoundTenObstacles(benchmark::State& state)
{
    aiObstacleGrid grid;
    grid.Build({-200.0f, 0.0f, -200.0f}, {200.0f, 0.0f, 200.0f});
    std::vector<std::unique_ptr<StillBox>> boxes;
    for (int i = 0; i < 10; ++i) {
        const float side = static_cast<float>(i % 3 - 1) * 1.5f;
        boxes.push_back(std::make_unique<StillBox>(Vector3{8.0f + 3.0f * static_cast<float>(i), 0.0f, side}));
        grid.Update(*boxes.back());
    }
    Vector3 points[12], directions[12];
    for (int i = 0; i < 12; ++i) {
        points[i] = {5.0f * static_cast<float>(i), 0.0f, 0.0f};
        directions[i] = {1.0f, 0.0f, 0.0f};
    }
    aiDetourFrame frame;
    frame.forward = frame.heading = {1.0f, 0.0f, 0.0f};
    frame.velocity = {20.0f, 0.0f, 0.0f};
    frame.speed = 20.0f;
    frame.pathPoints = points;
    frame.pathDirections = directions;
    frame.steerTarget = {80.0f, 0.0f, 0.0f};
    frame.grid = &grid;

    aiOpponent opponent;
    bool       found = false;
    for (auto _ : state) {
        Vector3 look = frame.steerTarget, direction = directions[0];
        opponent.GatherObstacles(frame);
        found = opponent.PlanDetour(frame, look, direction);
        benchmark::DoNotOptimize(look);
    }
    state.counters["blocking"] = opponent.BlockingCount();
    state.counters["found"] = found ? 1.0 : 0.0;
    boxes.clear();
}
BENCHMARK(BM_DetourRoundTenObstacles);

} // namespace
