/*
 * Drives drifting logos as a small state machine per particle, with the car statistics panel
 * supplying opacity and logo each frame. Step first judges the particle born in the previous step,
 * then may spawn one more, then advances every particle; that pass also checks the newborn's
 * distance from the others. An accepted particle goes from waiting through a delay and a fade-in
 * to shown, and a changed logo sends it through a fade-out back to waiting. Death returns the slot
 * to the free state. Drawing only reads what Step left behind.
 */
#include "racing/vlgame/frontend/cars/FeLogoScroll.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/vlgame/frontend/cars/CarStats.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"

namespace {

using Particle = vlFeLogoScroll::Particle;
using Layer = vlFeLogoScroll::Layer;

// How far the particle's phase has gone: 0 at its start, 1 at its end; a phase of no length is over.
float PhaseOf(const Particle& p, float now)
{
    return p.phaseDuration > 0.0f ? (now - p.phaseStart) / p.phaseDuration : 2.0f;
}

void StartPhase(Particle& p, std::int32_t state, float now, float duration)
{
    p.state = state;
    p.phaseStart = now;
    p.phaseDuration = duration;
}

bool OutsideLifeBox(const Particle& p, const Layer& l)
{
    return p.x < static_cast<float>(l.mLifeBoxX) || p.y < static_cast<float>(l.mLifeBoxY) ||
           p.x + p.width > static_cast<float>(l.mLifeBoxX + l.mLifeBoxW) ||
           p.y + p.height > static_cast<float>(l.mLifeBoxY + l.mLifeBoxH);
}

// Whether two rectangles lie closer than `border` (their bounding box is smaller than both
// plus the border on each axis).
bool TooClose(const Particle& a, const Particle& b, float border)
{
    // With a border of 10, two logos 50 wide at x 0 and 55 span 105, below 110, and count as close
    // on that axis; at 0 and 60 they span 110 and do not. Both axes must be close.
    const float width = std::max(a.x + a.width, b.x + b.width) - std::min(a.x, b.x);
    const float height = std::max(a.y + a.height, b.y + b.height) - std::min(a.y, b.y);
    return width < border + a.width + b.width && height < border + a.height + b.height;
}

// Non-finite input is caught first because clamp lets NaN through and converting it to an integer
// is undefined. The fraction is cut off: 0.5 gives 127.
std::uint32_t Byte(float v) { return static_cast<std::uint32_t>(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) * 255.0f : 0.0f); }

} // namespace

vlFeLogoScroll::vlFeLogoScroll(const char* name, int priority) : uiVisual(name, 0, 0)
{
    AttachToParent(priority);
    EnableTune(true);
}

bool vlFeLogoScroll::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeLogoScroll") == 0 || std::strcmp(name, "uiVisual") == 0 || uiVisual::IsA(name);
}

void vlFeLogoScroll::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    for (int i = 0; i < kLayers; ++i) {
        Layer&     l = m_layers[i];
        // The address loses its type, so the type constant of each line must match the member it
        // points at. A key reads like logoScroll.layer[2].mScale.
        const auto field = [&](int type, const char* member, void* address) {
            char key[datParser::kNameSize];
            std::snprintf(key, sizeof key, "logoScroll.layer[%i].%s", i, member);
            parser.AddField(type, key, address);
        };
        field(parInt, "mMaxCount", &l.mMaxCount);
        field(parFloat, "mRespawnTime", &l.mRespawnTime);
        field(parFloat, "mOpacity", &l.mOpacity);
        field(parFloat, "mOpacityVar", &l.mOpacityVar);
        field(parInt, "mColor", &l.mColor);
        field(parFloat, "mColorVar", &l.mColorVar);
        field(parFloat, "mSpeedX", &l.mSpeedX);
        field(parFloat, "mSpeedY", &l.mSpeedY);
        field(parFloat, "mSpeedXVar", &l.mSpeedXVar);
        field(parFloat, "mSpeedYVar", &l.mSpeedYVar);
        field(parBool, "mSpeedSizeRelationship", &l.mSpeedSizeRelationship);
        field(parFloat, "mScale", &l.mScale);
        field(parFloat, "mScaleVar", &l.mScaleVar);
        field(parFloat, "mLife", &l.mLife);
        field(parFloat, "mLifeVar", &l.mLifeVar);
        field(parFloat, "mFadeInDelay", &l.mFadeInDelay);
        field(parFloat, "mFadeInSpeed", &l.mFadeInSpeed);
        field(parFloat, "mFadeOutSpeed", &l.mFadeOutSpeed);
        field(parInt, "mParticleBorder", &l.mParticleBorder);
        field(parInt, "mBirthBoxX", &l.mBirthBoxX);
        field(parInt, "mBirthBoxY", &l.mBirthBoxY);
        field(parInt, "mBirthBoxW", &l.mBirthBoxW);
        field(parInt, "mBirthBoxH", &l.mBirthBoxH);
        field(parInt, "mLifeBoxX", &l.mLifeBoxX);
        field(parInt, "mLifeBoxY", &l.mLifeBoxY);
        field(parInt, "mLifeBoxW", &l.mLifeBoxW);
        field(parInt, "mLifeBoxH", &l.mLifeBoxH);
    }
}

// Needs a logo. sizeVar is kept from birth, so a particle that changes its logo keeps its scale
// while its width and height follow the new texture.
void vlFeLogoScroll::TakeLogo(Particle& p, const Layer& layer)
{
    p.logo = m_logo;
    const float size = layer.mScale + p.sizeVar;
    p.width = static_cast<float>(m_logo->width) * size;
    p.height = static_cast<float>(m_logo->height) * size;
}

// Relies on Step having checked that a free slot and a logo exist. The random draws are made in a
// fixed order, so adding, removing or swapping one changes the placement of later logos.
void vlFeLogoScroll::Spawn(Layer& l, float now)
{
    Particle& p = l.particles[l.freeParticle];
    p.birthTime = now;
    for (float& v : p.colorVar)
        v = Variance(l.mColorVar);
    p.opacityVar = Variance(l.mOpacityVar);
    p.deathTime = l.mLife == 0.0f ? 0.0f : now + l.mLife + Variance(l.mLifeVar);
    Draw01();   // the speed takes the second of two draws for both axes
    const float r = Draw01();
    p.speedVarX = (r - 0.5f) * l.mSpeedXVar;
    p.speedVarY = (r - 0.5f) * l.mSpeedYVar;
    if (l.mSpeedSizeRelationship) {
        const float range = std::hypot(l.mSpeedXVar, l.mSpeedYVar);
        // Only the magnitude of the speed variation counts, not its sign: r of 0.75 or 0.25 gives
        // 2 * 0.25 - 1, so sizeVar is -0.5 * mScaleVar.
        p.sizeVar = range > 0.0f ? (2.0f * std::hypot(p.speedVarX, p.speedVarY) / range - 1.0f) * l.mScaleVar : 0.0f;
    } else {
        p.sizeVar = Variance(l.mScaleVar);
    }
    TakeLogo(p, l);
    // The size is taken off the box so that the whole logo fits: a logo 100 wide in a box 510
    // wide, with a draw of 0.5, starts 205 from the left edge.
    p.birthX = static_cast<float>(l.mBirthBoxX) + Draw01() * (static_cast<float>(l.mBirthBoxW) - p.width);
    p.birthY = static_cast<float>(l.mBirthBoxY) + Draw01() * (static_cast<float>(l.mBirthBoxH) - p.height);
    p.x = p.birthX;
    p.y = p.birthY;
    p.state = kBorn;
    p.fade = 0.0f;
    // On probation the logo has no fade and is not counted in live; the flag stays true unless a
    // neighbour proves too close.
    l.probation = l.freeParticle;
    l.probationFlag = true;
    l.freeParticle = -1;
    l.lastSpawn = now;
}

void vlFeLogoScroll::StepParticle(Layer& l, int index, float now)
{
    Particle&  p = l.particles[index];
    // Fading starts mFadeOutSpeed seconds ahead of the death time, so the logo is about gone when
    // its life ends.
    const bool dying = (p.deathTime != 0.0f && p.deathTime - l.mFadeOutSpeed < now) || (p.state != kFree && OutsideLifeBox(p, l));
    if (l.probation >= 0 && p.state != kFree && p.state != kBorn &&
        TooClose(p, l.particles[l.probation], static_cast<float>(l.mParticleBorder)))
        l.probationFlag = false;
    const bool sameLogo = p.logo == m_logo;
    const auto release = [&] {
        p.state = kFree;
        --l.live;
    };
    // Starts the fade-out part way so that the opacity does not jump. A fade-in stopped at t 0.25
    // with a one-second fade-out gets a start 0.75 seconds back, and the fade-out resumes at 0.25.
    const auto fadeOutFrom = [&](std::int32_t state) {
        const float t = PhaseOf(p, now);
        p.phaseStart = now - (1.0f - t) * l.mFadeOutSpeed;
        p.phaseDuration = l.mFadeOutSpeed;
        p.state = state;
    };
    switch (p.state) {
    case kFree: l.freeParticle = index; break;
    case kDelay:
        if (dying)
            release();
        else if (now - p.phaseStart > p.phaseDuration)
            p.state = kDelayOver;
        break;
    case kFadingIn:
        if (dying) {
            fadeOutFrom(kFadingOut);
        } else if (sameLogo) {
            const float t = PhaseOf(p, now);
            if (t > 1.0f) {
                p.fade = 1.0f;
                p.state = kShown;
            } else {
                p.fade = CosEase(std::max(t, 0.0f));
            }
        } else {
            fadeOutFrom(kFadingForChange);
        }
        break;
    case kShown:
        if (dying)
            p.state = kDying;
        else if (sameLogo)
            p.fade = 1.0f;
        else
            p.state = kChanging;
        break;
    case kFadingForChange:
    case kFadingOut: {
        // Counts down through the same easing as the fade-in. A logo whose life ended while it
        // faded for a change is released here instead of waiting for the next one.
        const float u = 1.0f - PhaseOf(p, now);
        if (u >= 0.0f) {
            p.fade = CosEase(std::min(u, 1.0f));
        } else {
            p.fade = 0.0f;
            if (p.state == kFadingOut || dying)
                release();
            else
                p.state = kChanged;
        }
        break;
    }
    case kChanged: p.state = kWaiting; break;
    case kDying: StartPhase(p, kFadingOut, now, l.mFadeOutSpeed); break;
    case kChanging: StartPhase(p, kFadingForChange, now, l.mFadeOutSpeed); break;
    case kWaiting:
    case kDelayOver:
        // Without a logo the particle stays here, unseen, until the panel supplies one. The logo
        // is taken both before and after the delay, since the car may change in between.
        if (m_logo) {
            StartPhase(p, p.state == kWaiting ? kDelay : kFadingIn, now, p.state == kWaiting ? l.mFadeInDelay : l.mFadeInSpeed);
            p.fade = 0.0f;
            TakeLogo(p, l);
        }
        break;
    default: break;
    }
    if (p.state != kFree) {
        // Computed from birth rather than added up, so the path does not depend on the frame rate.
        p.x = p.birthX + (l.mSpeedX + p.speedVarX) * (now - p.birthTime);
        p.y = p.birthY + (l.mSpeedY + p.speedVarY) * (now - p.birthTime);
    }
}

void vlFeLogoScroll::Step(float now, float alpha, gfxTexture* logo)
{
    m_alpha = alpha;
    m_logo = logo;
    for (Layer& l : m_layers) {
        if (l.probation >= 0) {
            Particle& p = l.particles[l.probation];
            if (!l.probationFlag) {
                p.state = kFree;
                // Back-dated so that the next try comes just over 0.01 seconds later instead of
                // after a full respawn time; live is untouched because the newborn was never
                // counted.
                l.lastSpawn = now - l.mRespawnTime + 0.01f;
            } else {
                p.state = kWaiting;
                ++l.live;
            }
            l.probation = -1;
        }
        if (now - l.lastSpawn > l.mRespawnTime && l.freeParticle >= 0 && l.live < std::min(l.mMaxCount, kParticles) && m_logo)
            Spawn(l, now);
        for (int i = 0; i < kParticles; ++i)
            StepParticle(l, i, now);
    }
}

void vlFeLogoScroll::Update()
{
    uiVisual::Update();
    const uiBase*       root = uiBase::GetCurrent();
    const vlFeCarStats* stats = root ? root->FindChildAs<vlFeCarStats>("CentralCarStats", "vlFeCarStats") : nullptr;
    Step(uiNow(), stats ? stats->GetAlpha() : 0.0f, stats ? stats->GetLogoTexture() : nullptr);
}

void vlFeLogoScroll::DoRendering()
{
    const vlFeColors* colors = vlFeFindColors();
    if (m_alpha == 0.0f || !colors)
        return;
    for (const Layer& l : m_layers) {
        // An entry outside the table reads white.
        const vlFeColor base = colors->GetColor(l.mColor, false);
        for (const Particle& p : l.particles) {
            if (p.state == kFree || !(p.fade > 0.0f) || !p.logo)
                continue;
            // The smaller of panel opacity and particle fade applies, not their product: 0.5 and
            // 0.8 give 0.5.
            const float a = (l.mOpacity + p.opacityVar) * std::min(m_alpha, p.fade) * base.a;
            const std::uint32_t colour = Byte(a) << 24 | Byte(base.r + p.colorVar[0]) << 16 | Byte(base.g + p.colorVar[1]) << 8 |
                                         Byte(base.b + p.colorVar[2]);
            gfxSetTexture(p.logo);
            const float x = std::trunc(p.x), y = std::trunc(p.y);
            gfxDrawRect2D(x, y, std::trunc(p.x + p.width), std::trunc(p.y + p.height), 0.0f,
                          static_cast<float>(p.logo->height), static_cast<float>(p.logo->width), 0.0f, colour, 0.0f);
        }
    }
}
