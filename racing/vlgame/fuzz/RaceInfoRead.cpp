// Race information records ("rinf" files) read into a race configuration: the city, time,
// weather and race type by name, then the optional densities and forced car. Unknown names end
// the program through its fatal report, which is caught; anything else must read without
// leaving the data.

#include "racing/vlgame/RaceConfig.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/Console.h"
#include "platform/win32/system/Process.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string console;
    SetConsoleCapture(&console);
    console.clear();
    std::vector<std::uint8_t> bytes(data, data + size);
    Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
    datAsciiTokenizer tokenizer("fuzz.rinf", stream);
    vlRaceConfig config;
    CatchProcessExit([&] { config.ReadRaceInfo(tokenizer); });
    stream->Close();
    SetConsoleCapture(nullptr);
    return 0;
}
