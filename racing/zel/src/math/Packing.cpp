#include "racing/zel/src/math/Packing.h"

namespace {

constexpr float kInvPi = 0.31830987f;

// trunc(v) clamped to [0, top], with the clamp done in float so the conversion is always defined.
std::uint32_t TruncateClamped(float v, std::uint32_t top) {
    if (!(v > 0.0f))
        return 0;
    if (v >= static_cast<float>(top))
        return top;
    return static_cast<std::uint32_t>(v);
}

} // namespace

std::uint16_t PackUnitFloat16(float f) {
    return static_cast<std::uint16_t>(TruncateClamped(f * 32768.0f + 32768.5f, 65535));
}

std::uint32_t PackAngle11(float t) {
    return TruncateClamped(1024.0f - t * kInvPi * 1024.0f, 2047);
}

std::uint32_t PackAngle10(float t) {
    return TruncateClamped(512.0f - t * kInvPi * 512.0f, 1023);
}

std::uint32_t PackEulerAngles32(const Vector3& angles) {
    return PackAngle11(angles.x) | (PackAngle11(angles.y) << 11) | (PackAngle10(angles.z) << 22);
}
