// ".sgt" songs as the loader reads them and a download decodes them.
// Inputs up to 256 KiB: a header and an Ogg Vorbis stream of a few seconds.

#include "platform/directmusic/SegmentFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SegmentFile song;
    std::string error;
    if (!song.Read(data, size, error))
        return 0;
    std::vector<std::uint8_t> pcm;
    AudioPcmFormat format;
    if (song.Decode(pcm, format, error) && (pcm.empty() || pcm.size() % format.FrameBytes() != 0))
        __builtin_trap();
    return 0;
}
