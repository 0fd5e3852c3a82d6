#pragma once
// binkMovieFile: reads our movie container from an open file (layout in README.md): a header
// with the frame size, the frame rate, the frame count and the number of sound tracks, the
// frames as raw 32-bit pixels, then each sound track as 16-bit mono samples at its own rate.
//
// Contract: `Open` checks the header, each track's header and that the file holds exactly what
// they announce before anything else is read, so a later `ReadFrame` or `ReadTrack` never reads
// past the data; a short read (the file changed meanwhile) fails that read. The file stays the
// caller's. One thread per object.

#include <cstdint>
#include <cstdio>

struct binkMovieHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t frameRate = 0;    // frames per second
    std::uint32_t frameCount = 0;
    std::uint32_t trackCount = 0;   // sound tracks
};

struct binkMovieTrack {
    std::uint32_t sampleRate = 0;   // samples per second
    std::uint32_t sampleCount = 0;
    std::uint64_t offset = 0;       // of the first sample in the file
};

class binkMovieFile {
public:
    static constexpr std::uint32_t kHeaderSize = 16;
    static constexpr std::uint32_t kTrackHeaderSize = 8;
    static constexpr std::uint32_t kMaxWidth = 1024;    // the movie texture's size
    static constexpr std::uint32_t kMaxHeight = 512;
    static constexpr std::uint32_t kMaxFrameRate = 240;
    static constexpr std::uint32_t kMaxTracks = 8;
    static constexpr std::uint32_t kMinSampleRate = 4000;
    static constexpr std::uint32_t kMaxSampleRate = 48000;

    // False for a file that is not a well-formed movie.
    bool Open(std::FILE* file);
    const binkMovieHeader& GetHeader() const { return m_header; }
    // Track `index` (below the track count).
    const binkMovieTrack&  GetTrack(std::uint32_t index) const { return m_tracks[index]; }
    std::uint64_t          GetFrameBytes() const { return std::uint64_t(m_header.width) * m_header.height * 4; }
    // Reads frame `index` (below the frame count) into `pixels`, which holds width x height.
    bool ReadFrame(std::uint32_t index, std::uint32_t* pixels);
    // Reads track `index`'s samples into `samples`, which holds its sample count.
    bool ReadTrack(std::uint32_t index, std::int16_t* samples);

private:
    bool ReadTrackHeaders(std::uint64_t fileSize);

    std::FILE*      m_file = nullptr;
    binkMovieHeader m_header;
    binkMovieTrack  m_tracks[kMaxTracks];
};
