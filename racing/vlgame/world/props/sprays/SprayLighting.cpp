/*
 * Lights a spray by rewriting its rule for a while: the vlLitSpray constructor saves both colours,
 * gets the tint from vlSprayLightTint and multiplies it in, and the destructor writes the saved
 * colours back. The rule is shared state, so a spray must be emitted while its vlLitSpray lives,
 * and two on one rule must end in reverse order.
 */
#include "racing/vlgame/world/props/sprays/SprayLighting.h"

#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/props/sprays/SpawnRule.h"

#include <algorithm>

namespace {

constexpr int   kLights = 2;
constexpr float kLevelScale = 1.4f * 0.02f;

// c x (t + (1 - t) x emissive) on the colour's red, green and blue.
void Tint(Vector4& colour, const Vector3& t, float emissive)
{
    // With t 0.5 and emissive 0.5 the factor is 0.75; emissive 1 leaves the colour alone. Alpha is
    // not touched.
    colour.x *= t.x + (1.0f - t.x) * emissive;
    colour.y *= t.y + (1.0f - t.y) * emissive;
    colour.z *= t.z + (1.0f - t.z) * emissive;
}

} // namespace

Vector3 vlSprayLightTint(const Vector3& at)
{
    const vlCityLevel* city = vlCityLevel::GetInstance();
    if (!city || !city->HasLights())
        return {1.0f, 1.0f, 1.0f};
    // Not initialised here: the search must write both slots before the loop reads them.
    const vlCityLight* nearest[kLights];
    city->FindNearestLights(at, nearest, kLights);
    Vector3 sum{0.0f, 0.0f, 0.0f};
    for (const vlCityLight* light : nearest) {
        // Written as a negation so that a NaN radius is skipped as well as zero, which would
        // divide by zero below.
        if (!light || !(light->radius > 0.0f))
            continue;
        // A light lights nothing beyond its radius (it would darken there).
        const float reach = std::max(1.0f - at.Dist2(light->position) / (light->radius * light->radius), 0.0f);
        const float strength = light->intensity * reach;
        sum.Add(Vector3{light->colour[0], light->colour[1], light->colour[2]} * strength);
    }
    const float scale = city->LightLevel() * kLevelScale;
    const auto  channel = [scale](float value) { return std::clamp(value * scale, 0.0f, 1.0f); };
    return {channel(sum.x), channel(sum.y), channel(sum.z)};
}

vlLitSpray::vlLitSpray(vlSpawnRule& rule, const Vector3& at)
    : m_rule(rule), m_birth(rule.ColorBirth), m_death(rule.ColorDeath)
{
    if (!rule.m_bRecieveAmbientLighting)
        return;
    const Vector3 t = vlSprayLightTint(at);
    Tint(rule.ColorBirth, t, rule.m_emissive);
    Tint(rule.ColorDeath, t, rule.m_emissive);
}

vlLitSpray::~vlLitSpray()
{
    m_rule.ColorBirth = m_birth;
    m_rule.ColorDeath = m_death;
}
