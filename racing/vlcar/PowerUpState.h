#pragma once
// vlPowerUpState: the power-up record of one car: the power-up it holds (type 0..14, kNone
// when none), the racer it belongs to, the icon that flies in from a pickup and the capture-
// the-flag carrier state. The power-up kinds do not exist yet, so this form holds and gives
// only: "+1 Nitro" adds a nitro charge, other types are held, and firing or using one only
// clears it. The car owns it. Main thread only; nothing allocates.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class vlCar;

class vlPowerUpState {
public:
    static constexpr std::int32_t kNitro = 0, kShield = 6, kNone = 16;
    static constexpr int          kTypes = 15;

    vlPowerUpState(int racerId, vlCar* car);
    virtual ~vlPowerUpState() = default;

    // A type that peers and race types may name: 0..14 or kNone.
    static bool IsValidType(std::int32_t type) { return (type >= 0 && type < kTypes) || type == kNone; }

    void Reset();
    void Update();
    std::int32_t GetActiveType() const { return kNone; }
    std::int32_t GetHeldType() const { return m_held; }
    // Whether the pickup is consumed; a second pickup while holding one is refused unless
    // forced. Types outside IsValidType are refused.
    bool Give(std::int32_t type, bool force, const Vector3* pickupPosition);
    // Something held, nothing active and the car driving.
    bool CanShoot() const;
    bool TryShoot(bool backwards);
    void UseHeld() { m_held = kNone; }

    void TakeFlag();
    void ClearFlag() { m_carrier = 0; }
    void DropFlag();
    void ResetFlag() { m_carrier = m_dropped = 0; }
    bool TryDropFlag();

    std::int16_t   GetRacerId() const { return m_racerId; }
    bool           IsFlagCarrier() const { return m_carrier != 0; }
    float          GetFlagImmunity() const { return m_immunity; }
    const Vector3& GetIconPosition() const { return m_icon; }
    float          GetFlyIn() const { return m_flyIn; }

private:
    vlCar*       m_car;
    std::int16_t m_racerId;
    std::int32_t m_mode = 0;
    std::uint8_t m_carrier = 0;
    std::uint8_t m_dropped = 0;
    float        m_immunity = 0.0f;
    std::uint8_t m_ctfRace = 0;
    std::int32_t m_held = kNone;
    Vector3      m_icon{0.0f, 0.0f, 0.0f};
    float        m_flyIn = 0.0f;
};
