// Reads arbitrary bytes as a movie file: a file that opens must hold every frame it announces,
// and each frame read stays inside its pixel buffer (an exact heap block, so the sanitizers see
// any overrun) and inside the file.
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
        if (binkMovieFile::kHeaderSize + movie.GetFrameBytes() * header.frameCount != size) std::abort();
        std::vector<std::uint32_t> pixels(movie.GetFrameBytes() / 4);
        for (std::uint32_t f = 0; f < header.frameCount; ++f)
            if (!movie.ReadFrame(f, pixels.data())) std::abort();
        if (movie.ReadFrame(header.frameCount, pixels.data())) std::abort();
    }
    std::fclose(file);
    return 0;
}
