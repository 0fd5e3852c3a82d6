// CSV tables read through the asset manager from a file in a private folder, every cell and
// column name then visited. The first input byte picks the column limit and the header lines
// skipped, the second the line buffer size; the rest is the file.
// Inputs up to 1 MiB: a table of a line per row.

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/parse/Csv.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <cstdint>
#include <cstring>

namespace {

const PrivateScratchFolder& Folder()
{
    static const PrivateScratchFolder folder("zel-csv-fuzz");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static datAssetManagerFlat assets;
    datAssetManager::SetBasePath(Folder().Path().c_str());
    Folder().WriteFile("table.csv", data + 2, size - 2);

    constexpr int kMaxColumns = 16;
    char* names[kMaxColumns] = {};
    csvTable table(data[0] % (kMaxColumns + 1), 1 + data[1], names);
    if (table.Load("any", "table", (data[0] & 0x80) != 0, data[0] >> 5 & 3)) {
        std::size_t sum = 0;
        for (int c = 0; c < table.Columns(); ++c)
            sum += std::strlen(table.ColumnName(c));
        for (int r = 0; r < table.Rows(); ++r)
            for (int c = 0; c < table.Columns(); ++c)
                if (const char* cell = table.Cell(r, c))
                    sum += std::strlen(cell);
        volatile std::size_t sink = sum;
        (void)sink;
    }
    return 0;
}
