// The battle controllers' escape: off a freeway, round a target above the car, out of a stuck
// place.

#include "racing/vlai/controllers/BattleController.h"

#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float kFreewayEscape = 8.0f, kAboveEscape = 6.0f, kStuckEscape = 17.0f;
constexpr float kAboveRange = 50.0f, kAboveHeight = 2.5f, kAboveSlope = 0.5f;
constexpr float kProbeStep = 0.48332196f;   // a thirteenth of a turn

} // namespace

// Picks an escape goal, steers at it and counts the timer down. Freeway mode goes first and
// bypasses Escaping, so neither a high target nor a stuck car can start an escape while it lasts.
// The timer is set to 8 s again on each frame a freeway is the nearest road, so it starts to run
// out only once another road is nearer.
void aiBattleController::UpdateEscape()
{
    const Vector3        me = Car().position;
    const aiRouter*      router = World().router;
    const aiRailNetwork* network = World().network;
    const aiRoad* road = router != nullptr && network != nullptr ? network->GetRoad(router->NearestRoad(me, FLT_MAX)) : nullptr;
    if (road != nullptr && road->kind == aiRoad::kFreeway) {
        m_escapeTimer = kFreewayEscape;
        m_freeway = 1;
    }
    if (m_freeway != 0) {
        if (road != nullptr)
            LeaveFreeway(*road, me);
    } else if (!Escaping(me)) {
        return;
    }
    SteerToEscapeGoal(me);
    m_escapeTimer -= Frame().dt;
    if (m_escapeTimer <= 0.0f)
        m_targetAbove = m_freeway = 0;
}

void aiBattleController::LeaveFreeway(const aiRoad& freeway, const Vector3& me)
{
    // The goal keeps the car's own height, so the steering direction is level. The network needs
    // no null test because the road was read from it.
    for (std::uint16_t index : freeway.neighbours)
        if (const aiRoad* street = World().network->GetRoad(index); street != nullptr && street->kind != aiRoad::kFreeway)
            m_escapeGoal = {street->centreX, me.y, street->centreZ};
}

bool aiBattleController::Escaping(const Vector3& me)
{
    bool    justAbove = false;
    Vector3 target;
    if (m_escapeTimer <= 0.0f && TargetPosition(target)) {
        const float ground = std::sqrt((target.x - me.x) * (target.x - me.x) + (target.z - me.z) * (target.z - me.z));
        // A target 4 m up and 6 m away passes, as 4 exceeds both 2.5 and 3; at 10 m away the slope
        // bar is 5 and it fails.
        const float rise = target.y - me.y;
        // rise / ground > 0.5, without dividing for a target straight above.
        if (ground < kAboveRange && rise > kAboveHeight && rise > kAboveSlope * ground) {
            m_escapeTimer = kAboveEscape;
            m_targetAbove = 1;
            justAbove = true;
        }
    }
    if (m_escapeTimer <= 0.0f && Owner() != nullptr && Owner()->CarStuck())
        m_escapeTimer = kStuckEscape;
    if (m_escapeTimer <= 0.0f)
        return false;
    // A target-above escape probes once, on its first frame, and holds that goal; a stuck escape
    // probes anew each frame from wherever the car has got to.
    if (m_targetAbove == 0 || justAbove)
        m_escapeGoal = OpenDirection(me);
    return true;
}

Vector3 aiBattleController::OpenDirection(const Vector3& me)
{
    const Vector3 origin = me + Vector3{0.0f, 1.0f, 0.0f};
    float         best = -1e8f;
    Vector3       goal = VEC3_ZERO;
    for (int i = 0; i < kProbes; ++i) {
        const float   a = static_cast<float>(i) * kProbeStep;
        const Vector3 direction{std::cos(a), 0.0f, std::sin(a)};
        float         fraction = 1.0f;
        Vector3       normal = VEC3_ZERO;
        float         score = kProbeLength;
        if (Owner() != nullptr && Owner()->Probe(origin, origin + direction * kProbeLength, kProbeMask, fraction, normal)) {
            const bool ramp = m_targetAbove != 0 && normal.y > 0.5f && normal.y < 0.91f;
            // A hit at 0.2 of the way scores 30 as a wall but 270 as a ramp, so in target-above
            // mode a near ramp beats even an open direction's 150.
            score = ramp ? 2.0f * kProbeLength - kProbeLength * fraction : kProbeLength * fraction;
        }
        if (score > best) {
            best = score;
            goal = origin + direction * score;
        }
    }
    return goal;
}

void aiBattleController::SteerToEscapeGoal(const Vector3& me)
{
    const Vector3 toward = m_escapeGoal - me;
    const float   length = toward.Mag();
    SteerAt(m_escapeGoal, length > 0.0f ? toward * (1.0f / length) : VEC3_ZERO);
}
