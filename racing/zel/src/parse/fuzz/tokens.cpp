// The text tokenizer's reading operations in an order the input chooses: tokens, checks with
// push-back, lines, skipped lines and numbers, with and without delimiters.
// Inputs up to 256 KiB: a data file in text.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    const std::uint8_t script = data[0];
    FuzzMemoryStream input(data + 1, size - 1);
    Stream* stream = input.Get();
    datAsciiTokenizer tokenizer("fuzz", stream);
    if (script & 1)
        tokenizer.SetDelimiters(",=");
    CatchProcessExit([&] {
        char token[32];
        for (int step = 0; step < 512; ++step) {
            switch (((script >> 1) + step) % 6) {
            case 0:
                if (tokenizer.GetToken(token, sizeof token) == 0 && stream->Tell() >= input.Size())
                    return;
                break;
            case 1: tokenizer.CheckToken("x", (step & 1) != 0); break;
            case 2: {
                char line[40];
                if (tokenizer.GetLine(line, 39, '\n') < 0)
                    return;
                break;
            }
            case 3: tokenizer.SkipLine(); break;
            case 4: tokenizer.PushBack("pushed back token"); break;
            default: tokenizer.CheckIToken("Y", true); break;
            }
        }
    });
    return 0;
}
