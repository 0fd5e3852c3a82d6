#pragma once
// A pixel coordinate from a float: truncated toward zero, NaN as 0, held to +-2^30, so positions
// and scales from tune files of any size convert without undefined behaviour.

#include <cstdint>

inline std::int32_t vlUiPixel(float v)
{
    constexpr float kLimit = 1073741824.0f;
    if (!(v > -kLimit))
        return v != v ? 0 : -static_cast<std::int32_t>(kLimit);
    return v < kLimit ? static_cast<std::int32_t>(v) : static_cast<std::int32_t>(kLimit);
}
