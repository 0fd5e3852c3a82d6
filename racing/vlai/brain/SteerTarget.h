#pragma once
// aiSteerTarget: what a drive state or the race line hands the brain: a point to steer at, the
// heading wanted there, a target speed and what the brain needs of the corner ahead. A value
// type; Reset gives the empty target.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

struct aiSteerTarget {
    static constexpr float kNoSpeedLimit = 111.76f;   // 250 mph in m/s

    Vector3      position{0.0f, 0.0f, 0.0f};
    Vector3      direction{0.0f, 0.0f, 0.0f};   // most producers scale it to 0.45
    float        speed = 0.0f;                  // m/s
    float        distanceToTurn = -1.0f;        // car to the corner's inside point; -1 = none yet
    float        halfIdealRadius = 0.0f;
    std::uint8_t fresh = 0;
    Vector3      roadDirection{1.0f, 0.0f, 0.0f};
    float        planeDistance = 0.0f;          // car to the end of the road piece, along roadDirection

    void Reset() { *this = aiSteerTarget(); }
};
