/*
 * Carries pose and motion between an instance, its rigid body and the collision tests. Everything
 * turns on m_current: it points at the body's own matrix when the bound has no centre-of-gravity
 * offset, and otherwise at the instance's, which SyncMatrix then has to refresh from the body. In
 * a step, BeginStep saves the old state and applies the gathered pushes, the body integrates, and
 * the pose is copied back. Impacts add impulses and pushes to the body, and RecordPush notes the
 * largest for the next step's GetPreviousMatrix.
 */
#include "racing/zel/src/phcore/bodies/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

namespace {
constexpr float kGravity = 9.8f;
}   // namespace

phCollider::phCollider() { m_previous.Identity(); }

// Compares addresses, not values: true means body and collider share one matrix and there is
// nothing to copy.
bool phCollider::OwnsBodyMatrix() const { return m_body && m_current == &m_body->GetMatrix(); }

Vector3 phCollider::WorldCGOffset() const { return phRotateToWorld(*m_current, m_bound->GetCGOffset()); }

void phCollider::Init(phInst* instance, phRigidBody* body, phSleepTracker* tracker)
{
    // The body is stored first because SetInstance chooses m_current by it, and the tracker before
    // Reset, which resets it too.
    m_body = body;
    SetInstance(instance);
    m_tracker = tracker;
    Reset();
}

void phCollider::SetInstance(phInst* instance)
{
    m_instance = instance;
    m_bound = instance && instance->GetArchetype() ? instance->GetArchetype()->GetBound() : nullptr;
    if (!instance) {
        m_current = nullptr;
        return;
    }
    if (!m_body) {
        m_current = instance->GetMatrix();
        return;
    }
    m_body->GetMatrix() = *instance->GetMatrix();
    if (!m_bound || !m_bound->HasCGOffset()) {
        m_current = &m_body->GetMatrix();
    } else {
        m_current = instance->GetMatrix();
        // m_current must already be set here, since WorldCGOffset rotates the offset by it.
        m_body->SetPosition(instance->GetMatrix()->d + WorldCGOffset());
    }
}

void phCollider::SyncMatrix()
{
    if (!m_body || !m_current || OwnsBodyMatrix())
        return;
    *m_current = m_body->GetMatrix();
    // The copy above brought in the new rotation, so the offset is turned by the new pose. An
    // unrotated body at height 5 with an offset of 1 up puts the instance's origin at 4.
    if (m_bound && m_bound->HasCGOffset())
        m_current->d.Subtract(WorldCGOffset());
}

void phCollider::Update()
{
    BeginStep();
    m_body->Update(datFrameTimer::Seconds());
    SyncMatrix();
}

void phCollider::SyncFromRigidBody()
{
    m_body->ApplyPush();
    SyncMatrix();
}

void phCollider::Reset()
{
    ResetPrevious();
    // The reverse of SyncMatrix: the body is moved to the instance's pose, for use after the
    // instance has been placed by hand.
    if (m_current && m_body && !OwnsBodyMatrix()) {
        m_body->GetMatrix() = *m_current;
        if (m_bound && m_bound->HasCGOffset())
            m_body->SetPosition(m_current->d + WorldCGOffset());
    }
    if (m_tracker)
        m_tracker->Reset();
}

void phCollider::ResetPrevious()
{
    if (m_current)
        m_previous = *m_current;
    else if (m_instance)
        m_previous = *m_instance->GetMatrix();
    else
        m_previous.Identity();
    if (m_body) {
        m_previousVelocity = m_body->GetVelocity();
        m_previousAngularVelocity = m_body->GetAngVelocity();
    } else {
        m_previousVelocity.Zero();
        m_previousAngularVelocity.Zero();
    }
    m_smallMotion = 0;
    m_largestPush = 0.0f;
    m_largestPusher = phInstId{};
    m_previousLargestPusher = phInstId{};
    // Until the next BeginStep the previous pose is reported as the current one, so a sweep does
    // not span the jump.
    m_justReset = 1;
    // The motion is unknown after a reset, so it counts as huge until ComputeMotionExtent runs.
    m_motionExtent = kHuge;
    m_supportedBefore = m_supportedNow = 0;
}

void phCollider::ApplyGravity()
{
    const float factor = m_instance && m_instance->GetArchetype() ? m_instance->GetArchetype()->GetGravityFactor() : 1.0f;
    // Multiplied by mass, so the acceleration is 9.8 times the factor for a body of whatever mass.
    m_body->AddForce(Vector3{0.0f, -kGravity * factor * m_body->GetMass(), 0.0f});
}

void phCollider::ApplyImpulse(const Vector3& impulse, const Vector3& point, int element)
{
    if (m_body)
        m_body->ApplyImpulse(impulse, point, element);
}

void phCollider::ApplyImpactImpulse(phImpactList&, int, const Vector3& impulse, const Vector3& point, int element,
                                    const Vector3* push, phCollider* pusher)
{
    // Unlike ApplyImpulse this does not check the body, so the caller must know there is one.
    m_body->ApplyImpulse(impulse, point, element);
    if (push) {
        m_body->AddPush(*push, point, element);
        RecordPush(*push, pusher);
    }
}

void phCollider::BeginStep()
{
    m_previousVelocity = m_body->GetVelocity();
    m_previousAngularVelocity = m_body->GetAngVelocity();
    // A push moves the body's position alone. The pose is copied before it and the position
    // again after it: a copy of the whole matrix right after the push would read the freshly
    // stored position together with its neighbours in wider pieces than it was stored in, and
    // wait for the stores to drain.
    m_previous = *m_current;
    m_body->ApplyPush();
    m_previous.d = m_current->d;
    // Kept for one more step, because the push just applied was gathered before this point.
    m_previousLargestPusher = m_largestPusher;
    m_largestPush = 0.0f;
    m_largestPusher = phInstId{};
    m_justReset = 0;
    m_supportedBefore = m_supportedNow;
    m_supportedNow = 0;
}

void phCollider::RecordPush(const Vector3& push, phCollider* pusher)
{
    // Sizes are squared lengths, and GetLargestPush returns them so: a 0.2 m push is stored as
    // 0.04. On a tie the first pusher stays, and a zero push is never recorded.
    const float size = push.Mag2();
    if (size <= m_largestPush)
        return;
    m_largestPush = size;
    m_largestPusher = pusher && pusher->m_instance ? pusher->m_instance->GetId() : phInstId{};
}

void phCollider::GetPreviousMatrix(Matrix34& out, const phCollider* other) const
{
    if (m_justReset) {
        out = *m_current;
        return;
    }
    out = m_previous;
    // Only the partner that gave the largest push sees the last push added to the old pose; others
    // get the pose as saved.
    if (other && other->m_instance && other->m_instance->GetId() == m_previousLargestPusher && m_body)
        out.d.Add(m_body->GetLastPush());
}

void phCollider::GetBoundingSphere(Vector3& centre, float& radius) const
{
    m_bound->GetWorldCentroid(*m_current, centre);
    radius = m_bound->GetRadiusAroundCentroid();
}

void phCollider::GetResponseMatrix(const phImpactList& list, int index, Matrix34& out, bool isPartnerA) const
{
    if (m_body)
        m_body->GetCollisionMatrixAt(list.Impact(index), out, isPartnerA);
    else
        out.Zero();
}

void phCollider::ApplyImpactForce(const Vector3& force, const Vector3& point, const Matrix34& extra, int element,
                                  const Vector3* push, phCollider* pusher)
{
    m_body->ApplyContactForce(force, point, extra, nullptr);
    if (push) {
        m_body->AddPush(*push, point, element);
        RecordPush(*push, pusher);
    }
}

void phCollider::SetMassFromArchetype()
{
    const phArchetype* archetype = m_instance->GetArchetype();
    m_body->SetMassProperties(archetype->GetMass(), archetype->GetInvMass(), *archetype->GetAngInertia(),
                              *archetype->GetInvAngInertia());
}

void phCollider::ApplyForceAt(const Vector3& force, const Vector3& position, bool withTorque)
{
    if (m_body)
        m_body->ApplyForceAt(force, position, withTorque);
}

void phCollider::ComputeMotionExtent(float dt)
{
    const Vector3& low = m_bound->GetBoxMin();
    const Vector3& high = m_bound->GetBoxMax();
    // The farthest reach from the origin on each axis: a box from -1 to 2 gives 2.
    const Vector3 e{std::max(high.x, -low.x), std::max(high.y, -low.y), std::max(high.z, -low.z)};
    const Vector3& omega = m_body->GetAngVelocity();
    const Vector3 w{std::fabs(omega.x), std::fabs(omega.y), std::fabs(omega.z)};
    // An upper bound on the speed of a box point: turning about one axis sweeps the reach of the
    // other two. With a reach of 0.5 on each axis, 2 rad/s about y and 3 m/s, it is 1 * 2 + 3 = 5
    // m/s, or 0.083 m in 1/60 s.
    float extent = (e.z + e.x) * w.y + (e.z + e.y) * w.x + (e.x + e.y) * w.z;
    const float speed = m_body->GetVelocity().Mag();
    if (speed > 0.0f)
        extent += speed;
    m_motionExtent = extent * dt;
    m_smallMotion = m_motionExtent < phBound::SmallMarginFactor() ? 1 : 0;
}
