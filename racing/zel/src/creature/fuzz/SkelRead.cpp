// Skeleton text through the reader, with the tokenizer's fatal reports caught (they end the
// process in the game), then bound to a skeleton and updated.
// Inputs up to 64 KiB: 255 bones with their axes in text.

#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string console;
    SetConsoleCapture(&console);
    console.clear();
    std::string text(reinterpret_cast<const char*>(data), size);
    Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    if (!stream)
        return 0;
    crSkeletonData skeletonData;
    CatchProcessExit([&] {
        datAsciiTokenizer tokenizer("fuzz", stream);
        if (skeletonData.Load(tokenizer, "fuzz")) {
            crSkeleton skeleton(255, true);
            if (skeleton.Init(&skeletonData, nullptr))
                skeleton.Update();
        }
    });
    stream->Close();
    return 0;
}
