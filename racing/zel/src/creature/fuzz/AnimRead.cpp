// Clip files through the reader ("cmp", "ani", "ANI1" and bare headers), then sampled across
// their length and mirrored.
// Inputs up to 1 MiB: a few thousand frames of a full skeleton.

#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/file/Stream.h"

#include "platform/win32/system/output/Console.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string console;
    SetConsoleCapture(&console);
    console.clear();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
    if (!stream)
        return 0;
    crAnimation clip;
    const bool loaded = clip.Load(*stream, "fuzz");
    stream->Close();
    if (!loaded)
        return 0;
    crFrame out;
    out.Init(clip.channelCount);
    for (float phase = -0.25f; phase <= 1.25f; phase += 0.125f) {
        const crFrame* frame = clip.GetFrame(out, phase);
        out.Copy(*frame);
        out.Mirror(nullptr);
    }
    return 0;
}
