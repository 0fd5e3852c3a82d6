/*
 * Runs two countdowns on one shared instance: the wait until the next strike and what is left of
 * the current flash. Update picks a strike's bearing, seed and branch count once, and Draw
 * rebuilds the same bolt from them until the flash runs out.
 */
#include "racing/vleffects/weather/SkyLightning.h"

#include "racing/vleffects/Random.h"
#include "racing/vleffects/weather/Lightning.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/memory/New.h"

#include <cmath>

namespace {

vlSkyLightning* g_instance = nullptr;

constexpr float kTwoPi = 6.2831853f;
const Vector4   kCore{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4   kGlow{0.6f, 0.65f, 1.0f, 0.8f};

float NextGap() { return vlEffectsRandom().Range(vlSkyLightning::kMinGap, vlSkyLightning::kMaxGap); }

} // namespace

vlSkyLightning* vlSkyLightning::Create()
{
    if (!g_instance)
        g_instance = new ("vlSkyLightning", 1) vlSkyLightning;
    return g_instance;
}

void vlSkyLightning::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlSkyLightning* vlSkyLightning::GetInstance() { return g_instance; }

vlSkyLightning::vlSkyLightning() : m_untilStrike(NextGap()) {}

void vlSkyLightning::Update(float seconds)
{
    // Written negated so a NaN step is turned away too; it would fail the countdown test below and
    // set off a strike at once.
    if (!(seconds > 0.0f))
        return;
    if (m_flash > 0.0f)
        m_flash = std::fmax(0.0f, m_flash - seconds);
    m_untilStrike -= seconds;
    if (m_untilStrike > 0.0f)
        return;
    vlRandom& random = vlEffectsRandom();
    m_untilStrike = NextGap();
    m_flash = kFlashSeconds;
    m_bearing = random.Range(0.0f, kTwoPi);
    m_seed = static_cast<std::uint32_t>(random.Next());
    m_branches = 3 + (random.Next() & 1);
}

void vlSkyLightning::Draw() const
{
    if (m_flash <= 0.0f)
        return;
    // The sky's placement: turned to the strike's bearing, standing at the viewer.
    Matrix34 placement;
    placement.Identity();
    placement.MakeRotateY(m_bearing);
    placement.d = gfxCameraPosition();
    const Vector3 cloud(0.0f, kHeight, -kDistance);
    // Cancels the camera's height, so the lower end lands at world y = 0: a camera at y = 2 gives
    // a local y of -2.
    const Vector3 ground(0.0f, -placement.d.y, -kDistance);
    const Vector3 bend(0.0f, 0.0f, 0.0f);
    vlLightning::Draw(cloud, ground, placement, kCore, kGlow, kDepth, m_seed, m_branches, bend, 1.0f, true, 2.0f);
}
