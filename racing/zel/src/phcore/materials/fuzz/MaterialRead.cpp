// Material entries read through a material or surface manager until the input is used up, in
// text or binary form or as stored resource records of up to 84 bytes each; the first input byte
// picks the form and the manager (its low bits also give a small list capacity), the rest is the
// file.
// Inputs up to 256 KiB: material and surface tables.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    const std::uint8_t choice = data[0];
    const int capacity = 1 + (choice >> 2 & 7);
    phMaterialMgr* manager = (choice & 1) ? phSurfaceMgr::Create(capacity) : phMaterialMgr::GetInstance(nullptr, capacity);
    FuzzMemoryStream input(data + 1, size - 1);
    Stream* stream = input.Get();
    CatchProcessExit([&] {
        if (choice & 0x20) {
            const std::uint8_t* record = data + 1;
            for (std::size_t left = size - 1, entry = 0; left > 0 && entry < 64; ++entry) {
                const std::size_t length = left < 84 ? left : 84;
                manager->FixupResource(record, static_cast<std::uint32_t>(length));
                record += length;
                left -= length;
            }
            return;
        }
        if (choice & 2) {
            for (int entry = 0; entry < 64 && stream->Tell() < input.Size(); ++entry)
                manager->LoadBinary(*stream);
            return;
        }
        datAsciiTokenizer tokenizer("fuzz.mtl", stream);
        for (int entry = 0; entry < 64 && !tokenizer.AtEnd(); ++entry) {
            tokenizer.CheckToken("", false);   // skips blanks and comments before the end test
            if (tokenizer.AtEnd())
                break;
            manager->Load(tokenizer);
        }
    });
    delete manager;
    return 0;
}
