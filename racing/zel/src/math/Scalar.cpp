/*
 * Evaluates ease curves, clamped steps, determinants and index searches on plain floats. The
 * four-value searches run the three-value one first and then test its winner against d.
 */
#include "racing/zel/src/math/Scalar.h"

#include <cmath>

float SinEase(float t)
{
    // Written as a negation so that a NaN also returns 0.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return std::sin(1.5707964f * t);
}

float CosEase(float t)
{
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return 1.0f - std::cos(1.5707964f * t);
}

float SmoothEase(float t)
{
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return (1.0f - std::cos(3.1415927f * t)) * 0.5f;
}

float Ratio(float v, float lo, float hi)
{
    if (v >= hi)
        return 1.0f;
    if (!(v > lo))
        return 0.0f;
    // Reached only with lo < v < hi, so the divisor is positive.
    return (v - lo) / (hi - lo);
}

bool Approach(float& value, float target, float rate, float dt) {
    if (value < target) {
        value += rate * dt;
        // Landing exactly on target is what lets the final equality succeed: 9 moving toward 10 at
        // rate 4 for 0.5 reaches 11, is set to 10 and returns true.
        if (value > target)
            value = target;
    } else if (value > target) {
        value -= rate * dt;
        if (value < target)
            value = target;
    }
    return value == target;
}

float Det3x3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
             float m22) {
    return m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) + m02 * (m10 * m21 - m11 * m20);
}

int MaxIndex3(float a, float b, float c) {
    // The winner of the first comparison meets c, so two comparisons settle it: (1, 3, 2) moves to
    // b, which beats c, giving 1.
    if (LessThan(a, b))
        return LessThan(b, c) ? 2 : 1;
    return LessThan(a, c) ? 2 : 0;
}

int MaxIndex4(float a, float b, float c, float d) {
    const float v[3] = {a, b, c};
    const int i = MaxIndex3(a, b, c);
    return LessThan(v[i], d) ? 3 : i;
}

int MinIndex3(float a, float b, float c) {
    if (GreaterThan(a, b))
        return GreaterThan(b, c) ? 2 : 1;
    return GreaterThan(a, c) ? 2 : 0;
}

int MinIndex4(float a, float b, float c, float d) {
    const float v[3] = {a, b, c};
    const int i = MinIndex3(a, b, c);
    return GreaterThan(v[i], d) ? 3 : i;
}
