#include "rpg/core/text/LocalizedCaption.h"

#include <cstddef>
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

int GetLocalizedCaptionCount() { return static_cast<int>(Registered().size()); }

const CLocalizedCaptionEntry& GetLocalizedCaptionEntry(int index) { return Registered()[static_cast<std::size_t>(index)]; }
