#pragma once
// Matrix44: a 4x4 matrix of sixteen floats in four rows, for the renderer's view, projection and
// texture transforms. A Vector4 transforms as a row vector: v' = v.x*row0 + ... + v.w*row3. A
// Matrix34 corresponds to the rows (a, 0), (b, 0), (c, 0), (d, 1).
//
// Contract: a value type. Product forms require `this` to differ from their arguments. Invert
// does not test the determinant: a singular matrix gives non-finite elements.

#include "racing/zel/src/math/Vector.h"

class Matrix34;

class Matrix44 {
public:
    float m[4][4];  // m[row][column]

    void Identity();
    void Zero();
    void Set(const Matrix44& src) { *this = src; }
    void Transpose();
    void FromMatrix34(const Matrix34& src);
    void ToMatrix34(Matrix34& out) const;
    void Multiply(const Matrix44& n);                       // this = this x n
    void Product(const Matrix44& p, const Matrix44& n);     // this = n x p (note the order)
    void FastInverse(const Matrix44& src);                    // m rigid; its fourth column unread
    float Determinant() const;
    void Invert();
    void MakeRotateX(float t);
    void MakeRotateY(float t);

    // Rank-tolerant solve of x * M = y; returns x.
    Vector4& SolveRobust(Vector4& x, const Vector4& y) const;

    Vector4 Row(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }
    void SetRow(int i, const Vector4& v) { m[i][0] = v.x; m[i][1] = v.y; m[i][2] = v.z; m[i][3] = v.w; }
};

// out = v x m; out must not be v. Also the row step of Matrix44::Product.
void TransformVector4(Vector4& out, const Vector4& v, const Matrix44& mat);

static_assert(sizeof(Matrix44) == 64);
