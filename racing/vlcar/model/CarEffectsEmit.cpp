// What a car's effects emit each drawn frame: where, how many and how fast.

#include "racing/vlcar/model/CarEffects.h"

#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/particles/PtxSystem.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The particle kind of a water surface, and the sound kinds of a road that sprays when wet.
constexpr int kWaterParticles = 6;
constexpr int kWetRoadSounds[] = {0, 3};
// Spray: at most this many particles a wheel group and frame.
constexpr int kMostSpray = 10;
constexpr float kSpraySpeed = 10.0f, kShallowSprayRise = 0.04f, kShallowSprayFling = 4.0f;
constexpr float kRoadSprayPerSpeed = 0.013333334f * 0.75f, kRoadSprayShare = 0.8f, kRoadSpraySide = 1.0f;
constexpr float kMistShare = 0.5f;
// Fire and smoke come out as many particles as their first life step's width fits along the
// path of the frame (at least one); slow paths make them live longer.
constexpr float kNarrowestParticle = 0.05f, kLongLifePath = 5.0f;
constexpr float kCarriedVelocity = 0.75f;
// A burning engine throws a spark when the car moves more than this in a frame.
constexpr float kSparkPath = 1.0f;
// The wakes' strength rises from this speed to full 10 m/s above it.
constexpr float kWakeSpeed = 3.0f, kWakeRise = 0.1f;
// The missile's tail, along its back axis.
constexpr float kMissileTail = 0.4f;

// Fractions of a particle left over, one per effect, shared by all cars.
struct Carries {
    float rain = 0.0f, mist = 0.0f, shallowWater = 0.0f, engineDamage = 0.0f, explosion = 0.0f, missile = 0.0f;
};
Carries g_carry;

// A wheel (none: false) touching the ground on water, or on a road that sprays when wet.
bool OnWater(const vehWheel* wheel)
{
    const phSurface* surface = wheel ? wheel->GetSurface() : nullptr;
    return surface && wheel->HasContact() &&
           (surface->ptxIndex[0] == kWaterParticles || surface->ptxIndex[1] == kWaterParticles);
}

bool OnWetRoad(const vehWheel* wheel)
{
    const phSurface* surface = wheel ? wheel->GetSurface() : nullptr;
    return surface && wheel->HasContact() &&
           std::find(std::begin(kWetRoadSounds), std::end(kWetRoadSounds), surface->sndFx) != std::end(kWetRoadSounds);
}

// Wheel slot 0 to 3; a car without the back pair lets its front wheels stand in for them. A
// car with fewer wheels than the slot asks for has none there.
const vehWheel* WheelAt(const vlCarSim& sim, int slot)
{
    const int wheels = sim.GetNumWheels();
    if (slot < wheels)
        return &sim.GetWheel(slot);
    return slot >= 2 && slot - 2 < wheels ? &sim.GetWheel(slot - 2) : nullptr;
}

// Where a wheel (none: the car) touches.
const Vector3& WheelCentre(const vehWheel* wheel, const Matrix34& car) { return wheel ? wheel->GetMatrix().d : car.d; }

Vector3 BodyVelocity(const vlCarSim& sim)
{
    const phRigidBody* body = sim.GetBody();
    return body ? body->GetVelocity() : Vector3{0.0f, 0.0f, 0.0f};
}

// One particle of `system` at `point` moving with `velocity` on top of its rule's.
void EmitAt(swPtxSystem* system, const Vector3& point, const Vector3& velocity)
{
    if (!system)
        return;
    system->position = point;
    system->velocity = velocity;
    system->Emit(1);
}

// The particles a path of `distance` asks of a fire rule.
float PathParticles(const swPtxSystem* fire, float distance)
{
    const float width = fire ? std::max(fire->Rule()->Step(0).sizeX, kNarrowestParticle) : kNarrowestParticle;
    return std::max(distance / width, 1.0f);
}

// Lengthens the lives of the fire's and smoke's particles born while it lasts, for a short
// path of `particles`; puts the rules' lives back at its end.
class LongerLives {
public:
    LongerLives(swPtxSystem* fire, swPtxSystem* smoke, float particles)
        : m_rules{fire ? fire->Rule() : nullptr, smoke ? smoke->Rule() : nullptr}
    {
        for (int i = 0; i < 2; ++i) {
            if (!m_rules[i])
                continue;
            m_lives[i] = m_rules[i]->Life;
            if (particles < kLongLifePath)
                m_rules[i]->Life *= kLongLifePath - particles;
        }
    }
    ~LongerLives()
    {
        for (int i = 0; i < 2; ++i)
            if (m_rules[i])
                m_rules[i]->Life = m_lives[i];
    }
    LongerLives(const LongerLives&) = delete;
    LongerLives& operator=(const LongerLives&) = delete;

private:
    swPtxBirthRule* m_rules[2];
    float           m_lives[2] = {};
};

} // namespace

void vlCarEffects::Emit(const Car& car)
{
    if (!car.matrix || !car.sim)
        return;
    if (vlSwPtxManager::GetInstance()) {
        EmitRoadSpray(car);
        EmitWaterSpray(car);
        EmitEngineDamage(car);
        EmitExplosion(car);
    }
    UpdateWaterWakes(car);
}

void vlCarEffects::EmitRoadSpray(const Car& car)
{
    const vlCarSim& sim = *car.sim;
    if (!vlRain::CurrentActive() && !OnWater(WheelAt(sim, 1)))
        return;
    swPtxSystem*  rain = System(kRain);
    swPtxSystem*  mist = System(kMist);
    const Vector3 v = BodyVelocity(sim);
    const Vector3& side = car.matrix->a;
    const float   speed = sim.GetSpeed();
    const float   wanted = speed >= kSpraySpeed ? speed * kRoadSprayPerSpeed : 0.0f;
    const int     views = std::max(VLCONFIG.mLoadedRaceConfig.mNumViews, 1);
    const Vector3 leftSpray = v * kRoadSprayShare - side * kRoadSpraySide;
    const Vector3 rightSpray = side * kRoadSpraySide + v * kRoadSprayShare;
    const int     drops = std::min(CountWithCarry(wanted, g_carry.rain), kMostSpray) / views;
    for (int i = 0; i < drops; ++i) {
        const Vector3 offset = v * (car.dt * static_cast<float>(i) / wanted);
        for (const int slot : {1, 0})
            if (OnWetRoad(WheelAt(sim, slot)))
                EmitAt(rain, WheelAt(sim, slot)->GetMatrix().d + offset, leftSpray);
        for (const int slot : {3, 2})
            if (OnWetRoad(WheelAt(sim, slot)))
                EmitAt(rain, WheelAt(sim, slot)->GetMatrix().d + offset, rightSpray);
    }
    const int puffs = std::min(CountWithCarry(wanted, g_carry.mist), kMostSpray) / views;
    for (int i = 0; i < puffs; ++i) {
        const Vector3 offset = v * (car.dt * static_cast<float>(i) / wanted);
        for (const int slot : {0, 2})
            if (OnWetRoad(WheelAt(sim, slot)))
                EmitAt(mist, WheelAt(sim, slot)->GetMatrix().d + offset, v * kMistShare);
    }
}

void vlCarEffects::EmitWaterSpray(const Car& car)
{
    swPtxSystem* spray = System(kShallowWater);
    if (!spray)
        return;
    const vlCarSim& sim = *car.sim;
    const Vector3   v = BodyVelocity(sim);
    const float     f = std::clamp((sim.GetSpeed() - kSpraySpeed) * kShallowSprayRise, 0.0f, 1.0f);
    const Vector3&  a = car.matrix->a;
    const Vector3&  b = car.matrix->b;
    const Vector3   leftSpray = (b - a) * (kShallowSprayFling * f) + v;
    const Vector3   rightSpray = (a + b) * (kShallowSprayFling * f) + v;
    const int       n = std::min(CountWithCarry(f, g_carry.shallowWater), kMostSpray);
    for (int i = 0; i < n; ++i) {
        const Vector3 offset = v * (car.dt * static_cast<float>(i) / f);
        for (const int slot : {1, 0})
            if (OnWater(WheelAt(sim, slot)))
                EmitAt(spray, WheelAt(sim, slot)->GetMatrix().d + offset, leftSpray);
        for (const int slot : {3, 2})
            if (OnWater(WheelAt(sim, slot)))
                EmitAt(spray, WheelAt(sim, slot)->GetMatrix().d + offset, rightSpray);
    }
}

void vlCarEffects::EmitEngineDamage(const Car& car)
{
    if (!car.damage)
        return;
    const vlCarSim&   sim = *car.sim;
    const vehFluid*   fluid = sim.GetFluid();
    const EngineDamage state = EngineDamageFor(car.damage->total, car.damage->MaxDamage, car.damage->exploding != 0,
                                               fluid && fluid->IsInWater());
    if (!state.smoke && !state.fire)
        return;
    ColourEngineSmoke(state.intensity);
    swPtxSystem*      fire = System(kEngineFire);
    swPtxSystem*      smoke = System(kEngineSmoke);
    const Vector3     v = BodyVelocity(sim);
    const float       path = sim.GetSpeed() * car.dt;
    const float       particles = PathParticles(fire, path);
    const LongerLives lives(fire, smoke, particles);
    const int         n = CountWithCarry(particles, g_carry.engineDamage);
    for (int i = 0; i < n; ++i) {
        const Vector3 at = car.engineFire - v * (car.dt * static_cast<float>(i) / static_cast<float>(n));
        if (state.fire)
            EmitAt(fire, at, v * kCarriedVelocity);
        EmitAt(smoke, at, v * kCarriedVelocity);
    }
    if (state.fire && path > kSparkPath)
        EmitAt(System(kEngineSparks), car.engineFire, v);
}

void vlCarEffects::EmitExplosion(const Car& car)
{
    if (!car.damage || !car.damage->exploding)
        return;
    const vlCarSim&   sim = *car.sim;
    swPtxSystem*      fire = System(kExplosionFire);
    swPtxSystem*      smoke = System(kExplosionSmoke);
    const Vector3     v = BodyVelocity(sim);
    const float       particles = PathParticles(fire, sim.GetSpeed() * car.dt);
    const LongerLives lives(fire, smoke, particles);
    // The flames trail from the car's nose, 1 m ahead of its origin.
    Vector3 nose = v;
    if (const phRigidBody* body = sim.GetBody())
        body->GetLocalVelocity(car.matrix->d - car.matrix->c, nose);
    const int n = CountWithCarry(particles, g_carry.explosion);
    for (int i = 0; i < n; ++i) {
        const Vector3 at = car.matrix->d - v * (car.dt * static_cast<float>(i) / static_cast<float>(n));
        EmitAt(fire, at, nose * kCarriedVelocity);
        EmitAt(smoke, at, nose * kCarriedVelocity);
    }
}

void vlCarEffects::UpdateWaterWakes(const Car& car)
{
    const vlCarSim& sim = *car.sim;
    const vehFluid* fluid = sim.GetFluid();
    const vehWheel* front = WheelAt(sim, 0);
    const vehWheel* back = WheelAt(sim, 2);
    const bool      wet = (fluid && fluid->IsInWater()) || (OnWater(front) && sim.GetNumWheels() > 2);
    const float     strength = std::clamp((sim.GetSpeed() - kWakeSpeed) * kWakeRise, 0.0f, 1.0f);
    const bool      particles = vlSwPtxManager::GetInstance() != nullptr;
    m_ripples.Update(*car.matrix, wet && particles, strength);
    // The first wake sprays to the car's left side, the second to its right.
    Matrix34 left = *car.matrix;
    left.a = -left.a;
    left.d = WheelCentre(front, *car.matrix);
    m_wakes[0].Update(left, OnWater(front) && particles, strength);
    Matrix34 right = *car.matrix;
    right.d = WheelCentre(back, *car.matrix);
    m_wakes[1].Update(right, OnWater(back) && particles, strength);
}

void vlCarEffects::EmitMissileTrail(const Matrix34& missile, const Vector3& velocity, float dt)
{
    swPtxSystem* fire = System(kMissileFire);
    swPtxSystem* smoke = System(kMissileSmoke);
    if (!fire && !smoke)
        return;
    const float       particles = PathParticles(fire, velocity.Mag() * dt);
    const LongerLives lives(fire, smoke, particles);
    const int         n = CountWithCarry(particles, g_carry.missile);
    Vector3           tail = missile.d;
    tail.AddScaled(missile.c, kMissileTail);
    for (int i = 0; i < n; ++i) {
        const Vector3 at = tail - velocity * (dt * static_cast<float>(i) / static_cast<float>(n));
        EmitAt(fire, at, velocity * kCarriedVelocity);
        EmitAt(smoke, at, velocity * kCarriedVelocity);
    }
}

void vlCarEffects::EmitBulletHit(const Vector3& point, const Vector3& normal)
{
    // A frame standing on the surface: its up axis the normal, the others any pair across it.
    Matrix34 frame;
    frame.b = normal;
    const Vector3 across = std::fabs(normal.y) < 0.9f ? Vector3{0.0f, 1.0f, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
    frame.a.Cross(across, normal);
    frame.a.Normalize();
    frame.c.Cross(frame.a, normal);
    frame.d = point;
    for (const Emitter emitter : {kBulletSmoke, kBulletFlash}) {
        if (swPtxSystem* system = System(emitter)) {
            system->position = point;
            system->velocity = {0.0f, 0.0f, 0.0f};
            system->EmitOriented(1, frame);
        }
    }
}
