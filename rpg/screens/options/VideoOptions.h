#pragma once
// The screen mode from the video options. Least form until the game screens are built: the
// configured mode, with the command line's overrides, set on the screen frame.

#include <cstdint>

// Sets the screen mode: a 0 argument takes "Screen Width" (800), "Screen Height" (600) or
// "Screen Bit Depth" (16) from the configuration file, which "/ScreenWidth", "/ScreenHeight" and
// "/ScreenBitDepth" on the command line override. 32 bits are tried when 24 fail. When no mode
// can be set, the game ends with the fatal error "Couldn't set resolution".
void SetScreenMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
