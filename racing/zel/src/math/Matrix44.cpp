/*
 * Carries out the 4x4 row-vector arithmetic and the conversions to and from Matrix34. Products
 * come down to TransformVector4, which Product applies to one row at a time and Multiply reaches
 * through a copy of its own matrix. FastInverse only transposes and dots, which suits rigid
 * matrices, while Invert builds on 3x3 minors and needs a nonzero determinant. Whether the
 * destination may also be an input depends on which methods copy first.
 */
#include "racing/zel/src/math/Matrix44.h"

#include <cmath>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Scalar.h"

void TransformVector4(Vector4& out, const Vector4& v, const Matrix44& mat) {
    const auto& m = mat.m;
    // v is read again after each store, so if out were v, out.y would be computed from the new x.
    out.x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0];
    out.y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1];
    out.z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2];
    out.w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3];
}

void Vector4::Transform(const Vector4& v, const Matrix44& m) { TransformVector4(*this, v, m); }

void Matrix44::Identity() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
}

void Matrix44::Zero() {
    for (auto& row : m)
        for (float& e : row)
            e = 0.0f;
}

void Matrix44::Transpose() {
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const float t = m[i][j];
            m[i][j] = m[j][i];
            m[j][i] = t;
        }
}

void Matrix44::FromMatrix34(const Matrix34& src) {
    SetRow(0, {src.a.x, src.a.y, src.a.z, 0.0f});
    SetRow(1, {src.b.x, src.b.y, src.b.z, 0.0f});
    SetRow(2, {src.c.x, src.c.y, src.c.z, 0.0f});
    SetRow(3, {src.d.x, src.d.y, src.d.z, 1.0f});
}

void Matrix44::ToMatrix34(Matrix34& out) const {
    out.a.Set(m[0][0], m[0][1], m[0][2]);
    out.b.Set(m[1][0], m[1][1], m[1][2]);
    out.c.Set(m[2][0], m[2][1], m[2][2]);
    out.d.Set(m[3][0], m[3][1], m[3][2]);
}

void Matrix44::Multiply(const Matrix44& n) {
    // Product overwrites this row by row while still reading both arguments, hence the copy; n
    // itself must be another matrix.
    const Matrix44 self = *this;
    Product(n, self);
}

void Matrix44::Product(const Matrix44& p, const Matrix44& n) {
    for (int i = 0; i < 4; ++i) {
        Vector4 row;
        TransformVector4(row, n.Row(i), p);
        SetRow(i, row);
    }
}

void Matrix44::FastInverse(const Matrix44& src) {
    const Matrix44 s = src; // src may be this
    const Vector3 pos(s.m[3][0], s.m[3][1], s.m[3][2]);
    for (int i = 0; i < 3; ++i) {
        const Vector3 ri(s.m[i][0], s.m[i][1], s.m[i][2]);
        // Undoing q = p * R + pos gives p = (q - pos) * transposed R, so the new position is -pos
        // dotted with each old axis. Rows (0, 1, 0), (-1, 0, 0), (0, 0, 1) with pos (5, 0, 0) give
        // (0, 5, 0).
        m[3][i] = -pos.Dot(ri);
        for (int j = 0; j < 3; ++j)
            m[i][j] = s.m[j][i];
        m[i][3] = 0.0f;
    }
    m[3][3] = 1.0f;
}

namespace {

// The 3x3 minor of m without row i and column j.
float Minor(const float (&m)[4][4], int i, int j) {
    // The remaining indices in ascending order, rows {0, 2, 3} for i = 1. Both i and j must lie in
    // 0 to 3, or a fourth index would be stored.
    int rows[3], cols[3];
    for (int k = 0, r = 0, c = 0; k < 4; ++k) {
        if (k != i) rows[r++] = k;
        if (k != j) cols[c++] = k;
    }
    return Det3x3(m[rows[0]][cols[0]], m[rows[0]][cols[1]], m[rows[0]][cols[2]],
                  m[rows[1]][cols[0]], m[rows[1]][cols[1]], m[rows[1]][cols[2]],
                  m[rows[2]][cols[0]], m[rows[2]][cols[1]], m[rows[2]][cols[2]]);
}

} // namespace

float Matrix44::Determinant() const {
    return m[0][0] * Minor(m, 0, 0) - m[0][1] * Minor(m, 0, 1) + m[0][2] * Minor(m, 0, 2) -
           m[0][3] * Minor(m, 0, 3);
}

void Matrix44::Invert() {
    const float k = 1.0f / Determinant();
    Matrix44 t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const float sign = ((i + j) & 1) ? -1.0f : 1.0f;
            // Minor takes (j, i) because the inverse is the transposed cofactor matrix over the
            // determinant. The results wait in t since later minors still read m.
            t.m[i][j] = sign * Minor(m, j, i) * k;
        }
    Set(t);
}

void Matrix44::MakeRotateX(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    SetRow(0, {1.0f, 0.0f, 0.0f, 0.0f});
    SetRow(1, {0.0f, cs, sn, 0.0f});
    SetRow(2, {0.0f, -sn, cs, 0.0f});
    SetRow(3, {0.0f, 0.0f, 0.0f, 1.0f});
}

void Matrix44::MakeRotateY(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    // A quarter turn takes z to +x and x to -z, so the minus sign sits in the upper row, unlike in
    // MakeRotateX.
    SetRow(0, {cs, 0.0f, -sn, 0.0f});
    SetRow(1, {0.0f, 1.0f, 0.0f, 0.0f});
    SetRow(2, {sn, 0.0f, cs, 0.0f});
    SetRow(3, {0.0f, 0.0f, 0.0f, 1.0f});
}
