#pragma once
// Quaternion: an orientation as (x, y, z) vector part and w scalar part; the identity is
// (0, 0, 0, 1). A unit quaternion (u sin(t/2), cos(t/2)) is the rotation by t about the unit
// axis u in the same sense as Matrix34::MakeRotateUnitAxis; q and -q are the same rotation.
//
// Contract: a value type. Vector turns assume unit length; only Normalize and Slerp restore it.
// Product forms require `this` to differ from their arguments. Nothing reports failure.

#include "racing/zel/src/math/Vector.h"

class Matrix34;

struct Quaternion {
    float x, y, z, w;

    Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void Set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }
    void Identity() { Set(0.0f, 0.0f, 0.0f, 1.0f); }
    float Dot(const Quaternion& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }

    void FromAxisAngle(const Vector3& axis, float t);   // the axis is not normalised
    void FromRotationVector(const Vector3& v);
    int FromMatrix34(const Matrix34& m);                // returns the case taken, 0 to 3
    void Normalize();

    void Product(const Quaternion& q0, const Quaternion& q1);  // this = q0 q1
    void Multiply(const Quaternion& q);                        // this = this q
    void MultiplyLeft(const Quaternion& q);                    // this = q this

    void Transform(const Vector3& v, Vector3& out) const;
    void InverseTransform(const Vector3& v, Vector3& out) const;
    void TransformInPlace(Vector3& v) const;
    void InverseTransformInPlace(Vector3& v) const;

    void Slerp(float t, const Quaternion& q1, const Quaternion& q2);
    float Angle(const Quaternion& q) const;  // radians between the two orientations
};

static_assert(sizeof(Quaternion) == 16);
