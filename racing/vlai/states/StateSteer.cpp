/*
 * Feeds spheres from the source through a small array whose front entry is the one being
 * approached. Construction leaves the queue empty, so FillSpheres or AddSphere must run before the
 * first Update, or that Update sets done. Update then tests the front sphere, trails the respawn
 * point, shifts the queue and refills it.
 */
#include "racing/vlai/states/StateSteer.h"

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/routes/SteerSource.h"
#include "racing/vlgame/world/roads/GroundPlane.h"

#include <algorithm>

aiStateSteer::aiStateSteer(aiBrain& brain, std::unique_ptr<aiSteerSource> source)
    : aiState(brain), m_source(std::move(source))
{
    Reset(true);
}

aiStateSteer::~aiStateSteer() = default;

void aiStateSteer::Reset(bool resetSource)
{
    m_count = 0;
    for (aiSteeringSphere& sphere : m_spheres)
        sphere.Reset();
    m_passed.Reset();
    m_passedValid = 0;
    m_passTime = -1.0f;
    m_passedHeight = 0.0f;
    m_respawnPending = 0;
    m_respawnPoint = VEC3_ZERO;
    if (resetSource && m_source != nullptr)
        m_source->Reset();
}

bool aiStateSteer::AddSphere()
{
    const aiSteeringSphere* next = m_source != nullptr ? m_source->GetCurSS() : nullptr;
    if (m_count >= kQueue || next == nullptr)
        return false;
    // Copied before the source advances, since next points at the source's current sphere.
    m_spheres[m_count++] = *next;
    m_source->AdvanceSS();
    return true;
}

void aiStateSteer::FillSpheres(bool resetSource)
{
    Reset(resetSource);
    while (AddSphere()) {
    }
}

void aiStateSteer::PackSpheres()
{
    m_passed = m_spheres[0];
    m_passedHeight = m_brain.Car().position.y;
    m_passedValid = 1;
    m_passTime = m_brain.Frame().raceTime;
    for (int i = 1; i < m_count; ++i)
        m_spheres[i - 1] = m_spheres[i];
    --m_count;
}

bool aiStateSteer::Reached(const Vector3& car) const
{
    using namespace aiGround;
    const aiSteeringSphere& first = m_spheres[0];
    if (first.passAtOnce != 0)
        return true;
    const Vector3 centre = first.Centre();
    float         q;
    if (first.centreOnly == 0 && m_count >= 2) {
        // Measured to the way on, so a car cutting the corner towards the next sphere passes.
        const Vector3 along = m_spheres[1].Centre() - centre;
        const float   length2 = Dot(along, along);
        // Two spheres on one centre give length 0, and t = 0 then avoids the division. With
        // centres at x 0 and 20 and the car at (10, 2), t is 0.5 and q is 4, which passes a
        // radiusAlong of 3.
        const float   t = length2 > 0.0f ? std::clamp(Dot(Flat(car) - centre, along) / length2, 0.0f, 1.0f) : 0.0f;
        const Vector3 nearest = centre + along * t;
        q = Dot(Flat(car) - nearest, Flat(car) - nearest);
    } else {
        q = Dot(Flat(car) - centre, Flat(car) - centre);
    }
    return q < first.radiusAlong * first.radiusAlong;
}

void aiStateSteer::TrailRespawn()
{
    if (m_brain.kind == aiBrain::kFollow || m_passedValid == 0 || m_passed.kind != aiSteeringSphere::kRoad)
        return;
    // The old point is handed over before the new one replaces it. Passing road spheres A, B and C
    // in turn makes A pending at B, then gives A to the owner at C and leaves B pending.
    if (m_respawnPending != 0 && m_brain.Owner() != nullptr)
        m_brain.Owner()->SetRespawn(m_respawnPoint, VEC3_ZERO);
    m_respawnPoint = {m_passed.x, m_passedHeight, m_passed.z};
    m_respawnPending = 1;
}

bool aiStateSteer::Update()
{
    bool passed = false;
    if (m_count > 0 && Reached(m_brain.Car().position)) {
        // TrailRespawn must come first, as it reads the previously passed sphere and height that
        // PackSpheres overwrites. Packing in turn frees the slot AddSphere needs.
        TrailRespawn();
        PackSpheres();
        AddSphere();
        passed = true;
    }
    if (m_count == 0)
        done = 1;
    return passed;
}
