#pragma once
// vlNitro: a car's nitrous boost: a stock of charges, each of which pushes the car along its
// forward axis for NitroBoostTime seconds with a strength that falls as remaining^NitroBoostExp,
// widens the player camera's field of view and lights the exhaust flames. Tune block "Nitro" of
// the car's simulation file. The car simulation owns it and steps it; the car is borrowed and
// outlives it. Main thread only; nothing allocates.

#include <cstdint>

class datParser;
class vlCar;

class vlNitro {
public:
    virtual ~vlNitro() = default;

    void AddFields(datParser& parser);
    // After loading: a value out of its range (a negative exponent or count, a boost beyond any
    // car's, a zero time that divides) is reported and takes its default.
    void CheckFields();
    void Init(int playerIndex, vlCar* car);
    // Full charges, no boost, no field-of-view change; the capacity never shrinks.
    void Reset();
    void Refill();
    void Stop();
    // Not locked, not firing, a charge left (or unlimited nitro) and the car driving.
    bool CanFire() const;
    // Fires when it can; answers whether it fired.
    bool TryFire();
    // Once per step: runs the boost down and pushes the car.
    void Update();

    bool         IsFiring() const { return firing != 0; }
    std::int16_t Charges() const { return charges; }
    std::int16_t Capacity() const { return capacity; }
    float        Remaining() const { return remaining; }
    float        FovAdd() const { return fovAdd; }
    void         SetCharges(std::int16_t count) { charges = count; }

    std::int16_t NitrosMax = 10;
    float        NitroBoostExp = 2.0f;
    float        NitroBoostAmount = 50.0f;
    float        NitroBoostTime = 2.5f;
    float        NitroFOV = 30.0f;
    float        FovOutTime = 1.0f;
    float        FovInTime = 2.0f;
    float        FlameTime = 1.5f;
    float        FlameSize = 1.0f;

private:
    vlCar*       car = nullptr;
    std::int16_t playerIndex = -1;
    std::int16_t capacity = 0;
    std::int16_t charges = 10;
    float        restFovAdd = 0.0f;
    float        fovAdd = 0.0f;
    float        remaining = 0.0f;
    std::uint8_t firing = 0;
};
