/*
 * Turns a caller's spark and explosion requests into calls on the shared effect classes and notes
 * them in two file-wide variables. The notes are taken before the effect is started, so they
 * record what was asked for, not what was drawn.
 */
#include "racing/vleffects/impacts/EffectAdapters.h"

#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/Sparks.h"

namespace {

constexpr float kSparkColour[4] = {1.0f, 0.8f, 0.4f, 1.0f};
constexpr float kSparkFaded[4] = {1.0f, 0.4f, 0.1f, 0.0f};

int g_requested = 0;
int g_lastEffect = -1;

} // namespace

void vlSparkSystems::Spawn(std::uint32_t mask, int count, const Vector3& position, float speed,
                           const Vector3& velocity, const Vector3& variation)
{
    // A refused request leaves the counter alone; the mask plays no part beyond this test.
    if (!mask || count <= 0)
        return;
    g_requested += count;
    vlSparks::Spawn(count, position, velocity * speed, variation, kSparkColour, kSparkFaded, 1.0f, position.y, 0.2f);
}

void vlSparkSystems::Burst(int count, const Vector3& position, const Vector3& velocity, const Vector3& variation,
                           const Vector4& startColour, const Vector4& endColour, float life, float size)
{
    if (count <= 0)
        return;
    g_requested += count;
    const float a[4] = {startColour.x, startColour.y, startColour.z, startColour.w};
    const float b[4] = {endColour.x, endColour.y, endColour.z, endColour.w};
    vlSparks::Spawn(count, position, velocity, variation, a, b, life, position.y, size);
}

int  vlSparkSystems::Requested() { return g_requested; }
void vlSparkSystems::ClearRequested() { g_requested = 0; }

vlExplosion* vlExplosionEffects::Start(int effect, const Matrix34& matrix, float size, float duration, float strength)
{
    // Noted before Spawn, so it changes even when no slot is free. The number does not choose the
    // look: the same four flags go in whatever it is. `duration` fills Spawn's speed parameter, so
    // a larger value ends the explosion sooner.
    g_lastEffect = effect;
    return vlExplosions::Spawn(matrix, size, duration, strength, vlExplosion::kFireball | vlExplosion::kBurst |
                                                              vlExplosion::kGlow | vlExplosion::kShell);
}

int  vlExplosionEffects::LastEffect() { return g_lastEffect; }
void vlExplosionEffects::ClearLast() { g_lastEffect = -1; }
