/*
 * Keeps one shared list of names and turns a name into a bit by its position, so reordering
 * entries changes what the bits mean.
 */
#include "rpg/ai/base/CategoryDefinition.h"

#include "rpg/core/text/TextRoutines.h"

#include <cstring>

CStringList& GetCategoryDefinitions()
{
    static CStringList names;
    return names;
}

std::uint32_t GetCategoryBit(const char* name)
{
    const CStringList& names = GetCategoryDefinitions();
    // The compared length includes the terminating zero, so a prefix does not match; a match at
    // index 3 gives 8.
    for (std::uint32_t i = 0; i < names.GetCount() && i < 16; ++i)
        if (StrCompareNoCaseN(names.GetItemName(i), name, std::strlen(name) + 1) == 0) return 1u << i;
    return 0;
}
