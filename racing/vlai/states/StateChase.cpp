/*
 * Splits the chase by distance. GetSpheres declines inside the lead distance and otherwise plans
 * the road path again through RefreshRoute, then copies out the queued spheres; GetTarget steers
 * straight at the target or at a meeting point. Both read the target through TargetMotion, which
 * filters out unusable values, and done records whether the last planning found a path.
 */
#include "racing/vlai/states/StateChase.h"

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/routes/RoadSteerSource.h"
#include "racing/vlgame/world/roads/GroundPlane.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMph = 0.44704f;
constexpr float kStoppingFactor = 0.093205675f;   // 1 / (2 × 5.36448)
// Metres, not a cosine: GetSpheres compares it with an offset that is not normalised.
constexpr float kAheadMargin = 0.8f;
constexpr float kSlowChaseRange = 500.0f;

std::unique_ptr<aiSteerSource> ChaseSource(const aiBrainWorld& world)
{
    // The road source takes both by reference, so neither may be null.
    if (world.network == nullptr || world.router == nullptr)
        return nullptr;
    auto source = std::make_unique<aiRoadSteerSource>(*world.network, *world.router, world.shortcuts);
    source->SetIgnoreHeading(true);
    source->SetUseShortcuts(false);
    return source;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

aiStateChase::aiStateChase(aiBrain& brain) : aiStateSteer(brain, ChaseSource(brain.World())) {}

// The cast holds because the constructor passes the base a source from ChaseSource, which makes no
// other type.
aiRoadSteerSource* aiStateChase::RoadSource() const { return static_cast<aiRoadSteerSource*>(Source()); }

// Leaves done alone; RefreshRoute sets it on each call.
void aiStateChase::Enter()
{
    if (RoadSource() != nullptr)
        RoadSource()->ClearShortcuts();
}

// Passing kNoRoad for either road returns the state to chasing the target obstacle.
void aiStateChase::SetChaseRoads(std::uint16_t destination, std::uint16_t entry)
{
    m_destinationRoad = destination;
    m_entryRoad = entry;
}

void aiStateChase::SetIgnoreHeading(bool ignore)
{
    if (RoadSource() != nullptr)
        RoadSource()->SetIgnoreHeading(ignore);
}

void aiStateChase::SetUseShortcuts(bool use)
{
    if (RoadSource() != nullptr)
        RoadSource()->SetUseShortcuts(use);
}

float aiStateChase::LeadDistance(float targetSpeed)
{
    // At 20 m/s this gives 400 × 0.0932 = 37.3 m. The limits take over below about 3.3 m/s and
    // above about 32.8 m/s.
    return std::clamp(targetSpeed * targetSpeed * kStoppingFactor, 1.0f, 100.0f);
}

bool aiStateChase::TargetMotion(aiBrainObstacle& target, float& speed, Vector3& heading) const
{
    if (!m_brain.TargetObstacle(target))
        return false;
    // Checked before any arithmetic, because a NaN fails every comparison and would slip through
    // the distance tests. On false the caller must not use target, which may already be filled.
    if (!Finite(target.position) || !Finite(target.velocity) || !Finite(target.forward))
        return false;
    speed = target.velocity.Mag();
    heading = speed >= 1.0f ? target.velocity * (1.0f / speed) : target.forward;
    return true;
}

void aiStateChase::RefreshRoute()
{
    aiRoadSteerSource* source = RoadSource();
    const aiBrainCar&  car = m_brain.Car();
    // A destination road needs no target obstacle, so this route can be planned without one.
    if (source != nullptr && m_destinationRoad != kNoRoad && m_entryRoad != kNoRoad) {
        source->SetDestinationRoad(car.position, car.forward, m_destinationRoad, m_entryRoad);
    } else {
        aiBrainObstacle target;
        float           speed = 0.0f;
        Vector3         heading;
        if (source == nullptr || !TargetMotion(target, speed, heading)) {
            done = 1;
            return;
        }
        source->SetDestinationPoint(car.position, VEC3_ZERO, target.position);
    }
    if (source->UpdateRoadPath()) {
        done = 0;
        FillSpheres(true);
    } else {
        done = 1;
    }
}

bool aiStateChase::GetSpheres(aiSphereBuffer& buffer, float& speed)
{
    using namespace aiGround;
    const aiBrainCar& car = m_brain.Car();
    aiBrainObstacle   target;
    float             targetSpeed = 0.0f;
    Vector3           heading;
    const bool        hasTarget = TargetMotion(target, targetSpeed, heading);
    float             distance = 0.0f;
    bool              ahead = false;
    if (hasTarget) {
        distance = Distance(car.position, target.position);
        // True when the car is more than 0.8 m further along the target's heading than the target
        // itself.
        ahead = Dot(car.position - target.position, heading) > kAheadMargin;
        if (distance < LeadDistance(targetSpeed))
            return false;
    }

    // Planned on every query because the target moves; Update and the copy below then work on
    // fresh spheres.
    RefreshRoute();
    if (done != 0)
        return false;
    Update();
    if (SphereCount() == 0)
        return false;

    buffer.hasPrevious = PassedValid() ? 1 : 0;
    buffer.previous = Passed();
    const int n = std::min(SphereCount(), kQueue);
    for (int i = 0; i < n; ++i)
        buffer.spheres[i] = Sphere(i);
    buffer.count = static_cast<std::uint16_t>(n);
    // In front of the target and within 500 m the car slows so that the target can close up.
    // Without a target the fast speed applies.
    speed = hasTarget && ahead && distance < kSlowChaseRange ? kSlowChaseSpeed : kFastChaseSpeed;
    return true;
}

bool aiStateChase::GetTarget(aiSteerTarget& out)
{
    using namespace aiGround;
    aiBrainObstacle target;
    float           targetSpeed = 0.0f;
    Vector3         heading;
    if (!TargetMotion(target, targetSpeed, heading))
        return false;
    const aiBrainCar& car = m_brain.Car();
    const float       distance = Distance(car.position, target.position);
    // A target on top of the car has no direction: keep the last one rather than divide by 0.
    if (distance > 0.0f)
        m_lastToward = Flat(target.position - car.position) * (1.0f / distance);
    const Vector3 toward = m_lastToward;
    const float   along = Dot(toward, heading);

    // Negative along means the target is coming towards the car. Only then, and inside the lead
    // distance, is a meeting point used.
    if (along < -0.1f && distance < LeadDistance(targetSpeed)) {
        const float denominator = 0.25f * car.speed + targetSpeed;
        const float k0 = denominator > 0.1f ? targetSpeed / denominator : denominator;
        // With both speeds at 20, 30 m apart and along -1, k0 is 0.8 and k 24: the aim is 24 m
        // ahead of the target and 1.5 m aside, about 6.2 m from the car, at about 5.5 m/s.
        const float k = -k0 * distance * along;
        const Vector3 right{heading.z, 0.0f, -heading.x};
        out.position = target.position + heading * k + right * (0.05f * distance);
        out.direction = heading;
        const float e = (out.position - car.position).Mag();
        out.speed = e < 50.0f ? 2.0f * e * kMph : 100.0f * kMph;
        return true;
    }
    out.position = target.position;
    out.direction = toward;
    out.speed = kFastChaseSpeed;
    return true;
}
