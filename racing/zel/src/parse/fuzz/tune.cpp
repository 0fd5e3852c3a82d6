// Tune files of any form through the header tokenizer and a parser with every field type,
// nested blocks included. Malformed values end in a caught fatal report; no float read is NaN or
// infinite.
// Inputs up to 256 KiB: a tune file in text or binary form.

#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/HeaderTokenizer.h"
#include "racing/zel/src/parse/Parser.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    FuzzMemoryStream input(data, size);

    char name[16] = {};
    bool flag = false;
    char character = 0;
    std::uint8_t byte = 0;
    short shortValue = 0;
    int ints[2] = {};
    float floats[3] = {};
    Vector2 v2{0.0f, 0.0f};
    Vector3 v3{0.0f, 0.0f, 0.0f};
    Vector4 v4{0.0f, 0.0f, 0.0f, 0.0f};
    datParser parser("car");
    parser.AddField(parString, "name", name, 1)->capacity = sizeof name;
    parser.AddField(parBool, "flag", &flag);
    parser.AddField(parChar, "char", &character);
    parser.AddField(parByte, "byte", &byte);
    parser.AddField(parShort, "short", &shortValue);
    parser.AddField(parInt, "ints", ints, 2);
    parser.AddField(parFloat, "floats", floats, 3);
    parser.AddField(parVector2, "v2", &v2);
    parser.AddField(parVector3, "v3", &v3);
    parser.AddField(parVector4, "v4", &v4);
    datParser* nested = parser.AddParser("nested");
    nested->AddField(parInt, "inner", &ints[0]);
    nested->AddParser("deeper")->AddField(parFloat, "f", &floats[0]);

    CatchProcessExit([&] {
        datHeaderTokenizer header;
        if (datAsciiTokenizer* tokenizer = header.Open("fuzz", input.Get())) {
            char className[64];
            tokenizer->GetToken(className, sizeof className);
            parser.Read(*tokenizer);
        }
    });
    // Whatever was read, no float field holds NaN or an infinity.
    for (const float value : {floats[0], floats[1], floats[2], v2.x, v2.y, v3.x, v3.y, v3.z, v4.x, v4.y, v4.z, v4.w})
        if (!std::isfinite(value))
            std::abort();
    return 0;
}
