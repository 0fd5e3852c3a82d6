// The obstacle detour of one car: gathering from the obstacle grid and planning round ten
// obstacles staggered across its way, as many as the blocking list takes. "blocking" reports
// how many of them block, "found" whether a chain was found; the time per iteration is one
// car's detour step in a frame. The planner's search (pruned by cost, reachability cached per
// pair) runs against a brute force that scores every chain of up to five obstacles and sides
// from the same corners and legs; "same" reports whether both chose the same first corner.

#include "racing/vlai/DetourGeometry.h"
#include "racing/vlai/Opponent.h"

#include "racing/vlgame/world/obstacles/ObstacleGrid.h"

#include <benchmark/benchmark.h>

#include <cfloat>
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

// Ten boxes staggered across a car driving along +x at 20 m/s towards a target 80 m ahead.
struct TenObstacles {
    TenObstacles()
    {
        grid.Build({-200.0f, 0.0f, -200.0f}, {200.0f, 0.0f, 200.0f});
        for (int i = 0; i < 10; ++i) {
            const float side = static_cast<float>(i % 3 - 1) * 1.5f;
            boxes.push_back(std::make_unique<StillBox>(Vector3{8.0f + 3.0f * static_cast<float>(i), 0.0f, side}));
            grid.Update(*boxes.back());
        }
        for (int i = 0; i < 12; ++i) {
            points[i] = {5.0f * static_cast<float>(i), 0.0f, 0.0f};
            directions[i] = {1.0f, 0.0f, 0.0f};
        }
        frame.forward = frame.heading = {1.0f, 0.0f, 0.0f};
        frame.velocity = {20.0f, 0.0f, 0.0f};
        frame.speed = 20.0f;
        frame.pathPoints = points;
        frame.pathDirections = directions;
        frame.steerTarget = {80.0f, 0.0f, 0.0f};
        frame.grid = &grid;
    }
    ~TenObstacles() { boxes.clear(); }

    aiObstacleGrid                         grid;
    std::vector<std::unique_ptr<StillBox>> boxes;
    Vector3                                points[12], directions[12];
    aiDetourFrame                          frame;
};

// Every chain of up to five blocking obstacles (in the blocking list's order) and sides that the
// planner's rules allow, each scored in full: the cheapest one's first corner.
class BruteForceDetour {
public:
    BruteForceDetour(const aiOpponent& opponent, const aiDetourFrame& frame) : m_opponent(opponent), m_frame(frame) {}

    bool Search(Vector3& first)
    {
        m_best = FLT_MAX;
        for (int i = 0; i < m_opponent.BlockingCount(); ++i)
            for (const bool minus : {true, false}) {
                Vector3 p, q;
                float   cost = 0.0f;
                if (!m_opponent.FirstDetourLeg(m_frame, i, minus, p, q, cost))
                    continue;
                m_first = p;
                Score(m_frame.position, m_frame.heading, i, p, q, cost, 0);
            }
        first = m_bestFirst;
        return m_best != FLT_MAX;
    }

private:
    void Score(const Vector3& from, const Vector3& previous, int index, const Vector3& aimed, const Vector3& leaving,
               float cost, int depth)
    {
        const Vector3 v = aiGround::Flat(aimed - from);
        if (aiGround::Dot(v, previous) < 0.0f)
            return;
        const Vector3 d = aiGround::Dot(v, v) >= 0.001f ? aiGround::Unit(v) : previous;
        cost += aiDetour::Turn(d, previous);
        const bool blocked = !m_opponent.DetourLegClear(m_frame, leaving, m_frame.steerTarget, m_frame.halfWidth);
        if (blocked && depth <= aiOpponent::Shared().maxRecursion && index != m_opponent.BlockingCount() - 1) {
            const float clearance = aiOpponent::Shared().obstructionMargin + m_frame.halfWidth;
            for (int j = index + 1; j < m_opponent.BlockingCount(); ++j) {
                if (aiGround::Dot(m_opponent.Blocking(j)->GetMatrix().d - from, d) <= 0.0f)
                    continue;
                for (const bool minus : {true, false}) {
                    Vector3 next, after;
                    m_opponent.DetourCorners(j, minus, next, after);
                    if (m_opponent.DetourLegClear(m_frame, leaving, next, clearance))
                        Score(leaving, d, j, next, after, cost, depth + 1);
                }
            }
            return;
        }
        Vector3 e = m_frame.steerTarget - leaving;
        if (e.Mag2() >= 0.001f) {
            e.Normalize();
            cost += aiDetour::Turn(e, d) + (blocked ? 1.0f : 0.0f);
        }
        if (cost < m_best) {
            m_best = cost;
            m_bestFirst = m_first;
        }
    }

    const aiOpponent&    m_opponent;
    const aiDetourFrame& m_frame;
    float                m_best = FLT_MAX;
    Vector3              m_first{0.0f, 0.0f, 0.0f}, m_bestFirst{0.0f, 0.0f, 0.0f};
};

void BM_PlanDetourTenObstacles(benchmark::State& state)
{
    TenObstacles scene;
    aiOpponent   opponent;
    opponent.GatherObstacles(scene.frame);
    Vector3 planned{0.0f, 0.0f, 0.0f}, brute{0.0f, 0.0f, 0.0f};
    bool    found = false;
    for (auto _ : state) {
        aiDetourFrame frame = scene.frame;
        benchmark::DoNotOptimize(frame);
        Vector3 look = frame.steerTarget, direction = frame.pathDirections[0];
        found = opponent.PlanDetour(frame, look, direction);
        planned = look;
        benchmark::DoNotOptimize(look);
    }
    BruteForceDetour check(opponent, scene.frame);
    const bool bruteFound = check.Search(brute);
    state.counters["blocking"] = opponent.BlockingCount();
    state.counters["same"] = found == bruteFound && (planned - brute).Mag2() < 1e-6f ? 1.0 : 0.0;
}

void BM_BruteForceDetourTenObstacles(benchmark::State& state)
{
    TenObstacles scene;
    aiOpponent   opponent;
    opponent.GatherObstacles(scene.frame);
    opponent.PrepareDetourCorners(scene.frame);
    Vector3 first{0.0f, 0.0f, 0.0f};
    for (auto _ : state) {
        aiDetourFrame frame = scene.frame;
        benchmark::DoNotOptimize(frame);
        // The planner's corner step is part of both searches.
        opponent.PrepareDetourCorners(frame);
        BruteForceDetour search(opponent, frame);
        search.Search(first);
        benchmark::DoNotOptimize(first);
    }
    state.counters["blocking"] = opponent.BlockingCount();
}

void BM_DetourRoundTenObstacles(benchmark::State& state)
{
    TenObstacles scene;
    aiOpponent   opponent;
    bool         found = false;
    for (auto _ : state) {
        Vector3 look = scene.frame.steerTarget, direction = scene.directions[0];
        opponent.GatherObstacles(scene.frame);
        found = opponent.PlanDetour(scene.frame, look, direction);
        benchmark::DoNotOptimize(look);
    }
    state.counters["blocking"] = opponent.BlockingCount();
    state.counters["found"] = found ? 1.0 : 0.0;
}
BENCHMARK(BM_DetourRoundTenObstacles);
// Alternating, so neither search always runs on a cooler or warmer machine.
BENCHMARK(BM_PlanDetourTenObstacles);
BENCHMARK(BM_BruteForceDetourTenObstacles);
BENCHMARK(BM_PlanDetourTenObstacles);
BENCHMARK(BM_BruteForceDetourTenObstacles);

} // namespace
