/*
 * Decides for one list item at a time, by its class or by the start of its name, reading both
 * through the list's own interface.
 */
#include "rpg/core/arrays/ListFilter.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/TextRoutines.h"

#include <algorithm>
#include <cstring>

bool CClassFilter::Accept(CVirtualArrayBase& list, std::uint32_t index)
{
    const CClassInfo* itemClass = list.GetItemClass(index);
    if (!itemClass) return true;
    return itemClass->IsDerivedFrom(m_pFirst) || (m_pSecond && itemClass->IsDerivedFrom(m_pSecond));
}

bool CNamePrefixFilter::Accept(CVirtualArrayBase& list, std::uint32_t index)
{
    const char* name = list.GetItemName(index);
    const std::size_t length = static_cast<std::size_t>(m_prefix.GetLength());
    // An item without a name is rejected even when the prefix is empty.
    return name && std::strlen(name) >= length && StrCompareNoCaseN(name, m_prefix.GetCString(), length) == 0;
}

bool CNamePrefixFilter::AcceptName(const char* name) const
{
    // Comparing only the shorter length also lets through names that lead towards the prefix: for
    // "maps/town" both "maps" and "maps/town/inn" pass, while "music" fails. The name must not be
    // null.
    const std::size_t shorter = std::min(std::strlen(name), static_cast<std::size_t>(m_prefix.GetLength()));
    return StrCompareNoCaseN(name, m_prefix.GetCString(), shorter) == 0;
}
