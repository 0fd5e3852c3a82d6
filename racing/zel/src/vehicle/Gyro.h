#pragma once
// vehGyro: the least form of the driving assists: reset and per-frame update act on nothing
// yet, and the states that the car simulation reads stay 0 (no wheelie, stoppie or two-wheel
// driving), as do the stunt counters that the player's cameras read. The vehicle object owns
// it. Main thread only.

#include <cstdint>

class vehGyro {
public:
    virtual ~vehGyro() = default;
    virtual void Reset() {}
    virtual void Update() {}
    // Pitch: 0 none, +1 wheelie, 99 wheelie ending, -1 stoppie. Roll: 0 none, +1 or -1 two-wheel
    // driving, 99 forced end.
    virtual int PitchState() const { return 0; }
    virtual int RollState() const { return 0; }
    // A heavy hit ends two-wheel driving (roll state 99).
    virtual void EndTwoWheels() {}
    // The stunt counters: a wheelie (above 0) or nose wheelie (below 0) in progress, and driving
    // sideways on two wheels (not 0).
    virtual std::int16_t WheelieCount() const { return 0; }
    virtual std::int16_t SidewaysCount() const { return 0; }
    // The steering lock while driving on two wheels.
    virtual float TwoWheelSteeringLimit() const { return 0.0f; }
};
