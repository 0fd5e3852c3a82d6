#pragma once
// The fifteen power-up kinds, one class each over vlPowerUp, made by the power-up manager in
// type order (MakePowerUpKind). Each acts only through the car's other parts; a car without the
// part a step needs (nitro, render model, damage part, a wheel) skips that step. Per-car values
// that a kind must put back or follow live in the car's power-up state's three scratch words; the
// Shield's flash and ripples are the kind's own and so shared by every car.
// Main thread only; nothing allocates after construction.

#include <cstdint>
#include <memory>

#include "racing/vlcar/powerups/PowerUp.h"

class gfxModel;
class vlExplosion;

// "+1 Nitro": one more charge at pickup, without the capacity test of a world pickup.
class vlPowerUpNitro : public vlPowerUp {
public:
    vlPowerUpNitro();
    void OnPickup(vlCar& car) override;
    bool Activate(vlCar&, int) override { return true; }
};

// "Ice", "Reverse Steering", "Stop" and "Go": a control override of the car's simulation while
// active ("Go" also fires the nitro when it may).
class vlPowerUpOverride : public vlPowerUp {
public:
    vlPowerUpOverride(std::int32_t type, const char* name, std::uint32_t overrides, bool shootable);
    bool Activate(vlCar& car, int argument) override;
    void Deactivate(vlCar& car) override;

    const std::uint32_t overrides;
};

// "Swap Position": when it ends, the car changes places (matrix and motion) with the racer in
// slot 1.
class vlPowerUpSwap : public vlPowerUp {
public:
    vlPowerUpSwap();
    bool Activate(vlCar&, int) override { return true; }
    void Deactivate(vlCar& car) override;
};

// "Stealth": the car meets only the ground, is not drawn, and flickers back in its last second.
class vlPowerUpStealth : public vlPowerUp {
public:
    static constexpr std::uint32_t kStealthInclude = 0x10001;

    vlPowerUpStealth();
    bool ShowsActiveEffect() const override { return false; }
    bool Activate(vlCar& car, int argument) override;
    void Deactivate(vlCar& car) override;
    void UpdateActive(vlCar& car) override;
};

// "Disruptor": blurs the view of a human player's car.
class vlPowerUpDisruptor : public vlPowerUp {
public:
    vlPowerUpDisruptor();
    bool Activate(vlCar& car, int argument) override;
    void Deactivate(vlCar& car) override;
};

// "Shield": the car takes no damage; hits flash the shield and start ripples where they land.
// It draws a bubble ("simplesphere") about the car, brighter while it flashes, and a "shield"
// model at each live ripple; the kind loads both models once and releases them when it goes.
class vlPowerUpShield : public vlPowerUp {
public:
    static constexpr int   kRipples = 8;
    // The bubble's radius about a car without a bound.
    static constexpr float kBubbleRadius = 2.5f;
    struct Ripple {
        Vector3 position{0.0f, 0.0f, 1.0f};   // in the car's frame
        float   elapsed = 100.0f;
        float   size = 1.0f;
        float   duration = 1.0f;
        bool    IsLive() const { return elapsed < duration; }
    };

    vlPowerUpShield();
    ~vlPowerUpShield() override;
    bool Activate(vlCar& car, int argument) override;
    void Deactivate(vlCar& car) override;
    void UpdateActive(vlCar& car) override;
    void DrawActive(vlCar& car, const Vector3* position) override;
    void Flash() override { flash = 1.0f; }

    float  flash = 0.0f;
    int    rippleIndex = 0;
    float  lastRipple = -1.0e9f;   // game time
    Ripple ripples[kRipples];

private:
    gfxModel* m_bubble = nullptr;   // one reference each, or null when the model is missing
    gfxModel* m_ripple = nullptr;
};

// "Quad Damage": the car deals 16 times the damage.
class vlPowerUpQuad : public vlPowerUp {
public:
    static constexpr float kDealt = 16.0f;

    vlPowerUpQuad();
    bool Activate(vlCar& car, int argument) override;
    void Deactivate(vlCar& car) override;
};

// "Bouncy": the four front and back wheels lose their suspension damping while active.
class vlPowerUpBouncy : public vlPowerUp {
public:
    static constexpr float kDamping = 0.01f;

    vlPowerUpBouncy();
    bool Activate(vlCar& car, int argument) override;
    void Deactivate(vlCar& car) override;
};

// "Pulse": a force field about the car pushes everything near it away, with an explosion. Both
// follow the car while the Pulse is active and they last; each car keeps their checked ids in
// its scratch words.
class vlPowerUpPulse : public vlPowerUp {
public:
    static constexpr int kEffectWord = 1, kFieldWord = 2;

    vlPowerUpPulse();
    bool ShowsActiveEffect() const override { return false; }
    bool Activate(vlCar& car, int argument) override;
    void UpdateActive(vlCar& car) override;

    float        lift = 0.05f;
    float        strength = 125000.0f;
    float        time = 30.0f;
    float        minRadius = 20.0f;
    float        maxRadius = 30.0f;
};

// "Decoy": acts only through being the car's active type.
class vlPowerUpDecoy : public vlPowerUp {
public:
    vlPowerUpDecoy();
    bool Activate(vlCar&, int) override { return true; }
};

// "Guns": one bullet of the car's machine gun each frame of the shot; no target lock.
class vlPowerUpGuns : public vlPowerUp {
public:
    vlPowerUpGuns();
    bool Shoot(vlCar& car, bool backwards) override;
    void UpdateShot(vlCar& car) override;
    void DrawShot(vlCar&, bool) override {}
};

// "Missile": launches the car's missile and locks on as the base does; the missile's flight
// does the damage.
class vlPowerUpMissile : public vlPowerUp {
public:
    vlPowerUpMissile();
    bool Shoot(vlCar& car, bool backwards) override;
    void DrawShot(vlCar&, bool) override {}
};

// The kind of that type (0..14), or null.
std::unique_ptr<vlPowerUp> MakePowerUpKind(std::int32_t type);
