/*
 * Answers names and child counts for a flat array list; without an array, names are empty and the
 * count is 0.
 */
#include "rpg/windows/lists/ListSource.h"

#include "rpg/core/arrays/VirtualArray.h"

void CVirtualArrayListSource::GetName(CStr& out, std::int32_t id)
{
    out.Empty();
    if (!m_pArray) return;
    if (id < 0)
        m_pArray->GetListName(out);
    else
        m_pArray->GetItemNameString(out, static_cast<std::uint32_t>(id));  // empty past the end
}

std::uint32_t CVirtualArrayListSource::GetChildCount(std::int32_t id)
{
    return id == -1 && m_pArray ? m_pArray->GetCount() : 0;
}

