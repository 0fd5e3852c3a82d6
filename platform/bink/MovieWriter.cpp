#include "platform/bink/MovieWriter.h"

#include <cstdio>

namespace {

void Put(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> 8 * i & 0xFF);
}

} // namespace

std::uint32_t binkTestPixel(std::uint32_t frame, std::uint32_t x, std::uint32_t y)
{
    return 0xFF000000u | (frame & 0xFF) << 16 | (y & 0xFF) << 8 | (x & 0xFF);
}

std::string binkMovieBytes(const binkMovieSpec& spec)
{
    std::string bytes = "VMOV";
    Put(bytes, spec.width, 2);
    Put(bytes, spec.height, 2);
    Put(bytes, spec.frameRate, 2);
    Put(bytes, static_cast<std::uint32_t>(spec.tracks.size()), 2);
    Put(bytes, spec.frameCount, 4);
    bytes.reserve(bytes.size() + std::size_t(spec.width) * spec.height * 4 * spec.frameCount);
    for (std::uint32_t f = 0; f < spec.frameCount; ++f)
        for (std::uint32_t y = 0; y < spec.height; ++y)
            for (std::uint32_t x = 0; x < spec.width; ++x)
                Put(bytes, spec.pixel(f, x, y), 4);
    for (const binkMovieTrackSpec& track : spec.tracks) {
        Put(bytes, track.sampleRate, 4);
        Put(bytes, static_cast<std::uint32_t>(track.samples.size()), 4);
        for (std::int16_t sample : track.samples)
            Put(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

bool binkWriteMovie(const char* path, const binkMovieSpec& spec)
{
    const std::string bytes = binkMovieBytes(spec);
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
