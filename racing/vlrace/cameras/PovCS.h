#pragma once
// vlPovCS: the game's point-of-view camera: the engine's, pitched to follow a wheelie (toward
// (the car's c row's height - the ground slope) x PitchFactor x pi, at PitchRate per second,
// back to level otherwise) and widened by the nitro. After loading, its offset along the car
// is kept between the first and the last wheel's pivots. Class name "camPovCS". The vehicle
// (for its gyro and wheels) is borrowed, like the target. Main thread only; nothing allocates
// per frame.

#include "racing/zel/src/camera/PovCS.h"

class vehAuto;

class vlPovCS : public camPovCS {
public:
    vlPovCS() { JoltAmplitude = 0.4f; }

    void AddFields(datParser& parser) override;
    void PostLoad() override;
    void Reset() override;
    void Update() override;

    const vehAuto* vehicle = nullptr;   // borrowed
    float          PitchFactor = 0.25f;
    float          PitchRate = 0.2f;
    float          baseFov = 40.0f;

protected:
    void CheckTune() override;
};
