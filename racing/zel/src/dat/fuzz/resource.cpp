// Resource files and name indexes served by a device over the input: the first input byte
// picks which of the two the rest is. Handlers are registered for two types; others end in a
// caught fatal report. An index is laid over a fixed resource set, and no look-up through it
// may end the program.
// Inputs up to 1 MiB: a resource file of chunks or its name index.

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/dat/fuzz/ResourceFuzz.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

// A resource set of a texture (entry 1) and a model (entry 2) that the index is laid over: a
// look-up never ends the program, whatever entry numbers and types the index lists.
void IndexOverKnownResources()
{
    alignas(64) static std::uint8_t bytes[64];
    const std::uint32_t words[] = {0, 2, 28, datFourCC('T', 'E', 'X', '0'), 29, datFourCC('M', 'O', 'D', '0'), 30};
    for (std::size_t i = 0; i < std::size(words); ++i)
        coreStoreU32(bytes + 4 * i, words[i]);
    datResourceHeader* header = datResourceHeader::FromBytes(bytes, 30, 1);
    datResourceIndex*  index = header ? datResourceIndex::Load("fuzz", header) : nullptr;
    if (index) {
        const bool ended = CatchProcessExit([&] {
            for (const char* name : {"name", "alpha", "brick"})
                for (std::uint32_t type : {datFourCC('T', 'E', 'X', '0'), datFourCC('M', 'O', 'D', '0')})
                    datResourceIndex::Find(name, type);
        }).has_value();
        if (ended)
            std::abort();
        index->Unload();
    }
    datResourceHeader::Unload(1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    FuzzSetUpResourceHandlers();
    FuzzServeFile(data + 1, size - 1);
    CatchProcessExit([&] {
        if (data[0] & 1) {
            IndexOverKnownResources();
        } else if (datResourceHeader* header = datResourceHeader::Load("fuzz", 0)) {
            for (int i = -2; i <= 2; ++i)
                header->Translate(i, datFourCC('T', 'E', 'X', '0'));
            datResourceHeader::Unload(0);
        }
    });
    datResourceHeader::Unload(0);
    return 0;
}
