#pragma once
// aiStateChase ("Chase"): drives towards a destination that may move, normally the brain's
// target obstacle, or a destination road reached through an entry road when a controller set
// both. Farther from the target than a speed-dependent lead distance it plans a road path with
// its own road steer source on every sphere query and hands the race line the spheres along it;
// closer, it hands the brain a direct intercept point instead.
//
// The road source borrows the brain's network and router; a brain without them gets no source
// and the state steers only directly. Bad input: a target at distance 0 or standing still never
// divides (the heading falls back to the target's forward axis, the direction to it keeps the
// last one); a target position or velocity that is not finite counts as no target, so no NaN
// reaches the car. Main thread only; nothing allocates after construction.

#include "racing/vlai/states/StateSteer.h"

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class aiRoadSteerSource;
struct aiBrainObstacle;

class aiStateChase : public aiStateSteer {
public:
    static constexpr std::uint16_t kNoRoad = 0xFFFF;
    static constexpr float kSlowChaseSpeed = 27.94f;    // 62.5 mph, ahead of the target
    static constexpr float kFastChaseSpeed = 111.76f;   // 250 mph

    explicit aiStateChase(aiBrain& brain);

    void        Start() override {}
    void        Enter() override;
    bool        GetTarget(aiSteerTarget& target) override;
    bool        GetSpheres(aiSphereBuffer& buffer, float& speed) override;
    const char* GetName() const override { return "Chase"; }

    // The destination road of a controller's route, entered through entry; used while both are set.
    void SetChaseRoads(std::uint16_t destination, std::uint16_t entry);
    void SetIgnoreHeading(bool ignore);
    void SetUseShortcuts(bool use);
    // Sets the road source's destination and plans again; done when no path comes of it.
    void RefreshRoute();

    // Clamp(speed² / (2 × 5.36448), 1, 100): the stopping distance at 12 mph per second.
    static float LeadDistance(float targetSpeed);

    aiRoadSteerSource* RoadSource() const;

private:
    // The brain's target obstacle with its speed and heading; false without one.
    bool TargetMotion(aiBrainObstacle& target, float& speed, Vector3& heading) const;

    std::uint16_t m_destinationRoad = kNoRoad;
    std::uint16_t m_entryRoad = kNoRoad;
    Vector3       m_lastToward{0.0f, 0.0f, -1.0f};
};
