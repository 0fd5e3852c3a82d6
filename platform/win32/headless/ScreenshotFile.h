#pragma once
// The picture file that a session script's `screenshot` event writes, for the display
// stand-ins: a run-length 24-bit TGA image, top row first. Pixels are 32-bit words with red in
// bits 16-23, green in 8-15 and blue in 0-7 (the top byte is ignored), rows `width` words
// apart. False when the size does not fit the format or the file cannot be written; a symbolic
// link at the path is not followed. Any thread.

#include <cstdint>

bool WriteScreenshotFile(const char* path, const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height);
