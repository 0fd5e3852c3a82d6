/*
 * Owns the particle systems of one car and works out how they look and how much they emit. The
 * constructor adds the systems to the shared manager and keeps handles, which are resolved again
 * at each use, so code here must expect a null system. The static functions are plain arithmetic
 * on their arguments; the shaping and colouring methods write their results into the life steps of
 * a system's birth rule.
 */
#include "racing/vlcar/model/CarEffects.h"

#include "racing/vlcar/sim/CarSim.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxSystem.h"

#include <algorithm>
#include <cmath>

namespace {

struct EmitterKind {
    const char* rule;
    int         capacity;
    const char* texture;
};
// Indexed by the Emitter enum, so the rows must keep its order, with the weapon emitters last: a
// car without weapons adds just the rows before kFirstWeaponEmitter.
constexpr EmitterKind kKinds[vlCarEffects::kEmitters] = {
    {"tune/vehicle/rainParticle", 128, "fx_splash"},
    {"tune/vehicle/mistParticle", 256, "fx_smoke_particle"},
    {"tune/vehicle/shallowWaterParticle", 256, "fx_splash"},
    {"tune/vehicle/deepWaterParticle", 128, "fx_splash"},
    {"tune/vehicle/engineFire", 32, "fx_flame01"},
    {"tune/vehicle/engineSmoke", 96, "fx_smoke_particle"},
    {"tune/vehicle/engineSparks", 32, "fx_enginespark"},
    {"tune/vehicle/explosionFire", 32, "fx_flame01"},
    {"tune/vehicle/explosionSmoke", 96, "fx_smoke_particle"},
    {"tune/vehicle/missileFire", 32, "fx_flame01"},
    {"tune/vehicle/missileSmoke", 96, "fx_smoke_particle"},
    {"tune/vehicle/bulletSmoke", 32, "fx_smoke_particle"},
    {"tune/vehicle/bulletFlash", 16, "fx_explosion_particle"},
};
// Reset kills the particles in this order.
constexpr vlCarEffects::Emitter kResetOrder[vlCarEffects::kEmitters] = {
    vlCarEffects::kShallowWater,   vlCarEffects::kMist,         vlCarEffects::kRain,
    vlCarEffects::kDeepWater,      vlCarEffects::kEngineFire,   vlCarEffects::kEngineSmoke,
    vlCarEffects::kExplosionFire,  vlCarEffects::kExplosionSmoke, vlCarEffects::kEngineSparks,
    vlCarEffects::kMissileFire,    vlCarEffects::kMissileSmoke, vlCarEffects::kBulletSmoke,
    vlCarEffects::kBulletFlash};

// The rain drop's shape: a width growing linearly, a height along a cubic with these tangents.
constexpr float kRainScale = 0.6f, kRainStartTangent = 5.0f, kRainEndTangent = -5.0f;
constexpr float kRainStartWidth = 0.0f, kRainEndWidth = 0.86f;
// An engine smokes above the first share of the car's most damage, burns above the second.
constexpr float kSmokeShare = 0.6363636f, kFireShare = 0.8181818f;
// The smoke thickens over the first third of its life, then turns from its birth colour to its
// death colour.
constexpr float kSmokeRise = 0.3333f, kSmokeRiseScale = 3.0003f, kSmokeTurnScale = 1.499925f;

} // namespace

vlCarEffects::vlCarEffects(bool weapons) : m_weapons(weapons)
{
    vlSwPtxManager* manager = vlSwPtxManager::GetInstance();
    // Without a manager the car simply has no effects: the handles keep their initial value and
    // the other methods find no system.
    if (!manager)
        return;
    const int count = weapons ? kEmitters : kFirstWeaponEmitter;
    for (int i = 0; i < count; ++i) {
        m_systems[i] = manager->AddSystem(kKinds[i].rule, kKinds[i].capacity);
        if (swPtxSystem* system = System(static_cast<Emitter>(i)))
            system->Rule()->SetTextureByName(kKinds[i].texture, 1, 1);
    }
    ShapeRainDrops();
}

vlCarEffects::~vlCarEffects()
{
    // Goes through all the handles, including weapon ones that were never added on a car without
    // weapons.
    for (const Emitter emitter : kResetOrder)
        vlSwPtxManager::RemoveSystem(m_systems[emitter]);
}

void vlCarEffects::Reset()
{
    for (const Emitter emitter : kResetOrder)
        if (swPtxSystem* system = System(emitter))
            system->KillAll();
}

swPtxSystem* vlCarEffects::System(Emitter emitter) const { return vlSwPtxManager::Resolve(m_systems[emitter]); }

// Turns a fractional particle count into whole particles, saving the remainder in the caller's
// carry, which must persist between calls. For example, wanted 2.6 with carry 0.5 gives 2 and a
// carry of 1.1, so one more is added: 3 are returned and about 0.1 is kept. A carry of exactly 1
// waits for the next call. Zero, negative and NaN requests return 0 and leave the carry alone.
int vlCarEffects::CountWithCarry(float wanted, float& carry)
{
    if (!(wanted > 0.0f))
        return 0;
    // A count is never more than a frame's worth of any emitter.
    wanted = std::min(wanted, static_cast<float>(swPtxSystem::kMaxCapacity));
    int count = static_cast<int>(wanted);
    carry += wanted - static_cast<float>(count);
    if (carry > 1.0f) {
        const int whole = static_cast<int>(carry);
        count += whole;
        carry -= static_cast<float>(whole);
    }
    return count;
}

// The two tangent terms add up to 3t(1 - t): the height starts at zero, peaks at 0.75 halfway and
// falls back, while the width keeps growing. At t = 0.5 the drop is 0.43 wide and 0.75 high.
// Dividing by kSteps means the last step stops just short of t = 1.
Vector2 vlCarEffects::RainDropSize(int step)
{
    const float t = static_cast<float>(step) / static_cast<float>(swPtxBirthRule::kSteps);
    const float width = kRainStartWidth + (kRainEndWidth - kRainStartWidth) * t;
    const float height = kRainScale * (kRainStartTangent * (t * t * t - 2.0f * t * t + t) +
                                       kRainEndTangent * (t * t * t - t * t));
    return {width, height};
}

void vlCarEffects::ShapeRainDrops()
{
    swPtxSystem* rain = System(kRain);
    if (!rain)
        return;
    for (int step = 0; step < swPtxBirthRule::kSteps; ++step) {
        const Vector2 size = RainDropSize(step);
        swPtxLifeStep& life = rain->Rule()->Step(step);
        life.sizeX = size.x;
        life.sizeY = size.y;
    }
}

// With a maximum of 110, smoke starts above about 70 and fire above about 90. Damage 80 gives
// smoke at intensity 0.25; damage 100 gives smoke and fire at 0.75. Water puts out the fire but
// not the smoke. An exploding car, or a damage or maximum that is not usable, gets the default
// result.
vlCarEffects::EngineDamage vlCarEffects::EngineDamageFor(float damage, float maxDamage, bool exploding,
                                                         bool inWater)
{
    EngineDamage out;
    if (exploding || !std::isfinite(damage) || !std::isfinite(maxDamage) || !(maxDamage > 0.0f))
        return out;
    if (damage > maxDamage * kFireShare) {
        out.smoke = true;
        out.fire = !inWater;
    } else if (damage > maxDamage * kSmokeShare) {
        out.smoke = true;
    }
    const float start = kSmokeShare * maxDamage;
    // Intensity runs from 0 at the smoke threshold to 1 at full damage, and is capped there for
    // damage beyond the maximum. The divisor is positive because maxDamage was checked above.
    out.intensity = out.smoke ? std::min((damage - start) / (maxDamage - start), 1.0f) : 0.0f;
    return out;
}

// Rewrites the colours of all life steps from the rule's birth and death colours, which stay
// untouched, so repeated calls do not compound the intensity.
void vlCarEffects::ColourEngineSmoke(float intensity)
{
    swPtxSystem* smoke = System(kEngineSmoke);
    if (!smoke)
        return;
    swPtxBirthRule& rule = *smoke->Rule();
    const Vector4   birth = rule.ColorBirth, death = rule.ColorDeath;
    for (int step = 0; step < swPtxBirthRule::kSteps; ++step) {
        // Divided by kSteps - 1, unlike the rain drops, so that the last step lands on t = 1 and
        // the full death colour.
        const float t = static_cast<float>(step) / static_cast<float>(swPtxBirthRule::kSteps - 1);
        Vector4     colour = birth;
        if (t < kSmokeRise) {
            // The scale is 1 / 0.3333, so opacity climbs from zero to its full value just as the
            // second phase takes over. With a birth alpha of 0.8 and intensity 0.5 it reaches 0.4
            // there.
            colour.w = birth.w * kSmokeRiseScale * t * intensity;
        } else {
            // Maps the remaining two thirds of the life onto 0..1. Intensity dims only the alpha,
            // not the hue.
            const float u = (t - kSmokeRise) * kSmokeTurnScale;
            colour = {birth.x + (death.x - birth.x) * u, birth.y + (death.y - birth.y) * u,
                      birth.z + (death.z - birth.z) * u, (birth.w + (death.w - birth.w) * u) * intensity};
        }
        rule.Step(step).colour = swPtxPackColor(colour);
    }
}
