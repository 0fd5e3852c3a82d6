/*
 * Trigger only stamps the time and plays the sound; Draw derives the fade and zoom from the time
 * since then and ends the flash itself. The texture and the draw permission are shared by every
 * instance.
 */
#include "racing/vleffects/car/HandOfGod.h"

#include "racing/vleffects/PackColor.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include <algorithm>
#include <cmath>

namespace {
gfxTexture* g_flash = nullptr;
bool        g_allowed = true;
constexpr float kHalfPi = 1.5707964f;
constexpr float kVeil[3] = {0.0f, 0.2f, 0.1f};
}

void vlLoadFlashTexture()
{
    if (!g_flash)
        g_flash = gfxGetTexture("fx_flash03", true, false);
}

void vlReleaseFlashTexture()
{
    if (g_flash)
        gfxReleaseTexture(g_flash);
    g_flash = nullptr;
}

void vlHandOfGod::AllowDraw(bool allowed) { g_allowed = allowed; }

vlHandOfGod::vlHandOfGod() = default;

void vlHandOfGod::Trigger()
{
    m_start = datFrameTimer::ElapsedTime();
    m_active = true;
    m_sound.Play();
}

void vlHandOfGod::Draw()
{
    // These states are set even with no flash running, and they stay set on return.
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetZWrite(false);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    if (!m_active)
        return;
    const float t = datFrameTimer::ElapsedTime() - m_start;
    if (t > m_duration) {
        m_active = false;
        return;
    }
    // Tested after the expiry, so a flash that may not be shown still ends on time.
    if (!g_allowed)
        return;
    // A quarter turn of cosine, so the fade starts slowly: halfway through it is still about 0.85.
    m_fade = std::min((std::cos(t / m_duration * kHalfPi) + 1.0f) * 0.5f, 1.0f);
    const float shown = std::max(m_fade, 0.01f);
    const gfxViewport* view = gfxGetCurrentViewport();
    const float x0 = view ? float(view->x) : 0.0f, y0 = view ? float(view->y) : 0.0f;
    const float x1 = view ? x0 + float(view->width) : 0.0f, y1 = view ? y0 + float(view->height) : 0.0f;

    const float veil[4] = {kVeil[0], kVeil[1], kVeil[2], shown};
    gfxSetTexture(nullptr);
    gfxDrawRect2D(x0, y0, x1, y1, 0.0f, 0.0f, 0.0f, 0.0f, PackColorARGB(veil), 0.0f);

    // The texel window widens from 40..88 at the trigger to 20..108 at the end, which makes the
    // picture shrink on screen.
    m_from = int(40.0f * shown);
    m_to = int(128.0f - 40.0f * shown);
    const float white[4] = {1.0f, 1.0f, 1.0f, m_fade};
    gfxSetTexture(g_flash);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxDrawRect2D(x0, y0, x1, y1, float(m_from), float(m_from), float(m_to), float(m_to), PackColorARGB(white), 0.0f);
}
