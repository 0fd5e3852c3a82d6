#pragma once
// vlPowerUp: one power-up kind, a single object for the whole game that knows what it does to a
// car when it starts, runs and ends, and how it is drawn. This least form is the base of the
// kinds: its tune fields with their defaults and its operations with the base behaviour where
// that does nothing or answers a constant. The fifteen kinds' effects, their drawing and the
// base shot update (the target search and lock) come with the kinds themselves.
//
// The power-up manager owns the kinds; they outlive every car's power-up state, which names
// them by type. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class vlCar;

class vlPowerUp {
public:
    static constexpr std::int32_t kNone = 16;

    explicit vlPowerUp(std::int32_t type = kNone, const char* name = "") : type(type), name(name) {}
    virtual ~vlPowerUp() = default;
    vlPowerUp(const vlPowerUp&) = delete;
    vlPowerUp& operator=(const vlPowerUp&) = delete;

    virtual bool ShowsActiveEffect() const { return true; }
    virtual void OnPickup(vlCar& /*car*/) {}
    // Whether the kind took effect on the car.
    virtual bool Activate(vlCar& /*car*/, int /*argument*/) { return false; }
    virtual void Deactivate(vlCar& /*car*/) {}
    // Whether the shot went off.
    virtual bool Shoot(vlCar& /*car*/, bool /*backwards*/) { return true; }
    virtual void EndShot(vlCar& /*car*/) {}
    virtual void UpdateShot(vlCar& /*car*/) {}
    virtual void UpdateActive(vlCar& /*car*/) {}
    virtual void DrawShot(vlCar& /*car*/, bool /*backwards*/) {}
    // At the icon position, or at the car without one.
    virtual void DrawActive(vlCar& /*car*/, const Vector3* /*position*/) {}
    virtual void DrawFade(vlCar& /*car*/, const Vector3& /*position*/, float /*fade*/) {}
    // A hit taken while the kind is active (the Shield flashes).
    virtual void Flash() {}

    // A fired kind has hit its target: the shooter's shot ends and the target takes the kind
    // (PowerUpState.cpp).
    static void HitTarget(vlCar& shooter, vlCar& target, std::int32_t type);

    std::int32_t type;
    bool         ActivateOnBump = false;
    bool         immediateUse = false;
    float        ActiveTime = 10.0f;
    bool         Shootable = false;
    float        ShootTime = 5.0f;
    float        ShootRange = 20.0f;
    float        lateralLimit = 1.0f;
    bool         DrawIcon = true;
    const char*  name;   // the display name's string-table key (static text)
};
