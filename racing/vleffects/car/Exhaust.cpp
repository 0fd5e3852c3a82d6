/*
 * Drives the flames and dots from one boost timer, one level and one smoothed scale, m_scale. Run
 * Update before Draw: it advances the level, eases the scale towards it and rebuilds the dots,
 * which Draw only reads. AimFlames writes the same scale and colorMultiplier directly, so a call
 * between the two resizes the flames at once, while the dots keep the size and colour Update gave
 * them. Pipes are stored relative to the car and joined to its matrix only in Draw.
 */
#include "racing/vleffects/car/Exhaust.h"

#include "racing/vleffects/AimedFrame.h"
#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

#include <algorithm>
#include <cmath>

namespace {

// Stage 0 passes two texture coordinates through its texture matrix.
constexpr DWORD kTwoCoordinates = 2;

// Clamps before the cast, so that a multiplier above 1 can't spill into the neighbouring channel
// once the byte is shifted into place. The fraction is cut off: 0.5 gives 127.
std::uint32_t ColourByte(float value)
{
    return static_cast<std::uint32_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
}

} // namespace

vlExhaust::vlExhaust()
{
    // The tuning fields have no initialisers in the class, so they need values before Load or
    // anything else looks at them.
    Defaults();
    m_glowTexture = gfxGetTexture("fx_hlight_glow", true, false);
    SetName("allCars");
    Load();
}

vlExhaust::~vlExhaust()
{
    if (m_glowTexture)
        gfxReleaseTexture(m_glowTexture);
    for (gfxModel* flame : m_flames)
        if (flame)
            gfxModel::Release(flame);
}

void vlExhaust::Defaults()
{
    sm_rotRate = 10.0f;
    sm_glowSpacing = 1.15f;
    sm_numGlowDots = kMaxDots;
    sm_glowStartSize = 0.21f;
    sm_glowEndSize = 0.19f;
    sm_glowColorStart = {0.5f, 0.52f, 0.88f, 1.0f};
    sm_dotOffset = 0.0f;
    colorMultiplier = {1.0f, 1.0f, 1.0f, 1.0f};
}

void vlExhaust::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "sm_rotRate", &sm_rotRate);
    parser.AddField(parFloat, "sm_glowSpacing", &sm_glowSpacing);
    parser.AddField(parInt, "sm_numGlowDots", &sm_numGlowDots);
    parser.AddField(parFloat, "sm_glowStartSize", &sm_glowStartSize);
    parser.AddField(parFloat, "sm_glowEndSize", &sm_glowEndSize);
    parser.AddField(parVector4, "sm_glowColorStart", &sm_glowColorStart);
    parser.AddField(parFloat, "sm_dotOffset", &sm_dotOffset);
}

// The dot storage is fixed: a larger count would write past it.
void vlExhaust::PostLoad() { sm_numGlowDots = std::clamp(sm_numGlowDots, 0, kMaxDots); }

void vlExhaust::Setup(vehChassis* owner, const char* name)
{
    forced = false;
    // Drops what the constructor loaded for "allCars", so none of it carries over into this car's
    // settings. Registered pipes, their flames and a running boost are left alone.
    Defaults();
    SetName(name);
    Load();
    m_owner = owner;
}

bool vlExhaust::AddEmitter(const Matrix34& pipe, gfxModel* flame)
{
    // On refusal `flame` isn't stored, so the destructor won't release it and the reference stays
    // with the caller.
    if (m_pipeCount >= kMaxPipes)
        return false;
    m_pipes[m_pipeCount] = pipe;
    // The untouched copy is what AimFlames turns from on each call; aiming the drawn matrix again
    // would add one frame's turn to the next.
    m_restPipes[m_pipeCount] = pipe;
    m_flames[m_pipeCount] = flame;
    ++m_pipeCount;
    return true;
}

void vlExhaust::AimFlames(const Vector3& left, const Vector3& right, float throttle)
{
    for (int i = 0; i < m_pipeCount; ++i)
        m_pipes[i] = vlAimThirdRowAt(m_restPipes[i], i == 0 ? left : right);
    // Throttle 0 gives size 1 and colour 0; full throttle gives size 0.5 and colour 0.55.
    const float size = (2.0f - throttle) * 0.5f;
    m_scale.Set(size, size, 1.5f);
    const float colour = 0.55f * throttle;
    colorMultiplier = {colour, colour, colour, colour};
}

// Replaces a running boost instead of adding to it. The scale isn't touched, so the flame grows
// from its present size.
void vlExhaust::StartBoost(float duration, float level)
{
    m_boostTime = duration;
    m_level = level;
}

// Spreads a draw evenly around zero: 0 gives -0.1 and 16384 gives 0. Each call advances the shared
// effects stream, although the method is const.
float vlExhaust::Jitter() const { return 2.0f * (static_cast<float>(vlEffectsRandom().Next()) / 32768.0f - 0.5f) * 0.1f; }

void vlExhaust::Update()
{
    const float dt = datFrameTimer::Seconds();
    if (m_boostTime > 0.0f) {
        // A starting level above 1 is a flare that burns off at 5 per second: from 3 it takes
        // about 0.4 s to reach 1, jitter aside. From then on the owner's flame value sets the
        // level.
        if (m_level > 1.0f)
            m_level -= 5.0f * dt;
        else
            m_level = m_owner ? m_owner->GetFlame() : 0.0f;
        m_level += Jitter();
        m_boostTime -= dt;
        if (m_boostTime < 0.0f) {
            m_scale.Set(0.0f, 0.0f, 0.0f);
            m_boostTime = 0.0f;
        }
    }
    // An ended boost zeroes the level too, so the zeroed scale stays zero this frame.
    if (m_boostTime <= 0.0f)
        m_level = 0.0f;
    // Comes after the boost code so that it wins over it; the boost timer still runs down
    // underneath.
    if (forced)
        m_level = 1.0f + Jitter();
    // Closes 40% of the gap per call, whatever the frame time: from 0 towards 1 the scale goes
    // 0.4, 0.64, 0.784.
    m_scale.x += (m_level - m_scale.x) * 0.4f;
    m_scale.y += (m_level - m_scale.y) * 0.4f;
    m_scale.z += (m_level - m_scale.z) * 0.4f;
    // Easing alone would only creep towards zero. The snap, at about 0.04 on each axis, gives Draw
    // an exact zero to skip on.
    if (m_scale.Mag2() < 0.005f)
        m_scale.Set(0.0f, 0.0f, 0.0f);

    const int n = sm_numGlowDots;
    for (int i = 0; i < n; ++i) {
        // t stops short of 1: with 16 dots the last has t = 0.9375 and keeps 1/16 of the colour.
        // With no dots the loop never runs, so n is not 0 here.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float k = 1.0f - t;
        gfxSprite&  dot = m_dots[i];
        dot.colour = ColourByte(sm_glowColorStart.w * colorMultiplier.w * k) << 24 |
                     ColourByte(sm_glowColorStart.x * colorMultiplier.x * k) << 16 |
                     ColourByte(sm_glowColorStart.y * colorMultiplier.y * k) << 8 |
                     ColourByte(sm_glowColorStart.z * colorMultiplier.z * k);
        dot.x = 0.0f;
        dot.y = 0.0f;
        dot.z = sm_dotOffset - t * sm_glowSpacing;
        dot.size = (sm_glowStartSize + (sm_glowEndSize - sm_glowStartSize) * t) * m_scale.x;
    }
}

void vlExhaust::Draw()
{
    // Additive blending stays set on both ways out; only fog and depth writing are put back as
    // they were.
    gfxSetBlendMode(gfxBlendAdditive, 0);
    const bool fog = gfxState().fog;
    gfxSetFog(false);
    if (m_scale.Mag2() <= 0.0f) {
        gfxSetFog(fog);
        return;
    }
    const bool zWrite = gfxState().zWrite;
    gfxSetZWrite(false);

    phInst*  instance = m_owner ? m_owner->GetInstance() : nullptr;
    Matrix34 car;
    car.Identity();
    if (instance)
        car = *instance->GetMatrix();
    Matrix34 scale;
    scale.Identity();   // MakeScale sets the 3x3 part only: the translation must be zero
    scale.MakeScale(m_scale.x, m_scale.y, m_scale.z);
    Matrix34 worlds[kMaxPipes];
    for (int i = 0; i < m_pipeCount; ++i) {
        // Scaling goes first, so it stretches the flame along the pipe's own axes without moving
        // the pipe on the car.
        worlds[i].Product(scale, m_pipes[i]);
        worlds[i].Multiply(car);
    }
    Matrix34 identity;
    identity.Identity();

    // Only the fraction of the scroll is kept: at rate 10, 2.37 s gives 23.7 and so 0.7.
    const float u = std::fmod(datFrameTimer::ElapsedTime() * sm_rotRate, 1.0f);
    const D3DCOLOR tint = 0xFF000000u | ColourByte(colorMultiplier.x) << 16 | ColourByte(colorMultiplier.y) << 8 |
                          ColourByte(colorMultiplier.z);
    Matrix44 shift;
    shift.Identity();
    gfxSetTextureCoordGen(0, kTwoCoordinates, false, 0, D3DTSS_TCI_PASSTHRU);
    for (int i = 0; i < m_pipeCount; ++i) {
        if (!m_flames[i])
            continue;
        gfxSetWorldMatrix(worlds[i]);
        gfxSetTintColor(tint);
        // The same flame twice, its texture scrolling both ways.
        for (const float shiftU : {u, -u}) {
            // Direct3D extends a two-part texture coordinate with a 1 in third place, so row 2
            // holds the shift.
            shift.m[2][0] = shiftU;
            gfxSetTextureMatrix(0, shift);
            m_flames[i]->Draw(nullptr);
        }
    }
    // Without this the sprites and later draws would inherit the last flame's scroll.
    shift.Identity();
    gfxSetTextureMatrix(0, shift);
    gfxSetTextureCoordGen(0, 0, false, 0, 0);
    gfxSetWorldMatrix(identity);

    gfxBeginSprites();
    // The pipes share one set of dots; only the world matrix differs between them.
    for (int i = 0; i < m_pipeCount && sm_numGlowDots > 0; ++i) {
        gfxSetWorldMatrix(worlds[i]);
        gfxSetTintColor(0xFFFFFFFFu);
        gfxSetTexture(m_glowTexture);
        gfxDrawSprites(1, m_dots, m_dotBytes, sm_numGlowDots);
    }
    gfxEndSprites();

    gfxSetWorldMatrix(identity);
    gfxSetZWrite(zWrite);
    gfxSetFog(fog);
}

void vlExhaust::AddSmokeFields(datParser& parser)
{
    parser.AddField(parFloat, "smokeSize", &smokeSize);
    parser.AddField(parVector4, "smokeStartColor", &smokeStartColor);
    parser.AddField(parVector4, "smokeEndColor", &smokeEndColor);
}

// Also forgets the followed exhaust, a borrowed pointer that could otherwise outlive its target.
// The smoke settings stay.
void vlExhaust::ResetGlow()
{
    glow = 0.0f;
    m_reference = nullptr;
}
