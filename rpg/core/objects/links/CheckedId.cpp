#include "rpg/core/objects/links/CheckedId.h"

CCheckedIdSlots::SId CCheckedIdSlots::Add(void* object)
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
    slot.object = object;
    ++slot.generation;
    m_live.insert(object);
    return SId{index, slot.generation};
}

void CCheckedIdSlots::Remove(SId id)
{
    if (!Resolve(id)) return;
    SSlot& slot = m_slots[id.index];
    m_live.erase(slot.object);
    slot.object = nullptr;
    // The generation moves on as the object goes; one that wraps to zero retires the slot.
    if (++slot.generation != 0) m_free.push_back(id.index);
}
