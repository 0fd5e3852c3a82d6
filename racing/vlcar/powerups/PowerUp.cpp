/*
 * Loads and checks a kind's tune values, then uses them in the default shot and draw behaviour.
 * AddFields hands the parser the members' addresses, so CheckFields has to follow the parse to see
 * the loaded values. UpdateShot keeps its target and lock time in the car's power-up state, since
 * one kind object serves the whole game. The draw methods work from the car's matrix and the
 * type's colour.
 */
#include "racing/vlcar/powerups/PowerUp.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vleffects/PackColor.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/impacts/EffectAdapters.h"
#include "racing/vlrace/powerups/PickUpTypes.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/parse/Parser.h"

void vlPowerUp::AddFields(datParser& parser)
{
    // immediateUse and lateralLimit are not registered here, so the tune file cannot change them.
    parser.AddField(parFloat, "ActiveTime", &ActiveTime);
    parser.AddField(parBool, "ActivateOnBump", &ActivateOnBump);
    parser.AddField(parBool, "Shootable", &Shootable);
    parser.AddField(parFloat, "ShootTime", &ShootTime);
    parser.AddField(parFloat, "ShootRange", &ShootRange);
    parser.AddField(parBool, "DrawIcon", &DrawIcon);
}

void vlPowerUp::CheckFields()
{
    // The second argument repeats the member's initial value in the header; a new default has to
    // be set in both places.
    coreCheckFloat(ActiveTime, 10.0f, 0.0f, kCoreValueLimit, name, "ActiveTime");
    coreCheckFloat(ShootTime, 5.0f, 0.0f, kCoreValueLimit, name, "ShootTime");
    coreCheckFloat(ShootRange, 20.0f, 0.0f, kCoreValueLimit, name, "ShootRange");
}

void vlPowerUp::UpdateShot(vlCar& car)
{
    vlPowerUpState* state = car.GetPowerUpState();
    if (!state)
        return;
    vlCar* target = state->GetTarget();
    if (!target) {
        // The update that locks on adds no lock time; counting starts with the next one.
        if (const vlCar* found = state->FindTarget(ShootRange, lateralLimit))
            state->LockOn(*found);
        return;
    }
    // With updates of 0.1 s the lock reads 0.1, 0.2, then 0.3, and the third one hits. HitTarget
    // ends the shot, so nothing may use the target after it.
    if (state->AddLockTime(datFrameTimer::Seconds()) > kLockTime)
        HitTarget(car, *target, type);
}

namespace {

constexpr float kSparkleLife = 0.5f, kSparkleSize = 0.1f;
// The beam starts this far above and ahead of the car's centre.
constexpr float kBeamLift = 0.5f, kBeamAhead = 1.0f;

// The icon at the position with no rotation, or at the car.
void DrawIconAt(std::int32_t type, vlCar& car, const Vector3* position, float scale)
{
    Matrix34 at;
    if (position) {
        at.Identity();
        at.d = *position;
    } else {
        at = *car.GetMatrix();
    }
    vlPickUpTypes::DrawIcon(type, at, scale, vlPowerUp::kIconOffset);
}

} // namespace

void vlPowerUp::DrawActive(vlCar& car, const Vector3* position)
{
    if (!DrawIcon || !ShowsActiveEffect())
        return;
    DrawIconAt(type, car, position, kIconScale);
    const Vector4& colour = vlPickUpTypes::Colour(type);
    // Same colour with zero alpha, so a sparkle fades out without changing hue.
    const Vector4  clear{colour.x, colour.y, colour.z, 0.0f};
    const Vector3  still{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kSparkles; ++i) {
        // Sparkles spread around the car even when the icon has its own position, and upwards
        // only, from its centre to kSparkleReach above.
        Vector3 at = car.GetMatrix()->d;
        at.x += vlEffectsRandom().Range(-kSparkleReach, kSparkleReach);
        at.z += vlEffectsRandom().Range(-kSparkleReach, kSparkleReach);
        at.y += vlEffectsRandom().Range(0.0f, kSparkleReach);
        vlSparkSystems::Burst(1, at, still, still, colour, clear, kSparkleLife, kSparkleSize);
    }
}

// A fade of 0.5 draws the icon at 0.25 * 0.5 = 0.125 scale.
void vlPowerUp::DrawFade(vlCar& car, const Vector3& position, float fade)
{
    if (DrawIcon)
        DrawIconAt(type, car, &position, kIconScale * fade);
}

void vlPowerUp::DrawShot(vlCar& car, bool backwards)
{
    const Matrix34& matrix = *car.GetMatrix();
    // Cars face -z.
    const Vector3 forward = -matrix.c;
    Vector3       start = matrix.d;
    start.AddScaled(matrix.b, kBeamLift);
    start.AddScaled(forward, kBeamAhead);
    Vector3 end = start;
    const vlPowerUpState* state = car.GetPowerUpState();
    if (vlCar* target = state ? state->GetTarget() : nullptr)
        end = target->GetMatrix()->d;
    else
        end.AddScaled(forward, backwards ? -ShootRange : ShootRange);

    const Vector4& colour = vlPickUpTypes::Colour(type);
    const float    packed[4] = {colour.x, colour.y, colour.z, colour.w * 0.25f};
    Matrix34       identity;
    identity.Identity();
    // The beam's ends are already in world space, so the world matrix must be identity.
    gfxSetWorldMatrix(identity);
    gfxSetTexture(nullptr);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    vglCurrentColor(PackColorARGB(packed));
    vglBegin(D3DPT_LINELIST, 2);
    vglVertex(start.x, start.y, start.z);
    vglVertex(end.x, end.y, end.z);
    vglEnd();
}
