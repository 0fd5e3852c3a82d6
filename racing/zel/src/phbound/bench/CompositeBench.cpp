// The pair test of a 10-part composite (boxes in two rows of five, as a vehicle's parts) against
// a box resting across four of them, against Bullet's btCompoundShape of the same boxes met by
// the same box through a collision world's pair test. Contact counts are reported.

#include "bench/PairTimer.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <memory>

namespace {

// Times one pair test, a composite of unit boxes against a single box, in our code and in Bullet.
// PartPosition places the parts for both sides, so the shapes match. The benchmark function builds
// the two scenes once, records each side's contact count, and then lets ComparePair time OursOnce
// against BulletOnce on unchanged objects.
constexpr int kParts = 10;

// Integer division picks the row. x runs from -2.2 to 2.2 in steps of 1.1 and z is -0.55 or 0.55,
// which leaves gaps of 0.1 between the unit boxes.
Vector3 PartPosition(int i) { return Vector3{static_cast<float>(i % 5) * 1.1f - 2.2f, 0.0f, (i / 5) * 1.1f - 0.55f}; }

struct BulletPair : btCollisionWorld::ContactResultCallback {
    int contacts = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override
    {
        // Bullet calls this once for each contact point, so the count is of points, not of
        // touching parts.
        ++contacts;
        return 0;
    }
};

BENCH_OUT_OF_LINE int OursOnce(phImpactList& list, phInst& a, phBound& composite, phInst& b, phBound& box)
{
    // Sets the list up again for the pair on each call, so the setup is part of the measured time.
    list.InitInstances(&a, &composite, &b, &box);
    list.TestCollision();
    return list.Count();
}

BENCH_OUT_OF_LINE int BulletOnce(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b)
{
    // A new result for each call, so the count starts from zero.
    BulletPair result;
    world.contactPairTest(&a, &b, result);
    return result.contacts;
}

void CompositeAgainstBoxVersusBulletCompound(benchmark::State& state)
{
    // Switched on before the first bound is created and off only after the composite is released.
    phSetRefCounting(true);
    auto composite = std::make_unique<phBoundComposite>(kParts);
    for (int i = 0; i < kParts; ++i) {
        auto* part = new phBoundBox;
        part->SetSize({1, 1, 1});
        composite->SetBound(i, part);
        composite->GetLocalMatrix(i).d = PartPosition(i);
    }
    // Has to follow the loop, since the extents depend on every part's size and place.
    composite->CalculateExtents();
    phBoundBox box;
    box.SetSize({1.5f, 1, 1.5f});
    phInst a, b;
    a.OwnMatrix().Identity();
    b.OwnMatrix().Identity();
    // The box spans x -0.2 to 1.3 and z -0.75 to 0.75, so it lies over the parts at x 0 and 1.1 in
    // both rows. Its underside at 0.45 sinks 0.05 into their tops at 0.5.
    b.OwnMatrix().d = Vector3{0.55f, 0.95f, 0.0f};
    phImpactList list;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher           dispatcher(&configuration);
    btDbvtBroadphase                broadphase;
    btCollisionWorld                world(&dispatcher, &broadphase, &configuration);
    // Bullet takes half extents where SetSize takes full sizes. One shape serves all ten children;
    // the compound does not own it, so it is declared first and outlives it.
    btBoxShape                      partShape(btVector3(0.5f, 0.5f, 0.5f));
    btCompoundShape                 compound;
    for (int i = 0; i < kParts; ++i) {
        btTransform placed;
        placed.setIdentity();
        placed.setOrigin(btVector3(PartPosition(i).x, PartPosition(i).y, PartPosition(i).z));
        compound.addChildShape(placed, &partShape);
    }
    btBoxShape        boxShape(btVector3(0.75f, 0.5f, 0.75f));
    btCollisionObject bulletA, bulletB;
    bulletA.setCollisionShape(&compound);
    bulletB.setCollisionShape(&boxShape);
    btTransform boxAt;
    boxAt.setIdentity();
    boxAt.setOrigin(btVector3(0.55f, 0.95f, 0.0f));
    bulletB.setWorldTransform(boxAt);
    world.addCollisionObject(&bulletA);
    world.addCollisionObject(&bulletB);

    // Both counts are taken outside the timed calls, to show how much contact work each side does.
    state.counters["ours_impacts"] = OursOnce(list, a, *composite, b, box);
    state.counters["bullet_contacts"] = BulletOnce(world, bulletA, bulletB);
    ComparePair(
        state, 1, [&] { benchmark::DoNotOptimize(OursOnce(list, a, *composite, b, box)); },
        [&] { benchmark::DoNotOptimize(BulletOnce(world, bulletA, bulletB)); }, "bullet");
    // The world keeps plain pointers to the objects, which are destroyed before it, so they are
    // taken out first.
    world.removeCollisionObject(&bulletB);
    world.removeCollisionObject(&bulletA);
    composite.reset();
    phSetRefCounting(false);
}
BENCHMARK(CompositeAgainstBoxVersusBulletCompound)->Unit(benchmark::kNanosecond);

}   // namespace
