// A simulator step of 96 falling boxes over a floor of 500 static boxes, against a plain GLM
// step over a uniform grid: boxes integrated (linear and angular velocity under gravity), binned
// by their enclosing spheres, each tested by the GLM separating-axis box test against the
// statics and the other boxes of its neighbouring cells, and each contact given a stopping
// impulse and a separating push along its normal. The reference leaves out what a full step
// also does (friction, angular response, rest detection), so the ratio is an upper bound on the
// cost of that extra work plus ours. Bullet is not used as the reference: it is not installed
// on the build machines.
//
// One operation is one frame step; a run is 120 steps (2 s) from the same start: the boxes fall
// from 2 to 4.5 m and land; ours_height and ref_height give their mean height at the end.

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/bench/GlmBoxBox.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/Simulator.h"
#include "racing/zel/src/phcore/bench/SceneRuns.h"

namespace {

using namespace glmref;

// Builds one seeded scene and steps it in two simulators, so that their cost and resting heights
// can be compared. MakeScene fills a Start, which OurScene and GlmScene both keep by reference, so
// it must outlive them. Each scene sets up its fixed floor once in its constructor, returns the
// boxes to their starting poses in Restart and advances kStepsPerRun steps in Run. GlmScene has no
// boxes until its first Restart. BM_BoxStep hands both to CompareSceneRuns and reads the heights
// afterwards from the state the runs left behind.
constexpr int   kFalling = 96;
constexpr int   kTilesX = 25, kTilesZ = 20;   // 500 floor tiles of 2 x 1 x 2 m
constexpr float kTile = 2.0f;
// Used by the reference only; the frame timer is set to the same rate in BM_BoxStep, and the two
// must agree.
constexpr float kDt = 1.0f / 60.0f;
constexpr int   kStepsPerRun = 120;
// A cell must be at least as wide as the farthest reach of two bounding spheres, or a search of
// adjacent cells would miss pairs. A falling box has radius 0.87 and a tile 1.5, so the reach is
// 2.37 against a cell of 4.
constexpr float kCell = 4.0f;

struct Pose {
    glm::vec3 position;
    float     turnY, turnX;
};

// Tile entries are box centres at height 0; with tiles 1 high the floor's surface is at 0.5.
struct Start {
    std::vector<Pose> falling;
    std::vector<glm::vec3> tiles;
};

Start MakeScene()
{
    Start s;
    for (int z = 0; z < kTilesZ; ++z)
        for (int x = 0; x < kTilesX; ++x)
            s.tiles.emplace_back(kTile * static_cast<float>(x), 0.0f, kTile * static_cast<float>(z));
    // The fixed seed gives the same poses on each run of a build, so timings of separate runs stay
    // comparable.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> height(2.0f, 4.5f), jitter(-0.5f, 0.5f), turn(0.0f, 6.2831853f);
    // Twelve boxes to a row and eight rows, 3.5 by 4 apart. The centres stay within x 3.5 to 43
    // and z 3.5 to 32.5, inside the floor's -1 to 49 and -1 to 39. The tilt about x is at most
    // 0.15 radians either way.
    for (int i = 0; i < kFalling; ++i)
        s.falling.push_back(Pose{glm::vec3(4.0f + 3.5f * static_cast<float>(i % 12) + jitter(rng), height(rng),
                                           4.0f + 4.0f * static_cast<float>(i / 12) + jitter(rng)),
                                 turn(rng), 0.3f * jitter(rng)});
    return s;
}

// Both scenes take their starting orientation from here, so they begin with the same turn and
// tilt.
Matrix34 PoseMatrix(const Pose& pose)
{
    Matrix34 m;
    m.MakeRotateY(pose.turnY);
    m.RotateX(pose.turnX);
    m.d.Set(pose.position.x, pose.position.y, pose.position.z);
    return m;
}

// --- Ours -----------------------------------------------------------------------------------

class OurScene {
public:
    explicit OurScene(const Start& start) : m_start(start)
    {
        phMaterialMgr::GetCurrent();
        m_simulator = std::make_unique<phSimulator>();
        // One archetype and one bound serve all the tiles, and another pair all the falling boxes;
        // only the instances differ.
        m_tile = new phArchetypePhys;
        auto* tileBox = new phBoundBox;
        tileBox->SetSize({kTile, 1.0f, kTile});
        m_tile->SetBound(tileBox);
        m_box = new phArchetypePhys;
        // No size is set here, so the default size of the bound has to agree with the half extent
        // of 0.5 that GlmScene::Restart uses.
        m_box->SetBound(new phBoundBox);
        m_box->SetMass(1.0f);
        // Eight more than the scene fills: 104 for the 96 boxes and 508 for the 500 tiles. The
        // tile limit has to fit 16 bits.
        m_level.SetLimits(8, kFalling + 8, kFalling + 8, static_cast<std::uint16_t>(start.tiles.size() + 8));
        m_level.InitRooms(Vector3{-50.0f, -50.0f, -50.0f}, Vector3{100.0f, 100.0f, 100.0f}, 10.0f);
        m_level.Init();
        m_simulator->Init(&m_level);
        for (const glm::vec3& p : start.tiles) {
            Matrix34 m;
            m.Identity();
            m.d.Set(p.x, p.y, p.z);
            m_level.AddStaticObject(Add(m_tile, m), false);
        }
        // The boxes go in after the tiles, so they are the last entries of m_instances, which
        // MeanHeight relies on. m_falling keeps the level's indices in the order of start.falling,
        // which Restart relies on.
        for (const Pose& pose : start.falling)
            m_falling.push_back(m_level.AddActiveObject(Add(m_box, PoseMatrix(pose)), false));
    }
    void Restart()
    {
        for (std::size_t i = 0; i < m_falling.size(); ++i) {
            // Boxes that came to rest in the last run may be inactive, and the lines below treat
            // each one as active and use its collider.
            if (m_level.GetState(m_falling[i]) == phLevel::STATE_INACTIVE)
                m_level.ActivateObject(m_falling[i]);
            m_level.ResetActiveObject(m_falling[i], PoseMatrix(m_start.falling[i]));
            phRigidBody* body = m_level.GetCollider(m_falling[i])->GetRigidBody();
            // Moving a box back does not clear its motion here, so both velocities are zeroed to
            // make each run start from rest.
            body->SetVelocity(Vector3{0.0f, 0.0f, 0.0f});
            body->SetAngularVelocity(Vector3{0.0f, 0.0f, 0.0f});
        }
        // Runs once, after every box has been put back, so the level does not start the next run
        // from the old places.
        m_level.Update();
    }
    void Run()
    {
        for (int step = 0; step < kStepsPerRun; ++step)
            m_simulator->Step();
    }
    phLevelSimple& Level() { return m_level; }
    float          MeanHeight()
    {
        float sum = 0.0f;
        for (std::size_t i = m_instances.size() - m_falling.size(); i < m_instances.size(); ++i)
            sum += m_instances[i]->GetMatrix()->d.y;
        return sum / static_cast<float>(m_falling.size());
    }

private:
    // The scene owns the instance. The returned pointer stays valid while m_instances grows,
    // because only the owning pointers move, not the instances.
    phInst* Add(phArchetypePhys* archetype, const Matrix34& m)
    {
        auto inst = std::make_unique<phInst>();
        inst->SetArchetype(archetype);
        inst->OwnMatrix() = m;
        m_instances.push_back(std::move(inst));
        return m_instances.back().get();
    }

    const Start&                         m_start;
    std::unique_ptr<phSimulator>         m_simulator;
    phArchetypePhys*                     m_tile;
    phArchetypePhys*                     m_box;
    phLevelSimple                        m_level;
    std::vector<std::unique_ptr<phInst>> m_instances;
    std::vector<std::uint16_t>           m_falling;
};

// --- Reference ------------------------------------------------------------------------------

class GlmScene {
public:
    explicit GlmScene(const Start& start) : m_start(start)
    {
        for (const glm::vec3& p : start.tiles)
            m_tiles.push_back(GlmBox{p, {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
                                     glm::vec3(0.5f * kTile, 0.5f, 0.5f * kTile)});
        // One entry more than there are cells, so that cells[c + 1] also exists for the last cell.
        // Bin refills this array but does not size it.
        m_tileCells.assign(kSide * kSide + 1, 0);
        // The tiles don't move, so they are binned once, while Step bins the boxes again each
        // time.
        Bin(start.tiles, m_tileCells, m_tileOrder);
    }
    void Restart()
    {
        m_boxes.clear();
        for (const Pose& pose : m_start.falling) {
            const Matrix34 m = PoseMatrix(pose);
            m_boxes.push_back(GlmBox{pose.position,
                                     {glm::vec3(m.a.x, m.a.y, m.a.z), glm::vec3(m.b.x, m.b.y, m.b.z),
                                      glm::vec3(m.c.x, m.c.y, m.c.z)},
                                     glm::vec3(0.5f)});
        }
        m_velocity.assign(m_boxes.size(), glm::vec3(0.0f));
        // Nothing changes the spin after this, so the boxes keep their starting orientation,
        // though Step still does the work of turning the axes.
        m_spin.assign(m_boxes.size(), glm::vec3(0.0f));
    }
    void Run()
    {
        for (int step = 0; step < kStepsPerRun; ++step)
            Step();
    }
    float MeanHeight() const
    {
        float sum = 0.0f;
        for (const GlmBox& box : m_boxes)
            sum += box.centre.y;
        return sum / static_cast<float>(m_boxes.size());
    }

private:
    static constexpr int kSide = 16;   // cells over 64 m from the world origin

    // Points outside the grid are clamped into its border cells, so the index is always valid. A
    // point at x 9, z 5 falls in cell 2 * 16 + 1 = 33.
    static int Cell(const glm::vec3& p)
    {
        const int cx = std::clamp(static_cast<int>(p.x / kCell), 0, kSide - 1);
        const int cz = std::clamp(static_cast<int>(p.z / kCell), 0, kSide - 1);
        return cx * kSide + cz;
    }
    // Counting sort of points into cells: cells[c] .. cells[c + 1] index `order`.
    template <class Centre, class Item>
    static void Bin(const std::vector<Item>& items, std::vector<int>& cells, std::vector<int>& order, Centre centre)
    {
        std::fill(cells.begin(), cells.end(), 0);
        for (const Item& item : items)
            ++cells[static_cast<std::size_t>(Cell(centre(item))) + 1];
        for (std::size_t c = 1; c < cells.size(); ++c)
            cells[c] += cells[c - 1];
        order.assign(items.size(), 0);
        // A copy of the starts serves as the next free place in each cell, so cells itself keeps
        // the starts.
        std::vector<int> fill(cells.begin(), cells.end() - 1);
        for (std::size_t i = 0; i < items.size(); ++i)
            order[static_cast<std::size_t>(fill[static_cast<std::size_t>(Cell(centre(items[i])))]++)] =
                static_cast<int>(i);
    }
    static void Bin(const std::vector<glm::vec3>& points, std::vector<int>& cells, std::vector<int>& order)
    {
        Bin(points, cells, order, [](const glm::vec3& p) { return p; });
    }
    // Contacts of box i against another box (moving with otherVelocity, or fixed).
    void Collide(int i, const GlmBox& other, glm::vec3* otherVelocity)
    {
        GlmBox& box = m_boxes[static_cast<std::size_t>(i)];
        const glm::vec3 d = box.centre - other.centre;
        const float reach = glm::length(box.h) + glm::length(other.h);
        if (glm::dot(d, d) > reach * reach)
            return;
        // The contact buffer is reused between calls, so the last pair's count has to be cleared.
        m_contacts.count = 0;
        if (!GlmBoxBox(box, other, m_contacts))
            return;
        glm::vec3& v = m_velocity[static_cast<std::size_t>(i)];
        // Two moving boxes each take half of the change in velocity; against a fixed one this box
        // takes it all.
        const float share = otherVelocity ? 0.5f : 1.0f;
        for (int c = 0; c < m_contacts.count; ++c) {
            const GlmContact& contact = m_contacts.contacts[static_cast<std::size_t>(c)];
            // Read again for each contact, since the one before has changed the velocities. With
            // four contacts on one normal, each removes a quarter of the closing speed still left:
            // -4 becomes -3, then -2.25, and about -1.27 after the fourth.
            const glm::vec3 vrel = otherVelocity ? v - *otherVelocity : v;
            const float vn = glm::dot(vrel, contact.normal);
            // The normal points from the other box towards this one, so a negative value means
            // closing; separating contacts get no impulse.
            if (vn < 0.0f) {
                const glm::vec3 j = -vn * share / static_cast<float>(m_contacts.count) * contact.normal;
                v += j;
                if (otherVelocity)
                    *otherVelocity -= j;
            }
        }
        // Relies on GlmBoxBox returning true only with at least one contact, and on the first
        // being the deepest.
        const GlmContact& deepest = m_contacts.contacts[0];
        box.centre += deepest.normal * (deepest.depth * share);
    }
    void Step()
    {
        for (std::size_t i = 0; i < m_boxes.size(); ++i) {
            // Velocity is updated before position, so the new speed already counts in this step.
            // Each step adds about 0.163 m/s downwards.
            m_velocity[i].y -= 9.8f * kDt;
            GlmBox& box = m_boxes[i];
            box.centre += m_velocity[i] * kDt;
            for (glm::vec3& axis : box.axis)
                axis = glm::normalize(axis + glm::cross(m_spin[i], axis) * kDt);
        }
        // Binning follows the moves so that the cells match the new centres. Pushes made later in
        // the step do not bin the boxes again.
        m_boxCells.assign(kSide * kSide + 1, 0);
        Bin(m_boxes, m_boxCells, m_boxOrder, [](const GlmBox& box) { return box.centre; });
        for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i) {
            const int cell = Cell(m_boxes[static_cast<std::size_t>(i)].centre);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dz = -1; dz <= 1; ++dz) {
                    // Only the flat index is range-checked. At the edge of a row a step in dz
                    // lands in the far end of the next row, and the distance test in Collide drops
                    // what is found there.
                    const int c = cell + dx * kSide + dz;
                    if (c < 0 || c >= kSide * kSide)
                        continue;
                    const auto at = static_cast<std::size_t>(c);
                    for (int k = m_boxCells[at]; k < m_boxCells[at + 1]; ++k) {
                        const int j = m_boxOrder[static_cast<std::size_t>(k)];
                        // Handles each pair once and keeps a box from meeting itself.
                        if (j > i)
                            Collide(i, m_boxes[static_cast<std::size_t>(j)], &m_velocity[static_cast<std::size_t>(j)]);
                    }
                    for (int k = m_tileCells[at]; k < m_tileCells[at + 1]; ++k)
                        Collide(i, m_tiles[static_cast<std::size_t>(m_tileOrder[static_cast<std::size_t>(k)])], nullptr);
                }
            }
        }
    }

    const Start&           m_start;
    std::vector<GlmBox>    m_tiles, m_boxes;
    std::vector<glm::vec3> m_velocity, m_spin;
    std::vector<int>       m_tileCells, m_tileOrder, m_boxCells, m_boxOrder;
    GlmContacts            m_contacts;
};

void BM_BoxStep(benchmark::State& state)
{
    // Set before the scenes are built; 60 steps a second matches kDt.
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    // Declared before the two scenes so that it is destroyed after them.
    const Start start = MakeScene();
    OurScene ours(start);
    GlmScene reference(start);
    CompareSceneRuns(state, kStepsPerRun, start, ours, reference);
    // How many boxes had not come to rest when the last run of our scene ended.
    state.counters["active_at_end"] = static_cast<double>(ours.Level().ActiveCount());
    // A box resting flat on the floor (its top at 0.5) is at 1.0.
    state.counters["ours_height"] = ours.MeanHeight();
    state.counters["ref_height"] = reference.MeanHeight();
}
BENCHMARK(BM_BoxStep)->Unit(benchmark::kMillisecond);

}   // namespace
