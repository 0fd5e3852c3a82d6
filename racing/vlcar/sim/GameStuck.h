#pragma once
// vlGameStuck: the stuck detector of players' cars. Its watch starts only when the car is hit
// (the damage part calls CaptureStart); a car that then stays within PosThresh is turned in
// place toward the steering while it tries to move on its wheels, or, left on its side or roof
// for TimeFlipThresh, set upright Translation higher once the car simulation drives again; a
// flip is followed by kFlipCooldown seconds without another. Leaving MoveThresh ends the watch
// except while turning.
//
// Tune: the engine detector's file and fields, plus TimeFlipThresh. The player factory makes it;
// the controls whose steering it reads belong to the same car. Main thread only.

#include "racing/zel/src/vehicle/driver/Stuck.h"

class vehControls;

class vlGameStuck : public vehStuck {
public:
    static constexpr float kFlipCooldown = 5.0f;

    vlGameStuck();

    void AddFields(datParser& parser) override;
    // The engine detector's Init leaves the controls unset: no steering.
    using vehStuck::Init;
    // The engine detector's Init, then the controls (may be null: no steering).
    void Init(vehChassis* chassis, const vehControls* input, const char* name);
    void Update() override;
    void Reset() override;

    float TimeFlipThresh = 0.3f;
    float flipCooldown = 0.0f;

private:
    const vehControls* m_input = nullptr;   // borrowed: the same car's
};
