/*
 * Counts the rows once, at construction, up to the row with a null name; later look-ups rely on
 * that count, so the table must not change length afterwards.
 */
#include "rpg/core/arrays/EnumNameTable.h"

CEnumNameTable::CEnumNameTable(const SEnumNameRow* rows) : m_pRows(rows)
{
    while (m_pRows[m_nCount].m_pName)
        ++m_nCount;
}

const char* CEnumNameTable::GetItemName(std::uint32_t index) const
{
    return index < m_nCount ? m_pRows[index].m_pName : nullptr;
}

std::uint32_t CEnumNameTable::FindIndexByName(const char* name, std::uint32_t hint) const
{
    if (!name)
        return kNoIndex;
    if (MatchAt(name, hint) != kNoIndex)
        return hint;
    // Two full passes, so a first name in a late row wins over a second name in an early one.
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (CompareItemNames(m_pRows[i].m_pName, name) == 0)
            return i;
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_pRows[i].m_pSecondName && CompareItemNames(m_pRows[i].m_pSecondName, name) == 0)
            return i;
    return FindByFileName(name);
}
