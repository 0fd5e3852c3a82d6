#include "racing/vlai/police/SearchlightBeam.h"

#include <algorithm>
#include <cmath>

namespace {

// A beam shorter than this has no direction to draw along.
constexpr float kShortestBeam = 0.001f;
// Below this sine between the beam and the line of sight the camera looks along the beam, and
// no side faces it.
constexpr float kLeastSideSine = 1e-4f;

} // namespace

bool aiSearchlightBeam::Build(const Vector3& lamp, const Vector3& beamEnd, float hitFraction, const Vector3& camera,
                              const Vector4& colour, aiSearchlightBeam& out)
{
    if (!lamp.IsFinite() || !beamEnd.IsFinite() || !camera.IsFinite() || !std::isfinite(hitFraction))
        return false;
    const Vector3 towardsEnd = beamEnd - lamp;
    const float   fullLength = towardsEnd.Mag();
    const float   length = hitFraction * fullLength;
    if (!std::isfinite(length) || !(length > kShortestBeam))
        return false;
    const Vector3 along = towardsEnd * (1.0f / fullLength);

    // The side lies across the beam and across the line of sight, so the quad's face turns to
    // the camera.
    const Vector3 sight = camera - lamp;
    Vector3       side = Cross(along, sight);
    const float   sideLength = side.Mag(), sightLength = sight.Mag();
    if (!(sideLength > kLeastSideSine * sightLength))
        return false;
    side = side * (kSpread * length / sideLength);

    const Vector3 far = lamp + along * length;
    if (!far.IsFinite() || !side.IsFinite())
        return false;
    const float   farAlpha = std::clamp(1.0f - hitFraction, 0.0f, 1.0f);
    const auto    shade = [&colour](float alpha) {
        const float strength = colour.w * alpha;
        return Vector4{colour.x * strength, colour.y * strength, colour.z * strength, alpha};
    };
    out.corners[0] = {lamp, 0.0f, 0.0f, shade(1.0f)};
    out.corners[1] = {lamp, 1.0f, 0.0f, shade(1.0f)};
    out.corners[2] = {far - side, 0.0f, 1.0f, shade(farAlpha)};
    out.corners[3] = {far + side, 1.0f, 1.0f, shade(farAlpha)};
    return true;
}
