/*
 * Converts single colours between RGB and hue, saturation and lightness. The inverse derives a
 * lowest and a highest channel level, then reads red, green and blue off one curve at hues 120
 * degrees apart.
 */
#include "rpg/graphics2d/palettes/ColorSpace.h"

#include <algorithm>

void RGBToHSL(float red, float green, float blue, float* hue, float* saturation, float* lightness)
{
    const float mx = std::max(std::max(red, green), blue);
    const float mn = std::min(std::min(red, green), blue);
    *lightness     = (mx + mn) * 0.5f;
    // Greys leave here because d would be 0 and is divided by below.
    if (mx == mn) {
        *saturation = 0.0f;
        *hue        = 0.0f;
        return;
    }
    const float d = mx - mn;
    *saturation   = *lightness <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    float h;
    if (red == mx)
        h = (green - blue) / d;
    else if (green == mx)
        h = 2.0f + (blue - red) / d;
    else
        h = 4.0f + (red - green) / d;
    // The sextant becomes degrees: (0, 0, 1) gives 4, so 240; (1, 0, 0.5) gives -0.5, so -30,
    // wrapped to 330.
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
    *hue = h;
}

float HueToChannel(float m1, float m2, float hue)
{
    // One sixtieth, multiplied rather than divided.
    constexpr float k = 0.016666668f;
    if (hue > 360.0f)
        hue -= 360.0f;
    else if (hue < 0.0f)
        hue += 360.0f;
    if (hue < 60.0f)
        return m1 + (m2 - m1) * hue * k;
    if (hue < 180.0f)
        return m2;
    if (hue < 240.0f)
        return m1 + (m2 - m1) * (240.0f - hue) * k;
    return m1;
}

void HSLToRGB(float hue, float saturation, float lightness, float* red, float* green, float* blue)
{
    if (saturation == 0.0f) {
        *red = *green = *blue = lightness;
        return;
    }
    // m2 is the highest channel and m1 the lowest: lightness 0.5 with saturation 1 gives 1 and 0.
    const float m2 = lightness <= 0.5f ? lightness * (1.0f + saturation)
                                       : lightness + saturation - lightness * saturation;
    const float m1 = 2.0f * lightness - m2;
    *red           = HueToChannel(m1, m2, hue + 120.0f);
    *green         = HueToChannel(m1, m2, hue);
    *blue          = HueToChannel(m1, m2, hue - 120.0f);
}
