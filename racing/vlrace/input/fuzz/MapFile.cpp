// Mapping files as a player may leave them: the text read over both mapping tables. Whatever
// is accepted, every entry must still be a pair that the binding tables know.
// Inputs up to 64 KiB: the largest mapping file read.

#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    vlControl::Map maps[2];
    vlControl::SetDefaultsKeyboard(maps[0]);
    vlControl::SetDefaultsWheel(maps[1]);
    vlControl::ReadMapping(data, size, maps);
    for (const vlControl::Map& map : maps)
        for (const vlControl::Binding& binding : map)
            if (!vlControl::IsKnownBinding(binding))
                std::abort();
    return 0;
}
