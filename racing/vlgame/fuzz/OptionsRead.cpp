// The options file read into the machine options. A malformed integer ends the program through
// the tokenizer's fatal report, which is caught; anything else must read without leaving the
// data, and the values read must write back out.

#include "racing/vlgame/Options.h"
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
    bytes.push_back(0);   // a memory stream needs a block even for an empty input
    Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(size), false);
    datAsciiTokenizer tokenizer("options.cfg", stream);
    vlOptions options;
    CatchProcessExit([&] { options.Read(tokenizer); });
    char text[1024];
    options.Format(text, sizeof text);
    stream->Close();
    SetConsoleCapture(nullptr);
    return 0;
}
