#pragma once
// Checks on the numbers that tune files, saves and peers hand the racing engine and the game.
// Each reader checks a number once, where it reads it, so that nothing outside the range its
// maths can take (a NaN, an infinity, a zero divisor, a value beyond an int) goes any further.
// A float out of range is reported as a warning naming its owner and field and replaced by a
// fallback; an integer is clamped into range with a warning. Float-to-int conversions go through
// coreSaturateToInt, never a plain cast, so that no value makes the conversion undefined.
//
// Pure functions apart from the warnings; main thread only (the reports).

#include <cstdint>
#include <type_traits>

// Magnitudes beyond this are taken for damaged data: no tune, save or peer value comes near it.
constexpr float kCoreValueLimit = 1.0e5f;
// The least value of a field that the maths divides by.
constexpr float kCoreDivisorMin = 1.0e-3f;

// Truncation toward zero, held to the 32-bit range: values beyond it give the nearest end, a
// NaN gives 0.
std::int32_t coreSaturateToInt(float value);
std::int32_t coreSaturateToInt(double value);

// Keeps value when it is a number in [lo, hi]; otherwise warns ("<owner>: <field> ...") and sets
// it to fallback. Answers whether the value was kept.
bool coreCheckFloat(float& value, float fallback, float lo, float hi, const char* owner, const char* field);
// Any finite value up to kCoreValueLimit in magnitude.
inline bool coreCheckFloat(float& value, float fallback, const char* owner, const char* field)
{
    return coreCheckFloat(value, fallback, -kCoreValueLimit, kCoreValueLimit, owner, field);
}
// A divisor: kCoreDivisorMin to kCoreValueLimit.
inline bool coreCheckDivisor(float& value, float fallback, const char* owner, const char* field)
{
    return coreCheckFloat(value, fallback, kCoreDivisorMin, kCoreValueLimit, owner, field);
}
// A vector (anything with float x, y and z) whose every component is finite and up to
// kCoreValueLimit in magnitude; otherwise a warning and the fallback whole.
bool coreCheckVector(float& x, float& y, float& z, float fallbackX, float fallbackY, float fallbackZ, const char* owner,
                     const char* field);
template <typename V>
bool coreCheckVector(V& value, const std::type_identity_t<V>& fallback, const char* owner, const char* field)
{
    return coreCheckVector(value.x, value.y, value.z, fallback.x, fallback.y, fallback.z, owner, field);
}
// An integer kept within [lo, hi] by clamping, with a warning when it was outside.
void coreClampInt(int& value, int lo, int hi, const char* owner, const char* field);
