#pragma once
// QuatTransform: a rigid transform kept as an orientation q and a position p; it maps a point v
// to q(v) + p, the same map as the Matrix34 that ToMatrix34 builds.
//
// Contract: a value type of seven floats. Product and Inverse assume a unit q; Product requires
// `this` to differ from its arguments. Nothing reports failure.

#include "racing/zel/src/math/Quaternion.h"

class Matrix34;

struct QuatTransform {
    Quaternion q;
    Vector3 p;

    void Identity();
    void Zero();
    void Set(const QuatTransform& t) { *this = t; }
    void FromMatrix34(const Matrix34& m);
    void ToMatrix34(Matrix34& m) const;
    void Transform(const Vector3& v, Vector3& out) const;
    void Inverse(const QuatTransform& t);
    void Product(const QuatTransform& t0, const QuatTransform& t1);  // t1 first, then t0
    void Multiply(const QuatTransform& t);                           // this = this o t
};

static_assert(sizeof(QuatTransform) == 28);
