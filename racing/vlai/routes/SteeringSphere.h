#pragma once
// aiSteeringSphere: the unit of every AI route, an ellipse on the ground plane that a car drives
// through, with a speed limit and how a drive state passes it. A 28-byte value type: the steer
// source lays spheres into its ring and the brain copies them into its buffer.
//
// Speeds are built from floats: a negative or non-finite speed means no limit (stored as -1,
// 255 as a byte), anything else is truncated and capped at 127 m/s. Flags are stored as 0 or 1.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

struct aiSteeringSphere {
    // Kind 1 is a street lane of the steer source and the road planner's destination point.
    enum Kind : std::uint8_t { kRoad = 0, kLane = 1, kShortcut = 2, kFreewayLane = 3 };

    float        x = 0.0f;
    float        z = 0.0f;
    float        axisX = 1.0f;
    float        axisZ = 0.0f;
    float        radiusAlong = 0.0f;    // the arrival radius of the sphere-feeding states
    float        radiusAcross = 0.0f;   // the corridor half-width of the race line
    std::int8_t  speed = -1;            // m/s; -1 = no limit
    std::uint8_t centreOnly = 0;
    std::uint8_t kind = kRoad;
    std::uint8_t passAtOnce = 0;

    aiSteeringSphere() = default;
    // geometry: centre x, z, axis x, z, radius along, radius across.
    aiSteeringSphere(const float geometry[6], float speed, bool centreOnly, std::uint8_t kind);
    // A round sphere at (x, z) with both radii width and the axis (1, 0).
    aiSteeringSphere(float x, float z, float width, float speed, bool centreOnly, std::uint8_t kind);

    // The copy with its flags normalised and its speed clamped again.
    aiSteeringSphere Normalised() const;

    void    Reset() { *this = aiSteeringSphere(); }
    Vector3 Centre() const { return {x, 0.0f, z}; }
    float   SpeedLimit() const { return speed; }

    static std::int8_t SpeedByte(float metresPerSecond);
};

static_assert(sizeof(aiSteeringSphere) == 28);
