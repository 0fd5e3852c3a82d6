#pragma once
// binkMovieFile: reads our movie container from an open file (layout in README.md): a header
// with the frame size, the frame rate and the frame count, then the frames as raw 32-bit pixels.
//
// Contract: `Open` checks the header and that the file holds exactly the frames it announces
// before anything else is read, so a later `ReadFrame` never reads past the data; a short read
// of a frame (the file changed meanwhile) fails that read. The file stays the caller's.
// One thread per object.

#include <cstdint>
#include <cstdio>

struct binkMovieHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t frameRate = 0;    // frames per second
    std::uint32_t frameCount = 0;
};

class binkMovieFile {
public:
    static constexpr std::uint32_t kHeaderSize = 16;
    static constexpr std::uint32_t kMaxWidth = 1024;    // the movie texture's size
    static constexpr std::uint32_t kMaxHeight = 512;
    static constexpr std::uint32_t kMaxFrameRate = 240;

    // False for a file that is not a well-formed movie.
    bool Open(std::FILE* file);
    const binkMovieHeader& GetHeader() const { return m_header; }
    std::uint64_t          GetFrameBytes() const { return std::uint64_t(m_header.width) * m_header.height * 4; }
    // Reads frame `index` (below the frame count) into `pixels`, which holds width x height.
    bool ReadFrame(std::uint32_t index, std::uint32_t* pixels);

private:
    std::FILE*      m_file = nullptr;
    binkMovieHeader m_header;
};
