/*
 * Tests numbers with comparisons written so that a NaN lands on the rejecting side, then warns and
 * replaces them in place.
 */
#include "racing/zel/src/core/NumberCheck.h"

#include "racing/zel/src/core/Output.h"

std::int32_t coreSaturateToInt(double value)
{
    // The negated test catches NaN as well as low values; only a NaN differs from itself. So -3e9
    // gives INT32_MIN and 3e9 gives INT32_MAX below.
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

std::int32_t coreSaturateToInt(float value) { return coreSaturateToInt(static_cast<double>(value)); }

bool coreCheckFloat(float& value, float fallback, float lo, float hi, const char* owner, const char* field)
{
    // Both comparisons are false for a NaN, so it takes the fallback. The fallback itself is not
    // checked.
    if (value >= lo && value <= hi)
        return true;
    coreWarningf("%s: %s %g is out of range, %g used", owner, field, double(value), double(fallback));
    value = fallback;
    return false;
}

bool coreCheckVector(float& x, float& y, float& z, float fallbackX, float fallbackY, float fallbackZ, const char* owner,
                     const char* field)
{
    const auto inRange = [](float v) { return v >= -kCoreValueLimit && v <= kCoreValueLimit; };
    if (inRange(x) && inRange(y) && inRange(z))
        return true;
    // Warn before overwriting, so the report shows the rejected values.
    coreWarningf("%s: %s (%g, %g, %g) is out of range, default used", owner, field, double(x), double(y), double(z));
    x = fallbackX;
    y = fallbackY;
    z = fallbackZ;
    return false;
}

void coreClampInt(int& value, int lo, int hi, const char* owner, const char* field)
{
    if (value >= lo && value <= hi)
        return;
    // Expects lo <= hi; 12 in [0, 10] becomes 10.
    const int clamped = value < lo ? lo : hi;
    coreWarningf("%s: %s %d is out of range, %d used", owner, field, value, clamped);
    value = clamped;
}
