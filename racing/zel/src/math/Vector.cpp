/*
 * Does the longer vector work out of line: rotations in place, angles, limited steps, projection
 * onto axis planes, printing and building planes. Both plane builders store normal . point in w,
 * so their results are used alike.
 */
#include "racing/zel/src/math/Vector.h"

#include <cmath>
#include <numbers>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/Scalar.h"

void Vector3::RotateX(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    // The new y waits in ny because the z line still needs the old one; the other two rotations
    // hold back x likewise.
    const float ny = cs * y - sn * z;
    z = cs * z + sn * y;
    y = ny;
}

void Vector3::RotateY(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    const float nx = cs * x + sn * z;
    z = cs * z - sn * x;
    x = nx;
}

void Vector3::RotateZ(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    const float nx = cs * x - sn * y;
    y = cs * y + sn * x;
    x = nx;
}

float Vector3::Angle(const Vector3& v) const {
    const float p = std::sqrt(Mag2() * v.Mag2());
    if (p == 0.0f)
        return 0.0f;
    const float k = Dot(v) / p;
    if (k > 0.99999988f) // 1 - 2^-23: acos would only return rounding noise
        return 0.0f;
    if (k < -1.0f)
        return std::numbers::pi_v<float>;
    return std::acos(k);
}

void Vector3::AddLimited(const Vector3& v) {
    const float along = Dot(v);
    if (along <= 0.0f) {
        Add(v);
        return;
    }
    const float m2 = v.Mag2();
    if (m2 <= along)
        return;
    // Here m2 > along > 0, so the factor stays within 0 to 1. For (1,0,0) and v = (4,0,0), along
    // is 4 and m2 is 16: 0.75 of v is added and x ends at 4.
    AddScaled(v, 1.0f - along / m2);
}

bool Vector3::ApproachTo(const Vector3& target, float rate, float dt) {
    // All three calls run before their results are combined; chained directly with &&, one
    // unfinished component would keep the others from moving.
    const bool zDone = ::Approach(z, target.z, rate, dt);
    const bool yDone = ::Approach(y, target.y, rate, dt);
    const bool xDone = ::Approach(x, target.x, rate, dt);
    return xDone && yDone && zDone;
}

void Vector3::GetPlaneCoords(int plane, Vector2& out) const {
    // An even plane and the odd one after it give the same two axes in swapped order; other values
    // leave out untouched.
    switch (plane) {
    case 0: out.Set(y, z); break;
    case 1: out.Set(z, y); break;
    case 2: out.Set(z, x); break;
    case 3: out.Set(x, z); break;
    case 4: out.Set(x, y); break;
    case 5: out.Set(y, x); break;
    default: break;
    }
}

void Vector3::Print(const char* label, bool newline) const {
    corePrintf("%s: %f,%f,%f", label, x, y, z);
    if (newline)
        corePrintf("\n");
}

void Vector2::Print(const char* label) const {
    corePrintf("%s: %f,%f\n", label, x, y);
}

void Vector4::PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = Cross(b - a, c - a);
    n.Normalize();
    Set(n.x, n.y, n.z, n.Dot(a));
}

void Vector4::PlaneFromPointNormal(const Vector3& point, const Vector3& normal) {
    Set(normal.x, normal.y, normal.z, normal.Dot(point));
}
