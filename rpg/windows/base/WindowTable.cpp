#include "rpg/windows/base/WindowTable.h"

CWindowTable& CWindowTable::GetInstance()
{
    // Never destroyed: windows held by other static objects may end after it would.
    static CWindowTable* table = new CWindowTable;
    return *table;
}

SWindowId CWindowTable::Add(CJWindow* window)
{
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    SSlot& slot = m_slots[index];
    slot.window = window;
    ++slot.generation;
    return SWindowId{index, slot.generation};
}

void CWindowTable::Remove(SWindowId id)
{
    if (!Resolve(id)) return;
    SSlot& slot = m_slots[id.index];
    slot.window = nullptr;
    // The generation moves on as the window goes; one that wraps to zero retires the slot, so
    // that no later window answers an old id.
    if (++slot.generation != 0) m_free.push_back(id.index);
}
