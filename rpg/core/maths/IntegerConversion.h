#pragma once
// Conversions of floats to 32-bit signed integers, for every value that comes from data, a peer or
// arithmetic on them (expression values, positions, sizes, counts). Values beyond the range
// saturate at its limits and NaN gives 0, so no value makes the conversion undefined. Sums of
// such integers, made in 64 bits, saturate the same way on the way back.

#include <cmath>
#include <cstdint>
#include <limits>

std::int32_t RoundHalfAwayToInt32(float value);  // to the nearest, halves away from zero (lround)
std::int32_t RoundDownToInt32(float value);      // the largest integer not above the value
std::int32_t RoundUpToInt32(float value);        // the smallest integer not below the value
std::int32_t SaturateToInt32(std::int64_t value);

// Toward zero. Inline, as positions convert in every drawing loop: every float of magnitude
// below 2^31 truncates by the cast itself.
inline std::int32_t TruncateToInt32(float value)
{
    constexpr float kLimit = 2147483648.0f;  // 2^31
    if (value > -kLimit && value < kLimit) return static_cast<std::int32_t>(value);
    if (std::isnan(value)) return 0;
    return value > 0.0f ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

// To the nearest, halves to the even neighbour. Inline, as every damage step rounds: a value
// below 2^23 in magnitude is rounded by adding 2^23 of its own sign and taking it away again (the
// rounding of that sum is the current mode's, as nearbyint's is); larger values are whole already.
inline std::int32_t RoundToInt32(float value)
{
    constexpr float kFractionLimit = 8388608.0f;  // 2^23: from here on every float is whole
    if (value >= 0.0f && value < kFractionLimit) return static_cast<std::int32_t>((value + kFractionLimit) - kFractionLimit);
    if (value < 0.0f && value > -kFractionLimit) return static_cast<std::int32_t>((value - kFractionLimit) + kFractionLimit);
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
