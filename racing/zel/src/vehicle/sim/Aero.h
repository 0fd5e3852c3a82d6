#pragma once
// vehAero: damps the car body's rotation about its own three axes (a constant, a linear and a
// quadratic term per axis, never reversing a spin within a frame) and applies air drag above
// 10 m/s and downforce above 15 m/s. The game's damping class derives from it and sets the
// damping scale, which scales the rotation damping (and weakens the downforce below 1). The
// chassis owns it. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class datParser;
class vehChassis;

class vehAero {
public:
    virtual ~vehAero() = default;
    virtual void SetChassis(vehChassis* chassis) { m_chassis = chassis; }
    virtual void Reset() { dampScale = 1.0f; }
    virtual void Update();
    virtual void AddFields(datParser& parser);
    // Values that are not finite or out of range go back to their defaults.
    virtual void CheckTuning();

    float         dampScale = 1.0f;
    std::uint32_t flags = 1;   // bit 0: the update acts
    Vector3       AngCDamp{3.0f, 2.0f, 1.0f};
    Vector3       AngVelDamp{0.0f, 0.0f, 0.0f};
    Vector3       AngVel2Damp{0.3f, 0.2f, 0.1f};
    float         Drag = 0.4f;
    float         Down = 1.2f;

private:
    vehChassis* m_chassis = nullptr;
};
