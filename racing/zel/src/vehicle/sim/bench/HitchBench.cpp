// The hitch's frame for 20 cab-trailer pairs (each cab turning slowly and pulling its trailer)
// against Bullet's point-to-point constraints on the same pairs, solved once by its sequential
// impulse solver (one iteration, as the hitch takes one step). Sides alternate which goes first;
// the counters print the time per pair of each and the ratio.

#include "bench/PairTimer.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/vehicle/sim/Hitch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#if __has_include(<btBulletDynamicsCommon.h>)
#include <btBulletDynamicsCommon.h>

namespace {

constexpr int   kPairs = 20;
constexpr float kCabMass = 8000.0f, kTrailerMass = 12000.0f;

// Pair i: the cab 40 m from the last, its trailer 8 m behind it, hitched midway (4 m from the
// cab's centre, 4 m from the trailer's), moving forward with a slow turn.
struct PairSetup {
    Vector3 cab, trailer, hitch, velocity, spin;
};

PairSetup Setup(int i, float spread)
{
    const float x = spread * static_cast<float>(i);
    return {{x, 1.0f, 0.0f}, {x, 1.0f, 8.0f}, {x, 1.0f, 4.0f}, {0.0f, 0.0f, -10.0f}, {0.0f, 0.2f, 0.0f}};
}

class OurPairs {
public:
    explicit OurPairs(float spread)
    {
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        for (int i = 0; i < kPairs; ++i) {
            const PairSetup s = Setup(i, spread);
            cabs[i].SetMass(kCabMass, 8000.0f, 9000.0f, 3000.0f);
            trailers[i].SetMass(kTrailerMass, 60000.0f, 60000.0f, 10000.0f);
            cabs[i].SetPosition(s.cab);
            trailers[i].SetPosition(s.trailer);
            hitches[i].Init(&cabs[i], &trailers[i], s.hitch - s.cab, s.hitch - s.trailer);
            cabs[i].SetVelocity(s.velocity);
            trailers[i].SetVelocity(s.velocity);
            cabs[i].SetAngularVelocity(s.spin);
        }
    }
    void Frame()
    {
        for (int i = 0; i < kPairs; ++i) {
            cabs[i].ClearAccumulators();
            trailers[i].ClearAccumulators();
            hitches[i].Update();
        }
    }

    std::array<phRigidBodyJointable, kPairs> cabs, trailers;
    std::array<vehHitch, kPairs>             hitches;
};

class BulletPairs {
public:
    explicit BulletPairs(float spread)
    {
        m_info.m_timeStep = 1.0f / 60.0f;
        m_info.m_numIterations = 1;
        for (int i = 0; i < kPairs; ++i) {
            const PairSetup s = Setup(i, spread);
            btRigidBody* cab = Body(kCabMass, {8000.0f, 9000.0f, 3000.0f}, s.cab);
            btRigidBody* trailer = Body(kTrailerMass, {60000.0f, 60000.0f, 10000.0f}, s.trailer);
            cab->setLinearVelocity({s.velocity.x, s.velocity.y, s.velocity.z});
            trailer->setLinearVelocity({s.velocity.x, s.velocity.y, s.velocity.z});
            cab->setAngularVelocity({s.spin.x, s.spin.y, s.spin.z});
            const Vector3 a = s.hitch - s.cab, b = s.hitch - s.trailer;
            m_constraints.push_back(std::make_unique<btPoint2PointConstraint>(*cab, *trailer, btVector3(a.x, a.y, a.z),
                                                                                btVector3(b.x, b.y, b.z)));
        }
        for (auto& body : m_bodies)
            m_bodyList.push_back(body.get());
        for (auto& constraint : m_constraints)
            m_constraintList.push_back(constraint.get());
    }
    void Frame()
    {
        m_solver.solveGroup(m_bodyList.data(), static_cast<int>(m_bodyList.size()), nullptr, 0, m_constraintList.data(),
                            static_cast<int>(m_constraintList.size()), m_info, nullptr, &m_dispatcher);
    }

private:
    btRigidBody* Body(float mass, const btVector3& inertia, const Vector3& at)
    {
        btTransform start;
        start.setIdentity();
        start.setOrigin({at.x, at.y, at.z});
        m_states.push_back(std::make_unique<btDefaultMotionState>(start));
        btRigidBody::btRigidBodyConstructionInfo info(mass, m_states.back().get(), nullptr, inertia);
        m_bodies.push_back(std::make_unique<btRigidBody>(info));
        return m_bodies.back().get();
    }

    btDefaultCollisionConfiguration                     m_configuration;
    btCollisionDispatcher                               m_dispatcher{&m_configuration};
    btSequentialImpulseConstraintSolver                 m_solver;
    btContactSolverInfo                                 m_info;
    std::vector<std::unique_ptr<btDefaultMotionState>>  m_states;
    std::vector<std::unique_ptr<btRigidBody>>           m_bodies;
    std::vector<std::unique_ptr<btTypedConstraint>>     m_constraints;
    std::vector<btCollisionObject*>                     m_bodyList;
    std::vector<btTypedConstraint*>                     m_constraintList;
};

void BM_TwentyHitchesAgainstBulletPointToPoint(benchmark::State& state)
{
    // The spacing comes from the run, so neither side's set-up is known to the compiler.
    float spread = 40.0f;
    benchmark::DoNotOptimize(spread);
    OurPairs    ours(spread);
    BulletPairs bullet(spread);
    ComparePair(state, kPairs, [&] { ours.Frame(); }, [&] { bullet.Frame(); }, "bullet");
}
BENCHMARK(BM_TwentyHitchesAgainstBulletPointToPoint)->Unit(benchmark::kMicrosecond);

}   // namespace
#endif
