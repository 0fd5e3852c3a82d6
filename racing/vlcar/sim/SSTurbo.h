#pragma once
// vlSSTurbo: a game car's slipstream turbo. Driving close behind another racer at speed charges
// it; once full, the driver (or the AI) may fire it: it pushes the car forward with the throttle
// for turboUseTime, widens the player's view by turboFOV and blurs the player's screen, and the
// charge is spent. A charge not fired is held stayFullTime after the slipstream ends, then
// fades. The turbo also drives the car's exhaust glow. Speeds compare in mph (m/s x 2.237).
//
// The car simulation owns it ("SSTurbo" block of the car's tune file), updates it each frame and
// resets it whenever the car leaves its normal driving state. Tune values that are not finite
// and divisors that are 0 fall back to their defaults (CheckFields). Cars are found through the
// racer list each frame; the follower and the source are kept by their checked instance ids, so
// a car that has gone answers null. Main thread only; nothing allocates after Init.

#include <cstdint>
#include <memory>

#include "racing/vleffects/car/Exhaust.h"
#include "racing/zel/src/phcore/Inst.h"

class datParser;
class vlCar;

class vlSSTurbo {
public:
    static constexpr float kMph = 2.237f;

    vlSSTurbo();
    ~vlSSTurbo();
    vlSSTurbo(const vlSSTurbo&) = delete;
    vlSSTurbo& operator=(const vlSSTurbo&) = delete;

    // A player index, or -1 for a computer opponent.
    void Init(int racerId, vlCar* car);
    void AddFields(datParser& parser);
    void CheckFields();
    void Reset();
    void ResetAll();
    void Update();
    bool CanFire() const;
    // Fires when it can; answers whether it fired.
    bool TryFire();
    // The strongest slipstream among the other racers' cars (never a two-wheeler's); false with
    // strength 0 and no car when none gives one.
    bool FindSlipstream(float& strength, vlCar*& car) const;
    // The strength (0..1) of the other car's slipstream at this car.
    float SlipstreamStrength(const vlCar& other) const;

    float        Charge() const { return charge; }
    bool         IsFiring() const { return firing != 0; }
    bool         IsCharged() const { return charged != 0; }
    // What the player's camera adds to its field of view.
    float        FovAdd() const { return fovAdd; }
    float        Strength() const { return strength; }
    vlExhaust&   Exhaust() { return *m_exhaust; }
    // The car that last charged in this car's slipstream, and the one this car last charged
    // behind; null when none or gone.
    const vlCar* Follower() const;
    const vlCar* Source() const;

    float        turboBoostExp = 3.0f;
    float        turboBoostAmount = 100.0f;
    float        turboRegenTime = 0.75f;
    float        turboUseTime = 1.5f;
    float        turboFalloffTime = 15.0f;
    float        chargedFalloffTime = 0.9f;
    float        turboFOV = 30.0f;
    float        fovOutTime = 1.0f;
    float        fovInTime = 2.0f;
    float        restFovAdd = 0.0f;
    float        fovAdd = 0.0f;
    float        minSpeed = 20.0f;     // mph
    float        speedRange = 100.0f;  // mph
    float        loseCHargeSpeed = 20.0f;
    float        envelopeD1 = 38.0f;   // slipstream length
    float        envelopeD2 = 1.0f;    // half-width right behind the other car
    float        envelopeD3 = 3.625f;  // half-width at the slipstream's end
    float        blurOffTime = 0.25f;
    float        blurStartAmount = 0.25f;
    float        blur = 1.0f;
    float        charge = 0.0f;
    std::uint8_t firing = 0;
    std::uint8_t charged = 0;
    float        holdTimer = 0.0f;
    float        stayFullTime = 1.0f;
    float        flameTime = 1.5f;
    float        flameSize = 1.0f;
    std::uint8_t alwaysCharge = 0;
    float        strength = 0.0f;
    std::uint8_t screenBlur = 1;

private:
    // The player's viewport while the turbo is a player's with a view, else -1.
    int  Viewport() const;
    // The other car's slipstream at a position, for a speed factor (0..1) of the own car.
    float Envelope(const Vector3& position, float speedFactor, const vlCar& other) const;
    void Fire();

    vlCar*                     m_car = nullptr;   // borrowed: the owner
    int                        m_racerId = -1;
    std::unique_ptr<vlExhaust> m_exhaust;
    phInstId                   m_follower;
    phInstId                   m_source;
};
