#pragma once
// Writes small movie files for the tests: frame f's pixel (x, y) is MoviePixel(f, x, y).

#include <cstdint>
#include <fstream>
#include <string>

inline std::uint32_t MoviePixel(std::uint32_t frame, std::uint32_t x, std::uint32_t y)
{
    return 0xFF000000u | frame << 16 | y << 8 | x;
}

struct MovieTestHeader {
    std::uint16_t width = 4, height = 3, rate = 10, reserved = 0;
    std::uint32_t frames = 3;
};

// The movie's bytes: the header, then `frames` frames (or `written` of them when given).
inline std::string MovieBytes(const MovieTestHeader& header, const char* magic = "VMOV")
{
    std::string bytes(magic, 4);
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> 8 * i & 0xFF);
    };
    put(header.width, 2);
    put(header.height, 2);
    put(header.rate, 2);
    put(header.reserved, 2);
    put(header.frames, 4);
    for (std::uint32_t f = 0; f < header.frames; ++f)
        for (std::uint32_t y = 0; y < header.height; ++y)
            for (std::uint32_t x = 0; x < header.width; ++x) put(MoviePixel(f, x, y), 4);
    return bytes;
}

inline void WriteMovie(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
