#pragma once
// Range checks of the numbers that tune files give the car parts. The parser stores whatever a
// file says; each part checks its values once after loading, so that no value outside the range
// that its maths can take (a NaN, an infinity, a zero divisor) reaches the rigid body. A value
// out of range is reported as a warning and replaced by the part's default. Main thread only.

#include "racing/zel/src/math/Vector.h"

// Magnitudes beyond this are taken for damaged data: a car's tune never comes near it.
constexpr float kVehTuneLimit = 1.0e5f;
// The least value of a field that the maths divides by.
constexpr float kVehTuneDivisor = 1.0e-3f;

// Keeps value when it lies in [lo, hi]; otherwise warns ("<owner>: <field> ...") and sets it to
// fallback. Answers whether the value was kept.
bool vehCheckTune(float& value, float fallback, float lo, float hi, const char* owner, const char* field);
// Any finite value up to kVehTuneLimit in magnitude.
inline bool vehCheckTune(float& value, float fallback, const char* owner, const char* field)
{
    return vehCheckTune(value, fallback, -kVehTuneLimit, kVehTuneLimit, owner, field);
}
// A divisor: kVehTuneDivisor to kVehTuneLimit.
inline bool vehCheckDivisor(float& value, float fallback, const char* owner, const char* field)
{
    return vehCheckTune(value, fallback, kVehTuneDivisor, kVehTuneLimit, owner, field);
}
bool vehCheckTune(Vector3& value, const Vector3& fallback, const char* owner, const char* field);
// An integer kept within [lo, hi] by clamping, with a warning when it was outside.
void vehClampTune(int& value, int lo, int hi, const char* owner, const char* field);
