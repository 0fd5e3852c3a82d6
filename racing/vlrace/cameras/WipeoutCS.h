#pragma once
// vlWipeoutCS: the camera of a crash. Started from the previous camera's position with the
// car's sideways velocity, it drifts on, rises by a lift that shrinks by 5% a frame, loses
// VelocityDecay of its velocity a frame, never sinks below 3 m above where the car was when the
// crash began, keeps out of geometry (a sphere test of radius 1) and keeps looking at the car.
// It steps by the race state's frame time. Class name "vlWipeoutCS" in "tune/camera"; its one
// tune field, VelocityDecay, is kept within 0..1. The car is borrowed: the camera set clears or
// replaces it before the car goes. A car matrix that is not finite leaves the camera as it was.
// Main thread only; nothing allocates per frame.

#include <cstdint>

#include "racing/zel/src/camera/BaseCS.h"

class vehSim;

class vlWipeoutCS : public camBaseCS {
public:
    void        AddFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlWipeoutCS"; }
    void        Reset() override { lift = 0.25f; }
    void        Update() override;

    void SetTarget(vehSim* newCar, const char* name);
    // Starts at the point, with the floor 3 m above the car's position now.
    void Start(const Vector3& position);
    void SetVelocity(const Vector3& v) { velocity.Set(v.x, 0.0f, v.z); }

    Vector3       lookFloor{0.0f, 0.0f, 0.0f};
    float         lift = 0.0f;
    vehSim*       car = nullptr;   // borrowed
    std::uint32_t collisionFlags = 17;
    float         liftDecay = 0.05f;
    Vector3       velocity{10.0f, 0.0f, 0.0f};
    float         VelocityDecay = 0.2f;

protected:
    void CheckTune() override;
};
