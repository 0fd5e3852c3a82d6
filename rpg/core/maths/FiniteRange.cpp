/*
 * Checks and limits floats against a range.
 */
#include "rpg/core/maths/FiniteRange.h"

#include <algorithm>
#include <cmath>

bool IsFiniteWithin(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

float ClampFinite(float value, float low, float high, float fallback)
{
    // NaN is handled first because clamp's comparisons would let it through.
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}
