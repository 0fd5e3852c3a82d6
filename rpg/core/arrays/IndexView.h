#pragma once
// CIndexView: a virtual array showing a subset or reordering of another array's items.
//
// Item i is the source's item at the i-th stored index. The source is not owned and must
// outlive the view; stored indices must be valid in it. Without a source the view is empty.

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/arrays/VirtualArray.h"

class CIndexView : public CVirtualArray {
public:
    explicit CIndexView(CVirtualArrayBase* source = nullptr) : m_pSource(source) {}

    void SetSource(CVirtualArrayBase* source) { m_pSource = source; }
    CVirtualArrayBase*           GetSource() const { return m_pSource; }
    CPooledArray<std::uint32_t>& GetIndices() { return m_Indices; }

    const char*   GetItemName(std::uint32_t index) const override;
    std::uint32_t GetCount() const override;
    CObject*      GetItem(std::uint32_t index) override;

private:
    CVirtualArrayBase*          m_pSource;  // borrowed
    CPooledArray<std::uint32_t> m_Indices;
};
