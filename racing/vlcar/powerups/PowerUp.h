#pragma once
// vlPowerUp: one power-up kind, a single object for the whole game that knows what it does to a
// car when it starts, runs and ends. This is the base of the fifteen kinds (PowerUpKinds.h): its
// tune fields with their defaults, and the base behaviour of its operations. The base shot
// update locks on the nearest car in range and hits it once the lock has held kLockTime. The
// base draws show the kind's pickup icon (vlPickUpTypes) over the car with sparkles of the
// type's colour while it is active, the icon shrinking while it fades, and a beam of that
// colour while it is fired. Drawing allocates nothing; the sparkles take the effects' random
// stream.
//
// The power-up manager owns the kinds; they outlive every car's power-up state, which names
// them by type. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class datParser;
class vlCar;

class vlPowerUp {
public:
    static constexpr std::int32_t kNone = 16;
    static constexpr float        kLockTime = 0.25f;
    static constexpr float        kIconScale = 0.25f, kIconOffset = -0.5f;
    static constexpr float        kSparkleReach = 3.0f;
    static constexpr int          kSparkles = 2;   // a frame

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
    // Without a target, looks for one; with one, hits it once the lock has held kLockTime.
    virtual void UpdateShot(vlCar& car);
    virtual void UpdateActive(vlCar& /*car*/) {}
    // A beam from just ahead of the car to the locked car, or ShootRange ahead (behind) of it.
    virtual void DrawShot(vlCar& car, bool backwards);
    // At the icon position, or at the car without one.
    virtual void DrawActive(vlCar& car, const Vector3* position);
    virtual void DrawFade(vlCar& car, const Vector3& position, float fade);
    // A hit taken while the kind is active (the Shield flashes).
    virtual void Flash() {}

    // The tune fields, on the kind's own block of the power-up manager's file.
    void AddFields(datParser& parser);
    // Times and ranges that are not finite, negative or beyond any tune go back to their
    // defaults (with a warning naming the kind); the tune parser does not check them.
    void CheckFields();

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
