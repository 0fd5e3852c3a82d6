// Fuzzes the subtitle CSV reader and the time stamps, then plays the lines through.
// Inputs up to 256 KiB: the subtitles of a movie, a line each.

#include <cstdint>
#include <vector>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/text/Subtitles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    coreSetOutputMask(0);
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    Stream* stream = Stream::OpenMemory(copy.data(), static_cast<int>(copy.size()), false);
    if (!stream)
        return 0;
    txtSubtitles subtitles;
    subtitles.Read(stream, "fuzz");
    stream->Close();
    datFrameTimer::FixedStep(10.0f, 1);
    for (int i = 0; i < 100; ++i) {
        datFrameTimer::Update();
        subtitles.Update();
        subtitles.Draw();
    }
    return 0;
}
