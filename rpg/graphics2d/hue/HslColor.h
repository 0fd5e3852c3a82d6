#pragma once
// Integer HSL of the hue remapping: hue 0..1535 (256 steps per 60 degrees, red at 0, green at
// 512, blue at 1024), saturation and lightness 0..255. Divisions truncate toward zero.

#include <cstdint>

struct HslColor {
    std::int32_t hue;
    std::int32_t saturation;
    std::int32_t lightness;
};

struct RgbColor {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};

HslColor RgbToHsl(std::int32_t red, std::int32_t green, std::int32_t blue);
RgbColor HslToRgb(std::int32_t hue, std::int32_t saturation, std::int32_t lightness);

// Degrees to hue units: x 4.266667 as a 32-bit float, rounded to nearest, halves to even.
std::int32_t DegreesToHueUnits(float degrees);
