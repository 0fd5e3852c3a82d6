/*
 * Maps each view index through the stored indices to the source. GetCount is 0 without a source,
 * so the bounds checks also keep a null source from being used.
 */
#include "rpg/core/arrays/IndexView.h"

std::uint32_t CIndexView::GetCount() const { return m_pSource ? m_Indices.GetCount() : 0; }

const char* CIndexView::GetItemName(std::uint32_t index) const
{
    return index < GetCount() ? m_pSource->GetItemName(m_Indices[index]) : nullptr;
}

CObject* CIndexView::GetItem(std::uint32_t index)
{
    return index < GetCount() ? m_pSource->GetItem(m_Indices[index]) : nullptr;
}
