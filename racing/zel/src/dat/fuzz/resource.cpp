// Resource files and name indexes served by a device over the input: the first input byte
// picks which of the two the rest is. Handlers are registered for two types; others end in a
// caught fatal report.
// Inputs up to 1 MiB: a resource file of chunks or its name index.

#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/dat/fuzz/ResourceFuzz.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    FuzzSetUpResourceHandlers();
    FuzzServeFile(data + 1, size - 1);
    CatchProcessExit([&] {
        if (data[0] & 1) {
            if (datResourceIndex* index = datResourceIndex::Load("fuzz", nullptr)) {
                datResourceIndex::Find("c:\\x\\name.tex", datFourCC('T', 'E', 'X', '0'));
                index->Unload();
            }
        } else if (datResourceHeader* header = datResourceHeader::Load("fuzz", 0)) {
            for (int i = -2; i <= 2; ++i)
                header->Translate(i, datFourCC('T', 'E', 'X', '0'));
            datResourceHeader::Unload(0);
        }
    });
    datResourceHeader::Unload(0);
    return 0;
}
