/*
 * Both vehCheckTune overloads replace a bad value with the caller's default, while vehClampTune
 * moves a bad integer to the nearer limit. The warning goes out first, while the bad value is
 * still there to print.
 */
#include "racing/zel/src/vehicle/TuneCheck.h"

#include "racing/zel/src/core/Output.h"

bool vehCheckTune(float& value, float fallback, float lo, float hi, const char* owner, const char* field)
{
    // Asked as "inside the range", so a NaN fails and gets the fallback.
    if (value >= lo && value <= hi)
        return true;
    coreWarningf("%s: %s %g is out of range, %g used", owner, field, double(value), double(fallback));
    value = fallback;
    return false;
}

bool vehCheckTune(Vector3& value, const Vector3& fallback, const char* owner, const char* field)
{
    const auto inRange = [](float v) { return v >= -kVehTuneLimit && v <= kVehTuneLimit; };
    if (inRange(value.x) && inRange(value.y) && inRange(value.z))
        return true;
    coreWarningf("%s: %s (%g, %g, %g) is out of range, default used", owner, field, double(value.x),
                 double(value.y), double(value.z));
    // One bad component discards the whole vector.
    value = fallback;
    return false;
}

void vehClampTune(int& value, int lo, int hi, const char* owner, const char* field)
{
    if (value >= lo && value <= hi)
        return;
    // With limits 1 and 8, 0 becomes 1 and 12 becomes 8.
    const int clamped = value < lo ? lo : hi;
    coreWarningf("%s: %s %d is out of range, %d used", owner, field, value, clamped);
    value = clamped;
}
