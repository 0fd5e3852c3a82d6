// RIFF "PAL " palette files from memory through their reader.
// Inputs up to 64 KiB: a palette and its chunks.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/texture/Palette.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    Stream* stream = Stream::OpenMemory(copy.data(), int(copy.size()), false);
    if (!stream)
        return 0;
    gfxPaletteFile palette;
    if (gfxReadPaletteFile(stream, "fuzz", &palette)) {
        unsigned sum = 0;
        for (int i = 0; i < palette.count; ++i)
            sum += palette.entries[i][0];
        volatile unsigned sink = sum;
        (void)sink;
    }
    stream->Close();
    return 0;
}
