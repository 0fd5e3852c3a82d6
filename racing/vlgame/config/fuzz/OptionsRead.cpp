// The options file read into the machine options. A malformed integer ends the program through
// the tokenizer's fatal report, which is caught; anything else must read without leaving the
// data, and the values read must write back out.
// Inputs up to 64 KiB: the options file, a short list of values.

#include "racing/vlgame/config/Options.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    FuzzMemoryStream  input(data, size);
    datAsciiTokenizer tokenizer("options.cfg", input.Get());
    vlOptions options;
    CatchProcessExit([&] { options.Read(tokenizer); });
    char text[1024];
    options.Format(text, sizeof text);
    return 0;
}
