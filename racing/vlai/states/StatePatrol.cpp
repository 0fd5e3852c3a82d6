/*
 * Drives a car lane by lane along the rail network, with the current lane held in m_rail.
 * FollowRail calls Update first, which moves m_rail on near the lane's end node, and then builds
 * the target from the lane, a stop at its end and the nearest car in the way. aiStatePatrol picks
 * the next lane at random, while aiStatePatrolRoute picks the one leading towards the brain's
 * route point and advances the route as it goes. An m_rail of kNone means there is no lane to
 * follow.
 */
#include "racing/vlai/states/StatePatrol.h"

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLookAhead = 7.5f;
constexpr float kArrival = 10.0f;
constexpr float kFollowGap = 5.0f;
constexpr float kMinimumCruise = 13.4112f;   // 30 mph
constexpr float kMaximumCruise = 20.1168f;   // 45 mph

// Squared and without height, so callers compare it with squared limits and a slope does not delay
// arrival.
float GroundDistance2(const Vector3& a, const Vector3& b)
{
    const Vector3 d = aiGround::Flat(b - a);
    return aiGround::Dot(d, d);
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

aiRailNetwork*  aiStatePatrol::Network() const { return m_brain.World().network; }
const aiRouter* aiStatePatrol::Router() const { return m_brain.World().router; }

void aiStatePatrol::PickStartRail()
{
    if (Network() == nullptr || Router() == nullptr)
        return;
    const Vector3& car = m_brain.Car().position;
    const aiRail*  nearest = Network()->GetRail(Router()->NearestRail(car));
    if (nearest == nullptr)
        return;
    // The nearest rail is the fallback: it stays if the loop finds no open lane with a start node
    // on the same road.
    m_rail = static_cast<std::uint16_t>(Router()->NearestRail(car));
    const aiRoad* road = Network()->GetRoad(nearest->road);
    if (road == nullptr)
        return;
    float best = 999999.0f;
    for (const std::uint16_t index : road->rails) {
        const aiRail*     rail = Network()->GetRail(index);
        const aiRailNode* start = rail != nullptr ? Network()->GetNode(rail->startNode) : nullptr;
        if (start == nullptr || (rail->flags & (aiRail::kRestricted | aiRail::kClosed)) != 0)
            continue;
        const float d2 = (start->position - car).Mag2();
        // Squared metres, so the starting limit of 999999 reaches about 1000 m.
        if (d2 < best) {
            best = d2;
            m_rail = index;
        }
    }
}

bool aiStatePatrol::Update()
{
    const aiRail*     rail = Network() != nullptr ? Network()->GetRail(m_rail) : nullptr;
    const aiRailNode* end = rail != nullptr ? Network()->GetNode(rail->endNode) : nullptr;
    if (end == nullptr)
        return false;
    const aiBrainCar& car = m_brain.Car();
    const float       d2 = GroundDistance2(car.position, end->position);
    // Farther than 10 m from the end node the lane is kept, and true means there is still
    // something to follow.
    if (d2 > kArrival * kArrival)
        return true;
    if (end->railCount == 0) {
        m_rail = kNone;
        return false;
    }
    // At a stop node the lane changes only within 4 m and at 13.4 m/s or less.
    if ((end->flags & aiRailNode::kStop) != 0 && (d2 > 16.0f || car.speed > kMinimumCruise))
        return true;
    const std::uint32_t bits = static_cast<std::uint32_t>(coreRand()) & 0xFFu;
    // Scales 0..255 to an index below railCount: with 3 rails, 200 gives 600 >> 8 = 2 and 255 also
    // gives 2. The rails leaving a node must therefore have consecutive indices from firstRail.
    m_rail = static_cast<std::uint16_t>(end->firstRail + ((bits * end->railCount) >> 8));
    return true;
}

// Needs a network and a valid m_rail, as it checks neither.
void aiStatePatrol::OnRail(const Vector3& p, Vector3& point, Vector3& tangent) const
{
    Network()->RailPoint(m_rail, Network()->ProjectOnRail(m_rail, p), point, tangent);
    tangent.Normalize();
}

bool aiStatePatrol::FollowRail(aiSteerTarget& target)
{
    if (!Update())
        return false;
    // Looked up after Update, which may have just moved m_rail to another lane.
    const aiRail*     rail = Network()->GetRail(m_rail);
    const aiRailNode* end = Network()->GetNode(rail->endNode);
    const aiBrainCar& car = m_brain.Car();
    const bool        stop = (end->flags & aiRailNode::kStop) != 0;
    const Vector3     toEnd = end->position - car.position;
    const float       distance = toEnd.Mag();
    // On top of the node u stays zero, and the obstacle loop then skips every car because none
    // lies ahead.
    Vector3           u = distance > 0.001f ? toEnd * (1.0f / distance) : VEC3_ZERO;

    if (distance > kLookAhead) {
        // Steps 7.5 m straight towards the end node and projects that point onto the rail, so the
        // car follows a curve instead of cutting across it. u then points at the projected point,
        // the way the car will really go.
        OnRail(car.position + toEnd * (kLookAhead / distance), target.position, target.direction);
        u = target.position - car.position;
        u.Normalize();
    } else {
        target.position = end->position;
        target.direction = end->direction;
        // Aims half a car length plus 2 m short of the node, which leaves the nose 2 m before it.
        if (stop)
            target.position = target.position - end->direction * (car.halfLength + 2.0f);
    }

    const float railSpeed = static_cast<float>(rail->speed) / 10.0f;
    // Slows from 60 m before a stop node and asks for 0 inside 15 m. Elsewhere a rail->speed of
    // 150 gives 15 + 1.34 = 16.34, within the cruise limits.
    if (stop && distance < 60.0f)
        target.speed = distance < 2.0f * kLookAhead ? 0.0f : std::min(railSpeed, 45.0f) * 0.22352f;
    else
        target.speed = std::clamp(railSpeed + 1.34112f, kMinimumCruise, kMaximumCruise);

    const aiBrainObstacle* obstacles = nullptr;
    const int              count = m_brain.Owner() != nullptr ? m_brain.Owner()->NearbyObstacles(obstacles) : 0;
    const aiBrainObstacle* followed = nullptr;
    // Cars beyond 25 m are ignored, and best shrinks with each match so that the nearest one is
    // followed.
    float                  best = (kFollowGap + 20.0f) * (kFollowGap + 20.0f);
    for (int i = 0; i < count; ++i) {
        const aiBrainObstacle& other = obstacles[i];
        const Vector3          offset = aiGround::Flat(other.position - car.position);
        const float            d2 = aiGround::Dot(offset, offset);
        if (d2 >= best || aiGround::Dot(offset, u) <= 0.0f)
            continue;
        const float a = std::fabs(aiGround::Dot(u, other.forward));
        // Blends the other car's half width and half length by its angle to the path. With halves
        // of 1 and 2.5 m and an own half width of 1 m, a parallel car blocks within 3 m of the
        // path and a crosswise one within 4.5 m.
        const float reach = other.halfWidth * a + other.halfLength * (1.0f - a) + car.halfWidth + 1.0f;
        if (std::fabs(aiGround::Cross2(offset, u)) >= reach)
            continue;
        best = d2;
        followed = &other;
    }
    if (followed != nullptr) {
        // Replaces the target and speed chosen above, stop nodes included. The aim leaves 5 m
        // between the bumpers, and a car facing the other way brings this one to a halt.
        OnRail(followed->position - u * (car.halfLength + followed->halfLength + kFollowGap), target.position,
               target.direction);
        target.speed = aiGround::Dot(followed->forward, car.forward) < 0.0f ? 0.0f : followed->velocity.Mag();
    }
    return true;
}

bool aiStatePatrolRoute::PatrolPoint(Vector3& point) const
{
    point = VEC3_ZERO;
    const aiPathGraph* route = m_brain.World().route;
    // Intersections are looked up as roads, so the route's current intersection serves as a road
    // index.
    const aiRoad*      road = route != nullptr && Network() != nullptr ? Network()->GetRoad(route->CurrentIntersection()) : nullptr;
    if (road == nullptr)
        return false;
    point = {road->centreX, 0.0f, road->centreZ};
    return true;
}

void aiStatePatrolRoute::Enter()
{
    done = 0;
    // Advance before asking for the route point, so the lanes below are measured against the new
    // one.
    if (m_brain.World().route != nullptr)
        m_brain.World().route->AdvanceCurrentIsect(nullptr);
    Vector3 point = VEC3_ZERO;
    m_brain.GetRoutePoint(point);   // a failed query leaves the point where it was
    if (Network() == nullptr || Router() == nullptr)
        return;
    const aiRail* nearest = Network()->GetRail(Router()->NearestRail(m_brain.Car().position));
    const aiRoad* road = nearest != nullptr ? Network()->GetRoad(nearest->road) : nullptr;
    if (road == nullptr)
        return;
    float best = 999999.0f;   // unreachable lanes measure 3.4e38 and never win
    m_rail = kNone;
    for (const std::uint16_t index : road->rails) {
        const aiRail* lane = Network()->GetRail(index);
        if (lane == nullptr || (lane->flags & (aiRail::kRestricted | aiRail::kClosed)) != 0)
            continue;
        const aiRailNode* end = Network()->GetNode(lane->endNode);
        for (int i = 0; end != nullptr && i < end->railCount; ++i) {
            const std::uint16_t leaving = Network()->NextRailFromNode(lane->endNode, i);
            const float         d = Router()->RailDistanceToPoint(leaving, point);
            if (d < best) {
                best = d;
                // Stores the lane that leaves the end node, not the one the car is on, so the
                // drive starts towards the junction exit with the shortest way to the point.
                m_rail = leaving;
            }
        }
    }
}

// Returns false so that Update can end the patrol in one statement; with m_rail at kNone later
// calls find no lane.
bool aiStatePatrolRoute::EndRoute()
{
    m_rail = kNone;
    return false;
}

bool aiStatePatrolRoute::Update()
{
    // The router is checked here for the whole method and for ChangeLane, which use it unchecked.
    const aiRail*     rail = Network() != nullptr && Router() != nullptr ? Network()->GetRail(m_rail) : nullptr;
    const aiRailNode* end = rail != nullptr ? Network()->GetNode(rail->endNode) : nullptr;
    if (end == nullptr)
        return false;
    const aiBrainCar& car = m_brain.Car();
    if (GroundDistance2(car.position, end->position) > kArrival * kArrival)
        return true;
    if (end->railCount == 0)
        return EndRoute();
    // Holds the lane while the car still moves towards the stop node; at a standstill the product
    // is 0 and the next lane is chosen.
    if ((end->flags & aiRailNode::kStop) != 0 && Dot(car.velocity, end->position - car.position) > 0.0f)
        return true;

    Vector3       point;
    std::uint16_t next = kNone;
    if (!m_brain.GetRoutePoint(point) || !Router()->NextRailTowards(m_rail, point, next))
        return EndRoute();
    const aiRail* picked = Network()->GetRail(next);
    // Looks one lane past the picked one. If that lane belongs to another road whose radius covers
    // the route point, the car is about to reach the point, so the route advances now and the lane
    // is chosen again for the following point.
    const aiRail* after = picked != nullptr ? Network()->GetRail(Network()->NextRailFromNode(picked->endNode, 0)) : nullptr;
    const aiRoad* otherRoad = after != nullptr && after->road != picked->road ? Network()->GetRoad(after->road) : nullptr;
    if (otherRoad != nullptr &&
        GroundDistance2(point, {otherRoad->centreX, 0.0f, otherRoad->centreZ}) < otherRoad->radius * otherRoad->radius) {
        coreDisplayf("advance route...");
        aiPathGraph* route = m_brain.World().route;
        if (route == nullptr)
            return false;
        route->AdvanceCurrentIsect(nullptr);
        // The choice starts from m_rail again, which is still the old lane; no further point or no
        // way to it ends the patrol.
        if (!m_brain.GetRoutePoint(point) || !Router()->NextRailTowards(m_rail, point, next))
            return EndRoute();
    }
    // Set before ChangeLane, which overwrites it only when a neighbouring lane is shorter.
    m_rail = next;
    ChangeLane(next, point);
    return true;
}

void aiStatePatrolRoute::ChangeLane(std::uint16_t lane, const Vector3& point)
{
    const aiRail* rail = Network()->GetRail(lane);
    const aiRoad* road = rail != nullptr ? Network()->GetRoad(rail->road) : nullptr;
    if (rail == nullptr || road == nullptr || road->kind == aiRoad::kIntersection ||
        (rail->side[0] == kNone && rail->side[1] == kNone))
        return;
    float best = Router()->RailDistanceToPoint(lane, point);
    // Within 100 m of the point the car stays in its lane.
    if (best <= 100.0f)
        return;
    const auto side = [&](std::uint16_t index, int which) {
        const aiRail* r = Network()->GetRail(index);
        return r != nullptr ? r->side[which] : kNone;
    };
    // Collects up to two other lanes, looking two lanes over when one side is empty. With lanes
    // 10, 11 and 12 side by side, lane 10 gets 12 and 11, lane 11 gets 10 and 12, and lane 12 gets
    // 11 and 10.
    const std::uint16_t a = rail->side[0] != kNone ? rail->side[0] : side(rail->side[1], 1);
    const std::uint16_t b = rail->side[1] != kNone ? rail->side[1] : side(a, 0);
    for (const std::uint16_t candidate : {a, b}) {
        // On a two-lane road one candidate can be kNone, which is skipped here.
        if (Network()->GetRail(candidate) == nullptr)
            continue;
        const float d = Router()->RailDistanceToPoint(candidate, point);
        // Strictly shorter, so a tie keeps the current lane and avoids a needless change.
        if (d < best) {
            best = d;
            m_rail = candidate;
        }
    }
}
