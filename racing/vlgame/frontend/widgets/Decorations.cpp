/*
 * Draws a twinkling light flare from two additive textures and tints the front end's smoke from
 * the colour table. Show and Hide set only the direction and start time of a fade;
 * vlFeFlare::Update derives the visibility and the twinkle from the clock, and DoRendering turns
 * them into brightness. The smoke keeps no fade of its own: it copies the table's colours before
 * each base update, so it follows a change of colour set.
 */
#include "racing/vlgame/frontend/widgets/Decorations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "racing/vleffects/PackColor.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Window.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// The result stays below 1 as long as the generator's numbers stay below 32768.
float Draw() { return static_cast<float>(vlEffectsRandom().Next()) / 32768.0f; }

void DrawGrey(const gfxTexture* texture, int x, int y, float level)
{
    gfxSetTexture(texture);
    // The level goes into the colour and not the alpha, since under additive blending a darker
    // grey simply adds less light.
    const float colour[4] = {level, level, level, 1.0f};
    const auto  w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    gfxDrawRect2D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + w, static_cast<float>(y) + h, 0.0f, h, w,
                  0.0f, PackColorARGB(colour), 0.0f);
}

// A tuned length below 0 would run a fade backwards: it takes the default.
void NotNegative(float& value, float fallback)
{
    if (value < 0.0f)
        value = fallback;
}
}  // namespace

vlFeFlare::vlFeFlare(const char* name, int priority) : uiVisual(name, 0, 0)
{
    AttachToParent(priority);
    EnableTune(true);
    m_star = gfxGetTexture("ui_lightflare", false, true);
    m_glow = gfxGetTexture("ui_lightglow", false, true);
}

vlFeFlare::~vlFeFlare()
{
    for (gfxTexture* texture : {m_star, m_glow})
        if (texture)
            gfxReleaseTexture(texture);
}

bool vlFeFlare::IsA(const char* name) const { return std::strcmp(name, "vlFeFlare") == 0 || std::strcmp(name, "uiVisual") == 0; }

void vlFeFlare::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    auto field = [&](const char* member, float* address) { AddTuneField(parser, parFloat, member, address); };
    field("GlowOpacity", &GlowOpacity);
    field("StarOpacity", &StarOpacity);
    field("ShowOrHideAnimLength", &ShowOrHideAnimLength);
    field("TwinkleStarMultiplyerMax", &TwinkleStarMultiplyerMax);
    field("TwinkleStarMultiplyerMin", &TwinkleStarMultiplyerMin);
    field("TwinkleAnimMaxLength", &TwinkleAnimMaxLength);
    field("TwinkleAnimMinLength", &TwinkleAnimMinLength);
    field("TwinkleStartProbabilityPerFrame", &TwinkleStartProbabilityPerFrame);
}

void vlFeFlare::TuneLoaded()
{
    // Zero is kept: Update treats a fade of no length as finished and a twinkle of no length as
    // having no pulse.
    NotNegative(ShowOrHideAnimLength, 1.0f);
    NotNegative(TwinkleAnimMaxLength, 2.0f);
    NotNegative(TwinkleAnimMinLength, 0.5f);
}

void vlFeFlare::Show(bool instantly)
{
    m_animLength = ShowOrHideAnimLength;
    m_mode = kShowing;
    // The start is set back by the part already visible, so a fade reversed midway does not jump.
    // At visibility 0.25 and a length of 2 it lies 0.5 in the past, and Update gets 0.5 / 2 = 0.25
    // again.
    m_animStart = uiNow() - (instantly ? m_animLength : m_animLength * m_visibility);
}

void vlFeFlare::Hide(bool instantly)
{
    m_mode = kHiding;
    // The mirror of Show: at visibility 0.25 and a length of 2 the start lies 1.5 back, so t is
    // 0.75 and 1 - t gives 0.25.
    m_animStart = uiNow() - (instantly ? m_animLength : (1.0f - m_visibility) * m_animLength);
}

// The twinkle can lift the product above full brightness: 1.5 * 0.8 * 1 is 1.2 and is cut to 1.
float vlFeFlare::StarLevel() const { return std::min(m_twinkleMultiplier * StarOpacity * m_visibility, 1.0f); }

void vlFeFlare::Update()
{
    uiVisual::Update();
    const float now = uiNow();
    if (m_mode != kNone) {
        const float t = m_animLength > 0.0f ? std::clamp((now - m_animStart) / m_animLength, 0.0f, 1.0f) : 1.0f;
        m_visibility = m_mode == kShowing ? t : 1.0f - t;
        // Cleared only after the visibility is set, so the last pass has t at 1 and leaves the
        // flare fully shown or fully hidden.
        if (m_animStart + m_animLength < now)
            m_mode = kNone;
    }
    if (m_twinkleStart + m_twinkleLength >= now) {
        const float t = m_twinkleLength > 0.0f ? (now - m_twinkleStart) / m_twinkleLength : 1.0f;
        // A smooth bump that is 0 at both ends and 1 in the middle. With a target of 3, t = 0.25
        // gives a pulse of 0.5 and a multiplier of 2, and t = 0.5 reaches 3.
        const float pulse = t > 0.0f && t < 1.0f ? (1.0f - std::cos(2.0f * kPi * t)) * 0.5f : 0.0f;
        m_twinkleMultiplier = (m_twinkleTarget - 1.0f) * pulse + 1.0f;
        return;
    }
    // No twinkle begins during a fade, though one already running goes on through it, as it is
    // handled above.
    if (m_mode != kNone)
        return;
    // The tuned value is a percentage tried once per update: 2 starts a twinkle in about 2 of 100
    // idle frames, so the rate follows the frame rate.
    if (TwinkleStartProbabilityPerFrame * 0.01f > Draw()) {
        m_twinkleStart = now;
        m_twinkleMultiplier = 1.0f;
        const float length = Draw();
        // A random mix of the two limits: with 0.5 and 2, a draw of 0.25 gives 0.375 + 0.5 =
        // 0.875.
        m_twinkleLength = (1.0f - length) * TwinkleAnimMinLength + length * TwinkleAnimMaxLength;
        const float peak = Draw();
        m_twinkleTarget = (1.0f - peak) * TwinkleStarMultiplyerMin + peak * TwinkleStarMultiplyerMax;
    }
}

void vlFeFlare::DoRendering()
{
    if (!IsEnabled() || !IsVisible() || !m_star || !m_glow)
        return;
    const int before = gfxState().blendMode, beforeValue = gfxState().blendValue;
    gfxSetZWrite(false);
    // The flare passes every depth test and writes no depth, so it lies over what is already drawn
    // without hiding what comes later.
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetAlphaFunc(D3DCMP_ALWAYS);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(gfxBlendAdditive, 0);
    gfxSetColorWrite(true, false);
    DrawGrey(m_glow, GetX(), GetY(), GlowOpacity * m_visibility);
    DrawGrey(m_star, GetX(), GetY(), StarLevel());
    gfxSetColorWrite(true, true);
    // Only the blend mode and colour writes are put back; the depth and alpha settings stay as set
    // here for whatever draws next.
    gfxSetBlendMode(before, beforeValue);
}

bool vlFeSmoke::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeSmoke") == 0 || std::strcmp(name, "vlUiSmoke") == 0 || std::strcmp(name, "uiVisual") == 0;
}

void vlFeSmoke::Update()
{
    // Skipping the base update as well holds the smoke still while the application is inactive.
    if (!gfxIsAppActive())
        return;
    if (IsEnabled()) {
        if (const vlFeColors* colors = vlFeFindColors()) {
            // Both smoke colours lie outside the multiplier groups, so message mode does not dim
            // them. Without a table the last blend colours stay in use.
            const vlFeColor smoke = colors->GetColor(vlFeColors::kSmoke, false);
            const vlFeColor back = colors->GetColor(vlFeColors::kSmokeBackground, false);
            const float     first[4] = {smoke.r, smoke.g, smoke.b, smoke.a};
            const float     second[3] = {back.r, back.g, back.b};
            SetBlendColor(first);
            SetBackgroundBlendColor(second);
        }
    }
    vlUiSmoke::Update();
}
