/*
 * Works out where two moving replay rigs stand: a dolly on a straight rail and a point circling a
 * centre. A dolly is laid with Set, may be given a distant start with SetStart, and then follows
 * the car through Track. Set ends in Reset, so SetStart has to come after it.
 */
#include "racing/vlrace/cameras/replay/CameraShot.h"

#include <cmath>

const char* vlMotionTypeName(int type)
{
    static const char* const kNames[kMotionTypeCount] = {
        "kFixedCamMotionType",  "kRotationOnlyCamMotionType", "kDollyCamMotionType",     "kFreeCamMotionType",
        "kPovCamMotionType",    "kFollowTargetMotionType",    "kEllipsoidCamMotionType", "kRevolveCamMotionType"};
    return type >= 0 && type < kMotionTypeCount ? kNames[type] : "unknown";
}

void vlCamDolly::Set(const Vector3& from, const Vector3& to)
{
    start = from;
    const Vector3 along = to - from;
    length = along.Mag();
    // A rail of no length keeps a unit direction so that nothing divides by zero.
    if (length > 0.0f && std::isfinite(length)) {
        direction = along * (1.0f / length);
    } else {
        direction.Set(0.0f, 0.0f, 1.0f);
        length = 0.0f;
    }
    // Parameter subtracts this instead of the start point: a 50 m rail along x from x = 10 stores
    // 10, and a car at x = 35 gives (35 - 10) / 50 = 0.5.
    planeOffset = direction.Dot(start);
    Reset();
}

void vlCamDolly::Reset()
{
    current = target = 0.0f;
    minimumHeight = 0.5f;
    spare = 5.0f;
    heightDistance = 7.0f;
    locked = started = 0;
    speed = kSpeed;
}

float vlCamDolly::Parameter(const Vector3& x) const
{
    if (!(length > 0.0f))
        return 0.0f;
    const float s = std::fmin(std::fmax(direction.Dot(x) - planeOffset, 0.0f), length);
    return s / length;
}

void vlCamDolly::SetStart(const Vector3& x, float spread)
{
    const float t = Parameter(x);
    const float lo = t - spread > 0.0f ? t - spread : 0.0f;
    const float hi = t + spread < 1.0f ? t + spread : 1.0f;
    started = 1;
    locked = 0;
    // With t = 0.3 and spread 0.5 the window is 0 to 0.8, so the camera starts at 0.8. A tie goes
    // to hi.
    current = std::fabs(t - hi) < std::fabs(t - lo) ? lo : hi;
}

void vlCamDolly::Track(const Vector3& x, float step)
{
    const float t = Parameter(x);
    // Once locked, the camera stays on the car's parameter however fast the car moves; only
    // SetStart or Reset clears the lock.
    if (!started || locked) {
        current = target = t;
        locked = 1;
        return;
    }
    target = t;
    const float move = length > 0.0f ? speed * step / length : 1.0f;
    const float gap = std::fabs(current - t);
    // Snapping when the gap is under one move prevents overshoot and swinging about the car.
    if (gap < move) {
        current = t;
        locked = 1;
    } else if (gap >= 0.005f) {
        locked = 0;
        current += t > current ? move : -move;
    } else {
        current = t;
        locked = 1;
    }
}

Vector3 vlCamDolly::PointAt(float u) const
{
    Vector3 point = start;
    point.AddScaled(direction, u * length);
    return point;
}

float vlCamDolly::Height(float e) const
{
    const float h = heightDistance - e;
    return e < heightDistance && h > minimumHeight ? h : minimumHeight;
}

void vlCamRevolve::Set(const Vector3& at, const Vector3& start, float newRate)
{
    centre = at;
    current = start;
    distance = (start - at).Mag();
    rate = newRate;
}

void vlCamRevolve::Step()
{
    if (!(distance > 0.0f))
        return;
    // At rate 62.8 and distance 20 this is about 0.0136 radians a step.
    float angle = kStep * rate / distance * 0.13f;
    if (direction)
        angle = -angle;
    if (!std::isfinite(angle))
        return;
    Matrix34 turn;
    turn.Identity();
    turn.MakeRotateY(angle);
    Vector3 offset = current - centre;
    turn.Transform3x3(offset);
    current = centre + offset;
}

void vlCameraShot::Reset() { *this = vlCameraShot(); }
