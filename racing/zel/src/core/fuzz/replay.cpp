// Replay streams played back frame by frame, reading more values than any frame holds.
// Inputs up to 1 MiB: a race of recorded values.

#include "racing/zel/src/core/Replay.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!datReplay::StartPlaying(data, static_cast<std::uint32_t>(size)))
        return 0;
    for (int frame = 0; frame < 4096; ++frame) {
        datReplay::BeginFrame();
        datReplay::Get32();
        datReplay::Get16();
        for (int i = 0; i < 14; ++i)
            datReplay::GetByte();
        if (!datReplay::EndFrame())
            break;
    }
    datReplay::Stop();
    return 0;
}
