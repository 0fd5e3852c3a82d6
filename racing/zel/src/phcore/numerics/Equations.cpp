/*
 * Finds real roots in closed form, with a tolerance band around a zero discriminant that reports
 * nearly equal roots as one. The cubic is shifted to lose its square term, and the sign of D then
 * picks real cube roots or the cosine form.
 */
#include "racing/zel/src/phcore/numerics/Equations.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSqrt3 = 1.7320508f;

void Store(float* out, float value)
{
    if (out)
        *out = value;
}

} // namespace

float phCubeRoot(float x)
{
    constexpr double kThird = 1.0f / 3.0f;
    // pow gives NaN for a negative base with a fractional exponent, so the sign is taken off first
    // and put back: -8 gives -2.
    if (x > 0.0f)
        return static_cast<float>(std::pow(static_cast<double>(x), kThird));
    if (x < 0.0f)
        return -static_cast<float>(std::pow(static_cast<double>(-x), kThird));
    return 0.0f;
}

float phAngleOf(float y, float x)
{
    if (x > 0.0f)
        return std::atan(y / x);
    if (x < 0.0f)
        return kPi - std::atan(-(y / x));
    return y > 0.0f ? kPi * 0.5f : -kPi * 0.5f;
}

int phSolveQuadratic(float b, float c, float* root1, float* root2, float eps)
{
    const float half = -b * 0.5f;
    const float d = b * b * 0.25f - c;
    const float tolerance = c * eps;
    if (d > tolerance) {
        const float root = std::sqrt(d);
        Store(root1, half - root);
        Store(root2, half + root);
        return 2;
    }
    if (d >= -tolerance) {
        Store(root1, half);
        return 1;
    }
    return 0;
}

int phSolveCubic(float a, float b, float c, float* root1, float* root2, float* root3, float eps)
{
    // With x = t + s the cubic becomes t^3 + 3 q t - 2 r = 0. Roots 1, 2, 3 (a = -6, b = 11, c =
    // -6) give q = -1/3, r = 0, D = -1/27 and s = 2.
    const float q = b * 0.33333334f - a * a * 0.11111111f;
    const float r = a * b * 0.16666667f - c * 0.5f - a * a * a * 0.037037037f;   // 1/27, to the float
    const float r2 = r * r;
    const float D = q * q * q + r2;
    const float s = -a * 0.33333334f;
    if (D > r2 * eps) {
        const float root = std::sqrt(D);
        Store(root1, phCubeRoot(r + root) + phCubeRoot(r - root) + s);
        return 1;
    }
    if (D >= -r2 * eps) {
        if (r == 0.0f) {
            Store(root1, s);
            return 1;
        }
        const float k = phCubeRoot(r);
        Store(root1, 2.0f * k + s);
        Store(root2, s - k);
        return 2;
    }
    if (r == 0.0f) {
        const float k = phCubeRoot(std::sqrt(-D)) * kSqrt3;
        Store(root1, s);
        Store(root2, s - k);
        Store(root3, s + k);
        return 3;
    }
    // The angle lies between 0 and pi, so theta stays below pi/3 and the roots come out largest,
    // smallest, middle. The r = 0 branch above gives middle, smallest, largest, so callers cannot
    // rely on one order.
    const float theta = phAngleOf(std::sqrt(-D), r) / 3.0f;
    const float rho = phCubeRoot(std::sqrt(r2 - D));
    const float u = rho * std::cos(theta);
    const float w = rho * std::sin(theta) * kSqrt3;
    Store(root1, 2.0f * u + s);
    Store(root2, s - u - w);
    Store(root3, s - u + w);
    return 3;
}
