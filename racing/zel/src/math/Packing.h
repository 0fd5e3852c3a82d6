#pragma once
// Compact packing of unit floats and angles into small unsigned integers, as the replays and the
// breakable props store them.
//
// Contract: pure functions. The value is clamped to the integer range before it is converted, so
// a NaN or an out-of-range float never reaches an undefined conversion: a NaN packs as 0.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

std::uint16_t PackUnitFloat16(float f);       // -1 -> 0, 0 -> 32768, 1 -> 65535
std::uint32_t PackAngle11(float t);           // pi -> 0 ... -pi -> 2047
std::uint32_t PackAngle10(float t);           // pi -> 0 ... -pi -> 1023
std::uint32_t PackEulerAngles32(const Vector3& angles);  // x: bits 0-10, y: 11-21, z: 22-31
