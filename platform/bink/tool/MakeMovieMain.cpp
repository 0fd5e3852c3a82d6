// bink_make_movie <file> <width> <height> <frames per second> <frames> [<sound tracks>]: writes a
// movie whose frame f's pixel (x, y) is binkTestPixel (f, x, y), with the given number of
// one-second 22050 Hz sound tracks of a quiet saw wave.

#include "platform/bink/MovieFile.h"
#include "platform/bink/MovieWriter.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool ReadNumber(const char* text, std::uint32_t low, std::uint32_t high, std::uint32_t* value)
{
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high) return false;
    *value = static_cast<std::uint32_t>(number);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    binkMovieDesc movie;
    std::uint32_t tracks = 0;
    if ((argc != 6 && argc != 7) || !ReadNumber(argv[2], 1, binkMovieFile::kMaxWidth, &movie.width) ||
        !ReadNumber(argv[3], 1, binkMovieFile::kMaxHeight, &movie.height) ||
        !ReadNumber(argv[4], 1, binkMovieFile::kMaxFrameRate, &movie.frameRate) ||
        !ReadNumber(argv[5], 0, 100000, &movie.frameCount) ||
        (argc == 7 && !ReadNumber(argv[6], 0, binkMovieFile::kMaxTracks, &tracks))) {
        std::fprintf(stderr, "usage: %s <file> <width> <height> <frames per second> <frames> [<tracks 0-8>]\n",
                     argv[0]);
        return 2;
    }
    for (std::uint32_t t = 0; t < tracks; ++t) {
        binkMovieTrackDesc track;
        for (int i = 0; i < 22050; ++i)
            track.samples.push_back(static_cast<std::int16_t>((i % 100) * 40 - 2000));
        movie.tracks.push_back(track);
    }
    if (!binkWriteMovie(argv[1], movie)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
