#pragma once
// Conversions between RGB and HSL in single precision, as the palette builders use them.
// Channels, saturation and lightness lie in 0..1; hue is in degrees, 0 up to 360.

// max/min of the channels give lightness and saturation; hue 0 for greys.
void RGBToHSL(float red, float green, float blue, float* hue, float* saturation, float* lightness);
// One channel of the inverse conversion; the hue is corrected by one turn at most.
float HueToChannel(float m1, float m2, float hue);
void  HSLToRGB(float hue, float saturation, float lightness, float* red, float* green, float* blue);

// The byte-to-unit factor the builders multiply by (1 / 255 in single precision).
inline constexpr float ByteToUnit = 0.003921569f;
