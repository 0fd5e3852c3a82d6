// The frame step: integration and rest detection, the partner walk of every awake object over
// the level's culls, the retest of moved statics, pose write-back and archetype damping.

#include "racing/zel/src/phcore/Simulator.h"

#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

namespace {

// Static partners only: the static kind bit and the type bit of default archetypes.
constexpr std::uint32_t kSleeperKinds = 0x18;

// Null when the instance has no archetype or the archetype has no bound, so callers that read the
// bound themselves check it first, as RetestStatics and CollideFixed do.
phBound* BoundOf(const phInst* instance)
{
    const phArchetype* archetype = instance->GetArchetype();
    return archetype ? archetype->GetBound() : nullptr;
}

}   // namespace

phInst*     phBreakPieces::listedInstances[kMax];
phCollider* phBreakPieces::listedColliders[kMax];
int         phBreakPieces::listedCount = 0;
phCollider* phBreakPieces::pieces[kMax];
int         phBreakPieces::count = 0;

// The initializer reads the old factor before the body overwrites it with 0. The factor is shared
// by all bounds, so simulators whose lives overlap must be destroyed in reverse order of creation:
// if the older goes first, the younger one's destructor puts back the 0 it found.
phSimulator::phSimulator() : m_marginFactorBefore(phBound::MarginFactor()) { phBound::SetMarginFactor(0.0f); }

phSimulator::~phSimulator() { phBound::SetMarginFactor(m_marginFactorBefore); }

// Has to come before the first Step, which uses m_level without a check. Rest detection is off
// until this call.
void phSimulator::Init(phLevel* level)
{
    m_level = level;
    m_restDetection = 1;
    m_retestCount = 0;
}

// A frame time of 0 makes the next Update return before it moves anything; Collide then reads the
// timer again, so motion resumes one pass later.
void phSimulator::Reset()
{
    m_frameTime = 0.0f;
    m_retestCount = 0;
}

void phSimulator::Step()
{
    datFrameTimer::BeginTimeSlices(m_passes);
    // The order within a pass is fixed: Update opens the level's update, Collide looks for
    // contacts among the poses Update left, and PostCollide writes poses back and closes the
    // update.
    for (int pass = 0; pass < m_passes; ++pass) {
        Update();
        Collide();
        PostCollide();
    }
    datFrameTimer::EndTimeSlices();
    m_level->PostSimulate();
}

bool phSimulator::AddStaticToRetest(std::uint16_t levelIndex)
{
    // Refuses when the list is full or the object is not static now. The entries are record
    // indexes, the same numbers that RetestStatics compares with the culled statics. An object
    // asked for twice takes two entries.
    if (m_retestCount >= kRetestCapacity || m_level->GetState(levelIndex) != phLevel::STATE_STATIC)
        return false;
    m_retest[m_retestCount++] = m_level->GetRecordIndex(levelIndex);
    return true;
}

void phSimulator::Update()
{
    m_level->BeginUpdate();
    m_activeCount = m_level->ActiveCount();
    // The negated test also stops on a NaN. It comes after BeginUpdate because PostCollide calls
    // EndUpdate in any case, and the two have to stay paired.
    if (!(m_frameTime > 0.0f))
        return;
    // Rest detection and integration in one pass: each reads and moves its own body alone, and
    // a deactivation inside the update only marks the record, so the set walked is the same.
    for (std::uint16_t r = m_level->FirstActiveObject(); r != phLevel::kNone; r = m_level->NextActiveObject()) {
        phCollider* collider = m_level->GetActiveCollider(r);
        phSleepTracker* tracker = collider->GetSleepTracker();
        if (tracker && m_restDetection) {
            tracker->Update();
            // A sleeper with keepTesting stays in the active set: it is not integrated below, but
            // CollideActive still runs for it with the sleeper kinds.
            if (tracker->GetState() == phSleepTracker::kAsleep && !tracker->keepTesting)
                m_level->DeactivateActive(r);
        }
        if (tracker && !tracker->IsAwake())
            continue;
        collider->Update();
        collider->ComputeMotionExtent(m_frameTime);
        collider->ApplyGravity();
    }
}

// The level's culls inside an update take every active object's pose as it stands at the
// update's first cull: bodies move in Update and PostCollide only, never between the culls.
void phSimulator::Collide()
{
    // Read after Update, which in this pass worked with the value from the pass before; the
    // damping in PostCollide and the next Update use the new one.
    m_frameTime = datFrameTimer::Seconds();
    for (std::uint16_t r = m_level->FirstActiveObject(); r != phLevel::kNone; r = m_level->NextActiveObject())
        CollideActive(r);
    if (m_retestCount > 0)
        RetestStatics();
}

void phSimulator::CollideActive(std::uint16_t activeRecord)
{
    phCollider* c = m_level->GetActiveCollider(activeRecord);
    const phSleepTracker* tracker = c->GetSleepTracker();
    if (tracker && !tracker->IsAwake() && !tracker->keepTesting)
        return;
    Vector3 centre;
    float radius = 0.0f;
    c->GetBoundingSphere(centre, radius);
    std::uint32_t kinds = c->GetInstance()->GetArchetype()->IncludeFlags();
    const bool sleeping = tracker && !tracker->IsAwake();
    if (sleeping)
        kinds = kSleeperKinds;
    if (!m_level->CullSphere(centre, radius, kinds))
        return;

    phImpactList& list = m_list;
    for (int k = m_level->ResultCount(phLevel::kActive) - 1; k >= 0; --k) {
        phCollider* o = m_level->GetCulledActiveCollider(k);
        // If 3 and 5 are both awake, the walk of 5 tests 3 and the walk of 3 skips 5. The equality
        // also drops an awake c from its own results. A sleeping neighbour is tested whatever its
        // index, because its own walk, if it has one, culls by kSleeperKinds.
        const phSleepTracker* other = o->GetSleepTracker();
        // Two awake objects meet once, from the one with the higher level index: an order that
        // does not depend on where the colliders lie in memory, so that every run is the same.
        if (o->levelIndex >= c->levelIndex && (!other || other->IsAwake()))
            continue;
        list.InitColliders(c, o);
        // Stays 0 only when both bodies report small motion. For a partner without a collider, in
        // the loops below, the lack of an external matrix counts as small motion.
        list.fullTest = c->SmallMotion() && o->SmallMotion() ? 0 : 1;
        if (list.TestCollision())
            ProcessImpacts(list);
    }
    for (int k = m_level->ResultCount(phLevel::kInactive) - 1; k >= 0; --k) {
        phInst* i = m_level->GetCulledInactiveInst(k);
        list.InitColliderInstance(c, i, BoundOf(i));
        list.fullTest = c->SmallMotion() && !i->HasExternalMatrix() ? 0 : 1;
        if (!list.TestCollision())
            continue;
        // Waking comes after the contact is found, so a neighbour that is merely near stays
        // inactive. The list must hold the new collider before the response runs; if the level
        // gives none, the plain instance stays as the partner.
        if (phCollider* woken = m_level->ActivateInactive(m_level->GetCulledInactiveIndex(k)))
            list.SetCollider(woken);
        ProcessImpacts(list);
    }
    for (int k = m_level->ResultCount(phLevel::kStatic) - 1; k >= 0; --k) {
        phInst* s = m_level->GetCulledStaticInst(k);
        if (sleeping && !s->HasExternalMatrix())
            continue;
        list.InitColliderInstance(c, s, BoundOf(s));
        list.fullTest = c->SmallMotion() && !s->HasExternalMatrix() ? 0 : 1;
        if (list.TestCollision())
            ProcessStaticImpacts(list);
    }
    CollideFixed(c, nullptr);
}

// All fixed results gathered into one list against the collider (or a retested static); the
// impacts name their fixed partner each. A fixed force field gets a list of its own: its forces
// mark a list as holding given impulses, which would leave the ground's contacts unsolved.
void phSimulator::CollideFixed(phCollider* collider, phInst* staticPartner)
{
    // Uses the results of the caller's last CullSphere, so that cull has to be the one made for
    // this collider or static.
    const int fixedCount = m_level->ResultCount(phLevel::kFixed);
    if (fixedCount == 0)
        return;
    phImpactList& list = m_list;
    list.Reset();
    if (collider)
        list.SetColliderB(collider);
    else
        list.SetInstanceB(staticPartner, BoundOf(staticPartner));
    // A full list ends the walk, and the fixed partners not yet reached, fields included, are left
    // out of this pass.
    for (int k = fixedCount - 1; k >= 0 && !list.IsFull(); --k) {
        list.fullTest = collider && collider->SmallMotion() ? 0 : 1;
        phInst* f = m_level->GetCulledFixedInst(k);
        if (BoundOf(f) && BoundOf(f)->IsForceField()) {
            CollideField(f, collider, staticPartner);
            continue;
        }
        list.SetInstanceA(f, BoundOf(f));
        // The test may need the partners in the other order. They are exchanged back before the
        // next round, because SetInstanceA there replaces side A and side B must still be the
        // collider or static.
        const bool swapped = list.OrderByKind();
        list.TestCollision();
        if (swapped)
            list.SwapPartners(list.Start());
        // Done before the next partner takes side A. NotifyImpacts relies on these names when a
        // list has no single instance A.
        list.SetImpactInstances();
        list.StartTest();
    }
    if (list.Count() == 0)
        return;
    if (collider)
        ProcessImpacts(list);
    else
        ProcessStaticImpacts(list);
}

void phSimulator::CollideField(phInst* field, phCollider* collider, phInst* staticPartner)
{
    // Solved at once while CollideFixed is still gathering contacts in m_list, hence the second
    // list.
    phImpactList& list = m_fieldList;
    list.Reset();
    if (collider)
        list.SetColliderB(collider);
    else
        list.SetInstanceB(staticPartner, BoundOf(staticPartner));
    list.SetInstanceA(field, BoundOf(field));
    if (!list.TestCollision())
        return;
    list.SetImpactInstances();
    if (collider)
        ProcessImpacts(list);
    else
        ProcessStaticImpacts(list);
}

void phSimulator::RetestStatics()
{
    phImpactList& list = m_list;
    for (int e = m_retestCount - 1; e >= 0; --e) {
        const std::uint16_t record = m_retest[e];
        if (m_level->IsNoLongerStatic(record))
            continue;
        phInst* s = m_level->GetStaticInst(record);
        phBound* b = BoundOf(s);
        // The sphere is centred on the matrix position, not on the bound's own centre, so the
        // radius has to be the one around the origin.
        if (!b || !m_level->CullSphere(s->GetMatrix()->d, b->GetRadiusAroundOrigin(),
                                       s->GetArchetype()->IncludeFlags()))
            continue;
        // A response can break the static into pieces, after which s and b no longer stand for a
        // static of the level. Each loop therefore asks again before every partner, and so does
        // the fixed test at the end.
        auto stillStatic = [&] { return !m_level->IsNoLongerStatic(record); };
        for (int k = m_level->ResultCount(phLevel::kActive) - 1; k >= 0 && stillStatic(); --k) {
            phCollider* collider = m_level->GetCulledActiveCollider(k);
            const phSleepTracker* tracker = collider->GetSleepTracker();
            // An awake collider looks for statics in its own CollideActive walk, so only sleepers
            // are left to test here.
            if (!tracker || tracker->IsAwake())
                continue;
            list.InitColliderInstance(collider, s, b);
            list.fullTest = 1;
            if (list.TestCollision())
                ProcessStaticImpacts(list);
        }
        for (int k = m_level->ResultCount(phLevel::kInactive) - 1; k >= 0 && stillStatic(); --k) {
            phInst* i = m_level->GetCulledInactiveInst(k);
            list.InitInstances(s, b, i, BoundOf(i));
            if (!list.TestCollision())
                continue;
            if (phCollider* woken = m_level->ActivateInactive(m_level->GetCulledInactiveIndex(k)))
                list.SetColliderFor(woken, i);
            ProcessStaticImpacts(list);
        }
        for (int k = m_level->ResultCount(phLevel::kStatic) - 1; k >= 0 && stillStatic(); --k) {
            const std::uint16_t other = m_level->GetCulledStaticIndex(k);
            if (other == record)
                continue;
            // Each pair of listed statics is tested once, from the later entry.
            bool listedBefore = false;
            // With 7 and 9 listed in that order, 9 is visited first and skips 7; 7 is visited
            // last, finds nothing listed before it, and tests 9.
            for (int before = 0; before < e && !listedBefore; ++before)
                listedBefore = m_retest[before] == other;
            if (listedBefore)
                continue;
            phInst* t = m_level->GetCulledStaticInst(k);
            list.InitInstances(s, b, t, BoundOf(t));
            if (list.TestCollision())
                ProcessStaticImpacts(list);
        }
        if (stillStatic())
            CollideFixed(nullptr, s);
    }
    m_retestCount = 0;
}

void phSimulator::PostCollide()
{
    for (std::uint16_t r = m_level->FirstActiveObject(); r != phLevel::kNone; r = m_level->NextActiveObject()) {
        phCollider* collider = m_level->GetActiveCollider(r);
        const phSleepTracker* tracker = collider->GetSleepTracker();
        if (tracker && !tracker->IsAwake())
            continue;
        collider->SyncFromRigidBody();
        phInst* instance = collider->GetInstance();
        // The instance and the collider may share one matrix, and then there is nothing to copy.
        if (instance->GetMatrix() != collider->GetCurrentMatrix())
            *instance->GetMatrix() = *collider->GetCurrentMatrix();
        const phArchetype* archetype = instance->GetArchetype();
        // HasDamping is what vouches for the downcast: an archetype that answers true must be a
        // phArchetypeDamp.
        if (archetype->HasDamping())
            ApplyDamping(static_cast<const phArchetypeDamp&>(*archetype), *collider);
    }
    m_level->EndUpdate();
    m_level->UpdateActiveLocations();
}

void phSimulator::ApplyDamping(const phArchetypeDamp& archetype, phCollider& collider)
{
    phRigidBody& body = *collider.GetRigidBody();
    const Matrix34& m = body.GetMatrix();
    const float dt = m_frameTime;
    // f from the three terms of one motion in body axes, limited so that it never reverses
    // the motion within one frame.
    auto damping = [&](const Vector3& u, phArchetypeDamp::Term c, phArchetypeDamp::Term v, phArchetypeDamp::Term v2) {
        Vector3 f{0.0f, 0.0f, 0.0f};
        // One factor keeps its sign and the other is absolute, so the squared term still points
        // along the motion.
        if (archetype.IsSet(v2)) {
            const Vector3& k = archetype.Damping(v2);
            f.Set(k.x * u.x * std::fabs(u.x), k.y * u.y * std::fabs(u.y), k.z * u.z * std::fabs(u.z));
        }
        if (archetype.IsSet(v)) {
            const Vector3& k = archetype.Damping(v);
            f.Add(Vector3{k.x * u.x, k.y * u.y, k.z * u.z});
        }
        // An axis at rest takes the -k branch, but the limit below turns that into 0 / dt = 0, so
        // a still body is not pushed.
        if (archetype.IsSet(c)) {
            const Vector3& k = archetype.Damping(c);
            f.Add(Vector3{u.x > 0.0f ? k.x : -k.x, u.y > 0.0f ? k.y : -k.y, u.z > 0.0f ? k.z : -k.z});
        }
        // With u = 0.05, f = 6 and dt = 1/60, the damping would take 0.1 from the speed; f becomes
        // 0.05 * 60 = 3, which takes exactly 0.05 and stops the axis. With dt = 0 the comparison
        // fails for finite values, so nothing is divided by zero.
        float* fs[3] = {&f.x, &f.y, &f.z};
        const float us[3] = {u.x, u.y, u.z};
        for (int axis = 0; axis < 3; ++axis)
            if (std::fabs(us[axis]) < std::fabs(*fs[axis]) * dt)
                *fs[axis] = us[axis] / dt;
        return f;
    };
    const Vector3 linear = damping(phRotateToLocal(m, body.GetVelocity()), phArchetypeDamp::kLinearC,
                                   phArchetypeDamp::kLinearV, phArchetypeDamp::kLinearV2);
    // The damping is an acceleration along the motion, so the negative mass turns it into an
    // opposing force: 3 on a mass of 10 gives -30.
    body.AddForce(phRotateToWorld(m, linear) * -body.GetMass());
    const Vector3 angular = damping(phRotateToLocal(m, body.GetAngVelocity()), phArchetypeDamp::kAngularC,
                                    phArchetypeDamp::kAngularV, phArchetypeDamp::kAngularV2);
    // The inertia is given per body axis, so it is multiplied in before the rotation to world
    // axes; afterwards the components would no longer match.
    const Vector3& inertia = body.GetAngInertia();
    body.AddTorque(phRotateToWorld(m, Vector3{inertia.x * angular.x, inertia.y * angular.y, inertia.z * angular.z}) *
                   -1.0f);
}

void phSimulator::NotifyImpacts(phImpactList& list)
{
    phInst* b = list.InstanceB();
    phInst* a = list.GetInstance(-1);
    if (b)
        b->OnImpact(list, a);
    if (list.InstanceA()) {
        if (a)
            a->OnImpact(list, b);
        return;
    }
    phInst* last = nullptr;
    // Here the impacts may belong to several partners. Comparing with the previous impact alone
    // gives one call per run of equal instances: F, F, G calls F once and G once, while F, G, F
    // would call F twice. Each call gets the whole list.
    for (int i = list.Count() - 1; i >= 0; --i) {
        phInst* instance = list.Impact(i).instance;
        if (instance && instance != last)
            instance->OnImpact(list, b);
        last = instance;
    }
}

// Follows the same order as NotifyImpacts: instance B first, then the single A or the partners
// named by the impacts.
void phSimulator::PreNotifyImpacts(phImpactList& list)
{
    phInst* b = list.InstanceB();
    phInst* a = list.GetInstance(-1);
    if (b)
        b->PreImpact(list, a);
    if (list.InstanceA()) {
        if (a)
            a->PreImpact(list, b);
        return;
    }
    phInst* last = nullptr;
    for (int i = list.Count() - 1; i >= 0; --i) {
        phInst* instance = list.Impact(i).instance;
        if (instance && instance != last)
            instance->PreImpact(list, b);
        last = instance;
    }
}
