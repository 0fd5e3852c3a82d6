#pragma once
// The particle effects of one car, fed once a drawn frame from the car's body pass: rain spray
// and mist behind its wheels on wet roads, spray through shallow water, wakes and ripples in
// water, smoke, fire and sparks from a damaged engine, fire and smoke while it explodes; and for
// its weapons the missile's trail and the smoke and flash where a bullet hits.
//
// Each emitter is a particle system of the software-particle manager, made (while a manager
// exists) with its tune rule "tune/vehicle/<rule>" and the shared effect texture, and kept by
// its checked id: once the manager is gone the effects emit nothing. Birth-rule values an
// effect changes for one emission (life, velocity, the smoke's colours) are put back after it,
// but the rain's sizes and the smoke's colours are written into the shared rule's life table.
// Fractions of a particle carry over to the next frame, one carry per effect shared by all cars.
// Main thread only.

#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/car/WaterTrail.h"
#include "racing/zel/src/math/Matrix34.h"

class swPtxSystem;
class vlCarDamage;
class vlCarSim;

class vlCarEffects {
public:
    enum Emitter {
        kRain, kMist, kShallowWater, kDeepWater, kEngineFire, kEngineSmoke, kEngineSparks, kExplosionFire,
        kExplosionSmoke, kMissileFire, kMissileSmoke, kBulletSmoke, kBulletFlash, kEmitters
    };
    // The first emitter that only a car with weapons has.
    static constexpr int kFirstWeaponEmitter = kMissileFire;

    // The emitters (the weapons' only with `weapons`), when there is a particle manager.
    explicit vlCarEffects(bool weapons);
    ~vlCarEffects();
    vlCarEffects(const vlCarEffects&) = delete;
    vlCarEffects& operator=(const vlCarEffects&) = delete;

    // Every live particle dies.
    void Reset();
    // The emitter's system while its manager lists it.
    swPtxSystem* System(Emitter emitter) const;

    // What one car feeds its effects in a drawn frame.
    struct Car {
        const Matrix34*    matrix = nullptr;
        const vlCarSim*    sim = nullptr;
        const vlCarDamage* damage = nullptr;   // none: no engine damage nor explosion
        Vector3            engineFire{0.0f, 0.0f, 0.0f};   // where a damaged engine burns, in the world
        float              dt = 0.0f;
    };
    // Spray, engine damage, explosion and the water wakes of one drawn frame, in that order.
    void Emit(const Car& car);
    // One frame of a flying missile at `missile` (its back axis along its tail) moving at
    // `velocity`: fire and smoke along the path it flew.
    void EmitMissileTrail(const Matrix34& missile, const Vector3& velocity, float dt);
    // A bullet's hit at `point` on a surface facing `normal`: a puff of smoke and a flash.
    void EmitBulletHit(const Vector3& point, const Vector3& normal);

    // How many whole particles to emit for `wanted`: its whole part, and the carry's once the
    // fractions left over add up to more than one.
    static int CountWithCarry(float wanted, float& carry);
    // The smoke of an engine damaged `damage` of `maxDamage`: none up to 0.6363636 of it, smoke
    // above, fire too above 0.8181818 (unless in water); nothing while exploding, nor for a
    // maximum that is not positive and finite.
    struct EngineDamage {
        bool  smoke = false, fire = false;
        float intensity = 0.0f;   // 0 at the smoke's start to 1 at the maximum
    };
    static EngineDamage EngineDamageFor(float damage, float maxDamage, bool exploding, bool inWater);
    // The rain drop's size at life step i of 128: width growing from 0 to 0.86, height rising
    // and falling back (0.6 x 5 x t x (1 - t) at t = i / 128).
    static Vector2 RainDropSize(int step);

private:
    void EmitRoadSpray(const Car& car);
    void EmitWaterSpray(const Car& car);
    void EmitEngineDamage(const Car& car);
    void EmitExplosion(const Car& car);
    void UpdateWaterWakes(const Car& car);
    void ShapeRainDrops();
    // The smoke's colour along its life for an engine at `intensity`.
    void ColourEngineSmoke(float intensity);

    vlSwPtxManager::SystemId m_systems[kEmitters] = {};
    bool                     m_weapons;
    vlWaterRipple            m_ripples;
    vlWaterTrail             m_wakes[2];
};
