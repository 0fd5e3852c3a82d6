/*
 * Adds a stall timer to the inherited drive state, counted in race time from the last sphere
 * passed. Update sets how long a stall may last, and GetSpheres tests it after the inherited work,
 * so a rescue can come only on calls that ask for spheres. Start invalidates the interval, which
 * makes the next Update measure a new one.
 */
#include "racing/vlai/states/StateRace.h"

#include "racing/vlai/brain/Brain.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>

namespace {

constexpr float kPlayerClearance = 150.0f;
constexpr float kTeleportSpeed = 20.0f;

} // namespace

void aiStateRace::Start()
{
    aiStateDrive::Start();
    m_teleportInterval = -1.0f;
    m_teleportCount = 0;
}

bool aiStateRace::Update()
{
    const bool passed = aiStateDrive::Update();
    // A new pass also drops any 30 s extensions. For example 100 m gives 9 s, 50 m gives 4.5
    // raised to 8, and 500 m gives 45 cut to 35.
    if (m_teleportInterval < 0.0f || passed) {
        m_teleportInterval = SphereCount() > 0
                                 ? std::clamp(aiGround::Distance(m_brain.Car().position, Sphere(0).Centre()) * 0.09f, 8.0f, 35.0f)
                                 : 99999.0f;
    }
    return passed;
}

bool aiStateRace::GetSpheres(aiSphereBuffer& buffer, float& speed)
{
    const bool spheres = aiStateDrive::GetSpheres(buffer, speed);
    UpdateRecoveryTeleport();
    return spheres;
}

void aiStateRace::UpdateRecoveryTeleport()
{
    aiBrainOwner* owner = m_brain.Owner();
    // A negative pass time means no sphere has been passed, so there is nothing to count from. Two
    // spheres are required because Sphere(1) is read below.
    if (m_teleportEnabled == 0 || owner == nullptr || !m_brain.InCorridor() || PassTime() < 0.0f ||
        m_brain.Frame().raceTime - PassTime() <= m_teleportInterval || SphereCount() < 2)
        return;
    if (owner->PlayerWithin(m_brain.Car().position, kPlayerClearance) ||
        owner->PlayerWithin(Sphere(1).Centre(), kPlayerClearance))
        return;

    Matrix34      pose = m_brain.RecoveryFrame();
    const Vector3 point{m_brain.CorridorPoint().x, pose.d.y, m_brain.CorridorPoint().z};
    // Facing the corridor point level with the pose; a pose on the centre line keeps its heading.
    if (aiGround::Distance(pose.d, point) > 0.01f)
        pose.PointAt(point);
    const Vector3 velocity = aiGround::Unit(point - pose.d) * kTeleportSpeed;
    pose.d.y += 1.0f;
    ++m_teleportCount;
    // The pass time stays as it was, so an interval of 9 s puts the attempts past 9, 39 and 69 s
    // after the same pass.
    m_teleportInterval += 30.0f;
    coreDisplayf("aiStateRace:UpdateRecoveryTeleport - teleporting myself, %d", m_teleportCount);
    m_brain.Teleport(pose, velocity);
}
