// The credits reader on any text: every entry lands on a page from 1 to 255 and a row from 1 to
// 10, every field stays terminated within its size, and each page's first entry is on that page.
// Inputs up to 256 KiB: room for more than 255 pages of long lines.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "racing/vlgame/frontend/options/CreditsFile.h"
#include "racing/zel/src/core/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    vlCreditsFile credits;
    credits.Read(reinterpret_cast<const char*>(data), size);
    for (const vlCreditEntry& e : credits.Entries()) {
        if (e.page < 1 || e.page > credits.PageCount() || e.row < 1 || e.row > vlCreditsFile::kRowsPerPage)
            std::abort();
        for (const char* field : {e.heading, e.main, e.second, e.third})
            if (std::memchr(field, 0, vlCreditEntry::kFieldSize) == nullptr)
                std::abort();
    }
    for (int page = 1; page <= credits.PageCount(); ++page)
        if (credits.Entries()[static_cast<std::size_t>(credits.FirstOfPage(page))].page != page)
            std::abort();
    return 0;
}
