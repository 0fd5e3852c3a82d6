/*
 * Holds a strength per view, a bit mask and a forced flag, and blends the previous screen target
 * over the view according to them. Draw never changes this state, so a strength or bit lasts until
 * it is set again or Reset clears it. The index passed to Draw only selects the state; the area
 * covered is the current viewport, which the caller must have set.
 */
#include "racing/vleffects/car/TurboBlur.h"

#include "racing/vleffects/Random.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include <cmath>

namespace {

constexpr float kStrongAlpha = 0.75f;
constexpr float kFaint = 0.01f;
constexpr float kShake = 0.75f;   // pixels, either way

std::uint32_t g_mask = 0;
float         g_amount[vlTurboBlur::kSlots] = {};
bool          g_forced = false;

// Guards the array index and also the shifts by `viewport`, which C++ leaves undefined for
// negative counts.
bool Valid(int viewport) { return viewport >= 0 && viewport < vlTurboBlur::kSlots; }

std::uint8_t Channel(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<std::uint8_t>(clamped * 255.0f);
}

} // namespace

void vlTurboBlur::SetViewport(int viewport, bool on)
{
    if (!Valid(viewport))
        return;
    const std::uint32_t bit = 1u << viewport;
    g_mask = on ? (g_mask | bit) : (g_mask & ~bit);
}

bool vlTurboBlur::IsViewportSet(int viewport) { return Valid(viewport) && (g_mask & (1u << viewport)) != 0; }

std::uint32_t vlTurboBlur::ViewportMask() { return g_mask; }

void vlTurboBlur::SetAmount(int viewport, float amount)
{
    if (Valid(viewport))
        g_amount[viewport] = amount;
}

float vlTurboBlur::GetAmount(int viewport) { return Valid(viewport) ? g_amount[viewport] : 0.0f; }

void vlTurboBlur::SetForced(bool on) { g_forced = on; }

void vlTurboBlur::Reset()
{
    g_mask = 0;
    g_forced = false;
    for (float& amount : g_amount)
        amount = 0.0f;
}

bool vlTurboBlur::Draw(int viewport)
{
    gfxTexture*        previous = gfxGetPreviousScreenTarget();
    const gfxViewport* view = gfxGetCurrentViewport();
    // Both ways of returning false come before any render state is changed or a random number
    // drawn.
    if (!Valid(viewport) || !VLCONFIG.mUserOptions.GetFullScreenEffects() || !previous || !view)
        return false;
    float     alpha = g_amount[viewport];
    float     zoom = 0.0f;
    float     waves[3] = {0.0f, 0.0f, 0.0f};
    vlRandom& random = vlEffectsRandom();
    // While paused, a marked or forced view falls through to the plain form and draws only if its
    // own strength is above kFaint.
    if ((IsViewportSet(viewport) || g_forced) && !vlIsSimPaused() && !vlIsLocallyPaused()) {
        // A draw of 0 gives 10 and one of 32767 gives 19; the low bit of a second draw picks the
        // sign.
        zoom = std::trunc((static_cast<float>(random.Next()) / 32768.0f + 1.0f) * 10.0f);
        if (random.Next() & 1)
            zoom = -zoom;
        alpha = kStrongAlpha;
        const float t = datFrameTimer::ElapsedTime();
        waves[0] = std::cos(4.0f * t);
        waves[1] = std::cos(3.85f * t);
        waves[2] = std::cos(2.66f * t);
    } else if (alpha <= kFaint) {
        return false;
    }

    // Saved before the reset so that it can be restored; the depth function and depth writing go
    // back to fixed values instead.
    const DWORD cull = gfxState().cullMode;
    gfxResetRenderStates();
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetZWrite(false);
    gfxSetCullMode(D3DCULL_NONE);
    gfxSetTexture(previous);
    gfxSetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    gfxSetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    gfxSetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    gfxSetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // The shake, or a negative zoom, can push coordinates past the picture's edge; clamping
    // repeats the border pixels there instead of wrapping round.
    gfxSetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    gfxSetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

    const float x0 = static_cast<float>(view->x), y0 = static_cast<float>(view->y);
    const float x1 = x0 + static_cast<float>(view->width) - 1.0f, y1 = y0 + static_cast<float>(view->height) - 1.0f;
    const float dx = (static_cast<float>(random.Next()) / 32768.0f - 0.5f) * kShake;
    const float dy = (static_cast<float>(random.Next()) / 32768.0f - 0.5f) * kShake;
    const D3DPRESENT_PARAMETERS& present = PIPE.PresentParameters();
    const float w = static_cast<float>(present.BackBufferWidth), h = static_cast<float>(present.BackBufferHeight);
    // Texture coordinates as fractions of the back buffer, which the screen target matches.
    const float tw = static_cast<float>(previous->width), th = static_cast<float>(previous->height);
    // The shake moves both edges alike, while the zoom moves them in opposite directions. In a
    // 640-wide view at 0, zoom 10 without shake samples 10 to 629, enlarging the picture; zoom -10
    // samples -10 to 649 and shrinks it.
    const float s0 = (x0 + zoom + dx) / w, s1 = (x1 + dx - zoom) / w;
    const float t0 = (y0 + zoom + dy) / h, t1 = (y1 + dy - zoom) / h;
    // In the plain form the waves are 0, so each colour channel is 127, which MODULATE2X doubles
    // back to nearly the original brightness. In the strong form the channels swing between 63 and
    // 191.
    const D3DCOLOR colour = D3DCOLOR(Channel(alpha)) << 24 | D3DCOLOR(Channel(0.25f * waves[0] + 0.5f)) << 16 |
                            D3DCOLOR(Channel(0.25f * waves[1] + 0.5f)) << 8 | Channel(0.25f * waves[2] + 0.5f);
    // The rectangle's corners land on the pixel centres x0..x1 and y0..y1.
    gfxDrawRect2D(x0 + 0.5f, y0 + 0.5f, x1 + 0.5f, y1 + 0.5f, s0 * tw, t0 * th, s1 * tw, t1 * th, colour, 0.0f);

    // The screen target must not stay bound as a texture when something renders into it again.
    gfxSetTexture(nullptr);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(true);
    gfxSetCullMode(cull);
    return true;
}
