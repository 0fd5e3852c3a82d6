#include "rpg/core/text/LocalizedCaption.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace {

// Made on first use, so that captions constructed during static initialisation, in any order of
// modules, find it.
std::vector<CLocalizedCaptionEntry>& Registered()
{
    static std::vector<CLocalizedCaptionEntry> entries;
    return entries;
}

}  // namespace

CLocalizedCaption::CLocalizedCaption(const char* key, const char* context, int)
    : CStr(key), m_pszKey(key)
{
    if (!IsEmpty()) Registered().push_back(CLocalizedCaptionEntry{this, context});
}

CLocalizedCaption::~CLocalizedCaption()
{
    std::vector<CLocalizedCaptionEntry>& entries = Registered();
    // Static captions go at exit in the reverse order of their making, so look from the back.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->m_pCaption == this) {
            entries.erase(std::next(entry).base());
            return;
        }
}

int GetLocalizedCaptionCount() { return static_cast<int>(Registered().size()); }

const CLocalizedCaptionEntry& GetLocalizedCaptionEntry(int index) { return Registered()[static_cast<std::size_t>(index)]; }
