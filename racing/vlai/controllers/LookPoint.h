#pragma once
// aiLookPoint: a point that sweeps across the front half of a police or follow car, glancing
// straight behind every 128th update; a car whose ground distance to the point is inside the
// detection radius counts as seen. The controllers set the radii and the rate directly. A value
// type; main thread only.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Vector.h"

class aiLookPoint {
public:
    // One sweep step of dt seconds from the eye point (the car's position when omitted).
    void Update(const Matrix34& car, const Vector3& eye, float dt);
    void Update(const Matrix34& car, float dt) { Update(car, car.d, dt); }
    bool Contains(const Vector3& position) const;

    const Vector3& Point() const { return m_point; }

    float sweepRadius = 40.0f;
    float detectionRadius = 40.0f;
    float sweepRate = 2.0f;   // rad/s
    float angle = 0.0f;
    int   counter = 0;

private:
    Vector3 m_point{0.0f, 0.0f, 0.0f};
};
