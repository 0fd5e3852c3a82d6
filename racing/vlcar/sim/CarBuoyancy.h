#pragma once
// vlCarBuoyancy: the game car's water part. A car that enters water floats with "Buoyancy" at
// first, then sinks at "SinkRate" per second down to "MinBuoyancy"; the engine part's fluid
// forces use the current value (the engine field Buoyancy). A reset keeps the car out of water
// for kReentryDelay, so a car put back on the road cannot fall straight back in. The car
// simulation owns it. Main thread only.

#include "racing/zel/src/vehicle/sim/Fluid.h"

class vlCarBuoyancy : public vehFluid {
public:
    static constexpr float kReentryDelay = 1.0f;

    vlCarBuoyancy();

    void Reset() override;
    void Update() override;
    void EnterWater() override;
    void AddFields(datParser& parser) override;
    void CheckTuning() override;

    float entryBuoyancy = 0.9f;   // tune "Buoyancy"
    float MinBuoyancy = 0.5f;
    float SinkRate = 0.2f;
    float reentryDelay = 0.0f;
};
