// The simulator's frame step over a room-grid level and the level's downward probe, each
// against the same work written plainly with GLM over a uniform grid of the same cell size:
// spheres integrated, binned, tested against the spheres of their neighbouring cells, and
// overlapping pairs given a stopping impulse with restitution and a separating push; the probe
// tests the spheres of the cells under it. Bullet is not used as the reference: it is not
// installed on the build machines.
//
// Scenes: N flying spheres (no gravity, 2 m/s at most) in a 60 m square and spheres at rest
// spread over the rest of the world; one operation is one frame step (600 per run, 60 with
// 10,000 flying, from the same start each run). The probes run down onto the resting spheres.

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtx/intersect.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "racing/zel/src/core/FrameTimer.h"
#include "bench/PairTimer.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/Simulator.h"
#include "racing/zel/src/phcore/bench/SceneRuns.h"

namespace {

// Half the width of the world: both scenes cover -500 to 500 in x and z.
constexpr float kWorld = 500.0f;
constexpr float kCell = 10.0f;
// Two spheres touch at 1 m between centres, a tenth of a cell, so the cells around a sphere's own
// hold whatever it can touch.
constexpr float kRadius = 0.5f;
// The reference's time step; it has to agree with the 60 frames a second that BM_SimulatorStep
// gives the frame timer, or the two sides would simulate different motion.
constexpr float kDt = 1.0f / 60.0f;

// Both scenes keep a reference to one Start and read it again on each restart. Entry i of
// velocities belongs to entry i of flying, so the two must stay the same length.
struct Start {
    std::vector<glm::vec3> flying, velocities, resting;
    int                    steps = 600;   // frame steps of one run
};

Start MakeScene(int flying, int resting)
{
    // The fixed seed gives repeated runs the same scene, which keeps their timings comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-30.0f, 30.0f), height(5.0f, 15.0f), speed(-2.0f, 2.0f);
    Start s;
    for (int i = 0; i < flying; ++i) {
        s.flying.emplace_back(across(rng), height(rng), across(rng));
        s.velocities.emplace_back(speed(rng), speed(rng), speed(rng));
    }
    // Resting spheres on a lattice over most of the world at ground level, outside the flying
    // region: the flyers never reach them, so they cost a step only what the level spends on
    // objects it does not simulate.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(resting) * 1.2f))) + 1;
    // The lattice has about 20% more points than needed, to make up for the square cut out of its
    // middle. With 500 resting, side is 25 + 1 = 26 and the spacing 30.8 m: 676 points, less 7 x 7
    // = 49 skipped, leave 627.
    const float spacing = 800.0f / static_cast<float>(side);
    for (int i = 0; static_cast<int>(s.resting.size()) < resting; ++i) {
        const glm::vec3 p(-400.0f + spacing * static_cast<float>(i % side), 0.0f,
                          -400.0f + spacing * static_cast<float>(i / side));
        // A flyer that starts at 30 m and keeps 2 m/s along an axis for the 10 s of a 600-step run
        // gets to 50 m, well inside this 100 m limit.
        if (std::fabs(p.x) > 100.0f || std::fabs(p.z) > 100.0f)
            s.resting.push_back(p);
    }
    return s;
}

// --- Ours -----------------------------------------------------------------------------------

class OurScene {
public:
    // Builds the level once; later runs only put the flyers back. All spheres share one archetype,
    // and limits and rooms are set before the level is initialised and handed to the simulator.
    explicit OurScene(const Start& start) : m_start(start)
    {
        phMaterialMgr::GetCurrent();
        m_simulator = std::make_unique<phSimulator>();
        m_archetype = new phArchetypePhys;
        m_archetype->SetBound(new phBoundSphere(kRadius));
        // The reference integrates no gravity, so ours must feel none either.
        m_archetype->SetGravityFactor(0.0f);
        // Level indices are 16 bits wide, so the object count has to stay below 65,536; the
        // largest scene here needs 10,000 + 500 + 8 = 10,508.
        const auto total = static_cast<std::uint16_t>(start.flying.size() + start.resting.size() + 8);
        m_level.SetLimits(8, total, total, 8);
        m_level.InitRooms(Vector3{-kWorld, -kWorld, -kWorld}, Vector3{kWorld, kWorld, kWorld}, kCell);
        m_level.Init();
        m_simulator->Init(&m_level);
        for (const glm::vec3& p : start.resting) {
            phInst* inst = Add(p);
            // A resting sphere is added like any other and then deactivated through the index it
            // was given; nothing here wakes it again.
            m_level.DeactivateObject(m_level.AddActiveObject(inst, false));
        }
        // Indices are stored in the order of start.flying, which lets Restart pair m_flying[i]
        // with start position and velocity i.
        for (const glm::vec3& p : start.flying)
            m_flying.push_back(m_level.AddActiveObject(Add(p), false));
    }
    void Restart()
    {
        // A flyer may have been put to rest during the last run. It is activated first, because
        // the collider fetched below is used without a null check.
        for (std::size_t i = 0; i < m_flying.size(); ++i) {
            if (m_level.GetState(m_flying[i]) == phLevel::STATE_INACTIVE)
                m_level.ActivateObject(m_flying[i]);
            const glm::vec3& p = m_start.flying[i];
            Matrix34 m;
            m.Identity();
            m.d.Set(p.x, p.y, p.z);
            m_level.ResetActiveObject(m_flying[i], m);
            const glm::vec3& v = m_start.velocities[i];
            // Set after the reset, so the start velocity holds whatever the reset leaves on the
            // body.
            m_level.GetCollider(m_flying[i])->GetRigidBody()->SetVelocity(Vector3{v.x, v.y, v.z});
        }
        m_level.Update();
    }
    void Run()
    {
        for (int step = 0; step < m_start.steps; ++step)
            m_simulator->Step();
    }
    phLevelSimple& Level() { return m_level; }

private:
    // The level gets a plain pointer while m_instances keeps ownership. Each instance is allocated
    // on its own, so its address stays the same when the vector grows.
    phInst* Add(const glm::vec3& p)
    {
        auto inst = std::make_unique<phInst>();
        inst->SetArchetype(m_archetype);
        inst->OwnMatrix().d.Set(p.x, p.y, p.z);
        m_instances.push_back(std::move(inst));
        return m_instances.back().get();
    }

    // Borrowed: the Start must outlive the scene, and the step count is read from it at each run.
    const Start&                         m_start;
    std::unique_ptr<phSimulator>         m_simulator;
    phArchetypePhys*                     m_archetype;
    phLevelSimple                        m_level;
    std::vector<std::unique_ptr<phInst>> m_instances;
    std::vector<std::uint16_t>           m_flying;
};

// --- Reference ------------------------------------------------------------------------------

class GlmScene {
public:
    // 1000 / 10 + 1 = 101 cells a side; the extra one takes a point at exactly +500, whose index
    // is 100.
    explicit GlmScene(const Start& start) : m_start(start), m_side(static_cast<int>(2.0f * kWorld / kCell) + 1)
    {
        // One entry more than there are cells, so that cells[c + 1] is also valid for the last
        // cell. Resting spheres never move, so they are binned once here and not in each step.
        m_restingCells.assign(static_cast<std::size_t>(m_side * m_side) + 1, 0);
        Bin(start.resting, m_restingCells, m_restingOrder);
    }
    void Restart()
    {
        m_position = m_start.flying;
        m_velocity = m_start.velocities;
    }
    void Run()
    {
        for (int step = 0; step < m_start.steps; ++step)
            Step();
    }
    // The nearest resting sphere hit by a vertical probe, -1 when none.
    BENCH_OUT_OF_LINE int ProbeDown(const glm::vec3& top, float length) const
    {
        const int cell = Cell(top);
        float nearest = 2.0f;
        int hit = -1;
        // The nine cells around the probe, a step in x being m_side entries and a step in z one. A
        // sphere centred in the next cell can still reach under the probe.
        for (int offset : {-m_side - 1, -m_side, -m_side + 1, -1, 0, 1, m_side - 1, m_side, m_side + 1}) {
            const int c = cell + offset;
            // Keeps c inside the array only. At an edge in z an offset of one lands at the far end
            // of the neighbouring row, which adds tests of distant spheres that fail.
            if (c < 0 || c >= m_side * m_side)
                continue;
            for (int k = m_restingCells[static_cast<std::size_t>(c)]; k < m_restingCells[static_cast<std::size_t>(c) + 1]; ++k) {
                const glm::vec3& centre = m_start.resting[static_cast<std::size_t>(m_restingOrder[static_cast<std::size_t>(k)])];
                float distance;
                // GLM takes the squared radius and a unit direction, and the distance is read only
                // after a hit. From 10 m straight above a centre it is 9.5, or 0.475 of a 20 m
                // probe.
                if (glm::intersectRaySphere(top, glm::vec3(0.0f, -1.0f, 0.0f), centre, kRadius * kRadius, distance) &&
                    distance / length < nearest) {
                    nearest = distance / length;
                    hit = m_restingOrder[static_cast<std::size_t>(k)];
                }
            }
        }
        return hit;
    }

private:
    // Height is ignored, so a cell is a full column. Points outside the world are clamped into the
    // border cells. For example x = -400, z = 0 gives cx = 10, cz = 50 and cell 10 * 101 + 50 =
    // 1060.
    int Cell(const glm::vec3& p) const
    {
        const int cx = std::clamp(static_cast<int>((p.x + kWorld) / kCell), 0, m_side - 1);
        const int cz = std::clamp(static_cast<int>((p.z + kWorld) / kCell), 0, m_side - 1);
        return cx * m_side + cz;
    }
    // Counting sort of points into cells: cells[c] .. cells[c + 1] index `order`.
    void Bin(const std::vector<glm::vec3>& points, std::vector<int>& cells, std::vector<int>& order) const
    {
        std::fill(cells.begin(), cells.end(), 0);
        // Counts go one entry up, so the running sum turns them into starts. Points in cells 0, 2
        // and 2 of three give 0 1 0 2, then 0 1 1 3: cell 0 is 0 to 1, cell 1 is empty, cell 2 is
        // 1 to 3.
        for (const glm::vec3& p : points)
            ++cells[static_cast<std::size_t>(Cell(p)) + 1];
        for (std::size_t c = 1; c < cells.size(); ++c)
            cells[c] += cells[c - 1];
        order.assign(points.size(), 0);
        // Write positions are advanced in a copy, because cells itself must keep the starts for
        // the callers.
        std::vector<int> fill(cells.begin(), cells.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            order[static_cast<std::size_t>(fill[static_cast<std::size_t>(Cell(points[i]))]++)] = static_cast<int>(i);
    }
    // A null otherVelocity means a resting sphere, which takes no impulse: i then bears the whole
    // correction instead of half.
    void Collide(int i, const glm::vec3& other, glm::vec3* otherVelocity)
    {
        const glm::vec3 d = m_position[static_cast<std::size_t>(i)] - other;
        const float distance2 = glm::dot(d, d);
        // Compares squares, so the root is taken only for overlapping pairs. Coincident centres
        // are left alone, since they give no direction and would divide by zero.
        if (distance2 >= 4.0f * kRadius * kRadius || distance2 <= 0.0f)
            return;
        const float distance = std::sqrt(distance2);
        const glm::vec3 n = d / distance;
        glm::vec3& v = m_velocity[static_cast<std::size_t>(i)];
        const glm::vec3 vrel = otherVelocity ? v - *otherVelocity : v;
        const float vn = glm::dot(vrel, n);
        const float share = otherVelocity ? 0.5f : 1.0f;
        // Pairs already moving apart keep their velocities. Head on at 1 m/s each, vn is -2 and j
        // has length 1, which brings both to a stop along the normal.
        if (vn < 0.0f) {
            const glm::vec3 j = -vn * share * n;
            v += j;
            if (otherVelocity)
                *otherVelocity -= j;
        }
        // Against a resting sphere at 0.8 m the overlap is 0.2 m, and i moves by all of it.
        m_position[static_cast<std::size_t>(i)] += n * ((2.0f * kRadius - distance) * share);
    }
    void Step()
    {
        // Everything moves before anything is binned. Collide shifts only sphere i, and partners
        // have a higher index, so the positions read for them are still those that were binned.
        for (std::size_t i = 0; i < m_position.size(); ++i)
            m_position[i] += m_velocity[i] * kDt;
        // Bin needs the array at its full size already; after the first step this reuses the same
        // storage.
        m_activeCells.assign(static_cast<std::size_t>(m_side * m_side) + 1, 0);
        Bin(m_position, m_activeCells, m_activeOrder);
        for (int i = 0; i < static_cast<int>(m_position.size()); ++i) {
            const int cell = Cell(m_position[static_cast<std::size_t>(i)]);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dz = -1; dz <= 1; ++dz) {
                    const int c = cell + dx * m_side + dz;
                    if (c < 0 || c >= m_side * m_side)
                        continue;
                    for (int k = m_activeCells[static_cast<std::size_t>(c)]; k < m_activeCells[static_cast<std::size_t>(c) + 1]; ++k) {
                        const int j = m_activeOrder[static_cast<std::size_t>(k)];
                        // Takes each flying pair once and keeps a sphere from being tested against
                        // itself.
                        if (j > i)
                            Collide(i, m_position[static_cast<std::size_t>(j)], &m_velocity[static_cast<std::size_t>(j)]);
                    }
                    for (int k = m_restingCells[static_cast<std::size_t>(c)]; k < m_restingCells[static_cast<std::size_t>(c) + 1]; ++k)
                        Collide(i, m_start.resting[static_cast<std::size_t>(m_restingOrder[static_cast<std::size_t>(k)])], nullptr);
                }
            }
        }
    }

    const Start&           m_start;
    int                    m_side;
    std::vector<glm::vec3> m_position, m_velocity;
    std::vector<int>       m_restingCells, m_restingOrder, m_activeCells, m_activeOrder;
};

void BM_SimulatorStep(benchmark::State& state)
{
    // The timer is given its fixed step before any scene is built or stepped.
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    Start start = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    start.steps = static_cast<int>(state.range(2));
    OurScene ours(start);
    GlmScene reference(start);
    CompareSceneRuns(state, start.steps, start, ours, reference);
    // Read after the timed runs, this shows how many objects the level still simulates; a figure
    // below the flying count means some came to rest and cost less.
    state.counters["active"] = static_cast<double>(ours.Level().ActiveCount());
}

void BM_LevelProbeDown(benchmark::State& state)
{
    const Start start = MakeScene(0, static_cast<int>(state.range(0)));
    OurScene ours(start);
    GlmScene reference(start);
    std::vector<phProbe> probes;
    std::vector<glm::vec3> tops;
    std::mt19937 rng(3);
    // Needs at least one resting sphere, as size() - 1 would wrap round at zero.
    std::uniform_int_distribution<std::size_t> pick(0, start.resting.size() - 1);
    std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
    for (int i = 0; i < 256; ++i) {
        glm::vec3 p = start.resting[pick(rng)] + glm::vec3(jitter(rng), 0.0f, jitter(rng));
        // Every fourth probe lands at least 2.6 m from its sphere and far from the next one on the
        // lattice, so 64 of the 256 miss. The others can miss too: a jitter of 0.4 on both axes is
        // 0.57 m, beyond the 0.5 m radius.
        if (i % 4 == 0)
            p.x += 3.0f;   // some miss
        phProbe probe;
        probe.start.Set(p.x, 10.0f, p.z);
        probe.end.Set(p.x, -10.0f, p.z);
        probes.push_back(probe);
        tops.emplace_back(p.x, 10.0f, p.z);
    }
    const auto oursHits = [&] {
        int hits = 0;
        for (const phProbe& probe : probes) {
            phIntersection hit;
            hits += ours.Level().TestProbe(probe, hit, nullptr, 0x1F) ? 1 : 0;
        }
        return hits;
    };
    const auto referenceHits = [&] {
        int hits = 0;
        // The length of 20 matches our probes, which run from +10 to -10.
        for (const glm::vec3& top : tops)
            hits += reference.ProbeDown(top, 20.0f) >= 0 ? 1 : 0;
        return hits;
    };
    // One pass of each side, before timing: the two must hit as often.
    const int hits = oursHits();
    // Timings would mean little if the sides found different things. Only the totals are compared,
    // not which sphere each probe hit.
    if (referenceHits() != hits) {
        state.SkipWithError("level probes and the plain probes hit differently");
        return;
    }
    ComparePair(
        state, static_cast<int>(probes.size()),
        [&] {
            benchmark::DoNotOptimize(probes.data());
            // Handing over the hit count keeps the compiler from dropping the pass as unused work.
            benchmark::DoNotOptimize(oursHits());
        },
        [&] {
            benchmark::DoNotOptimize(tops.data());
            benchmark::DoNotOptimize(referenceHits());
        });
    state.counters["hits"] = hits;
}

}   // namespace

// {flying, resting, steps per run}: 100 flying among 500 and 5,000 resting; 100 to 10,000 flying.
BENCHMARK(BM_SimulatorStep)
    ->Args({100, 500, 600})
    ->Args({100, 5000, 600})
    ->Args({1000, 500, 600})
    ->Args({10000, 500, 60})
    ->Unit(benchmark::kMillisecond);
// With 5,000 resting the lattice spacing is about 10.1 m, close to one sphere a cell; with 500 it
// is 30.8 m and most cells are empty.
BENCHMARK(BM_LevelProbeDown)->Arg(500)->Arg(5000);
