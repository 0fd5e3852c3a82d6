// Rank-tolerant solves of x * M = y (x a row vector) for the 3x3 part of a Matrix34 and for a
// Matrix44. The numerical rank is decided from the cofactors with a tolerance relative to M's
// largest element; below full rank the least-squares answer of smallest length for that rank is
// returned instead of failing. The contact and constraint solvers of the physics lean on this.

#include <cmath>

#include "racing/zel/src/math/Float4.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Matrix44.h"
#include "racing/zel/src/math/Scalar.h"

namespace {

// Fixed-size row-major view used by both solvers; N is 3 or 4.
template <int N>
struct Square {
    float e[N][N];
};

template <int N>
struct Vec {
    float v[N];
    float Dot(const Vec& o) const {
        float s = 0.0f;
        for (int i = 0; i < N; ++i)
            s += v[i] * o.v[i];
        return s;
    }
    void AddScaled(const Vec& o, float k) {
        for (int i = 0; i < N; ++i)
            v[i] += o.v[i] * k;
    }
};

template <int N>
Vec<N> RowOf(const Square<N>& m, int r) {
    Vec<N> out;
    for (int i = 0; i < N; ++i)
        out.v[i] = m.e[r][i];
    return out;
}

template <int N>
Vec<N> ColumnOf(const Square<N>& m, int c) {
    Vec<N> out;
    for (int i = 0; i < N; ++i)
        out.v[i] = m.e[i][c];
    return out;
}

// The largest absolute element, scanning row by row and moving on only when strictly larger.
template <int N>
float LargestElement(const Square<N>& m, int& row, int& col) {
    float big = 0.0f;
    row = col = 0;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            if (std::fabs(m.e[i][j]) > big) {
                big = std::fabs(m.e[i][j]);
                row = i;
                col = j;
            }
    return big;
}

// Largest absolute entry of each cofactor row with its column, and the row of the overall largest;
// ties keep the lower index.
template <int N>
struct CofactorMaxima {
    float rowMax[N];
    int rowCol[N];
    float maxCof;
    int p;

    explicit CofactorMaxima(const Square<N>& cof) {
        for (int i = 0; i < N; ++i) {
            rowMax[i] = std::fabs(cof.e[i][0]);
            rowCol[i] = 0;
            for (int j = 1; j < N; ++j)
                if (std::fabs(cof.e[i][j]) > rowMax[i]) {
                    rowMax[i] = std::fabs(cof.e[i][j]);
                    rowCol[i] = j;
                }
        }
        maxCof = rowMax[0];
        p = 0;
        for (int i = 1; i < N; ++i)
            if (rowMax[i] > maxCof) {
                maxCof = rowMax[i];
                p = i;
            }
    }
};

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

// Full rank when the determinant clears both tests and every cofactor row other than that of the
// largest element's row has an entry above tol^(N-1).
template <int N>
bool IsFullRank(float det, float tol, const CofactorMaxima<N>& cm, int bigRow) {
    if (!(std::fabs(det) > Power(tol, N)) || !(std::fabs(det) > cm.maxCof * tol))
        return false;
    for (int i = 0; i < N; ++i)
        if (i != bigRow && !(cm.rowMax[i] > Power(tol, N - 1)))
            return false;
    return true;
}

template <int N>
Vec<N> SolveFullRank(const Square<N>& cof, float det, const Vec<N>& y) {
    Vec<N> x;
    for (int i = 0; i < N; ++i)
        x.v[i] = RowOf(cof, i).Dot(y) / det;
    return x;
}

// Rank 1: y is projected on the row of the largest element and carried back along its column.
template <int N>
Vec<N> SolveRankOne(const Square<N>& m, int r, int c, const Vec<N>& y) {
    const Vec<N> R = RowOf(m, r);
    const Vec<N> K = ColumnOf(m, c);
    const float s = R.Dot(y) / R.Dot(R);
    const float g = s * R.v[c];
    Vec<N> x;
    for (int i = 0; i < N; ++i)
        x.v[i] = K.v[i] * (g / K.Dot(K));
    return x;
}

template <int N>
Vec<N> WithoutComponent(Vec<N> v, const Vec<N>& n) {
    v.AddScaled(n, -(v.Dot(n) / n.Dot(n)));
    return v;
}

Square<3> Cofactors3(const Square<3>& m) {
    const Vector3 a(m.e[0][0], m.e[0][1], m.e[0][2]), b(m.e[1][0], m.e[1][1], m.e[1][2]),
        c(m.e[2][0], m.e[2][1], m.e[2][2]);
    const Vector3 c0 = Cross(b, c), c1 = Cross(c, a), c2 = Cross(a, b);
    return {{{c0.x, c0.y, c0.z}, {c1.x, c1.y, c1.z}, {c2.x, c2.y, c2.z}}};
}

float SignedMinor4(const Square<4>& m, int i, int j) {
    int rows[3], cols[3];
    for (int k = 0, r = 0, c = 0; k < 4; ++k) {
        if (k != i) rows[r++] = k;
        if (k != j) cols[c++] = k;
    }
    const float minor = Det3x3(m.e[rows[0]][cols[0]], m.e[rows[0]][cols[1]], m.e[rows[0]][cols[2]],
                               m.e[rows[1]][cols[0]], m.e[rows[1]][cols[1]], m.e[rows[1]][cols[2]],
                               m.e[rows[2]][cols[0]], m.e[rows[2]][cols[1]], m.e[rows[2]][cols[2]]);
    return ((i + j) & 1) ? -minor : minor;
}

// The indexes 0..N-1 other than `skip`, in increasing order.
template <int N>
void Others(int skip, int (&out)[N - 1]) {
    for (int k = 0, n = 0; k < N; ++k)
        if (k != skip)
            out[n++] = k;
}

} // namespace

namespace {

// The whole rank decision with the places of the largest entries, for the systems that the
// full-rank shortcut of SolveRobust does not take.
[[gnu::noinline]] Vec<3> SolveRobust3(const Square<3>& m, const Vec<3>& yv) {
    int r, col;
    const float big = LargestElement(m, r, col);
    if (big == 0.0f)
        return Vec<3>{{0.0f, 0.0f, 0.0f}};
    const float tol = 0.0006f * big;
    const Square<3> cof = Cofactors3(m);
    const CofactorMaxima<3> cm(cof);
    const float det = RowOf(cof, 0).Dot(RowOf(m, 0));
    if (IsFullRank(det, tol, cm, r))
        return SolveFullRank(cof, det, yv);
    if (cm.maxCof <= tol * tol)
        return SolveRankOne(m, r, col, yv);
    // Rank 2: drop the part of y along the row-space normal N, solve in the two columns other
    // than N's largest, then remove the null direction from x.
    const Vec<3> n = RowOf(cof, cm.p);
    const Vec<3> yp = WithoutComponent(yv, n);
    int rowsPQ[2], cols[2];
    Others<3>(cm.p, rowsPQ);
    Others<3>(cm.rowCol[cm.p], cols);
    const Vec<3> P = RowOf(m, rowsPQ[0]), Q = RowOf(m, rowsPQ[1]);
    const int i = cols[0], j = cols[1];
    const float D = Det2x2(P.v[i], P.v[j], Q.v[i], Q.v[j]);
    Vec<3> xv;
    xv.v[rowsPQ[0]] = (Q.v[j] * yp.v[i] - Q.v[i] * yp.v[j]) / D;
    xv.v[rowsPQ[1]] = (P.v[i] * yp.v[j] - P.v[j] * yp.v[i]) / D;
    xv.v[cm.p] = 0.0f;
    const Vector3 L = Cross(Vector3(m.e[0][i], m.e[1][i], m.e[2][i]), Vector3(m.e[0][j], m.e[1][j], m.e[2][j]));
    return WithoutComponent(xv, Vec<3>{{L.x, L.y, L.z}});
}

} // namespace

Vector3& Matrix34::SolveRobust(Vector3& x, const Vector3& y) const {
    // The common case first, on a test that implies the full-rank one and needs neither the
    // places nor most of the values of the largest entries: a cofactor is the difference of two
    // products of elements, so no cofactor exceeds 2 big^2 (rounding keeps the order), and
    // |det| > 2 big^2 tol passes both determinant tests; each cofactor row's diagonal entry
    // bounds the row's largest from below. The test fails on NaNs and on overflow. Systems it
    // does not take go through the whole decision.
    // Lane i of each column holds row i's element (rows a, b, c) or cofactor row i's.
    const Columns3 m = ColumnsOf(a, b, c);
    const Columns3 cof = CofactorColumns(m);
    const Float4 rowDots = m.x * cof.x + m.y * cof.y + m.z * cof.z;
    const float det = rowDots[0];   // a . (b x c)
    const float big = Float4Largest3(Float4Larger(Float4Larger(Float4Abs(m.x), Float4Abs(m.y)), Float4Abs(m.z)));
    const float tol = 0.0006f * big;
    const float tol2 = Power(tol, 2);
    // The diagonal entries and det against their bounds in one compare and one branch; a zero
    // determinant fails whatever its sign.
    const Float4 diagonal = __builtin_shufflevector(__builtin_shufflevector(cof.x, cof.y, 0, 5, 0, 0), cof.z, 0, 1, 6, 0);
    const Float4 diagonalAndDet = __builtin_shufflevector(diagonal, rowDots, 0, 1, 2, 4);
    const Float4 bounds{tol2, tol2, tol2, 2.0f * (big * big) * tol};
    if (Float4AllTrue(Float4Abs(diagonalAndDet) > bounds)) {
        // Each lane sums cofactor row i times y from zero, as Vec::Dot does; one vector division
        // gives the same correctly rounded quotients as three scalar ones.
        const Float4 q = (((Float4{} + cof.x * y.x) + cof.y * y.y) + cof.z * y.z) / det;
        x.Set(q[0], q[1], q[2]);
        return x;
    }
    const Vec<3> xv = SolveRobust3(Square<3>{{{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}}}, Vec<3>{{y.x, y.y, y.z}});
    x.Set(xv.v[0], xv.v[1], xv.v[2]);
    return x;
}

Vector4& Matrix44::SolveRobust(Vector4& x, const Vector4& y) const {
    Square<4> mm;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            mm.e[i][j] = m[i][j];
    const Vec<4> yv{{y.x, y.y, y.z, y.w}};
    int r, col;
    const float big = LargestElement(mm, r, col);
    if (big == 0.0f) {
        x = VEC4_ZERO;
        return x;
    }
    const float tol = 0.004f * big;
    Square<4> cof;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            cof.e[i][j] = SignedMinor4(mm, i, j);
    const CofactorMaxima<4> cm(cof);
    const float det = RowOf(cof, 0).Dot(RowOf(mm, 0));

    Vec<4> xv;
    if (IsFullRank(det, tol, cm, r)) {
        xv = SolveFullRank(cof, det, yv);
    } else if (cm.maxCof > tol * tol * tol) {
        // Rank 3: the rows other than p, restricted to the columns other than N's largest, make a
        // regular 3x3 system; Cramer's rule gives the coefficients of those rows.
        const Vec<4> n = RowOf(cof, cm.p);
        const Vec<4> yp = WithoutComponent(yv, n);
        int rows[3], cols[3];
        Others<4>(cm.p, rows);
        Others<4>(cm.rowCol[cm.p], cols);
        float A[3][3], rhs[3];
        for (int s = 0; s < 3; ++s) {
            rhs[s] = yp.v[cols[s]];
            for (int t = 0; t < 3; ++t)
                A[s][t] = mm.e[rows[s]][cols[t]];
        }
        const float detA = Det3x3(A[0][0], A[0][1], A[0][2], A[1][0], A[1][1], A[1][2], A[2][0], A[2][1], A[2][2]);
        for (int s = 0; s < 3; ++s) {
            // det(A with row s replaced by rhs), expanded along that row.
            int o[2];
            Others<3>(s, o);
            const float num = rhs[0] * Det2x2(A[o[0]][1], A[o[0]][2], A[o[1]][1], A[o[1]][2]) -
                              rhs[1] * Det2x2(A[o[0]][0], A[o[0]][2], A[o[1]][0], A[o[1]][2]) +
                              rhs[2] * Det2x2(A[o[0]][0], A[o[0]][1], A[o[1]][0], A[o[1]][1]);
            // Replacing row s flips the sign when the remaining rows are out of their order.
            xv.v[rows[s]] = (s == 1 ? -num : num) / detA;
        }
        xv.v[cm.p] = 0.0f;
        // The null direction: the part of (1, 1, 1, 1) orthogonal to the three columns.
        Vec<4> basis[3];
        Vec<4> L{{1.0f, 1.0f, 1.0f, 1.0f}};
        for (int s = 0; s < 3; ++s) {
            basis[s] = ColumnOf(mm, cols[s]);
            for (int t = 0; t < s; ++t)
                basis[s] = WithoutComponent(basis[s], basis[t]);
            L = WithoutComponent(L, basis[s]);
        }
        // When (1, 1, 1, 1) lies in the column span there is no direction to remove.
        if (L.Dot(L) > 0.0f)
            xv = WithoutComponent(xv, L);
    } else {
        xv = SolveRankOne(mm, r, col, yv);
    }
    x.Set(xv.v[0], xv.v[1], xv.v[2], xv.v[3]);
    return x;
}
