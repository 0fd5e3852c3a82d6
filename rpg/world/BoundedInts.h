#pragma once
// Whole numbers from positions that came from files, saves or peers, where any float may stand:
// limited to +-2^30 (NaN gives 0), so that rectangles built from them cannot overflow.

#include "rpg/graphics2d/polygons/Poly2D.h"

#include <cmath>
#include <cstdint>

// Rounded to the nearest whole number, halves away from zero.
inline std::int32_t RoundToBoundedInt(float v) { return TruncateToBoundedInt(std::round(v)); }
inline std::int32_t FloorToBoundedInt(float v) { return TruncateToBoundedInt(std::floor(v)); }
inline std::int32_t CeilToBoundedInt(float v) { return TruncateToBoundedInt(std::ceil(v)); }
