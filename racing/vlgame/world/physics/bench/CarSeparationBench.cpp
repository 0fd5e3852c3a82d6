// The separation of overlapping cars for a full grid of 19 cars bunched on a 6 x 12 m patch:
// the simulator's pairs, which skip pairs 3.2 m or more apart before measuring their
// ellipsoids, against an all-pairs loop that measures both ellipsoids of every pair and then
// keeps the same pushes. Both sides read positions hidden from the compiler; the pair timer runs
// them and the control (PairTimer.h): ours_ns, all_pairs_ns, ours_over_all_pairs. Before timing,
// one pass of each must move every car to the same place.

#include "racing/vlgame/world/physics/Simulator.h"

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kCars = 19;

struct Grid {
    Grid()
    {
        for (int i = 0; i < kCars; ++i) {
            // Rows of three, 1.6 m apart side to side and 2.5 m nose to tail, a few overlapping.
            const float x = static_cast<float>(i % 3) * 1.6f + 0.1f * static_cast<float>(i % 5);
            const float z = static_cast<float>(i / 3) * 2.5f - 0.3f * static_cast<float>(i % 2);
            bodies[i].SetPosition(Vector3{bench::Opaque(x), 0.0f, bench::Opaque(z)});
        }
    }
    phRigidBody bodies[kCars];
};

float Reach(const phRigidBody& body, const Vector3& direction)
{
    const Matrix34& m = body.GetMatrix();
    return vlEllipsoidSurfacePoint(vlSimulator::kCarHalfSizes,
                                   Vector3{std::fabs(direction.Dot(m.a)), std::fabs(direction.Dot(m.b)),
                                           std::fabs(direction.Dot(m.c))})
        .Mag();
}

void CulledPairs(Grid& grid)
{
    for (int i = 0; i < kCars; ++i)
        for (int j = i + 1; j < kCars; ++j)
            vlSimulator::PushApart(grid.bodies[i], vlSimulator::kCarHalfSizes, grid.bodies[j], vlSimulator::kCarHalfSizes);
}

BENCH_OUT_OF_LINE void AllPairsMeasured(Grid& grid)
{
    for (int i = 0; i < kCars; ++i) {
        for (int j = i + 1; j < kCars; ++j) {
            phRigidBody&  a = grid.bodies[i];
            phRigidBody&  b = grid.bodies[j];
            const Vector3 d = b.GetPosition() - a.GetPosition();
            const float   r = d.Mag();
            const Vector3 u = d * (1.0f / r);
            const float   reach = Reach(a, u) + Reach(b, u);
            if (r < reach && r < vlSimulator::kSeparationRange) {
                const Vector3 push = u * ((reach - r) * 0.5f);
                b.AddPush(push);
                a.AddPush(-push);
            }
        }
    }
}

// Whether one pass of each side moves every car to the same place, to a micrometre.
bool SamePushes()
{
    Grid ours, reference;
    CulledPairs(ours);
    AllPairsMeasured(reference);
    for (int i = 0; i < kCars; ++i) {
        ours.bodies[i].ApplyPush();
        reference.bodies[i].ApplyPush();
        const Vector3 apart = ours.bodies[i].GetPosition() - reference.bodies[i].GetPosition();
        if (!(apart.Mag() < 1e-6f))
            return false;
    }
    return true;
}

void BM_SeparateCars(benchmark::State& state)
{
    if (!SamePushes()) {
        state.SkipWithError("culled pairs and all pairs push apart differently");
        return;
    }
    Grid ours, reference;
    ComparePair(
        state, 1,
        [&] {
            CulledPairs(ours);
            bench::Hide(ours);
        },
        [&] {
            AllPairsMeasured(reference);
            bench::Hide(reference);
        },
        "all_pairs");
}
BENCHMARK(BM_SeparateCars);

} // namespace
