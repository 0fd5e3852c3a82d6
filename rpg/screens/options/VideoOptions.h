#pragma once
// The screen settings: the mode chosen at start-up and the brightness.

// Sets the screen mode and brightness from the settings: "Screen Width" (800) and "Screen
// Height" (600), both written back, and "Screen Bit Depth" (16), which "/ScreenWidth",
// "/ScreenHeight" and "/ScreenBitDepth" on the command line override; 32 bits are tried when 24
// fail. When no mode can be set, the game ends with the fatal error "Couldn't set resolution".
// Then "Screen Brightness" (1.0; held to 0 .. 1.5, the brightest the window offers).
void ApplyScreenSettings();

// The brightness of a slider position 0..100 (1.0 .. 1.5), and back.
constexpr int kBrightestSliderPosition = 100;
float        BrightnessOfSlider(int position);
int          SliderOfBrightness(float brightness);
