// Fuzzes the string-table reader: every language of the file, all filters, font names too.
// Inputs up to 1 MiB: the texts of every language.

#include <cstdint>
#include <cstring>
#include <vector>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/text/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    coreSetOutputMask(0);
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    for (int language = 0; language < 3; ++language) {
        Stream* stream = Stream::OpenMemory(copy.data(), static_cast<int>(copy.size()), false);
        if (!stream)
            return 0;
        STRINGTABLE.Read(stream, language, 0xFFFF, true);
        stream->Close();
        txtMissingStringMode = 2;
        STRINGTABLE.Get("CM_OK");
        STRINGTABLE.Unload();
    }
    txtFreeAllFontTex();
    return 0;
}
