/*
 * Converts floats and 64-bit sums to 32-bit integers, saturating out-of-range values before the
 * cast.
 */
#include "rpg/core/maths/IntegerConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::int32_t Saturate(double whole)
{
    if (std::isnan(whole)) return 0;
    // Both limits are exact in a double, and casting a value beyond them would be undefined.
    if (whole >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (whole <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

}  // namespace

std::int32_t RoundHalfAwayToInt32(float value) { return Saturate(std::round(static_cast<double>(value))); }

std::int32_t RoundDownToInt32(float value)
{
    // Rounds first, then steps down if that went up: 2.7 gives 3, then 2; -2.5 gives -2, then -3.
    const std::int32_t nearest = RoundToInt32(value);
    if (static_cast<double>(nearest) > static_cast<double>(value) && nearest > std::numeric_limits<std::int32_t>::min())
        return nearest - 1;
    return nearest;
}

std::int32_t RoundUpToInt32(float value) { return Saturate(std::ceil(static_cast<double>(value))); }

std::int32_t SaturateToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
