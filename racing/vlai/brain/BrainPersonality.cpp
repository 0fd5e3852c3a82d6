// The brain's personality dispatch, power-up use and race-line velocity correction.

#include "racing/vlai/brain/Brain.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>

using namespace aiGround;

namespace {

// Squared so that the range test can compare Mag2 without taking a root.
constexpr float kPersonalityRange2 = 50.0f * 50.0f;

// Whether a personality byte concerns another car: players take -2 or -5, opponents -3, -5 or
// their own index.
bool Concerns(std::int8_t b, const aiBrainOther& other)
{
    if (other.isPlayer)
        return b == aiBrain::kPlayers || b == aiBrain::kBoth;
    // Opponents also match by index, so a byte of 3 singles out the opponent with index 3; a
    // player is never matched that way.
    return b == aiBrain::kOpponents || b == aiBrain::kBoth || b == other.index;
}

} // namespace

// Returns a velocity change for the caller to add; zero whenever no correction applies.
Vector3 aiBrain::PostUpdate(const aiBrainCar& car, float dt)
{
    if (m_velocityCorrection == 0 || !m_raceLine.Valid())
        return VEC3_ZERO;
    const float e = -m_raceLine.DistanceFromSegment(car.position);
    Vector3     n;
    if (e <= 0.2f || !m_raceLine.BoundaryNormal(car.position, n))
        return VEC3_ZERO;
    // The normal points back into the corridor, so the negated dot product is the speed outwards;
    // a car already returning is left alone.
    const float out = -(n.x * car.velocity.x + n.z * car.velocity.z);
    if (out <= 0.0f)
        return VEC3_ZERO;
    // Ramps from 0 at 0.2 m outside to 1 at 5 m, since 0.20833333 is 1 / 4.8.
    const float k = std::clamp((e - 0.2f) * 0.20833333f, 0.0f, 1.0f);
    // Removes 5% to 45% of the outward speed, capped by an acceleration of m_correctionStrength g.
    // At 2.6 m out, k is 0.5 and the share 0.25, so 4 m/s outwards asks for 1 m/s; at dt 1/60 and
    // strength 2 the cap allows only about 0.33.
    const float delta = std::min((0.4f * k + 0.05f) * out, dt * m_correctionStrength * 9.8f);
    coreDisplayf("velCorrection %f", static_cast<double>(delta));
    return n * delta;
}

// The result says whether an aimed power-up may be considered against this car, not whether a
// manoeuvre started. The tries are independent of one another and their results are ignored.
bool aiBrain::PersonalityAt(const aiBrainCar& car, const aiBrainOther& other)
{
    if (other.shielded || Flat(other.position - car.position).Mag2() >= kPersonalityRange2)
        return false;
    // A ram byte of -5 means opponents only.
    const std::int8_t ram = m_personality[kRam];
    if (other.isPlayer ? ram == kPlayers : Concerns(ram, other))
        TryRam(other.index);
    if (Concerns(m_personality[kFishtail], other))
        TryFishtail(other.index);
    if (Concerns(m_personality[kBlockPersonality], other))
        TryBlock(other.index);
    if (Concerns(m_personality[kAvoidSlipstream], other))
        TryAvoidSlipstream(other.index);
    if (Concerns(m_personality[kAttackCops], other))
        TryAttackCops(other.index);
    // Team mates still get the tries above, but no aimed power-up.
    return !other.sameTeam;
}

void aiBrain::PersonalityThink(const aiBrainCar& car, const aiBrainFrame& frame, const aiBrainOther* others, int count)
{
    m_burnout = 0;
    if (m_activePersonality != kNoPersonality) {
        const bool ended = m_current != nullptr && m_current->WantsToEnd();
        // The timer runs down only while the state has not asked to end.
        if (ended || (m_personalityTimer -= frame.dt) < 0.0f)
            ClearPersonality();
        // Also taken in the think that ends a personality, so a new one starts in the next think
        // at the earliest.
        return;
    }
    if (frame.raceTime > 5.0f) {
        for (int i = 0; i < count; ++i) {
            const aiBrainOther& other = others[i];
            const bool directed = other.isPlayer ? HasPlayerPersonality() : HasOpponentPersonality();
            if (!directed || !PersonalityAt(car, other))
                continue;
            const int side = AimedPowerUp(car, other.position);
            if (side != 0)
                EnterPersonality(side < 0 ? kFireForward : kFireBackwards, 0.0f, other.index);
        }
    }
    if (m_personality[kTurbo] != kNever)
        TryUseTurbo();
    if (m_personality[kNitro] == kFlagOn)
        TryNitro(car);
    RandomPowerUp(car, frame.dt);
    if (m_personality[kBurnout] == kFlagOn)
        TryBurnoutStart();
}

void aiBrain::RandomPowerUp(const aiBrainCar& car, float dt)
{
    const aiBrainPowerUp& p = car.powerUp;
    if (p.held == aiBrainPowerUp::kNone || p.active || m_fireRequest != 0)
        return;
    // Hold time advances only here, after the rival loop, so AimedPowerUp sees the value left by
    // the previous think.
    m_powerUpHold += dt;
    if (m_powerUpHold < 0.75f)
        return;
    if (m_powerUpHold > 30.0f) {
        // After 30 s no draw is made, and neither aim nor kind matters: even kinds 4 and 6 are
        // used.
        if (m_personality[kFireForward] != kNever)
            EnterPersonality(kFireForward, 0.0f, -1);
        return;
    }
    // Drawn before the tests below, so the shared stream advances whether or not they pass.
    const float draw = static_cast<float>(coreRand()) / 32768.0f;
    if (m_personality[kFireForward] == kNever || p.aimed || p.held == 4 || p.held == 6)
        return;
    // The 3% applies per call, not per second.
    if (draw < 0.03f)
        EnterPersonality(kFireForward, 0.0f, -1);
}

int aiBrain::AimedPowerUp(const aiBrainCar& car, const Vector3& target)
{
    const aiBrainPowerUp& p = car.powerUp;
    if (m_personality[kFireForward] == kNever || p.held == aiBrainPowerUp::kNone || p.active || m_fireRequest != 0 ||
        m_powerUpHold < 0.75f)
        return 0;
    const int side = TargetSide(car.position, car.velocity, target);
    float     chance = 0.0f;
    // Firing backwards is five times likelier than forwards, which also needs 1.5 s of holding.
    if (side != 0 && p.aimed)
        chance = side > 0 ? 0.05f : (m_powerUpHold >= 1.5f ? 0.01f : 0.0f);
    const int kind = p.held;
    // Replaces the chance above when the car points along the road; otherwise kinds 1 and 2 keep
    // the aimed chance.
    if ((kind == 1 || kind == 2) && Dot(m_target.roadDirection, car.forward) > 0.98f)
        chance = (kind == 1 && car.throttleInput >= 0.98f) ? 0.1f : 0.0f;
    else if (kind == 4 || kind == 6 || kind == 11)
        chance = side != 0 ? 0.05f : 0.0f;
    else if (kind == 9 && side <= 0)
        chance = 0.0f;
    // Kinds 4, 6 and 11 draw even with no target in the box, so that the stream stays in step.
    if (side == 0 && kind != 4 && kind != 6 && kind != 11)
        return 0;
    const float draw = static_cast<float>(coreRand()) / 32768.0f;
    // With side 0 the chance is 0 too, so the extra draws never fire anything.
    return draw < chance ? side : 0;
}
