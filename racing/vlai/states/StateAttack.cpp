/*
 * Turns the target's position, velocity and heading into one steering target per query. The cases
 * run in a fixed order (police stop, head-on, police offsets, ram or fishtail, pursuit) and the
 * first that returns wins, so a head-on target overrides the ram bits. Enter draws the offset
 * length once, which keeps it steady through the manoeuvre.
 */
#include "racing/vlai/states/StateAttack.h"

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/states/StateRace.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/zel/src/core/Random.h"

#include <cmath>

namespace {

constexpr float kMph = 0.44704f;

bool Bit(int argument, int value) { return (argument & value) != 0; }

} // namespace

void aiStateAttack::Enter()
{
    done = 0;
    m_offsetLength = Bit(argument, 16) ? 5.0f + 10.0f * static_cast<float>(coreRand()) / 32768.0f : 1.0f;
}

bool aiStateAttack::GetTarget(aiSteerTarget& out)
{
    using namespace aiGround;
    aiBrainOwner*   owner = m_brain.Owner();
    aiBrainObstacle t;
    if (!m_brain.TargetObstacle(t))
        return false;
    const aiBrainCar& car = m_brain.Car();
    const float       w = t.velocity.Mag();
    // Below 1 m/s the velocity gives no usable direction, so the forward axis stands in and
    // nothing divides by 0.
    const Vector3     dir = w >= 1.0f ? t.velocity * (1.0f / w) : t.forward;
    const Vector3     toT = Unit(t.position - car.position);
    const float       dist = Distance(car.position, t.position);
    float             c = Dot(dir, car.forward);
    const Vector3     side{dir.z, 0.0f, -dir.x};

    aiSteerTarget race;
    const bool    raceSteering = m_brain.kind == aiBrain::kRacer && m_brain.RaceState().GetTarget(race);

    const bool policeOnPlayer = m_brain.kind == aiBrain::kCop && t.type == 0;
    // The limit is about 14.1 m. A slow target ends the query without a steering target; a faster
    // one is still pursued below.
    if ((Bit(argument, 32) || Bit(argument, 64)) && dist * dist < 200.0f) {
        if (w < 10.0f) {
            if (policeOnPlayer)
                owner->OnPoliceEvent(aiBrainOwner::kPoliceDetain);
            return false;
        }
        if (policeOnPlayer)
            owner->OnPoliceEvent(aiBrainOwner::kPoliceWarning);
    }

    if (c < -0.1f) {   // head-on: meet the target where it will be
        const float k = car.speed * 0.25f + w;
        // With both speeds at 20, k is 25 and f 0.8: straight head-on at 100 m the aim lies 80 m
        // ahead of the target and 5 m aside. The test avoids dividing by almost 0.
        const float f = k > 0.1f ? w / k : k;
        out.position = t.position + dir * (-f * c * dist) + side * (dist * 0.05f);
        const float ahead = (out.position - car.position).Mag();
        out.speed = ahead < 50.0f ? 2.0f * ahead * kMph : 100.0f * kMph;
        out.direction = dir;
        return true;
    }

    if (Bit(argument, 4) || Bit(argument, 16) || Bit(argument, 256)) {
        out.position = t.position + dir * (m_offsetLength * 0.5f);
        if (Cross2(toT, dir) > 0.0f)   // the other side of the target's way: the offset mirrors
            c = -c;
        if (Dot(toT, dir) >= 0.0f) {   // behind the target
            out.position = out.position + side * (2.0f * c);
            out.speed = aiSteerTarget::kNoSpeedLimit;
        } else if (Bit(argument, 4)) {
            out.speed = 0.0f;
        } else if (Bit(argument, 256)) {
            out.speed = 0.0f;
            out.position = out.position + side * (2.0f * c);
        } else {
            out.speed = w;
        }
        // Bit 16 ends up m_offsetLength ahead in total, 5 to 15 m; the other bits add 50 m.
        out.position = out.position + dir * (Bit(argument, 16) ? m_offsetLength * 0.5f : 50.0f);
        out.direction = dir;
        return true;
    }

    const bool fishtail = Bit(argument, 8);
    if (fishtail || Bit(argument, 2)) {
        const int target = m_brain.GetTarget();
        // Set before the race line check, so WantsToEnd is current even when no target is
        // returned.
        m_finished = (fishtail ? !m_brain.TestFishtail(target) : !m_brain.TestRam(target)) ? 1 : 0;
        if (!raceSteering)
            return false;
        Vector3 n = LeftNormal(Unit(race.position - car.position));
        // Turns the normal towards the target's side, which puts the aim beyond the target and
        // steers the car into it.
        if (Dot(n, toT) < 0.0f)
            n = -n;
        out.position = fishtail ? t.position + n * 10.0f + dir * 3.0f : t.position + n * 8.0f + dir * 2.0f;
        out.direction = Unit(out.position - car.position);
        out.speed = 300.0f * kMph;
        return true;
    }

    out.position = t.position + t.velocity;
    out.direction = t.forward;
    out.direction.Normalize();
    // A car already in front stops and lets the target come.
    out.speed = Dot(toT, dir) < -0.1f ? 0.0f : aiSteerTarget::kNoSpeedLimit;
    return true;
}
