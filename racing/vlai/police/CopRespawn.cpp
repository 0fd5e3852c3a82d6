// The police car's respawn near a player: a free car that may respawn reappears on a rail of
// the roads round a player, ahead of it when it drives fast, far enough away not to be seen
// appearing, and chases it.

#include "racing/vlai/police/CopController.h"

#include "racing/vlai/police/CopMgr.h"

#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/zel/src/core/Random.h"

#include <cmath>

namespace {

constexpr float kRespawnDistance2 = 300.0f * 300.0f;
constexpr float kConeSpeed = 26.8224f;        // 60 mph: slower players may be met from any side
// The square of kConeSpeed, so at 60 mph the least cosine is 0.707 (45 degrees to either side); at
// 50 m/s it is 50 / sqrt(2500 + 719.4) = 0.881, about 28 degrees.
constexpr float kConeSoftness = 719.4411f;    // v / sqrt(v² + this): the cone narrows with speed
constexpr float kRespawnSpeed = 53.6448f;     // 120 mph
constexpr int   kSearchDepth = 2;
constexpr float kSpawnLift = 0.05f;

bool RespawnRoad(const aiRailNetwork& network, const aiRoad& road)
{
    if (road.kind != aiRoad::kStreet && road.kind != aiRoad::kFreeway)
        return false;
    for (std::uint16_t rail : road.rails)
        if (const aiRail* r = network.GetRail(rail); r != nullptr && !r->IsClosed())
            return true;
    return false;
}

} // namespace

// Searches depth-first through neighbouring roads: depth 2 reaches three rings, and the starting
// road is scored only if a neighbour leads back to it. Roads are not marked as visited; all
// branches share one best score and one budget, which bounds the rails looked at.
void aiCopController::FindSpawnRail(int depth, std::uint16_t road, SpawnSearch& search) const
{
    const aiRailNetwork& network = *World().network;
    const aiRouter&      router = *World().router;
    const aiRoad*        from = network.GetRoad(road);
    if (from == nullptr)
        return;
    for (std::uint16_t neighbourIndex : from->neighbours) {
        const aiRoad* neighbour = network.GetRoad(neighbourIndex);
        if (neighbour == nullptr)
            continue;
        const Vector3 centre{neighbour->centreX, 0.0f, neighbour->centreZ};
        const Vector3 towards = aiGround::Unit(centre - search.player);
        // Without a cone each road counts as straight ahead and the score is the plain distance;
        // with one, a is the cosine between the player's heading and the road's centre.
        const float   a = search.minAlignment < 0.0f ? 1.0f : aiGround::Dot(towards, search.heading);
        // A road outside the cone is not searched through either. The negated test also drops a
        // NaN, and what passes is positive, as the division below needs.
        if (!(a > search.minAlignment))
            continue;
        for (std::uint16_t railIndex : neighbour->rails) {
            const aiRail* rail = network.GetRail(railIndex);
            if (rail == nullptr || rail->IsClosed())
                continue;
            if (search.budget <= 0)
                return;
            // Paid before the distance and area checks, so rails refused there use up budget too;
            // closed ones do not.
            --search.budget;
            const aiRailNode* start = network.GetNode(rail->startNode);
            if (start == nullptr || (start->position - search.player).Mag2() <= kRespawnDistance2 ||
                !aiCopMgr::IsOutsideImmuneAreas(start->position))
                continue;
            // Dividing by the cosine favours roads straight ahead: 400 m at 1.0 scores 400 and
            // beats 380 m at 0.9, which scores 422.
            const float score = router.RailDistanceToPoint(railIndex, search.player) / a;
            if (score < search.bestScore) {
                search.bestScore = score;
                search.bestRail = railIndex;
            }
        }
        if (depth > 0)
            FindSpawnRail(depth - 1, neighbourIndex, search);
    }
}

// Each refusal comes before ResetCar, so false leaves the car, its target and its state as they
// were.
bool aiCopController::TryRespawn()
{
    aiBrainOwner*        owner = Owner();
    const aiRailNetwork* network = World().network;
    const aiRouter*      router = World().router;
    const int            players = owner != nullptr ? owner->PlayerCount() : 0;
    if (m_behaviour.respawn == 0 || network == nullptr || router == nullptr || players <= 0)
        return false;
    const int       chosen = players > 1 ? coreRand() % players : 0;
    aiBrainObstacle player;
    // A car within 300 m of the chosen player stays where it is; no other player is tried.
    if (!owner->Obstacle(chosen, player) || (player.position - owner->CarMatrix().d).Mag2() < kRespawnDistance2 ||
        !aiCopMgr::IsOutsideImmuneAreas(player.position))
        return false;

    SpawnSearch search;
    search.player = player.position;
    search.heading = aiGround::Unit(player.forward);
    const float v = player.velocity.Mag();
    search.minAlignment = v >= kConeSpeed ? v / std::sqrt(v * v + kConeSoftness) : -1.0f;
    const aiRail* nearest = network->GetRail(router->NearestRail(player.position));
    const aiRoad* road = nearest != nullptr ? network->GetRoad(nearest->road) : nullptr;
    if (road == nullptr || !RespawnRoad(*network, *road))
        return false;
    FindSpawnRail(kSearchDepth, nearest->road, search);
    const aiRail*     rail = network->GetRail(search.bestRail);
    const aiRailNode* start = rail != nullptr ? network->GetNode(rail->startNode) : nullptr;
    const aiRailNode* end = rail != nullptr ? network->GetNode(rail->endNode) : nullptr;
    if (start == nullptr || end == nullptr)
        return false;

    // Nodes at the same ground point give no direction, so the start node's own stands in; with
    // neither, the car could not be faced.
    Vector3 along = aiGround::Unit(end->position - start->position);
    if (along.Mag2() == 0.0f)
        along = aiGround::Unit(start->direction);
    if (along.Mag2() == 0.0f)
        return false;
    Vector3 at = start->position;
    // When no ground is found the node's own height stays.
    if (float height = 0.0f; owner->GroundHeight(at.x, at.z, height))
        at.y = height + kSpawnLift;
    Matrix34 pose;
    pose.Identity();
    pose.LookAt(at, at + along);
    owner->ResetCar();
    // The car faces along -c, so the negative factor sends it forwards, towards the rail's end.
    Teleport(pose, pose.c * -kRespawnSpeed);
    m_target = chosen;
    m_policeState = kRespawnPursuit;
    SetState(kChase, 0);
    m_timeOnTarget = 0.0f;
    return true;
}
