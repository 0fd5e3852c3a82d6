// The car's machine gun: a hit-scan shot 300 m ahead (or back) from the roof, with sparks,
// debris and a tracer, pushing and damaging what it hits.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/EffectAdapters.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <cmath>

namespace {

constexpr float         kRange = 300.0f;
constexpr float         kScatter = 0.05f;   // radians, at most half of it either way
constexpr std::uint32_t kEveryKind = 0x1f;
// Where a two-wheeler's gun sits behind and beside the rider.
constexpr float kBikeBack = 0.25f, kBikeSide = 0.3f;
// A car's gun sits ahead of its centre and to the left, by fractions of its radius.
constexpr float kCarSide = 0.2f, kCarAhead = 0.5f;
// One shot in ten throws ten pieces of debris.
constexpr int   kDebrisOdds = 10, kDebrisPieces = 10;
constexpr float kDebrisLife = 1.0f;
constexpr int   kHitSparks = 3;
constexpr float kHitSparkSpeed = 5.0f;
constexpr std::uint32_t kHitSparkSystems = 7;
// The push of a bullet on what it hits, and on a racing car's damage, per second of the frame.
constexpr float kPush = 30000.0f, kCarDamagePush = 300000.0f;
// An impact sound of up to 20000 (a 15-bit draw times this).
constexpr float kImpactPerDraw = 0.6103515625f;
constexpr float kTracerUp = 4.0f, kTracerCarry = 0.9f, kTracerGrey = 0.75f, kTracerSize = 0.1f, kTracerLife = 0.5f;

bool IsFinite(const Matrix34& m) { return m.a.IsFinite() && m.b.IsFinite() && m.c.IsFinite() && m.d.IsFinite(); }

// A turn of (u - 0.5) x the scatter, u drawn from the model stream.
float Scatter() { return (static_cast<float>(vlModelRandom().Next()) / 32768.0f - 0.5f) * kScatter; }

void HitRacingCar(vlCar& car, const Vector3& point, const Vector3& impulse)
{
    if (vlCarDamage* damage = car.GetCarDamage())
        damage->ApplyImpact(point, impulse, nullptr, false, false);
    if (vlCarAudio* audio = car.GetCarAudio())
        audio->Impact(static_cast<float>(vlModelRandom().Next()) * kImpactPerDraw, vlCarAudio::kHit, false, false, -1);
}

} // namespace

void vlCarModel::FireGun(bool backwards)
{
    if (!m_sim)
        return;
    const Matrix34& car = CarMatrix();
    phRigidBody*    body = m_sim->GetBody();
    const Vector3   bodyVelocity = body ? body->GetVelocity() : Vector3{0.0f, 0.0f, 0.0f};
    if (!IsFinite(car) || !bodyVelocity.IsFinite())
        return;
    const float dt = datFrameTimer::Seconds();

    Vector3 muzzle = car.d + car.b;
    if (m_sim->GetNumWheels() == 2) {
        muzzle.AddScaled(car.c, -kBikeBack);
        muzzle.AddScaled(car.a, -kBikeSide);
    } else {
        muzzle.AddScaled(car.a, -kCarSide * GetRadius());
        muzzle.AddScaled(car.c, -kCarAhead * GetRadius());
    }
    Vector3 direction = (backwards ? car.c : -car.c) * kRange;
    Matrix34 turn;
    turn.MakeRotateUnitAxis(car.a, Scatter());
    turn.Transform3x3(direction);
    turn.MakeRotateUnitAxis(car.b, Scatter());
    turn.Transform3x3(direction);

    phProbe probe;
    probe.start = muzzle;
    probe.end = muzzle + direction;
    phIntersection hit;
    phLevel*       level = phLevel::GetCurrent();
    // The car's own body is not a target: a shot backwards starts ahead of it.
    if (level && level->TestProbe(probe, hit, m_sim->GetInstance(), kEveryKind)) {
        if (m_effects)
            m_effects->EmitBulletHit(hit.position, hit.normal);
        if (vlEffectsRandom().Next() % kDebrisOdds == 0)
            if (vlChunks* chunks = vlChunks::GetInstance())
                chunks->SpawnChunks(kDebrisPieces, kDebrisLife, hit.position, hit.normal, hit.normal, ~0u);
        vlSparkSystems::Spawn(kHitSparkSystems, kHitSparks, hit.position, kHitSparkSpeed, hit.normal, hit.normal);
        Vector3 heading = direction;
        heading.Normalize();
        if (hit.instance && hit.instance->GetClassType() == vlCar::kClassType)
            HitRacingCar(static_cast<vlCar&>(*hit.instance), hit.position, heading * (kCarDamagePush * dt));
        if (phCollider* collider = hit.instance ? level->GetCollider(hit.instance->levelIndex) : nullptr)
            collider->ApplyImpulse(heading * (kPush * dt), hit.position, hit.element);
    }
    // The tracer leaves from where the muzzle was two frames of travel ago.
    Vector3 tracerStart = muzzle;
    tracerStart.AddScaled(bodyVelocity, -2.0f * dt);
    const Vector3 tracerVelocity = car.b * kTracerUp - car.a + bodyVelocity * kTracerCarry;
    const Vector4 grey{kTracerGrey, kTracerGrey, kTracerGrey, 1.0f};
    vlSparkSystems::Burst(1, tracerStart, tracerVelocity, {0.0f, 0.0f, 0.0f}, grey, grey, kTracerLife, kTracerSize);
    vlSparkSystems::Spawn(kHitSparkSystems, 1, muzzle, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
}
