// The car's glow sprites through the level's glow object: the lamps' sprites of the first pass,
// the lamp, police-light and missile glows of the glow pass.

#include "racing/vlcar/model/CarModel.h"

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/lights/Glow.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The first pass's lamp sprites.
constexpr float kSpriteSize = 0.5f;
const Vector4   kTaillightSprite{1.0f, 0.0f, 0.0f, 1.0f}, kTaillightSpriteOff{0.5f, 0.0f, 0.0f, 1.0f};
// Indexed like copLightMatrices: lights 0 and 1 get the orange sprite, lights 2 and 3 the blue
// one.
const Vector4   kCopSprites[4] = {
    {1.0f, 0.4f, 0.1f, 1.0f}, {1.0f, 0.4f, 0.1f, 1.0f}, {0.2f, 0.2f, 1.0f, 1.0f}, {0.2f, 0.2f, 1.0f, 1.0f}};
// The glow pass: a police light glows within one light of the flash, the turning lights' glows
// are larger; the missile glows at its tail.
constexpr float kCopGlowSize = 0.5f, kTurningCopGlowSize = 1.0f;
const Vector4   kMissileGlow{1.0f, 1.0f, 0.5f, 0.75f};

} // namespace

vlCarModel::LitRun vlCarModel::LitHeadlights(int glows, std::uint16_t flags)
{
    // Each flag bit lights half of the glows, rounded down. With two glows, flags 3 give first 0
    // and count 2, flags 1 give glow 0 alone, flags 2 give glow 1 alone, and flags 0 give a count
    // of 0.
    const int half = glows / 2;
    LitRun    run;
    run.first = (flags & 1) ? 0 : 1;
    run.count = ((flags & 1) ? half : 0) + ((flags & 2) ? half : 0);
    // With no glows and bit 1 clear, first is 1 and the space left would be -1. The inner max
    // keeps the upper bound at 0, because std::clamp needs a low bound that is not above the high
    // one.
    run.count = std::clamp(run.count, 0, std::max(glows - run.first, 0));
    return run;
}

void vlCarModel::DrawGlowSprites()
{
    vlGlow&         glow = vlGlow::Level();
    const Matrix34& car = CarMatrix();
    // Sprites in their own colours, their soft edges added over what lies behind them.
    const gfxRenderStateRecord saved = gfxState();
    // Four states change here, and each is put back from the saved record at the end; a state
    // added to this group needs its own line there.
    gfxSetLighting(false);
    gfxSetAlphaBlend(true);
    gfxSetZWrite(false);
    gfxSetBlendMode(gfxBlendAdd, 0);
    const std::vector<Matrix34>& headlights = m_type->HeadlightGlows();
    glow.DrawLamps(car, headlights.data(), static_cast<int>(headlights.size()), m_type->HeadlightGlowColours().data(),
                   kSpriteSize, m_type->GlowTextureOf(vlCarModelType::kHeadlightStar));
    for (const Vector3& point : m_type->TaillightPoints()) {
        Vector3 at;
        car.Transform(point, at);
        // The lamp goes by the simulation's brake itself, not the followed m_brake, so any braking
        // at all switches it to full red at once.
        glow.DrawGlow(at, m_sim->brake != 0.0f ? kTaillightSprite : kTaillightSpriteOff, kSpriteSize,
                      m_type->GlowTextureOf(vlCarModelType::kRearLightGlow));
    }
    // The sprites sit at the turning lights' matrices, so a car without shells gets none even with
    // its police lights on.
    if (copLightsOn && !m_type->Lights(vlCarModelType::kCopShells).empty())
        for (int i = 0; i < static_cast<int>(std::size(copLightMatrices)); ++i) {
            Vector3 at;
            car.Transform(copLightMatrices[i].d, at);
            glow.DrawGlow(at, kCopSprites[i], kSpriteSize, m_type->GlowTextureOf(vlCarModelType::kHeadlightGlow));
        }
    gfxSetBlendMode(saved.blendMode, saved.blendValue);
    gfxSetZWrite(saved.zWrite);
    gfxSetAlphaBlend(saved.alphaBlend);
    gfxSetLighting(saved.lighting);
}

void vlCarModel::DrawLampGlows()
{
    vlGlow&                    glow = vlGlow::Level();
    const Matrix34&            car = CarMatrix();
    const gfxRenderStateRecord saved = gfxState();
    gfxSetBlendMode(gfxBlendAdd, 0);
    gfxTexture* lampTexture = m_type->GlowTextureOf(vlCarModelType::kHeadlightGlow);
    const std::vector<Matrix34>& headlights = m_type->HeadlightGlows();
    const LitRun lit = LitHeadlights(static_cast<int>(headlights.size()), lightFlags);
    glow.DrawLamps(car, headlights.data() + lit.first, lit.count, m_type->HeadlightGlowColours().data(),
                   vlGlow::kLampGlowSize, lampTexture);
    const std::vector<Vector3>& tails = m_type->TaillightPoints();
    glow.DrawTaillights(car, tails.data(), static_cast<int>(tails.size()), m_brakeLights,
                        m_type->GlowTextureOf(vlCarModelType::kRearLightGlow));
    const std::vector<vlCarModelType::LightPart>& copLights = m_type->Lights(vlCarModelType::kCopLights);
    // The flash starts again once it has passed the last light.
    if (copLightPhase > static_cast<float>(copLights.size()) + 1.0f)
        copLightPhase = -1.0f;
    // The phase runs along the indices of the lights. At -1 light 0 is a whole light away and
    // still dark, so a new flash fades in rather than starting at full strength.
    if (copLightsOn && !stealth) {
        for (std::size_t i = 0; i < copLights.size(); ++i) {
            // At phase 0.25, light 0 is 0.25 away and glows at 0.75, light 1 is 0.75 away and
            // glows at 0.25, and light 2 is skipped.
            const float d = std::fabs(static_cast<float>(i) - copLightPhase);
            if (d > 1.0f)
                continue;
            Matrix34 world;
            world.Product(copLights[i].at, car);
            glow.DrawGlow(world.d, Vector4{1.0f - d, 1.0f - d, 0.0f, 1.0f}, kCopGlowSize, lampTexture);
        }
        // These glows ignore the phase and stay at full strength while the lights are on. Their
        // colours come from the police lights of the same index, or white where there are fewer
        // lights than matrices.
        if (!m_type->Lights(vlCarModelType::kCopShells).empty())
            for (std::size_t i = 0; i < std::size(copLightMatrices); ++i) {
                Vector3 at;
                car.Transform(copLightMatrices[i].d, at);
                const Vector4 colour = i < copLights.size() ? copLights[i].colour : Vector4{1.0f, 1.0f, 1.0f, 1.0f};
                glow.DrawGlow(at, colour, kTurningCopGlowSize, lampTexture);
            }
    }
    // The flames of a car with tail feathers glow by the throttle.
    if (m_type->HasFeathers()) {
        // The followed throttle from FollowInputs scales all four components, so the glow swells
        // and fades with the flames and adds nothing at zero throttle.
        const Vector4& flame = m_exhaust.colorMultiplier;
        const Vector4  colour{flame.x * m_throttle, flame.y * m_throttle, flame.z * m_throttle, flame.w * m_throttle};
        for (int i = 0; i < m_exhaust.PipeCount(); ++i)
            glow.DrawFlameGlow(m_exhaust.Pipe(i), car, colour, lampTexture);
    }
    gfxSetBlendMode(saved.blendMode, saved.blendValue);
}

void vlCarModel::DrawMissileGlow()
{
    const gfxRenderStateRecord saved = gfxState();
    gfxSetBlendMode(gfxBlendAdd, 0);
    // The matrix is already in the world's frame, so the car's matrix takes no part; the tail lies
    // half a unit from the missile's origin along its c axis.
    const Vector3 tail = m_missile.matrix.d + m_missile.matrix.c * 0.5f;
    vlGlow::Level().DrawGlow(tail, kMissileGlow, vlGlow::kLampGlowSize,
                             m_type->GlowTextureOf(vlCarModelType::kHeadlightGlow));
    gfxSetBlendMode(saved.blendMode, saved.blendValue);
}
