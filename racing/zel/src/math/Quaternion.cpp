/*
 * Converts orientations between axis-angle, rotation vector, matrix and quaternion form, and
 * chains, applies and blends them. The four vector turns share one formula whose sign picks the
 * rotation or its inverse. The multiply forms copy this before calling Product, and Slerp takes
 * its weights from Angle and finishes with Normalize.
 */
#include "racing/zel/src/math/Quaternion.h"

#include <cmath>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Scalar.h"

void Quaternion::FromAxisAngle(const Vector3& axis, float t) {
    const float s = std::sin(t * 0.5f);
    Set(axis.x * s, axis.y * s, axis.z * s, std::cos(t * 0.5f));
}

void Quaternion::FromRotationVector(const Vector3& v) {
    const float m2 = v.Mag2();
    // The vector's length is the angle and its direction the axis; a zero vector has no direction
    // to divide out.
    if (m2 <= 0.0f) {
        Identity();
        return;
    }
    const float len = std::sqrt(m2);
    FromAxisAngle(v * (1.0f / len), len);
}

int Quaternion::FromMatrix34(const Matrix34& m) {
    const float tr = m.a.x + m.b.y + m.c.z;
    // For a rotation matrix the largest of these four marks the largest quaternion component,
    // which is at least 0.5 in size, so the division below stays well conditioned. A half turn
    // about x has trace -1, which would make w 0; its a.x of 1 selects case 1 and gives x = sqrt(2
    // + 1 + 1) / 2 = 1.
    const int k = MaxIndex4(tr, m.a.x, m.b.y, m.c.z);
    switch (k) {
    case 0: {
        w = std::sqrt(tr + 1.0f) * 0.5f;
        const float s = 0.25f / w;
        x = (m.b.z - m.c.y) * s;
        y = (m.c.x - m.a.z) * s;
        z = (m.a.y - m.b.x) * s;
        break;
    }
    case 1: {
        x = std::sqrt(2.0f * m.a.x - tr + 1.0f) * 0.5f;
        const float s = 0.25f / x;
        w = (m.b.z - m.c.y) * s;
        y = (m.b.x + m.a.y) * s;
        z = (m.c.x + m.a.z) * s;
        break;
    }
    case 2: {
        y = std::sqrt(2.0f * m.b.y - tr + 1.0f) * 0.5f;
        const float s = 0.25f / y;
        w = (m.c.x - m.a.z) * s;
        x = (m.b.x + m.a.y) * s;
        z = (m.c.y + m.b.z) * s;
        break;
    }
    default: {
        z = std::sqrt(2.0f * m.c.z - tr + 1.0f) * 0.5f;
        const float s = 0.25f / z;
        w = (m.a.y - m.b.x) * s;
        x = (m.c.x + m.a.z) * s;
        y = (m.c.y + m.b.z) * s;
        break;
    }
    }
    return k;
}

void Quaternion::Normalize() {
    const float m2 = Dot(*this);
    if (m2 == 0.0f)
        return;
    const float inv = 1.0f / std::sqrt(m2);
    Set(x * inv, y * inv, z * inv, w * inv);
}

void Quaternion::Product(const Quaternion& p, const Quaternion& q) {
    x = p.w * q.x + q.w * p.x + (p.y * q.z - p.z * q.y);
    y = p.w * q.y + q.w * p.y + (p.z * q.x - p.x * q.z);
    z = p.w * q.z + q.w * p.z + (p.x * q.y - p.y * q.x);
    w = p.w * q.w - (p.x * q.x + p.y * q.y + p.z * q.z);
}

void Quaternion::Multiply(const Quaternion& q) {
    // Product writes x while it still has to read the old x, so the left operand must be a copy.
    const Quaternion p = *this;
    Product(p, q);
}

void Quaternion::MultiplyLeft(const Quaternion& q) {
    const Quaternion p = *this;
    Product(q, p);
}

namespace {

// 2(u.v)u + (2w^2 - 1)v + sign * 2w(u x v)
Vector3 Turn(const Quaternion& q, const Vector3& v, float sign) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 uxv = Cross(u, v);
    const float k = 2.0f * u.Dot(v);
    // Equals the cosine of the turn only for unit q. A quarter turn about z has w = 0.7071, so m =
    // 0 and n = 1.4142, and (1, 0, 0) becomes (0, 1, 0).
    const float m = 2.0f * q.w * q.w - 1.0f;
    const float n = sign * 2.0f * q.w;
    return {k * u.x + m * v.x + n * uxv.x, k * u.y + m * v.y + n * uxv.y, k * u.z + m * v.z + n * uxv.z};
}

} // namespace

void Quaternion::Transform(const Vector3& v, Vector3& out) const { out = Turn(*this, v, 1.0f); }
void Quaternion::InverseTransform(const Vector3& v, Vector3& out) const { out = Turn(*this, v, -1.0f); }
void Quaternion::TransformInPlace(Vector3& v) const { v = Turn(*this, v, 1.0f); }
void Quaternion::InverseTransformInPlace(Vector3& v) const { v = Turn(*this, v, -1.0f); }

float Quaternion::Angle(const Quaternion& q) const {
    const float d = Dot(q);
    // The absolute value below makes q and -q count as one orientation; a dot that rounding pushes
    // past 1 never reaches acos.
    if (d > -1.0f && d < 1.0f)
        return 2.0f * std::acos(std::fabs(d));
    return 0.0f;
}

void Quaternion::Slerp(float t, const Quaternion& q1, const Quaternion& q2) {
    const float h = q1.Angle(q2) * 0.5f;
    const float sh = std::sin(h);
    // Covers q2 = q1 and q2 = -q1, where the weights would divide by 0.
    if (sh == 0.0f) {
        *this = q1;
        return;
    }
    // q2 keeps its sign: the blend may take the long way round when q1 . q2 < 0.
    const float k1 = std::sin(h - h * t) / sh;
    const float k2 = std::sin(h * t) / sh;
    Set(k1 * q1.x + k2 * q2.x, k1 * q1.y + k2 * q2.y, k1 * q1.z + k2 * q2.z, k1 * q1.w + k2 * q2.w);
    // Angle drops the sign of the dot, so the weights miss unit length when it is negative: for a
    // dot of -0.5 and t = 0.5 both are 0.577, and so is the length of the sum.
    Normalize();
}

void Matrix34::FromQuaternion(const Quaternion& q) {
    constexpr float kRoot2 = 1.4142135f;
    // Scaling by root 2 doubles each product, so X * Y is 2xy. Only the three axes are written; d
    // is left to the caller.
    const float X = q.x * kRoot2, Y = q.y * kRoot2, Z = q.z * kRoot2, W = q.w * kRoot2;
    a.Set(1.0f - (Y * Y + Z * Z), X * Y + W * Z, X * Z - W * Y);
    b.Set(X * Y - W * Z, 1.0f - (Z * Z + X * X), Y * Z + W * X);
    c.Set(X * Z + W * Y, Y * Z - W * X, 1.0f - (X * X + Y * Y));
}
