// Euler-angle builders and their inverses. Each builder writes the closed-form product of the
// three axis rotations in its order (order "xyz" is Rx * Ry * Rz); an angle of exactly zero skips
// its sine and cosine.

#include "racing/zel/src/math/Matrix34.h"

#include <cmath>

#include "racing/zel/src/core/Output.h"

namespace {

// The zero test also catches -0, whose sine becomes +0. A NaN fails it and passes through std::sin
// and std::cos into the rows.
struct SinCos {
    float s, c;
    explicit SinCos(float t) : s(t == 0.0f ? 0.0f : std::sin(t)), c(t == 0.0f ? 1.0f : std::cos(t)) {}
};

enum class EulerOrder { XYZ, XZY, YXZ, YZX, ZXY, ZYX, Invalid };

// Only the first three characters count; they must be lowercase and name three different axes.
EulerOrder ParseOrder(const char* order) {
    if (order == nullptr)
        return EulerOrder::Invalid;
    const char first = order[0];
    if (first != 'x' && first != 'y' && first != 'z')
        return EulerOrder::Invalid;
    const char second = order[1];
    // Tested before order[2] is read: a one-letter string such as "x" stops here, where reading on
    // would pass its terminator.
    if (second == '\0')
        return EulerOrder::Invalid;
    const char third = order[2];
    switch (first) {
    case 'x':
        if (second == 'y' && third == 'z') return EulerOrder::XYZ;
        if (second == 'z' && third == 'y') return EulerOrder::XZY;
        break;
    case 'y':
        if (second == 'x' && third == 'z') return EulerOrder::YXZ;
        if (second == 'z' && third == 'x') return EulerOrder::YZX;
        break;
    default:
        if (second == 'x' && third == 'y') return EulerOrder::ZXY;
        if (second == 'y' && third == 'x') return EulerOrder::ZYX;
        break;
    }
    return EulerOrder::Invalid;
}

} // namespace

// Each row is one axis carried through the three turns: a starts as (1, 0, 0), Rx leaves it, Ry
// makes it (y.c, 0, -y.s) and Rz gives the row below. With only e.z = pi/2, a is about (0, 1, 0)
// and b about (-1, 0, 0). None of the six builders writes d.
void Matrix34::FromEulersXYZ(const Vector3& e) {
    // The sines and cosines are all taken before a row is written, so e may refer to a row of this
    // same matrix.
    const SinCos x(e.x), y(e.y), z(e.z);
    a.Set(y.c * z.c, y.c * z.s, -y.s);
    b.Set(x.s * y.s * z.c - x.c * z.s, x.s * y.s * z.s + x.c * z.c, x.s * y.c);
    c.Set(x.c * y.s * z.c + x.s * z.s, x.c * y.s * z.s - x.s * z.c, x.c * y.c);
}

void Matrix34::FromEulersXZY(const Vector3& e) {
    const SinCos x(e.x), y(e.y), z(e.z);
    // The sine of the middle angle stands alone in one element, here a.y = sin z. GetEulers reads
    // it back from there, so its place and sign must agree in both.
    a.Set(y.c * z.c, z.s, -y.s * z.c);
    b.Set(x.s * y.s - x.c * z.s * y.c, x.c * z.c, x.c * z.s * y.s + x.s * y.c);
    c.Set(x.s * z.s * y.c + x.c * y.s, -x.s * z.c, x.c * y.c - x.s * z.s * y.s);
}

void Matrix34::FromEulersYXZ(const Vector3& e) {
    const SinCos x(e.x), y(e.y), z(e.z);
    a.Set(y.c * z.c - y.s * x.s * z.s, y.c * z.s + y.s * x.s * z.c, -y.s * x.c);
    b.Set(-x.c * z.s, x.c * z.c, x.s);
    c.Set(y.s * z.c + y.c * x.s * z.s, y.s * z.s - y.c * x.s * z.c, y.c * x.c);
}

void Matrix34::FromEulersYZX(const Vector3& e) {
    const SinCos x(e.x), y(e.y), z(e.z);
    a.Set(y.c * z.c, y.c * z.s * x.c + y.s * x.s, y.c * z.s * x.s - y.s * x.c);
    b.Set(-z.s, z.c * x.c, z.c * x.s);
    c.Set(y.s * z.c, y.s * z.s * x.c - y.c * x.s, y.s * z.s * x.s + y.c * x.c);
}

void Matrix34::FromEulersZXY(const Vector3& e) {
    const SinCos x(e.x), y(e.y), z(e.z);
    a.Set(z.c * y.c + z.s * x.s * y.s, z.s * x.c, z.s * x.s * y.c - z.c * y.s);
    b.Set(z.c * x.s * y.s - z.s * y.c, z.c * x.c, z.s * y.s + z.c * x.s * y.c);
    c.Set(x.c * y.s, -x.s, x.c * y.c);
}

void Matrix34::FromEulersZYX(const Vector3& e) {
    const SinCos x(e.x), y(e.y), z(e.z);
    a.Set(z.c * y.c, z.c * y.s * x.s + z.s * x.c, z.s * x.s - z.c * y.s * x.c);
    b.Set(-z.s * y.c, z.c * x.c - z.s * y.s * x.s, z.s * y.s * x.c + z.c * x.s);
    c.Set(y.s, -y.c * x.s, y.c * x.c);
}

void Matrix34::FromEulers(const Vector3& angles, const char* order) {
    switch (ParseOrder(order)) {
    case EulerOrder::XYZ: FromEulersXYZ(angles); return;
    case EulerOrder::XZY: FromEulersXZY(angles); return;
    case EulerOrder::YXZ: FromEulersYXZ(angles); return;
    case EulerOrder::YZX: FromEulersYZX(angles); return;
    case EulerOrder::ZXY: FromEulersZXY(angles); return;
    case EulerOrder::ZYX: FromEulersZYX(angles); return;
    case EulerOrder::Invalid: break;
    }
    // A bad order leaves the matrix as it was. The null test keeps a null pointer from reaching
    // %s.
    coreWarningf("Matrix34::FromEulers()- Bad string '%s'", order ? order : "(null)");
}

// The middle angle comes from an unclamped arcsine, the outer two from atan2.
void Matrix34::GetEulers(Vector3& e, const char* order) const {
    switch (ParseOrder(order)) {
    // Both atan2 arguments carry the cosine of the middle angle, b.z = x.s * y.c and c.z = x.c *
    // y.c, and a positive factor cancels. The middle angle thus returns within [-pi/2, pi/2]: y =
    // 2 reads back as about 1.14, with x and z each moved by half a turn. As y nears pi/2 both
    // arguments approach zero, and x and z can no longer be told apart.
    case EulerOrder::XYZ: e.Set(std::atan2(b.z, c.z), std::asin(-a.z), std::atan2(a.y, a.x)); return;
    case EulerOrder::XZY: e.Set(std::atan2(-c.y, b.y), std::atan2(-a.z, a.x), std::asin(a.y)); return;
    case EulerOrder::YXZ: e.Set(std::asin(b.z), std::atan2(-a.z, c.z), std::atan2(-b.x, b.y)); return;
    case EulerOrder::YZX: e.Set(std::atan2(b.z, b.y), std::atan2(c.x, a.x), std::asin(-b.x)); return;
    case EulerOrder::ZXY: e.Set(std::asin(-c.y), std::atan2(c.x, c.z), std::atan2(a.y, b.y)); return;
    case EulerOrder::ZYX: e.Set(std::atan2(-c.y, c.z), std::asin(c.x), std::atan2(-b.x, a.x)); return;
    case EulerOrder::Invalid: break;
    }
    // Unlike in FromEulers, a bad order still writes the output: the angles become zero.
    coreWarningf("Matrix34::GetEulers() - order variable is invalid");
    e.Zero();
}
