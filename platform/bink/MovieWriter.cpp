/*
 * Builds a whole movie file in memory, in the header, frames, tracks order that binkMovieFile
 * reads, and can write it to disk. Pixels come from the description's pixel function, called once
 * per pixel. The values are not checked against the reader's limits.
 */
#include "platform/bink/MovieWriter.h"

#include <cstdio>

namespace {

// Appends the low `size` bytes, lowest first, and drops the rest: 0x1234 with size 2 gives 34 12.
void Put(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> 8 * i & 0xFF);
}

} // namespace

std::uint32_t binkTestPixel(std::uint32_t frame, std::uint32_t x, std::uint32_t y)
{
    // Encodes its own position: frame 2, x 3, y 5 gives 0xFF020503. Each part repeats after 256.
    return 0xFF000000u | (frame & 0xFF) << 16 | (y & 0xFF) << 8 | (x & 0xFF);
}

std::string binkMovieBytes(const binkMovieDesc& movie)
{
    std::string bytes = "VMOV";
    Put(bytes, movie.width, 2);
    Put(bytes, movie.height, 2);
    Put(bytes, movie.frameRate, 2);
    Put(bytes, static_cast<std::uint32_t>(movie.tracks.size()), 2);
    Put(bytes, movie.frameCount, 4);
    bytes.reserve(bytes.size() + std::size_t(movie.width) * movie.height * 4 * movie.frameCount);
    for (std::uint32_t f = 0; f < movie.frameCount; ++f)
        for (std::uint32_t y = 0; y < movie.height; ++y)
            for (std::uint32_t x = 0; x < movie.width; ++x)
                Put(bytes, movie.pixel(f, x, y), 4);
    for (const binkMovieTrackDesc& track : movie.tracks) {
        Put(bytes, track.sampleRate, 4);
        Put(bytes, static_cast<std::uint32_t>(track.samples.size()), 4);
        for (std::int16_t sample : track.samples)
            Put(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

bool binkWriteMovie(const char* path, const binkMovieDesc& movie)
{
    const std::string bytes = binkMovieBytes(movie);
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so the file is closed even after a short write, and a failed final flush
    // counts as failure.
    return std::fclose(file) == 0 && written;
}
