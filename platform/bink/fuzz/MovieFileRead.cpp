// Reads arbitrary bytes as a movie file: a file that opens must hold every frame and sound
// sample it announces, and each read stays inside its buffer (an exact heap block, so the
// sanitizers see any overrun) and inside the file.
// Inputs up to 4 MiB: movies of several frames whose rows are as wide as their header says.
#include "platform/bink/MovieFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 22)) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file) return 0;
    binkMovieFile movie;
    if (movie.Open(file)) {
        const binkMovieHeader& header = movie.GetHeader();
        std::uint64_t expected = binkMovieFile::kHeaderSize + movie.GetFrameBytes() * header.frameCount;
        for (std::uint32_t t = 0; t < header.trackCount; ++t)
            expected += binkMovieFile::kTrackHeaderSize + movie.GetTrack(t).sampleCount * 2ull;
        if (expected != size) std::abort();
        std::vector<std::uint32_t> pixels(movie.GetFrameBytes() / 4);
        for (std::uint32_t f = 0; f < header.frameCount; ++f)
            if (!movie.ReadFrame(f, pixels.data())) std::abort();
        if (movie.ReadFrame(header.frameCount, pixels.data())) std::abort();
        for (std::uint32_t t = 0; t < header.trackCount; ++t) {
            std::vector<std::int16_t> samples(movie.GetTrack(t).sampleCount);
            if (!movie.ReadTrack(t, samples.data())) std::abort();
        }
    }
    std::fclose(file);
    return 0;
}
