// Feeds arbitrary bytes to the WAVE source as a file: whatever its chunks claim, the source
// either refuses it or delivers no more than its output size, in reads of a few sizes, without
// reading past the file (the sanitizers watch the memory file's bytes).
// Inputs up to 1 MiB: a sound file, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/sound/streams/WaveSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    auto* stream = new CFileStream;
    stream->Attach(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead);
    CWaveSource source;
    if (!source.Attach(stream)) return 0;
    static const int kPieces[] = {1, 999, 4096, 65536};
    const int piece = kPieces[size % 4];
    std::vector<std::uint8_t> buffer(piece);
    std::uint64_t delivered = 0;
    for (int got; (got = source.Read(buffer.data(), piece)) > 0;) {
        if (got > piece) std::abort();
        delivered += static_cast<std::uint64_t>(got);
    }
    if (delivered > source.GetOutputSize()) std::abort();
    return 0;
}
