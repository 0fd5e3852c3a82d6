// Race information records ("rinf" files) read into a race configuration: the city, time,
// weather and race type by name, then the optional densities and forced car. Unknown names end
// the program through its fatal report, which is caught; anything else must read without
// leaving the data.
// Inputs up to 64 KiB: a race information record, a few named values.

#include "racing/vlgame/config/RaceConfig.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    FuzzMemoryStream  input(data, size);
    datAsciiTokenizer tokenizer("fuzz.rinf", input.Get());
    vlRaceConfig config;
    CatchProcessExit([&] { config.ReadRaceInfo(tokenizer); });
    return 0;
}
