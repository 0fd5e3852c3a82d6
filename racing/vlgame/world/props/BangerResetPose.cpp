/*
 * Store reduces a prop's matrix to a few numbers and ToMatrix rebuilds a matrix from them. Both
 * must use the same "zxy" order, angle widths and height offset, or stored poses come back
 * changed.
 */
#include "racing/vlgame/world/props/BangerResetPose.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kYOffset = 200.0f, kYStep = 0.01f, kYCodesPerMetre = 100.0f;
constexpr float kMaxYCode = 65535.0f;
constexpr int   kWideBits = 11, kNarrowBits = 10;

// An angle in -pi..pi as the nearest of 2^bits steps counted down from pi (wrapping at -pi).
std::uint32_t PackAngle(float angle, int bits)
{
    const float steps = static_cast<float>(1u << bits);
    const float field = std::nearbyint((kPi - angle) / kTwoPi * steps);
    // Testing the range before the cast matters: converting a float that is not a number or out of
    // range to an integer is undefined.
    if (!(field >= 0.0f && field < steps))
        return 0;   // -pi wraps to pi; an angle that is not a number takes pi
    return static_cast<std::uint32_t>(field);
}

float UnpackAngle(std::uint32_t field, int bits)
{
    return kPi - static_cast<float>(field) * kTwoPi / static_cast<float>(1u << bits);
}

} // namespace

void vlBangerResetPose::Store(const Matrix34& matrix)
{
    x = matrix.d.x;
    z = matrix.d.z;
    const float code = (matrix.d.y + kYOffset) * kYCodesPerMetre;
    // The cast drops the fraction, so a height falls to the step below: 1.239 m gives 20123, which
    // reads back as 1.23 m.
    yCode = code >= kMaxYCode ? 0xFFFF : code > 0.0f ? static_cast<std::uint16_t>(code) : 0;
    Vector3 angles;
    matrix.GetEulers(angles, "zxy");
    orientation = PackAngle(angles.x, kWideBits) | PackAngle(angles.y, kWideBits) << kWideBits |
                  PackAngle(angles.z, kNarrowBits) << (2 * kWideBits);
}

void vlBangerResetPose::ToMatrix(Matrix34& out) const
{
    constexpr std::uint32_t kWideMask = (1u << kWideBits) - 1u;
    // The default orientation 0 unpacks to three half turns, which together amount to no rotation.
    const Vector3 angles{UnpackAngle(orientation & kWideMask, kWideBits),
                         UnpackAngle(orientation >> kWideBits & kWideMask, kWideBits),
                         UnpackAngle(orientation >> (2 * kWideBits), kNarrowBits)};
    out.FromEulers(angles, "zxy");
    out.d = {x, static_cast<float>(yCode) * kYStep - kYOffset, z};
}
