/*
 * Converts colours between RGB and hue, saturation and lightness in integer arithmetic. HslToRgb
 * samples one curve, Channel, at three points 512 units apart to get red, green and blue.
 * DegreesToHueUnits brings angles onto the same hue scale.
 */
#include "rpg/graphics2d/hue/HslColor.h"

#include <algorithm>
#include <cmath>

HslColor RgbToHsl(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    const std::int32_t maximum = std::max({red, green, blue});
    const std::int32_t minimum = std::min({red, green, blue});
    HslColor hsl{0, 0, (maximum + minimum) / 2};
    if (maximum == minimum)
        return hsl;
    const std::int32_t delta = maximum - minimum;
    // The early return for greys keeps both divisors above zero. For (100, 150, 200) lightness is
    // 150, so saturation is 100 x 256 / 212 = 120; a pure colour reaches 256.
    hsl.saturation = hsl.lightness <= 128 ? delta * 256 / (maximum + minimum) : delta * 256 / (512 - maximum - minimum);
    if (red == maximum)
        hsl.hue = (green - blue) * 256 / delta;
    else if (green == maximum)
        hsl.hue = (blue - red) * 256 / delta + 512;
    else
        hsl.hue = (red - green) * 256 / delta + 1024;
    // Only a red maximum with blue above green is negative here: (255, 0, 32) gives -32, stored as
    // 1504.
    if (hsl.hue < 0)
        hsl.hue += 1536;
    return hsl;
}

namespace {

std::int32_t Channel(std::int32_t h, std::int32_t m1, std::int32_t m2)
{
    // One turn is enough for hues 0..1536. Exactly 1536 is not wrapped but ends at m1, as 0 does.
    if (h > 1536)
        h -= 1536;
    else if (h < 0)
        h += 1536;
    if (h < 256)
        return m1 + (m2 - m1) * h / 256;
    if (h < 768)
        return m2;
    if (h < 1024)
        return m1 + (m2 - m1) * (1024 - h) / 256;
    return m1;
}

}  // namespace

RgbColor HslToRgb(std::int32_t hue, std::int32_t saturation, std::int32_t lightness)
{
    if (saturation == 0)
        return {lightness, lightness, lightness};
    const std::int32_t m2 = lightness <= 128 ? (saturation + 256) * lightness / 256
                                             : saturation + lightness - saturation * lightness / 256;
    const std::int32_t m1 = 2 * lightness - m2;
    // A channel can pass 255: saturation 255 with lightness 254 gives m2 = 256.
    return {Channel(hue + 512, m1, m2), Channel(hue, m1, m2), Channel(hue - 512, m1, m2)};
}

std::int32_t DegreesToHueUnits(float degrees)
{
    const float units = degrees * 4.266667f;
    return static_cast<std::int32_t>(std::nearbyint(units));
}
