#pragma once
// vehFluid: a car's water part. While the car is in water (EnterWater, after the caller has set
// the surface height) each of 64 points over the car's bound box (a 4 x 4 x 4 grid, corners
// included) that lies below the surface pushes the body up by Buoyancy x mass and drags it
// toward the water's velocity by Damp x mass per metre per second. The chassis owns it; the game's
// buoyancy part derives from it. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class datParser;
class vehChassis;

class vehFluid {
public:
    static constexpr int kPoints = 64;

    vehFluid() { Reset(); }
    virtual ~vehFluid() = default;
    virtual void Reset() { flags &= ~1u; }
    virtual void Update();
    virtual void EnterWater() { flags |= 1u; }
    virtual void LeaveWater() { flags &= ~1u; }
    virtual void AddFields(datParser& parser);

    // The grid over the box corners, in the car's model frame.
    void Init(vehChassis* chassis, const Vector3& boxMin, const Vector3& boxMax);
    // Values that are not finite or out of range go back to their defaults.
    virtual void CheckTuning();
    bool IsInWater() const { return (flags & 1u) != 0; }
    const Vector3& GetPoint(int i) const { return m_points[i]; }

    std::uint32_t flags = 0;   // bit 0: in water
    float         waterHeight = 0.0f;
    float         Current = 2.0f;
    Vector3       waterVelocity{0.0f, 0.0f, 0.0f};
    float         Buoyancy = 0.5f;
    float         Damp = 0.1f;

private:
    vehChassis* m_chassis = nullptr;
    Vector3     m_points[kPoints] = {};
};
