#pragma once
// vlCarDamage: the damage part of a game car. It turns the car's physics impacts (and hits that
// other parts report) into accumulated damage, decides when the car wipes out, is destroyed or
// blasts, dents and knocks off body panels and breaks headlights, sparks, shakes the player's
// camera and pad, and keeps networked cars' damage in step through PLAYER_DAMAGE.
//
// Tune type "vehDamage" in "tune/vehicle", one file per car; Init scales the thresholds by the
// car's mass before the file is read. The car owns it and is borrowed (outlives it); the
// vehicle manager runs Update once a frame. Damage events from peers are checked by their
// decoder before ApplyDamageEvent sees them. Main thread only; nothing allocates per frame.

#include <cstdint>

#include "racing/vlcar/damage/DamageEvent.h"
#include "racing/zel/src/vehicle/PartRoots.h"

class phImpactList;
class phInst;
class vlCar;
class vlCarSim;

class vlCarDamage : public vehDamage {
public:
    // The cars that archetype type flags mark as racers: a human player's, a computer opponent's.
    static constexpr std::uint32_t kPlayerCarFlag = 0x800, kOpponentCarFlag = 0x400;
    // Force-feedback patterns the damage plays.
    static constexpr int kPatternJolt = 1, kPatternScrape = 2, kPatternBlast = 3, kPatternCrash = 7;
    // The explosion effect of a blasted car.
    static constexpr int kCarExplosion = 7;

    // The pad's rumble on hits: its strength, and the time a rumble goes on, one shared by every
    // car (so that a pile-up shakes the pad once).
    static constexpr float kRumbleStrength = 1000.0f;
    static constexpr float kRumbleTime = 0.15f;
    static float           rumbleLeft;

    void AddFields(datParser& parser) override;
    void Init(vlCar& car, const char* name);

    void Reset() override;
    virtual void Update();
    virtual void OnImpact(phImpactList& impacts, phInst* other);
    virtual void AddDamage(float amount);
    virtual float GetDamageMultiplier(const phInst* other) const;

    void ApplyImpact(const Vector3& point, const Vector3& impulse, const phInst* other, bool fullDamage,
                     bool skipVertical);
    void ApplyDamageEvent(const vlDamageEvent& event, const Vector3& impulse);
    void Explode();
    // Burnouts wear the car like any damage, without its consequences.
    void AddBurnoutDamage(float amount) { total += amount; }
    bool IsDestroyed() const { return MaxDamage <= lastTotal; }

    float MaxDamage = 200000.0f;
    float MedDamage = 100000.0f;
    float ImpactThreshold = 1000.0f;
    float WipeoutThreshold = 2500.0f;
    float WeightxferThreshold = 1500.0f;
    float ExplodeThreshold = 10000.0f;
    float JoltThreshold = 10000.0f;
    float FatalBlow = 2000.0f;
    float RegenerateRate = 1000.0f;
    float WipeoutDelay = 2.0f;
    float DamageOutDelay = 3.0f;
    float damageTaken = 1.0f;   // "Shield" sets 0
    float racerTaken = 1.0f;
    float damageDealt = 1.0f;   // "Quad Damage" sets 16
    float resendGuard = 0.0f;
    float lastTotal = 0.0f;
    float total = 0.0f;
    float recoveryTimer = 0.0f;
    float ExplodeImpulse = 24000.0f;
    float impactStrength = 0.0f;
    Vector3 impactPoint{0.0f, 0.0f, 0.0f};
    Vector4 SparkStartColor{0.8f, 0.7f, 0.5f, 1.0f};
    Vector4 SparkEndColor{0.8f, 0.7f, 0.5f, 0.0f};
    Vector3 SparkVelVar{1.0f, 6.0f, 1.0f};
    Vector3 RoofSparkVelVar{2.0f, 0.0f, 2.0f};
    float SparkLifeTime = 1.0f;
    float SparkEmitMod = 1.0f;
    float SparkSize = 0.205f;
    std::int32_t BottomOutCap = 50;
    std::uint8_t racerHits = 1;   // hits from other racers do not wipe the car out
    std::uint8_t explosionRequest = 0;
    std::uint8_t exploding = 0;
    std::uint8_t impactSide = 0;
    std::uint16_t hitMask = 0;    // bit i: human player i touched the car this frame

private:
    void Deliver(float newTotal, vlDamageEvent& event, const Vector3& impulse);
    void HitPanels(const Vector3& point, float d, vlDamageEvent& event);
    void Sparks(const phImpactList& impacts, const Vector3& ownVelocity, const Vector3& otherVelocity,
                const Vector3& relative, const Vector3& normal, float strength, const phInst* other);
    void PlayPattern(int pattern) const;
    bool IsShielded() const;
    // The pad's jolt, and for a human player's car the shake of its player's camera.
    void Rumble(float strength) const;
    void JoltCamera() const;

    vlCar*    m_car = nullptr;   // borrowed: the owner
    vlCarSim* m_sim = nullptr;   // borrowed: the owner's
};
