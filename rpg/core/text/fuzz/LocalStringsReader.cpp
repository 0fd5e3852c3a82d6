// Feeds arbitrary bytes to the "Local.txt" reader and checks that every key it read translates
// to the text of a pair with that key.
// Inputs up to 1 MiB: the translation table, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/text/LocalizedStrings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    CFileStream stream;
    stream.Attach(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead);
    CLocalizedStringTable table;
    table.Read(stream);

    for (int i = 0; i < table.GetCount(); ++i) {
        if (i > 0 && table.GetKey(i - 1).Compare(table.GetKey(i)) > 0) std::abort();
        if (table.GetKey(i).IsEmpty()) continue;
        CStr string(table.GetKey(i));
        table.Translate(string, nullptr);
        bool found = false;
        for (int j = 0; j < table.GetCount() && !found; ++j)
            found = table.GetKey(j).Compare(table.GetKey(i)) == 0 && table.GetText(j).Compare(string) == 0;
        if (!found) std::abort();
    }
    return 0;
}
