/*
 * Implements the power-up kinds and the factory that makes them by type number. Most kinds work as
 * a pair: Activate changes a setting on the car's sim, model, damage or archetype, and Deactivate
 * puts it back. Stealth, Bouncy, Pulse and Guns keep what they need between calls in the scratch
 * words of the car's power-up state, whose meaning depends on the kind that wrote them. Sim,
 * model, damage and state are tested for null before use, so a car lacking one simply misses that
 * part of the effect.
 */
#include "racing/vlcar/powerups/PowerUpKinds.h"

#include <algorithm>
#include <bit>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/car/TurboBlur.h"
#include "racing/vleffects/impacts/EffectAdapters.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix44.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

// MakePowerUpKind switches on these numbers, and each kind passes its own to the base constructor.
// Type 0, the nitro, has no constant.
constexpr std::int32_t kIce = 1, kReverse = 2, kSwap = 3, kStealth = 4, kDisruptor = 5, kShield = 6, kQuad = 7,
                       kBouncy = 8, kGo = 9, kStop = 10, kPulse = 11, kDecoy = 12, kGuns = 13, kMissile = 14;
constexpr int   kPulseEffect = 8;
// Positions, normals and one texture: what the shield's models are read into.
constexpr DWORD kShieldFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// The first two are compared with the impact strength times 0.0001: sparks need a strength of
// 9000, a ripple more than 1000. kRippleGap is the least time in seconds between two ripples.
constexpr float kShieldSparks = 0.9f, kShieldRipple = 0.1f, kRippleGap = 0.25f, kRippleStart = 1.0f / 60.0f;

phRigidBody* BodyOf(const vlCar& car) { return car.GetCarSim() ? car.GetCarSim()->GetBody() : nullptr; }

// The car's world matrix: its body's, or the instance's own for a car without a body.
Matrix34 MatrixOf(vlCar& car)
{
    const phRigidBody* body = BodyOf(car);
    return body ? body->GetMatrix() : *car.GetMatrix();
}

// The viewport of a human player's car, or -1.
int PlayerViewport(const vlCar& car)
{
    // The index is tested before it is used on mPlayers; an opponent never reaches the array.
    const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
    if (car.opponent || car.playerIndex >= vlRaceConfig::kMaxPlayers)
        return -1;
    return race.mPlayers[car.playerIndex].mView;
}

// Scales both texture coordinates, so a larger scale makes the image smaller and denser on the
// model.
Matrix44 TextureScale(float scale)
{
    Matrix44 matrix;
    matrix.Identity();
    matrix.m[0][0] = matrix.m[1][1] = scale;
    return matrix;
}

// Scratch words are integers. Keeping the bit pattern brings a float back exactly, where a numeric
// conversion would turn 0.5 into 0.
std::int32_t FloatBits(float value) { return std::bit_cast<std::int32_t>(value); }
float        BitsFloat(std::int32_t bits) { return std::bit_cast<float>(bits); }

} // namespace

vlPowerUpNitro::vlPowerUpNitro() : vlPowerUp(0, "+1 Nitro") { immediateUse = true; }

void vlPowerUpNitro::OnPickup(vlCar& car)
{
    // The charge is given at pickup, not on activation. The held power-up is cleared even when the
    // car has no nitro to charge.
    if (vlNitro* nitro = car.GetCarSim() ? car.GetCarSim()->GetNitro() : nullptr)
        nitro->SetCharges(static_cast<std::int16_t>(nitro->Charges() + 1));
    if (vlPowerUpState* state = car.GetPowerUpState())
        state->ClearHeld();
}

// One class serves Ice, Reverse Steering, Go and Stop, which differ only in name and override
// bits.
vlPowerUpOverride::vlPowerUpOverride(std::int32_t type, const char* name, std::uint32_t overrides, bool shootable)
    : vlPowerUp(type, name), overrides(overrides)
{
    Shootable = shootable;
}

bool vlPowerUpOverride::Activate(vlCar& car, int)
{
    vlCarSim* sim = car.GetCarSim();
    if (!sim)
        return true;
    // Assigned, not merged: any earlier overrides are replaced, and Deactivate clears the whole
    // word.
    sim->controlOverrides = overrides;
    // Of the masks built in MakePowerUpKind, Go's is the one that names this bit, so starting Go
    // also fires a nitro if one is ready.
    if (overrides & vlCarSim::kFullThrottle)
        if (vlNitro* nitro = sim->GetNitro(); nitro && nitro->CanFire())
            nitro->TryFire();
    return true;
}

void vlPowerUpOverride::Deactivate(vlCar& car)
{
    if (vlCarSim* sim = car.GetCarSim())
        sim->controlOverrides = 0;
}

vlPowerUpSwap::vlPowerUpSwap() : vlPowerUp(kSwap, "Swap Position") {}

// The swap happens when the kind ends, not when it starts. The partner is whoever holds slot 1 of
// the racer list; if that is this car, both bodies are the same and nothing moves.
void vlPowerUpSwap::Deactivate(vlCar& car)
{
    const vlRacerList* racers = vlRacerList::GetInstance();
    const vlRacer*     other = racers && racers->Count() > 1 ? racers->Get(1) : nullptr;
    phRigidBody*       a = BodyOf(car);
    phRigidBody*       b = other && other->GetCar() ? BodyOf(*other->GetCar()) : nullptr;
    // An empty slot 1 leaves the car where it is.
    if (!a || !b || a == b)
        return;
    std::swap(a->GetMatrix(), b->GetMatrix());
    // Copies of the first body's velocities, taken before the setters below overwrite them. Each
    // car so takes over the other's motion along with its place.
    const Vector3 velocity = a->GetVelocity(), angular = a->GetAngVelocity();
    a->SetVelocity(b->GetVelocity());
    a->SetAngularVelocity(b->GetAngVelocity());
    b->SetVelocity(velocity);
    b->SetAngularVelocity(angular);
}

vlPowerUpStealth::vlPowerUpStealth() : vlPowerUp(kStealth, "Stealth") {}

bool vlPowerUpStealth::Activate(vlCar& car, int)
{
    vlPowerUpState* state = car.GetPowerUpState();
    if (phArchetype* archetype = car.GetArchetype(); archetype && state) {
        // The flags have to be saved before the next call clears them all; Deactivate has no other
        // source for them. Without a power-up state there is nowhere to save them, so the
        // archetype is left alone.
        state->scratch[2] = static_cast<std::int32_t>(archetype->IncludeFlags());
        archetype->SetIncludeFlag(~0u, false);
        archetype->SetIncludeFlag(kStealthInclude, true);
    }
    if (vlCarModel* model = car.GetCarModel()) {
        model->stealth = true;
        model->iconVisible = false;
    }
    return true;
}

void vlPowerUpStealth::Deactivate(vlCar& car)
{
    const vlPowerUpState* state = car.GetPowerUpState();
    if (phArchetype* archetype = car.GetArchetype(); archetype && state) {
        // Clearing every bit first drops kStealthInclude, which would otherwise stay set beside
        // the restored flags.
        archetype->SetIncludeFlag(~0u, false);
        archetype->SetIncludeFlag(static_cast<std::uint32_t>(state->scratch[2]), true);
    }
    if (vlCarModel* model = car.GetCarModel()) {
        model->stealth = false;
        model->iconVisible = true;
    }
}

void vlPowerUpStealth::UpdateActive(vlCar& car)
{
    const vlPowerUpState* state = car.GetPowerUpState();
    vlCarModel*           model = car.GetCarModel();
    if (!state || !model || state->GetTimer() >= 1.0f)
        return;
    // Below one second on the timer the car flickers: the random number is scaled to between 0 and
    // 1, and the car is in stealth when it falls under the timer. At 0.25 that is about one update
    // in four, at 0 none.
    model->stealth = static_cast<float>(vlEffectsRandom().Next()) * (1.0f / 32768.0f) < state->GetTimer();
}

vlPowerUpDisruptor::vlPowerUpDisruptor() : vlPowerUp(kDisruptor, "Disruptor") { Shootable = true; }

bool vlPowerUpDisruptor::Activate(vlCar& car, int)
{
    // A car without a human player passes viewport -1. Deactivate works the viewport out again
    // instead of remembering it.
    vlTurboBlur::SetViewport(PlayerViewport(car), true);
    return true;
}

void vlPowerUpDisruptor::Deactivate(vlCar& car) { vlTurboBlur::SetViewport(PlayerViewport(car), false); }

// DrawActive tests each model for null, so a model that could not be had just leaves its part
// undrawn.
vlPowerUpShield::vlPowerUpShield()
    : vlPowerUp(kShield, "Shield"), m_bubble(gfxModel::Get("simplesphere", 0, kShieldFormat)),
      m_ripple(gfxModel::Get("shield", 0, kShieldFormat))
{
}

vlPowerUpShield::~vlPowerUpShield()
{
    gfxModel::Release(m_bubble);
    gfxModel::Release(m_ripple);
}

bool vlPowerUpShield::Activate(vlCar& car, int)
{
    // No damage is taken while the shield is up. Deactivate sets the factor to 1, not to an
    // earlier value.
    if (vlCarDamage* damage = car.GetCarDamage())
        damage->damageTaken = 0.0f;
    flash = 1.0f;
    return true;
}

void vlPowerUpShield::Deactivate(vlCar& car)
{
    if (vlCarDamage* damage = car.GetCarDamage())
        damage->damageTaken = 1.0f;
}

// Turns the car's latest impact into flash, sparks and ripples. A strength of 5000 gives a value
// of 0.5: flash rises by 0.5, no sparks appear, and a ripple of size 0.25 lasting 0.5 may start.
void vlPowerUpShield::UpdateActive(vlCar& car)
{
    const float dt = datFrameTimer::Seconds();
    if (const vlCarDamage* damage = car.GetCarDamage()) {
        const float value = std::min(damage->impactStrength * 0.0001f, 1.0f);
        flash += value;
        const Matrix34 matrix = MatrixOf(car);
        if (value >= kShieldSparks) {
            Vector3 point;
            // The impact point is in the car's space and is transformed for the sparks. A ripple
            // stores it untransformed, so DrawActive can keep the ripple on the moving car.
            matrix.Transform(damage->impactPoint, point);
            vlSparkSystems::Spawn(1, 100, point, 3.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        }
        const float now = datFrameTimer::ElapsedTime();
        Ripple&     ripple = ripples[rippleIndex];
        // Slots are used in turn. If the next one is still live the ripple is skipped, not put in
        // another slot.
        if (value > kShieldRipple && damage->impactStrength > 0.0f && now - lastRipple > kRippleGap &&
            !ripple.IsLive()) {
            ripple.elapsed = 0.0f;
            ripple.position = damage->impactPoint;
            ripple.size = value * 0.5f;
            ripple.duration = value;
            rippleIndex = (rippleIndex + 1) % kRipples;
            lastRipple = now;
        }
    }
    // Decay stops around 0.1, which leaves the bubble a faint resting glow. The cap comes after
    // the decay, so a run of hits cannot build up a flash that takes seconds to fade.
    if (flash > 0.1f)
        flash -= dt;
    flash = std::min(flash, 1.0f);
    // This also ages a ripple started above, so its first draw normally sees one frame of elapsed
    // time.
    for (Ripple& ripple : ripples)
        ripple.elapsed += dt;
}

// Replaces the base's icon and sparkles with an additive bubble and its ripples. Depth writes are
// off so that the transparent layers do not hide what is drawn later; that setting and the cull
// mode are saved here and restored at the end.
void vlPowerUpShield::DrawActive(vlCar& car, const Vector3*)
{
    const Matrix34&    matrix = *car.GetMatrix();
    const phArchetype* archetype = car.GetArchetype();
    const phBound*     bound = archetype ? archetype->GetBound() : nullptr;
    // Fits the bubble to the car's bound, with a fixed radius for a car that has none.
    const float        radius = bound ? bound->GetRadiusAroundOrigin() : kBubbleRadius;
    const DWORD        cull = gfxState().cullMode;
    const bool         zWrite = gfxState().zWrite;
    gfxSetZWrite(false);
    gfxSetBlendMode(gfxBlendAdd, 128);
    if (m_bubble) {
        Matrix34 world = matrix;
        world.a.Scale(radius);
        world.b.Scale(radius);
        world.c.Scale(radius);
        gfxSetWorldMatrix(world);
        // Flash 1 gives alpha 0.6, the resting 0.1 gives 0.285. The alpha goes in the top byte
        // over white.
        const float alpha = std::clamp(0.25f + 0.35f * flash, 0.0f, 1.0f);
        gfxSetTintColor(std::uint32_t(alpha * 255.0f) << 24 | 0xFFFFFFu);
        // From inside the bubble its far side is the one to draw.
        const bool inside = (gfxCameraPosition() - matrix.d).Mag2() < radius * radius;
        gfxSetTextureMatrix(0, TextureScale(2.0f));
        gfxSetCullMode(inside ? D3DCULL_CW : D3DCULL_CCW);
        m_bubble->Draw(m_bubble->shaders);
        // A second layer with a texture four times as dense, drawn on both faces, over the
        // single-sided first one.
        gfxSetTextureMatrix(0, TextureScale(8.0f));
        gfxSetCullMode(D3DCULL_NONE);
        m_bubble->Draw(m_bubble->shaders);
    }
    for (const Ripple& ripple : ripples) {
        if (!m_ripple || !ripple.IsLive())
            continue;
        Matrix34 at = matrix;
        matrix.Transform(ripple.position, at.d);
        gfxSetWorldMatrix(at);
        // A ripple restarted in a frame of no time has no elapsed time yet: it starts at its largest.
        const float elapsed = std::max(ripple.elapsed, kRippleStart);
        // UpdateActive makes duration twice the size, so the scale comes to 2 / elapsed: 20 at 0.1
        // s, 4 at 0.5 s. The falling scale makes the ring widen. The floor on elapsed also
        // prevents a division by zero.
        gfxSetTextureMatrix(0, TextureScale(ripple.duration / (ripple.size * elapsed)));
        // Reduces a 15-bit random number to 0 to 255, for example 16384 to 128; a new grey at each
        // draw makes the ripple flicker.
        const std::uint32_t grey = std::uint32_t(vlEffectsRandom().Next()) >> 7;
        gfxSetTintColor(0xFF000000u | grey << 16 | grey << 8 | grey);
        m_ripple->Draw(m_ripple->shaders);
    }
    // Texture matrix and tint are global render state; left as they are, they would carry over to
    // the next model drawn.
    gfxSetTextureMatrix(0, TextureScale(1.0f));
    gfxSetTintColor(0);
    gfxSetCullMode(cull);
    gfxSetZWrite(zWrite);
}

vlPowerUpQuad::vlPowerUpQuad() : vlPowerUp(kQuad, "Quad Damage") {}

bool vlPowerUpQuad::Activate(vlCar& car, int)
{
    if (vlCarDamage* damage = car.GetCarDamage())
        damage->damageDealt = kDealt;
    return true;
}

// Goes back to a factor of 1, whatever it was before Activate.
void vlPowerUpQuad::Deactivate(vlCar& car)
{
    if (vlCarDamage* damage = car.GetCarDamage())
        damage->damageDealt = 1.0f;
}

namespace {

// The wheel takes its suspension damping from the coefficient when its load is set: set anew
// with the same load, only the damping changes.
void SetSuspensionDamping(vehWheel& wheel, float coefficient)
{
    wheel.Tune().SuspensionDampCoef = coefficient;
    wheel.SetLoad(wheel.GetLoad());
}

} // namespace

vlPowerUpBouncy::vlPowerUpBouncy() : vlPowerUp(kBouncy, "Bouncy") { Shootable = true; }

bool vlPowerUpBouncy::Activate(vlCar& car, int)
{
    vlCarSim*       sim = car.GetCarSim();
    vlPowerUpState* state = car.GetPowerUpState();
    // With no wheels there is no wheel 0 to read below.
    if (!sim || !state || sim->GetNumWheels() == 0)
        return true;
    const int wheels = std::min(sim->GetNumWheels(), 4);
    // One coefficient is saved per pair, from wheels 0 and 2, so the wheels of a pair are taken to
    // be tuned alike. With three wheels, back is 2 and wheel 2 gets its own value back; with two,
    // back is 0 and the second word is never read.
    const int back = wheels > 2 ? 2 : 0;
    // Both reads must come before the loop, which overwrites the coefficients.
    state->scratch[0] = FloatBits(sim->GetWheel(0).Tune().SuspensionDampCoef);
    state->scratch[1] = FloatBits(sim->GetWheel(back).Tune().SuspensionDampCoef);
    for (int i = 0; i < wheels; ++i)
        SetSuspensionDamping(sim->GetWheel(i), kDamping);
    return true;
}

void vlPowerUpBouncy::Deactivate(vlCar& car)
{
    vlCarSim*             sim = car.GetCarSim();
    const vlPowerUpState* state = car.GetPowerUpState();
    if (!sim || !state)
        return;
    // Wheels 0 and 1 are the front pair, 2 and 3 the back pair; later wheels are not touched.
    const int wheels = std::min(sim->GetNumWheels(), 4);
    for (int i = 0; i < wheels; ++i)
        SetSuspensionDamping(sim->GetWheel(i), BitsFloat(state->scratch[i < 2 ? 0 : 1]));
}

vlPowerUpPulse::vlPowerUpPulse() : vlPowerUp(kPulse, "Pulse") {}

bool vlPowerUpPulse::Activate(vlCar& car, int)
{
    const Matrix34   matrix = MatrixOf(car);
    vlPowerUpState*  state = car.GetPowerUpState();
    vlForceFieldManager* fields = vlForceFieldManager::GetInstance();
    // The field is centred lift above the car's position, and UpdateActive uses the same offset to
    // keep it there.
    vlForceField*    field = fields ? fields->GetActiveForceField(matrix.d + Vector3{0.0f, lift, 0.0f}, 1, strength,
                                                                  time, minRadius, maxRadius)
                                    : nullptr;
    if (field)
        field->flags = car.flags;
    const vlExplosion* effect = vlExplosionEffects::Start(kPulseEffect, matrix, 0.4f, 4.0f, -1.0f);
    // The car follows its own field and explosion by their checked ids: both are pooled, and
    // once they end their slots serve other requesters.
    if (state) {
        // 0 is stored when there is no field or effect, which also replaces whatever an earlier
        // kind left in these words.
        state->scratch[kFieldWord] = field ? fields->IdOf(*field) : 0;
        state->scratch[kEffectWord] = effect ? vlExplosions::IdOf(*effect) : 0;
    }
    return true;
}

void vlPowerUpPulse::UpdateActive(vlCar& car)
{
    const Matrix34        matrix = MatrixOf(car);
    const vlPowerUpState* state = car.GetPowerUpState();
    if (!state)
        return;
    vlForceFieldManager* fields = vlForceFieldManager::GetInstance();
    // The id is resolved anew at each update and the pointer is never kept. The field follows the
    // car's position only, while the explosion below takes the whole matrix, rotation included.
    if (vlForceField* field = fields ? fields->Resolve(state->scratch[kFieldWord]) : nullptr)
        fields->SetPosition(*field, matrix.d + Vector3{0.0f, lift, 0.0f});
    if (vlExplosion* effect = vlExplosions::Resolve(state->scratch[kEffectWord]))
        effect->matrix = matrix;
}

vlPowerUpDecoy::vlPowerUpDecoy() : vlPowerUp(kDecoy, "Decoy") {}

vlPowerUpGuns::vlPowerUpGuns() : vlPowerUp(kGuns, "Guns") { Shootable = true; }

bool vlPowerUpGuns::Shoot(vlCar& car, bool backwards)
{
    // Remembers the direction for UpdateShot, which is not given it.
    if (vlPowerUpState* state = car.GetPowerUpState())
        state->scratch[2] = backwards ? 1 : 0;
    if (vlCarModel* model = car.GetCarModel())
        model->FireGun(backwards);
    return true;
}

// Replaces the base's lock-on: the guns look for no target and fire at each update, in the
// direction Shoot stored. Without a state they fire forwards.
void vlPowerUpGuns::UpdateShot(vlCar& car)
{
    const vlPowerUpState* state = car.GetPowerUpState();
    if (vlCarModel* model = car.GetCarModel())
        model->FireGun(state && state->scratch[2] != 0);
}

vlPowerUpMissile::vlPowerUpMissile() : vlPowerUp(kMissile, "Missile") { Shootable = true; }

// Reports the shot as fired even when the car has no model to launch from.
bool vlPowerUpMissile::Shoot(vlCar& car, bool backwards)
{
    if (vlCarModel* model = car.GetCarModel())
        model->FireMissile(backwards);
    return true;
}

// The caller owns the new kind. A number without a case, vlPowerUp::kNone among them, gives null,
// so a new kind needs a case here as well as its constant.
std::unique_ptr<vlPowerUp> MakePowerUpKind(std::int32_t type)
{
    switch (type) {
    case 0: return std::make_unique<vlPowerUpNitro>();
    case kIce: return std::make_unique<vlPowerUpOverride>(kIce, "Ice", vlCarSim::kIceGrip, true);
    case kReverse:
        return std::make_unique<vlPowerUpOverride>(kReverse, "Reverse Steering", vlCarSim::kReverseSteering, true);
    case kSwap: return std::make_unique<vlPowerUpSwap>();
    case kStealth: return std::make_unique<vlPowerUpStealth>();
    case kDisruptor: return std::make_unique<vlPowerUpDisruptor>();
    case kShield: return std::make_unique<vlPowerUpShield>();
    case kQuad: return std::make_unique<vlPowerUpQuad>();
    case kBouncy: return std::make_unique<vlPowerUpBouncy>();
    case kGo:
        return std::make_unique<vlPowerUpOverride>(kGo, "Go", vlCarSim::kReleaseBrakes | vlCarSim::kFullThrottle, true);
    case kStop: return std::make_unique<vlPowerUpOverride>(kStop, "Stop", vlCarSim::kForceBrakes, true);
    case kPulse: return std::make_unique<vlPowerUpPulse>();
    case kDecoy: return std::make_unique<vlPowerUpDecoy>();
    case kGuns: return std::make_unique<vlPowerUpGuns>();
    case kMissile: return std::make_unique<vlPowerUpMissile>();
    default: return nullptr;
    }
}
