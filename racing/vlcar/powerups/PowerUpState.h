#pragma once
// vlPowerUpState: the power-up record of one car: the power-up it holds (type 0..14, kNone
// when none), the kind active on it and for how long, the car a fired kind is locked on, the
// icon that flies in from a pickup, the fade of the previous kind, and the capture-the-flag
// carrier state. The kinds themselves are found by type in the power-up manager's table; a
// type without a kind there does nothing.
//
// Held, active and fading kinds are kept as types and the target as its racer id, resolved
// when used, so that neither a kind table nor a car that goes away leaves anything dangling.
// Types from peers and race types outside 0..14 and 16 are refused. The car owns the state.
// Main thread only; nothing allocates.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class vlCar;
class vlPowerUp;

class vlPowerUpState {
public:
    static constexpr std::int32_t kNitro = 0, kStealth = 4, kShield = 6, kNone = 16;
    static constexpr int          kTypes = 15;
    static constexpr float        kFlagImmunity = 3.0f;
    static constexpr float        kNotATarget = 1000000.0f;

    vlPowerUpState(int racerId, vlCar* car);
    virtual ~vlPowerUpState() = default;

    // A type that peers and race types may name: 0..14 or kNone.
    static bool IsValidType(std::int32_t type) { return (type >= 0 && type < kTypes) || type == kNone; }

    void Reset();
    void Update();
    void Draw();
    std::int32_t GetActiveType() const { return m_active; }
    std::int32_t GetHeldType() const { return m_held; }
    // Whether the pickup is consumed; a second pickup while holding one is refused unless
    // forced. Without a position the icon starts at the car.
    bool Give(std::int32_t type, bool force, const Vector3* pickupPosition);
    // Something held, nothing active and the car driving.
    bool CanShoot() const;
    bool TryShoot(bool backwards);
    void Shoot(bool backwards);
    // Uses the held power-up on the own car.
    void UseHeld();
    void ActivateType(std::int32_t type);
    void Deactivate();
    void ApplyHit(std::int32_t type);
    // The nearest car ahead (behind, when fired backwards) within the distance and the lateral
    // limit; null when none.
    vlCar* FindTarget(float maxDistance, float lateralLimit) const;
    float  TargetScore(const vlCar& candidate, float lateralLimit) const;
    // An impact of the car; otherRacerId is negative for something that is not a racer.
    void OnBump(float impulse, const Vector3& impulseVector, int otherRacerId);
    void PassHeld(int otherIndex, std::int32_t type);
    void SwapAndTriggerPickup(int giverIndex, int receiverIndex, std::int32_t type);

    void TakeFlag();
    void ClearFlag() { m_carrier = 0; }
    void DropFlag();
    void ResetFlag() { m_carrier = m_dropped = 0; }
    bool TryDropFlag();

    std::int16_t   GetRacerId() const { return m_racerId; }
    // The player index, or the opponent index after the players.
    int            GetRacerIndex() const;
    bool           IsFlagCarrier() const { return m_carrier != 0; }
    bool           IsFlagDropped() const { return m_dropped != 0; }
    float          GetFlagImmunity() const { return m_immunity; }
    const Vector3& GetIconPosition() const { return m_icon; }
    float          GetFlyIn() const { return m_flyIn; }
    float          GetTimer() const { return m_timer; }
    bool           IsShot() const { return m_shot != 0; }
    bool           FiredBackwards() const { return m_backwards != 0; }
    // The locked car, or null.
    vlCar*         GetTarget() const;
    // Locks on the car (its lock timer from 0); a car without a power-up state is not locked.
    void           LockOn(const vlCar& target);
    // Adds to the lock timer and answers it.
    float          AddLockTime(float dt) { return m_lockTimer += dt; }
    // The held power-up is gone (the "+1 Nitro" kind takes it at pickup).
    void           ClearHeld() { m_held = kNone; }
    std::int32_t   GetFadingType() const { return m_fading; }
    float          GetFade() const { return m_fade; }
    // Values a kind saves while it changes the car.
    std::int32_t   scratch[3] = {};

private:
    void ShowHudName(const vlPowerUp& kind) const;

    vlCar*       m_car;
    std::int16_t m_racerId;
    std::int32_t m_mode = 0;
    float        m_timer = 0.0f;
    std::int16_t m_target = -1;   // the locked car's racer id
    float        m_lockTimer = 0.0f;
    std::uint8_t m_backwards = 0;
    std::uint8_t m_carrier = 0;
    std::uint8_t m_dropped = 0;
    float        m_immunity = 0.0f;
    std::uint8_t m_ctfRace = 0;
    std::uint8_t m_flagHandicap = 0;
    std::int32_t m_held = kNone;
    Vector3      m_icon{0.0f, 0.0f, 0.0f};
    float        m_flyIn = 0.0f;
    std::int32_t m_fading = kNone;
    Vector3      m_fadePosition{0.0f, 0.0f, 0.0f};
    float        m_fade = 0.0f;
    std::int32_t m_active = kNone;
    std::uint8_t m_shot = 0;
};
