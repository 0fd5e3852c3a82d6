#pragma once
// Conversions of floats to 32-bit signed integers, for every value that comes from data, a peer or
// arithmetic on them (expression values, positions, sizes, counts). Values beyond the range
// saturate at its limits and NaN gives 0, so no value makes the conversion undefined. Sums of
// such integers, made in 64 bits, saturate the same way on the way back.

#include <cstdint>

std::int32_t TruncateToInt32(float value);       // toward zero
std::int32_t RoundToInt32(float value);          // to the nearest, halves to the even neighbour
std::int32_t RoundHalfAwayToInt32(float value);  // to the nearest, halves away from zero (lround)
std::int32_t RoundDownToInt32(float value);      // the largest integer not above the value
std::int32_t RoundUpToInt32(float value);        // the smallest integer not below the value
std::int32_t SaturateToInt32(std::int64_t value);
