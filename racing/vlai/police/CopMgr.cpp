/*
 * Holds the police's shared tables: cars, helicopters, respawn-immune areas and offences, each a
 * fixed array with a count of the entries in use. Cars and helicopters are borrowed pointers, so
 * they have to be removed before they die. An offence noted here can be looked up by a helicopter
 * and passed to CallBackup, which offers the target to cars in table order; the counting methods
 * then tell how many are after it. OffenceLevel grades a car's driving from the roads alone and
 * leaves the tables untouched.
 */
#include "racing/vlai/police/CopMgr.h"

#include "racing/vlai/police/CopController.h"
#include "racing/vlai/police/CopHeli.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>

aiCopController*           aiCopMgr::s_cops[kCops] = {};
int                        aiCopMgr::s_copCount = 0;
aiCopHeli*                 aiCopMgr::s_helicopters[kHelicopters] = {};
int                        aiCopMgr::s_helicopterCount = 0;
aiRespawnImmuneArea aiCopMgr::s_areas[kAreas] = {};
int                        aiCopMgr::s_areaCount = 0;
aiOffenceRecord            aiCopMgr::s_offences[kOffences] = {};
int                        aiCopMgr::s_offenceCount = 0;

// Dropping the counts is enough, since nothing reads past them. No object is deleted, and one that
// is destroyed later is simply not found by its removal.
void aiCopMgr::Reset() { s_copCount = s_helicopterCount = s_areaCount = s_offenceCount = 0; }

bool aiCopMgr::AddCop(aiCopController* cop)
{
    if (s_copCount >= kCops) {
        coreFatalf("aiCopMgr:AddCop - too many cops");
        return false;
    }
    s_cops[s_copCount++] = cop;
    return true;
}

bool aiCopMgr::RemoveCop(aiCopController* cop)
{
    aiCopController** end = s_cops + s_copCount;
    aiCopController** found = std::find(s_cops, end, cop);
    if (found == end)
        return false;
    // Later entries move down one place instead of the last one filling the gap, because
    // CountAttackersBefore and CallBackup depend on the order of the cars.
    std::copy(found + 1, end, found);
    --s_copCount;
    return true;
}

bool aiCopMgr::AddHelicopter(aiCopHeli* helicopter)
{
    if (s_helicopterCount >= kHelicopters) {
        coreErrorf("aiCopMgr:AddCop - too many helicopters");
        return false;
    }
    s_helicopters[s_helicopterCount++] = helicopter;
    return true;
}

bool aiCopMgr::RemoveHelicopter(const aiCopHeli* helicopter)
{
    aiCopHeli** end = s_helicopters + s_helicopterCount;
    aiCopHeli** found = std::find(s_helicopters, end, helicopter);
    if (found == end)
        return false;
    std::copy(found + 1, end, found);
    --s_helicopterCount;
    return true;
}

void aiCopMgr::EachHelicopter(void (aiCopHeli::*operation)())
{
    // The operation must not add or remove helicopters: a removal would move the next one into a
    // slot already passed, and it would miss its turn.
    for (int i = 0; i < s_helicopterCount; ++i)
        (s_helicopters[i]->*operation)();
}

void aiCopMgr::UpdateHelicopters()
{
    // Read once, so that all helicopters fly the same length of time this frame.
    const float dt = datFrameTimer::Seconds();
    for (int i = 0; i < s_helicopterCount; ++i)
        s_helicopters[i]->Frame(dt);
}

void aiCopMgr::ResetHelicopters() { EachHelicopter(&aiCopHeli::Reset); }

void aiCopMgr::DrawHelicopters() { EachHelicopter(&aiCopHeli::DrawBody); }

void aiCopMgr::DrawSearchlights() { EachHelicopter(&aiCopHeli::DrawSearchlight); }

namespace {

// These are compared with what PoliceState returns and have to match its numbering. The tests
// below nest: an attacker also counts as chasing, and a chaser as pursuing.
enum : int { kFollowing = 4, kChasing = 6, kAttacking = 7 };

bool Pursuing(int state) { return state == kFollowing || state == kChasing || state == kAttacking; }
bool Chasing(int state) { return state == kChasing || state == kAttacking; }
bool Attacking(int state) { return state == kAttacking; }

} // namespace

int aiCopMgr::CountPursuers(const aiOffenceRecord& record) { return CountIn(record.target, Pursuing, s_copCount); }

int aiCopMgr::CountAttackers(const aiOffenceRecord& record) { return CountIn(record.target, Attacking, s_copCount); }

int aiCopMgr::CountAttackersBefore(const aiOffenceRecord& record, const aiCopController* controller)
{
    // The table place serves as rank: a car in slot 3 counts attackers in slots 0 to 2. One that
    // is not in the table gets 0.
    const int at = static_cast<int>(std::find(s_cops, s_cops + s_copCount, controller) - s_cops);
    return at < s_copCount ? CountIn(record.target, Attacking, at) : 0;
}

int aiCopMgr::CountChasing(int target) { return CountIn(target, Chasing, s_copCount); }

int aiCopMgr::CountIn(int target, bool (*inState)(int), int end)
{
    int n = 0;
    for (int i = 0; i < end; ++i) {
        const aiCopController& cop = *s_cops[i];
        // A car that is disabled no longer counts, even if it still holds the target.
        n += !cop.CarDisabled() && cop.GetTarget() == target && inState(cop.PoliceState()) ? 1 : 0;
    }
    return n;
}

bool aiCopMgr::AddRespawnImmuneArea(const aiRespawnImmuneArea& area)
{
    if (s_areaCount >= kAreas) {
        coreErrorf("aiCopMgr:AddRespawnImmuneArea - too many areas");
        return false;
    }
    s_areas[s_areaCount++] = area;
    return true;
}

// Height is ignored and the edge counts as inside: with a squared radius of 2500, a point 30 m and
// 40 m off on the two axes is in, and radius becomes 50. Where areas overlap the first one added
// wins. When none is found, radius keeps the caller's value.
const aiRespawnImmuneArea* aiCopMgr::FindImmuneArea(const Vector3& point, float& radius)
{
    for (int i = 0; i < s_areaCount; ++i) {
        const aiRespawnImmuneArea& area = s_areas[i];
        const float dx = area.centre.x - point.x, dz = area.centre.z - point.z;
        if (dx * dx + dz * dz <= area.radius2) {
            radius = std::sqrt(area.radius2);
            return &area;
        }
    }
    return nullptr;
}

bool aiCopMgr::IsOutsideImmuneAreas(const Vector3& point)
{
    float radius = 0.0f;
    return FindImmuneArea(point, radius) == nullptr;
}

void aiCopMgr::NoteOffence(const aiOffenceRecord& record)
{
    for (int i = 0; i < s_offenceCount; ++i)
        if (s_offences[i].target == record.target) {
            // A target has one record, whose level can only rise: a 1 noted after a 3 leaves it at
            // 3.
            s_offences[i].level = std::max(s_offences[i].level, record.level);
            return;
        }
    // With the table full, a new target's offence is dropped without a message.
    if (s_offenceCount < kOffences)
        s_offences[s_offenceCount++] = record;
}

const aiOffenceRecord* aiCopMgr::FindOffence(int target)
{
    for (int i = 0; i < s_offenceCount; ++i)
        if (s_offences[i].target == target)
            return &s_offences[i];
    return nullptr;
}

int aiCopMgr::CallBackup(const aiCopController* excluded, const aiOffenceRecord& record)
{
    // The obstacles the police see number the players first. A call without an excluded car
    // comes from a helicopter.
    if (record.target >= 0 && record.target < VLCONFIG.mLoadedRaceConfig.mNumPlayers)
        if (vlAudioManager* audio = vlAudioManager::GetInstance())
            audio->Say(vlRaceSpeech::kBackup, excluded == nullptr ? 1 : 0);
    // Counting starts at 1, so one place under the limit is taken before any car is asked: a limit
    // of 4 would let three cars join. The return value takes that 1 off again.
    int assigned = 1;
    for (int i = 0; i < s_copCount && assigned < MaxPursuers; ++i) {
        aiCopController* cop = s_cops[i];
        // A cop already on the target counts; one after a worse offender stays with it.
        if (cop == excluded || !cop->CanBackUp(record) || !cop->OfferTarget(record))
            continue;
        ++assigned;
    }
    return assigned - 1;
}

int aiCopMgr::OffenceLevel(const aiOffenceCandidate& candidate, const aiRailNetwork& network, const aiRouter& router)
{
    constexpr float kMph = 0.44704f;
    const int       serious = candidate.player ? 2 : 1;
    const float     speed = candidate.velocity.Mag();
    // Above 44.704 m/s a player gets 4 and another car 3; above 26.8224 m/s they get 2 and 1.
    // Speed is judged first, so fast cars need no road lookup.
    if (speed > 100.0f * kMph)
        return serious + 2;
    if (speed > 60.0f * kMph)
        return serious;
    const int     railIndex = router.NearestRail(candidate.position);
    const aiRail* rail = network.GetRail(railIndex);
    const aiRoad* road = rail != nullptr ? network.GetRoad(rail->road) : nullptr;
    if (road == nullptr)
        return 0;
    // A nonzero edge result is an offence whatever the road's kind or the car's direction.
    if (network.EdgeTest(rail->road, candidate.position) != 0)
        return serious;
    Vector3 point, tangent;
    network.RailPoint(railIndex, network.ProjectOnRail(railIndex, candidate.position), point, tangent);
    const bool onRail = aiGround::Distance(point, candidate.position) < 10.0f;
    switch (road->kind) {
    case aiRoad::kStreet:
    case aiRoad::kFreeway: {
        if (!onRail)
            return 0;
        // A missing node adds nothing to the lane direction; with both missing the product is 0
        // and no offence is found. For lanes summing to (0, 0, 2), a car driving along them has
        // backward (0, 0, -1), giving -2 and level 0; one facing the other way gives 2 and is an
        // offence.
        const aiRailNode* start = network.GetNode(rail->startNode);
        const aiRailNode* end = network.GetNode(rail->endNode);
        const Vector3 lanes = (start != nullptr ? start->direction : VEC3_ZERO) + (end != nullptr ? end->direction : VEC3_ZERO);
        // The backward axis along the lanes: the car drives against them.
        return aiGround::Dot(lanes, candidate.backward) <= 0.0f ? 0 : serious;
    }
    case aiRoad::kOther: return onRail ? serious : 0;
    default: return 0;
    }
}
