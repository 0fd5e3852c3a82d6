#include "racing/vlrace/RaceBase.h"

#include <cmath>

vlRaceBase::vlRaceBase() { SnapshotUnlocks(); }
vlRaceBase::~vlRaceBase() = default;

float vlRaceBase::HeadingOf(const Vector3& direction) { return std::atan2(-direction.x, -direction.z); }

float vlRaceBase::ResetHeading(float degrees)
{
    // Reduced by whole turns into (0, 360] in one step, so a huge value costs no loop.
    if (degrees > 360.0f) {
        degrees = std::fmod(degrees, 360.0f);
        if (degrees == 0.0f)
            degrees = 360.0f;
    }
    return degrees * 0.017453292f;
}

float vlRaceBase::PercentToFraction(float percent)
{
    return !(percent >= 0.0f) || percent >= 100.0f ? 1.0f : percent * 0.01f;
}
