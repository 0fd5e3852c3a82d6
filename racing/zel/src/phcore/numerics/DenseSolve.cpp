#include "racing/zel/src/phcore/numerics/DenseSolve.h"

#include <cmath>
#include <utility>

bool phSolveDense(float* a, float* b, int n)
{
    float largest = 0.0f;
    for (int i = 0; i < n * n; ++i)
        largest = std::fmax(largest, std::fabs(a[i]));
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
    for (int row = n - 1; row >= 0; --row) {
        float sum = b[row];
        for (int k = row + 1; k < n; ++k)
            sum -= a[row * n + k] * b[k];
        b[row] = sum / a[row * n + row];
    }
    return true;
}
