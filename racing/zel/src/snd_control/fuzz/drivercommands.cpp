// Command lists of any content run by the back end: every type, id, length and payload, with
// the back end started first so that its whole dispatcher is reached.
// Inputs up to 4 KiB: one command list of 1024 words.

#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"

#include "racing/zel/src/core/Output.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (coreSetOutputMask(0), true);
    (void)quiet;
    std::uint32_t list[1025] = {0x10000100u};   // start, then the input, then the closing zero
    const std::size_t words = size / 4 > 1023 ? 1023 : size / 4;
    std::memcpy(list + 1, data, words * 4);
    list[1 + words] = 0;
    sndDriverStatus status;
    milesSystem::Instance().Flush(list, static_cast<int>(words) + 2, status);
    const std::uint32_t stop[] = {0x10010100u, 0};
    milesSystem::Instance().Flush(stop, 2, status);
    return 0;
}
