/*
 * Carries out matrix arithmetic for row vectors: a vector times the matrix is x*a + y*b + z*c,
 * with d added for points, so in a product the left factor acts first. Products are built from the
 * two row helpers, and general inverses go through one shared routine that can refuse a
 * near-singular matrix. The fast and rigid inverses use the transpose instead and need orthonormal
 * rows. Methods named 3x3 and the MakeRotate family leave d as it was, so a caller starting from
 * an unset matrix must fill d itself.
 */
#include "racing/zel/src/math/Matrix34.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/Float4.h"
#include "racing/zel/src/math/Scalar.h"

#include <initializer_list>

#include <cmath>

namespace {

// Row r times the 3x3 part of m.
Vector3 RowTimes3x3(const Vector3& r, const Matrix34& m) {
    return {r.x * m.a.x + r.y * m.b.x + r.z * m.c.x,
            r.x * m.a.y + r.y * m.b.y + r.z * m.c.y,
            r.x * m.a.z + r.y * m.b.z + r.z * m.c.z};
}

// Row r times the transposed 3x3 part of m.
Vector3 RowTimesTranspose3x3(const Vector3& r, const Matrix34& m) {
    // For orthonormal rows the transpose is the inverse, so this expresses r along m's axes,
    // undoing RowTimes3x3.
    return {r.Dot(m.a), r.Dot(m.b), r.Dot(m.c)};
}

float Larger(float p, float q) { return p > q ? p : q; }

// The largest absolute element of the 3x3 part, compared pairwise so that the comparisons do not
// wait on one another. Its callers refuse a matrix with a NaN whatever this answers for it.
float AbsMax3x3(const Matrix34& m) {
    const float rows = Larger(Larger(Larger(std::fabs(m.a.x), std::fabs(m.a.y)), Larger(std::fabs(m.a.z), std::fabs(m.b.x))),
                              Larger(Larger(std::fabs(m.b.y), std::fabs(m.b.z)), Larger(std::fabs(m.c.x), std::fabs(m.c.y))));
    return Larger(rows, std::fabs(m.c.z));
}

// The rows of the 3x3 inverse in lanes 0 to 2, unless the singularity test refuses it. The nine
// cofactor / det quotients are taken three at a time by vector division: the same correctly
// rounded quotients as nine scalar divisions, at the cost of three.
[[gnu::always_inline]] inline bool InverseRows(const Matrix34& m, Float4& a, Float4& b, Float4& c) {
    // The inverse's row i is the cofactor column i over det.
    const Columns3 cofactors = CofactorColumns(ColumnsOf(m.a, m.b, m.c));
    // For a uniform scale s the test below compares s^3 with 3.6e-7 * s: a scale of 0.001 passes
    // (1e-9 against 3.6e-10), while 0.0005 is refused (1.25e-10 against 1.8e-10).
    const float det = m.a.x * cofactors.x[0] + m.a.y * cofactors.y[0] + m.a.z * cofactors.z[0];
    // The determinant grows with the cube of the scale, the largest element only linearly, so this
    // refuses thin matrices at any size; a NaN refuses as well.
    if (!(std::fabs(det) > 3.6e-7f * AbsMax3x3(m)))
        return false;
    // The outputs are written only once the test has passed, so a refusal leaves the caller's
    // values alone.
    a = cofactors.x / det;
    b = cofactors.y / det;
    c = cofactors.z / det;
    return true;
}

void SetRow(Vector3& row, const Float4& v) { row.Set(v[0], v[1], v[2]); }

} // namespace

void Matrix34::Identity() {
    Identity3x3();
    d.Zero();
}

void Matrix34::Identity3x3() {
    a.Set(1.0f, 0.0f, 0.0f);
    b.Set(0.0f, 1.0f, 0.0f);
    c.Set(0.0f, 0.0f, 1.0f);
}

void Matrix34::Zero() {
    a.Zero();
    b.Zero();
    c.Zero();
    d.Zero();
}

void Matrix34::TransformPoints(const Vector3* src, Vector4* dst, int count) const {
    // Runs from the last point to the first so that both arrays may start at the same address: a
    // four-float result i begins at or beyond the end of every three-float source still to be
    // read. Going forward, result 0 would overwrite the x of source 1.
    for (int i = count - 1; i >= 0; --i) {
        Vector3 p;
        Transform(src[i], p);
        dst[i].Set(p.x, p.y, p.z, 0.0f);
    }
}

void Matrix34::Add3x3(const Matrix34& m) {
    a.Add(m.a);
    b.Add(m.b);
    c.Add(m.c);
}

void Matrix34::SetSum3x3(const Matrix34& m0, const Matrix34& m1) {
    a.Add(m0.a, m1.a);
    b.Add(m0.b, m1.b);
    c.Add(m0.c, m1.c);
}

void Matrix34::Subtract(const Matrix34& m) {
    a.Subtract(m.a);
    b.Subtract(m.b);
    c.Subtract(m.c);
    d.Subtract(m.d);
}

void Matrix34::SetDifference(const Matrix34& m0, const Matrix34& m1) {
    SetDifference3x3(m0, m1);
    d.Subtract(m0.d, m1.d);
}

void Matrix34::SetDifference3x3(const Matrix34& m0, const Matrix34& m1) {
    a.Subtract(m0.a, m1.a);
    b.Subtract(m0.b, m1.b);
    c.Subtract(m0.c, m1.c);
}

void Matrix34::AddScaled3x3(const Matrix34& m, float s) {
    a.AddScaled(m.a, s);
    b.AddScaled(m.b, s);
    c.AddScaled(m.c, s);
}

void Matrix34::Scale(float s) {
    // The translation keeps its value here; ScaleFull scales it too.
    a.Scale(s);
    b.Scale(s);
    c.Scale(s);
}

void Matrix34::ScaleFull(float s) {
    Scale(s);
    d.Scale(s);
}

// Scales columns, not rows: the same as multiplying on the right by MakeScale(sx, sy, sz), so the
// stretch follows the output axes and acts after the present rotation. d is not scaled.
void Matrix34::ScaleXYZ(float sx, float sy, float sz) {
    for (Vector3* r : {&a, &b, &c}) {
        r->x *= sx;
        r->y *= sy;
        r->z *= sz;
    }
}

void Matrix34::MakeScale(float x, float y, float z) {
    a.Set(x, 0.0f, 0.0f);
    b.Set(0.0f, y, 0.0f);
    c.Set(0.0f, 0.0f, z);
}

float Matrix34::Determinant3x3() const {
    return Det3x3(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
}

void Matrix34::Multiply(const Matrix34& m) {
    const Matrix34 t = *this;
    Product(t, m);
}

void Matrix34::Product(const Matrix34& m0, const Matrix34& m1) {
    Product3x3(m0, m1);
    // m0's origin is carried through m1 like any other point.
    d = RowTimes3x3(m0.d, m1) + m1.d;
}

// m must be another matrix: a is replaced before b and c are computed, and those still need m's
// original rows.
void Matrix34::Multiply3x3(const Matrix34& m) {
    a = RowTimes3x3(a, m);
    b = RowTimes3x3(b, m);
    c = RowTimes3x3(c, m);
}

// The result may overwrite m0, since each row is read before it is replaced, but not m1, whose
// three rows go into each result row.
void Matrix34::Product3x3(const Matrix34& m0, const Matrix34& m1) {
    a = RowTimes3x3(m0.a, m1);
    b = RowTimes3x3(m0.b, m1);
    c = RowTimes3x3(m0.c, m1);
}

void Matrix34::MultiplyTranspose3x3(const Matrix34& m) {
    a = RowTimesTranspose3x3(a, m);
    b = RowTimesTranspose3x3(b, m);
    c = RowTimesTranspose3x3(c, m);
}

void Matrix34::ProductTranspose3x3(const Matrix34& m0, const Matrix34& m1) {
    a = RowTimesTranspose3x3(m0.a, m1);
    b = RowTimesTranspose3x3(m0.b, m1);
    c = RowTimesTranspose3x3(m0.c, m1);
}

void Matrix34::MultiplyInverseRigid(const Matrix34& m) {
    MultiplyTranspose3x3(m);
    // The inverse of a rigid m takes a point p to (p - m.d) times the transpose. With an unrotated
    // m at (5, 0, 0) and d at (7, 0, 0), d becomes (2, 0, 0).
    d = RowTimesTranspose3x3(d - m.d, m);
}

void Matrix34::ProductInverseRigid(const Matrix34& m0, const Matrix34& m1) {
    ProductTranspose3x3(m0, m1);
    d = RowTimesTranspose3x3(m0.d - m1.d, m1);
}

void Matrix34::CrossProductRight(const Vector3& v) {
    a.Cross(a, v);
    b.Cross(b, v);
    c.Cross(c, v);
}

void Matrix34::CrossProductLeft(const Vector3& v) {
    a.Cross(v, a);
    b.Cross(v, b);
    c.Cross(v, c);
}

// A positive angle turns y toward z: at a quarter turn b becomes (0, 0, 1). MakeRotateY likewise
// turns z toward x, and MakeRotateZ x toward y.
void Matrix34::MakeRotateX(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    a.Set(1.0f, 0.0f, 0.0f);
    b.Set(0.0f, cs, sn);
    c.Set(0.0f, -sn, cs);
}

void Matrix34::MakeRotateY(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    a.Set(cs, 0.0f, -sn);
    b.Set(0.0f, 1.0f, 0.0f);
    c.Set(sn, 0.0f, cs);
}

void Matrix34::MakeRotateZ(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    a.Set(cs, sn, 0.0f);
    b.Set(-sn, cs, 0.0f);
    c.Set(0.0f, 0.0f, 1.0f);
}

// u must have length 1, as nothing here normalizes it: u = (0, 0, 2) at a quarter turn would make
// c.z 4 instead of 1.
void Matrix34::MakeRotateUnitAxis(const Vector3& u, float t) {
    const float cs = std::cos(t), sn = std::sin(t), k = 1.0f - cs;
    a.Set(u.x * u.x * k + cs, u.x * u.y * k + sn * u.z, u.x * u.z * k - sn * u.y);
    b.Set(u.x * u.y * k - sn * u.z, u.y * u.y * k + cs, u.y * u.z * k + sn * u.x);
    c.Set(u.x * u.z * k + sn * u.y, u.y * u.z * k - sn * u.x, u.z * u.z * k + cs);
}

void Matrix34::MakeRotate(const Vector3& axis, float t) {
    if (t == 0.0f) {
        Identity3x3();
        return;
    }
    // An axis along a principal direction takes the single-axis form; its length does not matter.
    if (axis.x == 0.0f && axis.y == 0.0f) {
        // Turning by t about -z equals turning by -t about z, so (0, 0, -3) with t = 0.5 becomes
        // MakeRotateZ(-0.5).
        MakeRotateZ(axis.z > 0.0f ? t : -t);
        return;
    }
    if (axis.x == 0.0f && axis.z == 0.0f) {
        MakeRotateY(axis.y > 0.0f ? t : -t);
        return;
    }
    if (axis.y == 0.0f && axis.z == 0.0f) {
        MakeRotateX(axis.x > 0.0f ? t : -t);
        return;
    }
    Vector3 u;
    u.NormalizeFrom(axis);
    MakeRotateUnitAxis(u, t);
}

void Matrix34::RotateX(float t) {
    Matrix34 r;
    r.MakeRotateX(t);
    // Multiplying on the right applies the new turn after the existing one, about the fixed outer
    // axes. Only the rows a, b, c of r are read, so its d can stay unset.
    Multiply3x3(r);
}

void Matrix34::RotateY(float t) {
    Matrix34 r;
    r.MakeRotateY(t);
    Multiply3x3(r);
}

void Matrix34::RotateZ(float t) {
    Matrix34 r;
    r.MakeRotateZ(t);
    Multiply3x3(r);
}

void Matrix34::RotateUnitAxis(const Vector3& u, float t) {
    Matrix34 r;
    r.MakeRotateUnitAxis(u, t);
    Multiply3x3(r);
}

void Matrix34::Rotate(const Vector3& axis, float t) {
    Matrix34 r;
    r.MakeRotate(axis, t);
    Multiply3x3(r);
}

void Matrix34::RotateFull(const Vector3& axis, float t) {
    Matrix34 r;
    r.MakeRotate(axis, t);
    // MakeRotate does not write d, but the full product adds it. With it zero, the position swings
    // about the origin along with the axes.
    r.d.Zero();
    Multiply(r);
}

void Matrix34::RotateLocalY(float t) {
    const float cs = std::cos(t), sn = std::sin(t);
    // This is a multiplication on the left by a y rotation, so the turn is about the matrix's own
    // b. The old a is kept because c needs it after a has changed.
    const Vector3 oldA = a;
    a = cs * a - sn * c;
    c = cs * c + sn * oldA;
}

bool Matrix34::Inverse3x3(const Matrix34& m) {
    Float4 ra, rb, rc;
    if (!InverseRows(m, ra, rb, rc))
        return false;
    // The rows were computed into locals, so m may be this matrix; on a refusal nothing has been
    // changed.
    SetRow(a, ra);
    SetRow(b, rb);
    SetRow(c, rc);
    return true;
}

bool Matrix34::Inverse(const Matrix34& m) {
    const Vector3 pos = m.d;
    Float4 ra, rb, rc;
    if (!InverseRows(m, ra, rb, rc))
        return false;
    // d = -(pos transformed by the new rows), summed in the order of Transform3x3.
    const Float4 p = ra * pos.x + rb * pos.y + rc * pos.z;
    SetRow(a, ra);
    SetRow(b, rb);
    SetRow(c, rc);
    // For a scale of 2 with position (4, 0, 0) the new rows hold 0.5, p is (2, 0, 0) and d becomes
    // (-2, 0, 0), which takes the image 6 of x = 1 back to 1.
    d.Set(-p[0], -p[1], -p[2]);
    return true;
}

bool Matrix34::Invert() {
    const Matrix34 copy = *this;
    return Inverse(copy);
}

void Matrix34::FastInverse(const Matrix34& m) {
    // Valid only for orthonormal rows: a matrix scaled by 2 would come out scaled by 2, not 0.5.
    // The position is worked out before any row is overwritten.
    const Vector3 pos(-m.d.Dot(m.a), -m.d.Dot(m.b), -m.d.Dot(m.c));
    SetTranspose3x3(m);
    d = pos;
}

void Matrix34::FastInvert() {
    const Matrix34 copy = *this;
    FastInverse(copy);
}

void Matrix34::Transpose() {
    const Matrix34 copy = *this;
    SetTranspose3x3(copy);
}

void Matrix34::SetTranspose3x3(const Matrix34& m) {
    const Matrix34 s = m; // m may be this
    a.Set(s.a.x, s.b.x, s.c.x);
    b.Set(s.a.y, s.b.y, s.c.y);
    c.Set(s.a.z, s.b.z, s.c.z);
}

void Matrix34::LookAt(const Vector3& position, const Vector3& target) {
    // The position has to be set first, because PointAt measures the direction from d.
    d = position;
    PointAt(target);
}

void Matrix34::PointAt(const Vector3& target) {
    // c points from the target back to d, so the matrix faces along -c.
    c.NormalizeFrom(d - target);
    if (c.x == 0.0f && c.z == 0.0f) {
        // Straight up or down: world up gives no sideways direction.
        a.Set(-c.y, 0.0f, 0.0f);
        b.Set(0.0f, 0.0f, c.y * c.y);
        return;
    }
    // This is world up crossed with c, so a stays level and the result has no roll; b then leans
    // with the pitch.
    a.NormalizeFrom(Vector3(c.z, 0.0f, -c.x));
    b.Cross(c, a);
}

void Matrix34::MakeOrbit(float distance, float yaw, float pitch, float roll) {
    FromEulersZXY(Vector3(-pitch, yaw, roll));
    // Must follow the angles, as it uses the new c: the matrix sits at the given distance from the
    // origin along its own c axis.
    d.Scale(c, distance);
}

void Matrix34::MakeUpright(float limit) {
    if (!(b.y < limit))
        return;
    const float invLen = 1.0f / std::sqrt(b.x * b.x + b.z * b.z);
    const float hx = b.x * invLen, hz = b.z * invLen;
    // (hx, hz) is the level direction b leans toward, and s is the part of a along the level
    // direction at right angles to it, which is kept.
    const float s = a.z * hx - a.x * hz;
    // The rest of a's unit length goes along the lean. With b = (1, 0, 0) and a = (0, -1, 0), s is
    // 0 and k is 1, so a becomes (1, 0, 0) and c stays (0, 0, 1). The clamp keeps rounding from
    // giving the root a negative argument.
    const float k = std::sqrt(std::fmax(0.0f, 1.0f - s * s));
    a.Set(k * hx - s * hz, 0.0f, k * hz + s * hx);
    b.Set(0.0f, 1.0f, 0.0f);
    c.Set(-a.z, 0.0f, a.x);
}

void Matrix34::MakeUprightFacing(const Vector3& up, const Vector3& back, const Vector3& fallback) {
    // Below this squared sine the direction is taken for vertical: its side axis would be noise.
    constexpr float kLevel2 = 1e-6f;
    // up must have unit length, so that m2 over the direction's squared length is the squared sine
    // of their angle; the limit is a sine of 0.001. The separate zero test catches a zero
    // direction, for which both sides of the comparison are 0.
    const auto side = [&](const Vector3& direction, Vector3& out) {
        out.Cross(up, direction);
        const float m2 = out.Mag2();
        if (!(m2 >= kLevel2 * direction.Mag2()) || m2 == 0.0f)
            return false;
        out.Scale(1.0f / std::sqrt(m2));
        return true;
    };
    if (!side(back, a) && !side(fallback, a)) {
        const float ax = std::fabs(up.x), ay = std::fabs(up.y), az = std::fabs(up.z);
        const Vector3 level = ax <= ay && ax <= az ? Vector3{1.0f, 0.0f, 0.0f}
                            : ay <= az             ? Vector3{0.0f, 1.0f, 0.0f}
                                                   : Vector3{0.0f, 0.0f, 1.0f};
        // The axis with up's smallest component is at a squared sine of at least 2/3 from a unit
        // up, so the result needs no check.
        side(level, a);
    }
    b = up;
    c.Cross(a, up);
}

void Matrix34::Orthonormalize() {
    // c keeps its direction and b gives way: a is made square to both, then b is rebuilt from c
    // and a. c can be normalized last because its length does not affect those directions.
    a.Cross(b, c);
    a.Normalize();
    b.Cross(c, a);
    b.Normalize();
    c.Normalize();
}

void Matrix34::Print(const char* name) const {
    corePrintf("%s {", name ? name : "matrix");
    const Vector3* rows[4] = {&a, &b, &c, &d};
    const char* labels[4] = {" a", " b", " c", " d"};
    for (int i = 0; i < 4; ++i) {
        rows[i]->Print(labels[i], false);
        coreDisplayf(" ");
    }
    corePrintf("}\n");
}
