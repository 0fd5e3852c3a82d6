#pragma once
// Writes movies in our container (README.md) for tests and for the movie tool: frames whose
// pixels a function gives (by default binkTestPixel), and sound tracks of 16-bit samples.
//
// Contract: the caller keeps the sizes, rate and track count within the reader's limits
// (MovieFile.h); the bytes are exactly what the reader accepts then. Any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Frame f's pixel (x, y): opaque, red f, green y, blue x (each cut to a byte).
std::uint32_t binkTestPixel(std::uint32_t frame, std::uint32_t x, std::uint32_t y);

struct binkMovieTrackDesc {
    std::uint32_t             sampleRate = 22050;
    std::vector<std::int16_t> samples;
};

struct binkMovieDesc {
    std::uint32_t width = 4, height = 3, frameRate = 10, frameCount = 3;
    std::vector<binkMovieTrackDesc> tracks;
    std::function<std::uint32_t(std::uint32_t frame, std::uint32_t x, std::uint32_t y)> pixel = binkTestPixel;
};

std::string binkMovieBytes(const binkMovieDesc& movie);
// False when the file cannot be written whole.
bool        binkWriteMovie(const char* path, const binkMovieDesc& movie);
