#pragma once
// The record of one replay shot that the movie director fills and its camera man films
// (vlCameraShot), with the three moving rigs a shot may use: a straight dolly rail along which
// the camera tracks the car (vlCamDolly), an ellipsoid over the road on which it rides above the
// car (vlCamEllipsoid), and a point that circles a centre at a fixed rate (vlCamRevolve).
// Motion types: 0 fixed, 1 rotation only, 2 dolly, 3 free, 4 the car's point of view, 5 follow
// the car, 6 ellipsoid, 7 revolve. Plain records; nothing allocates. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"

enum vlMotionType : std::int32_t {
    kFixedCamMotionType, kRotationOnlyCamMotionType, kDollyCamMotionType, kFreeCamMotionType,
    kPovCamMotionType, kFollowTargetMotionType, kEllipsoidCamMotionType, kRevolveCamMotionType,
    kMotionTypeCount
};
// The motion type's name, "unknown" outside 0..7.
const char* vlMotionTypeName(int type);

// A straight rail from start along direction for length metres; the camera's place on it is a
// parameter in 0..1. Until started the camera sits at the car's own parameter; once started it
// moves toward it at up to speed m/s and locks on when it arrives.
struct vlCamDolly {
    static constexpr float kSpeed = 134.112f;

    // The rail from start to end; a rail of no length stays at start (parameter 0).
    void  Set(const Vector3& start, const Vector3& end);
    void  Reset();
    // The parameter of the point of the rail nearest x.
    float Parameter(const Vector3& x) const;
    // Starts at the end of the window (the car's parameter +- spread, kept in 0..1) farther
    // from the car.
    void  SetStart(const Vector3& x, float spread);
    void  Track(const Vector3& x, float step);
    Vector3 PointAt(float u) const;
    // How high above the rail the camera rides at horizontal distance e from the car.
    float Height(float e) const;

    Vector3      start{0.0f, 0.0f, 0.0f};
    Vector3      direction{0.0f, 0.0f, 1.0f};
    float        length = 0.0f;
    float        current = 0.0f;
    float        target = 0.0f;
    float        planeOffset = 0.0f;
    float        minimumHeight = 0.5f;
    float        spare = 5.0f;
    float        heightDistance = 7.0f;
    std::uint8_t locked = 0;
    std::uint8_t started = 0;
    float        speed = kSpeed;
};

struct vlCamEllipsoid {
    float        radius = 35.0f;
    float        verticalAxis = 5.0f;
    Vector3      centre{0.0f, 0.0f, 0.0f};
    std::uint8_t probed = 0;
};

struct vlCamRevolve {
    static constexpr float kStep = 1.0f / 30.0f;

    void Set(const Vector3& centre, const Vector3& start, float rate);
    // Turns the current point about the vertical axis through the centre by the angle of one
    // fixed step, whatever the frame time.
    void Step();

    Vector3      centre{0.0f, 0.0f, 0.0f};
    Vector3      current{0.0f, 0.0f, -1.0f};
    float        rate = 1.0f;
    float        distance = 1.0f;
    std::uint8_t direction = 0;
};

struct vlCameraShot {
    void Reset();

    std::int32_t   offsetType = 0xFFFF;
    Vector3        position{0.0f, 0.0f, 0.0f};
    vlCamDolly     dolly;
    float          zoomDivisor = 1.0f;
    Vector3        followOffset{0.0f, 3.0f, -10.0f};
    Vector3        lookOffset{0.0f, 1.0f, 0.0f};
    std::int32_t   motionType = kRotationOnlyCamMotionType;
    std::uint8_t   zoomOn = 1;
    vlCamEllipsoid ellipsoid;
    vlCamRevolve   revolve;
    Vector3        ellipsoidOffset{0.0f, 0.0f, 0.0f};   // the car's horizontal offset from the centre
};
