/*
 * Solves small square systems and leaves the answer in the right-hand side. The elimination works
 * directly in the caller's a and b, so a false result can leave both partly reduced. The
 * regularised path builds and factors its normal equations in local doubles and writes b only at
 * the very end.
 */
#include "racing/zel/src/phcore/numerics/DenseSolve.h"

#include <cmath>
#include <utility>

bool phSolveDense(float* a, float* b, int n)
{
    float largest = 0.0f;
    for (int i = 0; i < n * n; ++i)
        largest = std::fmax(largest, std::fabs(a[i]));
    // Fixed before elimination starts, so each pivot is judged against the scale of the input:
    // with a largest element of 1e6, a pivot must exceed 1e-6.
    const float tiny = largest * 1e-12f;
    if (!(largest > 0.0f))
        return false;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(a[row * n + col]) > std::fabs(a[pivot * n + col]))
                pivot = row;
        if (!(std::fabs(a[pivot * n + col]) > tiny))
            return false;
        if (pivot != col) {
            for (int k = 0; k < n; ++k)
                std::swap(a[pivot * n + k], a[col * n + k]);
            std::swap(b[pivot], b[col]);
        }
        for (int row = col + 1; row < n; ++row) {
            const float f = a[row * n + col] / a[col * n + col];
            for (int k = col; k < n; ++k)
                a[row * n + k] -= f * a[col * n + k];
            b[row] -= f * b[col];
        }
    }
    // The rows below are solved already, so b[k] holds x[k]. For rows (0 2), (1 1) and b = (4, 3),
    // the swap gives (1 1), (0 2) and (3, 4); then x1 = 4 / 2 = 2 and x0 = 3 - 2 = 1.
    for (int row = n - 1; row >= 0; --row) {
        float sum = b[row];
        for (int k = row + 1; k < n; ++k)
            sum -= a[row * n + k] * b[k];
        b[row] = sum / a[row * n + row];
    }
    return true;
}

bool phSolveRegularised(const float* a, float* b, int n)
{
    // Normal equations (a^T a + lambda 1) x = a^T b, in double: squaring a squares its
    // condition, and float would lose the weaker directions the term must leave alone.
    constexpr int    kMax = 6;
    constexpr double kRelativeTerm = 1e-9;
    double m[kMax * kMax];
    double y[kMax];
    double trace = 0.0;
    for (int i = 0; i < n; ++i) {
        y[i] = 0.0;
        for (int k = 0; k < n; ++k)
            y[i] += double(a[k * n + i]) * b[k];
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += double(a[k * n + i]) * a[k * n + j];
            m[i * n + j] = sum;
        }
        trace += m[i * n + i];
    }
    // The trace sums the squares of all elements, so a single infinity or NaN in a shows up here.
    if (!(trace > 0.0) || !std::isfinite(trace))
        return false;
    const double lambda = kRelativeTerm * trace / n;
    for (int i = 0; i < n; ++i)
        m[i * n + i] += lambda;
    // Cholesky factor l (lower, in m), then l l^T x = y.
    for (int j = 0; j < n; ++j) {
        double d = m[j * n + j];
        for (int k = 0; k < j; ++k)
            d -= m[j * n + k] * m[j * n + k];
        if (!(d > 0.0))
            return false;
        d = std::sqrt(d);
        m[j * n + j] = d;
        for (int i = j + 1; i < n; ++i) {
            double sum = m[i * n + j];
            for (int k = 0; k < j; ++k)
                sum -= m[i * n + k] * m[j * n + k];
            m[i * n + j] = sum / d;
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < i; ++k)
            y[i] -= m[i * n + k] * y[k];
        y[i] /= m[i * n + i];
    }
    // The transpose of l is upper triangular, hence m[k * n + i] and the walk from the last row.
    for (int i = n - 1; i >= 0; --i) {
        for (int k = i + 1; k < n; ++k)
            y[i] -= m[k * n + i] * y[k];
        y[i] /= m[i * n + i];
    }
    // Checked in a pass of its own so that a failure leaves b whole; a finite double can still
    // overflow float.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(static_cast<float>(y[i])))
            return false;
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<float>(y[i]);
    return true;
}
