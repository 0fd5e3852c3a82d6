#pragma once
// aiStatePatrol: cruises the city's lanes. Entering picks the lane of the nearest road whose start
// lies nearest the car (never a restricted or closed one); each step steers 7.5 m ahead along the
// lane, at the lane's speed held to 30..45 mph, creeps up to a stop node and leaves it only when
// within 4 m and slower than 30 mph, then draws the next lane from the shared generator. It keeps
// 5 m behind an obstacle ahead in its way, stopping for one that comes towards it. A node without
// leaving lanes ends the patrol (lane none, no target). Without a network or router in the
// brain's world the state offers nothing.
//
// aiStatePatrolRoute ("PatrolRoute") steers the same way but picks its lanes towards the brain's
// route point (GetRoutePoint) with the city's router, advancing the route at the intersection
// nearest the point and moving to a strictly nearer side lane while more than 100 m away. A lane
// the router cannot continue, or a route point the brain cannot give, ends the route (lane none,
// no target). Main thread only.

#include "racing/vlai/states/State.h"

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class aiRailNetwork;
class aiRouter;

class aiStatePatrol : public aiState {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;

    using aiState::aiState;

    void        Enter() override { PickStartRail(); }
    bool        GetTarget(aiSteerTarget& target) override { return FollowRail(target); }
    const char* GetName() const override { return "Patrol"; }
    bool        IsFreeDriving() const override { return true; }
    // AdvanceRail: false once the patrol has ended.
    bool        Update() override;

    std::uint16_t Rail() const { return m_rail; }
    void          SetRail(std::uint16_t rail) { m_rail = rail; }

protected:
    // The lane steering shared with the lane-route patrol: calls Update first.
    bool FollowRail(aiSteerTarget& target);
    aiRailNetwork* Network() const;
    const aiRouter* Router() const;

    std::uint16_t m_rail = kNone;

private:
    void PickStartRail();
    // The point and unit tangent of the current lane nearest p.
    void OnRail(const Vector3& p, Vector3& point, Vector3& tangent) const;
};

class aiStatePatrolRoute : public aiStatePatrol {
public:
    using aiStatePatrol::aiStatePatrol;

    void        Enter() override;
    const char* GetName() const override { return "PatrolRoute"; }
    // AdvanceRoute: false once the patrol route has ended.
    bool        Update() override;

    // The brain's route's current intersection centre at height 0; false (zero) without one.
    bool PatrolPoint(Vector3& point) const;

private:
    bool EndRoute();
    void ChangeLane(std::uint16_t lane, const Vector3& point);
};
