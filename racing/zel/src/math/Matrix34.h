#pragma once
// Matrix34: a 3x4 matrix holding an orientation (with scale where a caller puts one) and a
// position, stored as four Vector3 rows a, b, c (the images of the x, y and z axes) and d
// (the position).
//
// Conventions: row vectors on the left, so a point p maps to p.x*a + p.y*b + p.z*c + d and
// A x B transforms by A first, then by B. Radians; a positive angle turns x toward y, y toward z
// and z toward x. Frames built here are right-handed, world up is +y and a look-at frame has c
// pointing from the target back to the eye.
//
// Contract: a value type; nothing allocates or locks. Operations whose name ends in 3x3 touch a,
// b and c only. Product forms require `this` to differ from their arguments; Multiply forms work
// in place. Only FromEulers, GetEulers and the inverses report failure (see each).

#include "racing/zel/src/math/Vector.h"

struct Quaternion;

class Matrix34 {
public:
    Vector3 a, b, c, d;

    Matrix34() = default;
    constexpr Matrix34(const Vector3& a_, const Vector3& b_, const Vector3& c_, const Vector3& d_)
        : a(a_), b(b_), c(c_), d(d_) {}

    void Identity();
    void Identity3x3();
    void Zero();

    // Point and direction transforms: out = in.x*a + in.y*b + in.z*c (+ d for a point).
    void Transform(const Vector3& in, Vector3& out) const {
        const float x = in.x, y = in.y, z = in.z;
        out.x = x * a.x + y * b.x + z * c.x + d.x;
        out.y = x * a.y + y * b.y + z * c.y + d.y;
        out.z = x * a.z + y * b.z + z * c.z + d.z;
    }
    void Transform3x3(const Vector3& in, Vector3& out) const {
        const float x = in.x, y = in.y, z = in.z;
        out.x = x * a.x + y * b.x + z * c.x;
        out.y = x * a.y + y * b.y + z * c.y;
        out.z = x * a.z + y * b.z + z * c.z;
    }
    void Transform(Vector3& inOut) const { Transform(inOut, inOut); }
    // The point in this frame: (point - d) times the transposed a, b, c (a rigid frame).
    void UnTransform(const Vector3& point, Vector3& out) const {
        const Vector3 p{point.x - d.x, point.y - d.y, point.z - d.z};
        out = {p.x * a.x + p.y * a.y + p.z * a.z, p.x * b.x + p.y * b.y + p.z * b.z, p.x * c.x + p.y * c.y + p.z * c.z};
    }
    void Transform3x3(Vector3& inOut) const { Transform3x3(inOut, inOut); }
    // dst[i] = (src[i] as a point, 0), last to first; src and dst are different arrays.
    void TransformPoints(const Vector3* src, Vector4* dst, int count) const;

    // Element-wise arithmetic.
    void Add3x3(const Matrix34& m);
    void SetSum3x3(const Matrix34& m0, const Matrix34& m1);
    void Subtract(const Matrix34& m);
    void SetDifference(const Matrix34& m0, const Matrix34& m1);
    void SetDifference3x3(const Matrix34& m0, const Matrix34& m1);
    void AddScaled3x3(const Matrix34& m, float s);
    void Scale(float s);
    void ScaleFull(float s);
    void ScaleXYZ(float sx, float sy, float sz);
    void MakeScale(float x, float y, float z);
    float Determinant3x3() const;

    // Products.
    void Multiply(const Matrix34& m);
    void Product(const Matrix34& m0, const Matrix34& m1);
    void Multiply3x3(const Matrix34& m);
    void Product3x3(const Matrix34& m0, const Matrix34& m1);
    void MultiplyTranspose3x3(const Matrix34& m);
    void ProductTranspose3x3(const Matrix34& m0, const Matrix34& m1);
    void MultiplyInverseRigid(const Matrix34& m);
    void ProductInverseRigid(const Matrix34& m0, const Matrix34& m1);
    void CrossProductRight(const Vector3& v);
    void CrossProductLeft(const Vector3& v);

    // Rotations: the Make forms set the 3x3 part, the others post-multiply it; d is left alone
    // except by RotateFull, which turns the position about the world origin too.
    void MakeRotateX(float t);
    void MakeRotateY(float t);
    void MakeRotateZ(float t);
    void MakeRotateUnitAxis(const Vector3& u, float t);
    void MakeRotate(const Vector3& axis, float t);
    void RotateX(float t);
    void RotateY(float t);
    void RotateZ(float t);
    void RotateUnitAxis(const Vector3& u, float t);
    void Rotate(const Vector3& axis, float t);
    void RotateFull(const Vector3& axis, float t);
    void RotateLocalY(float t);
    void FromQuaternion(const Quaternion& q);

    // Euler angles travel as (x angle, y angle, z angle) whatever the order; the order string's
    // first three lowercase letters name the axes in the order they are applied.
    void FromEulers(const Vector3& angles, const char* order);
    void GetEulers(Vector3& angles, const char* order) const;
    void FromEulersXYZ(const Vector3& angles);
    void FromEulersXZY(const Vector3& angles);
    void FromEulersYXZ(const Vector3& angles);
    void FromEulersYZX(const Vector3& angles);
    void FromEulersZXY(const Vector3& angles);
    void FromEulersZYX(const Vector3& angles);

    // General inverses refuse a singular matrix: false, and this is left untouched.
    bool Inverse(const Matrix34& m);
    bool Inverse3x3(const Matrix34& m);
    bool Invert();
    // Inverses of a rigid matrix (rotation and position only).
    void FastInverse(const Matrix34& m);
    void FastInvert();
    void Transpose();
    void SetTranspose3x3(const Matrix34& m);

    // Frames.
    void LookAt(const Vector3& position, const Vector3& target);
    void PointAt(const Vector3& target);
    void MakeOrbit(float distance, float yaw, float pitch, float roll);
    void MakeUpright(float limit);
    // An upright frame about `up` (unit), d kept: b = up, c = `back` made perpendicular to up,
    // a = up x back completing it. A back along up (or not a number) leaves no direction: then
    // `fallback` is taken, and failing that the world axis most nearly level.
    void MakeUprightFacing(const Vector3& up, const Vector3& back, const Vector3& fallback);
    void Orthonormalize();

    // Rank-tolerant solve of x * M = y for the 3x3 part M; returns x.
    Vector3& SolveRobust(Vector3& x, const Vector3& y) const;

    void Print(const char* name) const;
};

static_assert(sizeof(Matrix34) == 48);
