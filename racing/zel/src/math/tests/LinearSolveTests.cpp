#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "racing/zel/src/math/Matrix44.h"
#include "racing/zel/src/math/tests/MathTestSupport.h"

namespace {

// Double-precision reference: the minimum-norm least-squares x of x * M = y, for M = A * B built
// from an N x R factor A and an R x N factor B of full rank R: M+ = B+ A+.
template <int N>
using Mat = std::array<std::array<double, N>, N>;

template <int N>
std::array<double, N> PseudoSolve(const std::vector<std::array<double, N>>& A,  // N rows of R (stored in N)
                                  const std::vector<std::array<double, N>>& B,  // R rows of N
                                  int R, const std::array<double, N>& y) {
    // x M = y with M = A B: x A B = y. Let z = x A (length R): z = y B+ with B+ = B^T (B B^T)^-1,
    // then x = z A+ with A+ = (A^T A)^-1 A^T.
    auto solveSmall = [R](std::vector<std::vector<double>> G, std::vector<double> rhs) {
        for (int c = 0; c < R; ++c) {
            int piv = c;
            for (int r = c + 1; r < R; ++r)
                if (std::fabs(G[r][c]) > std::fabs(G[piv][c])) piv = r;
            std::swap(G[c], G[piv]);
            std::swap(rhs[c], rhs[piv]);
            for (int r = 0; r < R; ++r) {
                if (r == c) continue;
                const double f = G[r][c] / G[c][c];
                for (int k = 0; k < R; ++k) G[r][k] -= f * G[c][k];
                rhs[r] -= f * rhs[c];
            }
        }
        for (int c = 0; c < R; ++c) rhs[c] /= G[c][c];
        return rhs;
    };
    // z = y B^T (B B^T)^-1: solve (B B^T) z^T = B y^T (symmetric).
    std::vector<std::vector<double>> BBt(R, std::vector<double>(R, 0.0));
    std::vector<double> By(R, 0.0);
    for (int i = 0; i < R; ++i) {
        for (int j = 0; j < R; ++j)
            for (int k = 0; k < N; ++k) BBt[i][j] += B[i][k] * B[j][k];
        for (int k = 0; k < N; ++k) By[i] += B[i][k] * y[k];
    }
    const std::vector<double> z = solveSmall(BBt, By);
    // x = z (A^T A)^-1 A^T: w = (A^T A)^-1 z^T (symmetric), x_i = sum_j A[i][j] w_j.
    std::vector<std::vector<double>> AtA(R, std::vector<double>(R, 0.0));
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < R; ++j)
            for (int k = 0; k < N; ++k) AtA[i][j] += A[k][i] * A[k][j];
    const std::vector<double> w = solveSmall(AtA, z);
    std::array<double, N> x{};
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < R; ++j) x[i] += A[i][j] * w[j];
    return x;
}

// Builds M = A B of rank R with random factors; returns the float matrix and the factors.
template <int N>
Mat<N> RandomOfRank(MathRandom& rnd, int R, std::vector<std::array<double, N>>& A,
                    std::vector<std::array<double, N>>& B) {
    A.assign(N, {});
    B.assign(R, {});
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < R; ++j) A[i][j] = rnd.Uniform(-1, 1);
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < N; ++j) B[i][j] = rnd.Uniform(-1, 1);
    Mat<N> M{};
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            double s = 0.0;
            for (int k = 0; k < R; ++k) s += A[i][k] * B[k][j];
            M[i][j] = static_cast<float>(s);  // the solver sees the float matrix
        }
    return M;
}

Matrix34 To34(const Mat<3>& m) {
    auto row = [&](int i) { return Vector3(float(m[i][0]), float(m[i][1]), float(m[i][2])); };
    return Matrix34(row(0), row(1), row(2), {7, 7, 7});
}

Matrix44 To44(const Mat<4>& m) {
    Matrix44 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = float(m[i][j]);
    return out;
}

TEST(SolveRobust3, TableCases) {
    struct Case {
        Matrix34 m;
        Vector3 y, want;
    } cases[] = {
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {1, 2, 3}, {1, 2, 3}},
        {{{2, 0, 0}, {0, 4, 0}, {0, 0, 8}, {0, 0, 0}}, {1, 2, 3}, {0.5f, 0.5f, 0.375f}},
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {5, 5, 5}}, {1, 2, 3}, {0, 0, 0}},
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, {1, 2, 3}, {1, 2, 0}},
        {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}}, {3, 3, 3}, {1, 1, 1}},
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1e-5f}, {0, 0, 0}}, {1, 2, 3}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        Vector3 x;
        EXPECT_EQ(&c.m.SolveRobust(x, c.y), &x);
        EXPECT_TRUE(Near3(x, c.want, 1e-6f));
    }
}

TEST(SolveRobust4, TableCases) {
    Matrix44 m;
    m.Identity();
    Vector4 x;
    m.SolveRobust(x, {1, 2, 3, 4});
    EXPECT_EQ(x.w, 4.0f);
    m.m[0][0] = 2;
    m.m[1][1] = 4;
    m.m[2][2] = 8;
    m.SolveRobust(x, {1, 2, 3, 4});
    EXPECT_FLOAT_EQ(x.z, 0.375f);
    m.Zero();
    m.SolveRobust(x, {1, 2, 3, 4});
    EXPECT_EQ(x.x, 0.0f);
    EXPECT_EQ(x.w, 0.0f);
}

TEST(SolveRobust3, AgreesWithExactAndLeastSquaresAnswers) {
    MathRandom rnd(2024);
    for (int rank = 1; rank <= 3; ++rank) {
        for (int i = 0; i < 300; ++i) {
            std::vector<std::array<double, 3>> A, B;
            const Mat<3> M = RandomOfRank<3>(rnd, rank, A, B);
            // Keep conditioning reasonable so float error stays small.
            if (rank == 3 && std::fabs(To34(M).Determinant3x3()) < 0.05f)
                continue;
            const std::array<double, 3> y{rnd.Uniform(-2, 2), rnd.Uniform(-2, 2), rnd.Uniform(-2, 2)};
            // For rank 3 the exact answer, otherwise the least-squares one of smallest length.
            const std::array<double, 3> want = PseudoSolve<3>(A, B, rank, y);
            Vector3 x;
            To34(M).SolveRobust(x, {float(y[0]), float(y[1]), float(y[2])});
            ASSERT_TRUE(Near3(x, {float(want[0]), float(want[1]), float(want[2])},
                              2e-2f * std::max(1.0f, float(std::fabs(want[0]) + std::fabs(want[1]) + std::fabs(want[2])))))
                << "rank " << rank << " case " << i;
        }
    }
}

// A full-rank system's answer is each cofactor row times y, summed from zero, over the
// determinant, to the bit (signs of zero included), whichever way the rank was found.
TEST(SolveRobust3, FullRankAnswersAreTheCofactorQuotientsExactly) {
    MathRandom rnd(31);
    const auto dotFromZero = [](const Vector3& u, const Vector3& v) { return ((0.0f + u.x * v.x) + u.y * v.y) + u.z * v.z; };
    for (int i = 0; i < 2000; ++i) {
        Matrix34 m(rnd.InBox(2.0f), rnd.InBox(2.0f), rnd.InBox(2.0f), {0, 0, 0});
        if (std::fabs(m.Determinant3x3()) < 0.05f)
            continue;
        const Vector3 y = i % 7 == 0 ? Vector3(-0.0f, 0.0f, -0.0f) : rnd.InBox(3.0f);
        const Vector3 c0 = Cross(m.b, m.c), c1 = Cross(m.c, m.a), c2 = Cross(m.a, m.b);
        const float det = dotFromZero(c0, m.a);
        Vector3 x;
        m.SolveRobust(x, y);
        const float want[3] = {dotFromZero(c0, y) / det, dotFromZero(c1, y) / det, dotFromZero(c2, y) / det};
        const float got[3] = {x.x, x.y, x.z};
        ASSERT_EQ(0, std::memcmp(got, want, sizeof got)) << "case " << i;
    }
}

TEST(SolveRobust3, ScalingTheMatrixScalesTheAnswerInversely) {
    const Matrix34 m({2, 1, 0}, {0, 3, 1}, {1, 0, 4}, {0, 0, 0});
    Matrix34 big = m;
    big.Scale(10.0f);
    Vector3 x, xBig;
    m.SolveRobust(x, {1, 2, 3});
    big.SolveRobust(xBig, {1, 2, 3});
    EXPECT_TRUE(Near3(xBig * 10.0f, x, 1e-6f));
}

TEST(SolveRobust4, AgreesWithExactAndLeastSquaresAnswers) {
    MathRandom rnd(77);
    for (int rank : {1, 3, 4}) {
        for (int i = 0; i < 300; ++i) {
            std::vector<std::array<double, 4>> A, B;
            const Mat<4> M = RandomOfRank<4>(rnd, rank, A, B);
            if (rank == 4 && std::fabs(To44(M).Determinant()) < 0.05f)
                continue;
            const std::array<double, 4> y{rnd.Uniform(-2, 2), rnd.Uniform(-2, 2), rnd.Uniform(-2, 2), rnd.Uniform(-2, 2)};
            const std::array<double, 4> want = PseudoSolve<4>(A, B, rank, y);
            Vector4 x;
            To44(M).SolveRobust(x, {float(y[0]), float(y[1]), float(y[2]), float(y[3])});
            const float tol = 2e-2f * std::max(1.0f, float(std::fabs(want[0]) + std::fabs(want[1]) + std::fabs(want[2]) + std::fabs(want[3])));
            ASSERT_NEAR(x.x, want[0], tol) << "rank " << rank << " case " << i;
            ASSERT_NEAR(x.y, want[1], tol);
            ASSERT_NEAR(x.z, want[2], tol);
            ASSERT_NEAR(x.w, want[3], tol);
        }
    }
}

} // namespace
