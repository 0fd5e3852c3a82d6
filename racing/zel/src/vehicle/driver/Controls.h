#pragma once
// vehControls: the control record at the root of a car's input. It holds what the driver asks
// for this frame (pedals, steering, lean, gear, button word); the input layers derive from it and
// fill it in their per-frame read, and the car's parts read it. Tunable "vehInput" in
// "tune/vehicle". The index names the controller (or opponent) that feeds it. Main thread only.

#include <cstdint>

#include "racing/zel/src/parse/FileIO.h"

class vehControls : public parFileIO {
public:
    explicit vehControls(int index) : index(static_cast<std::int16_t>(index)) {}

    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vehInput"; }

    // Clears the six levels, the gear and the buttons.
    virtual void Reset();
    // The per-frame read of the input; nothing at this level.
    virtual void Update() {}
    virtual void SetIndex(int newIndex) { index = static_cast<std::int16_t>(newIndex); }

    std::int16_t  deviceKind = 0;
    std::int16_t  index;
    float         throttle = 0.0f;
    float         brake = 0.0f;
    float         handbrake = 0.0f;
    float         steering = 0.0f;
    float         leanPitch = 0.0f;
    float         leanRoll = 0.0f;
    std::int16_t  gear = 0;
    std::uint16_t buttons = 0;
};
