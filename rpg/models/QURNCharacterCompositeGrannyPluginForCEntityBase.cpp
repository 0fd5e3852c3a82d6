/*
 * Keeps one model name per slot index in an array that grows on a set, an empty string standing
 * for no name.
 */
#include "rpg/models/QURNCharacterCompositeGrannyPluginForCEntityBase.h"

IMPLEMENT_CLASS_INFO(CQURNCharacterCompositeGrannyPluginForCEntityBase, CPluginForCEntityBase, 1.0f)

void CQURNCharacterCompositeGrannyPluginForCEntityBase::RegisterProperties(CClassInfo&) {}

const char* CQURNCharacterCompositeGrannyPluginForCEntityBase::GetSlotModelName(std::uint32_t slot) const
{
    if (slot >= m_SlotModelNames.size() || m_SlotModelNames[slot].IsEmpty()) return nullptr;
    return m_SlotModelNames[slot].GetCString();
}

void SetSlotModelName(CQURNCharacterCompositeGrannyPluginForCEntityBase& plugin, std::uint32_t slot, const char* name)
{
    // Setting slot 5 first makes six entries; slots 0 to 4 stay empty and read as null.
    if (slot >= plugin.m_SlotModelNames.size()) plugin.m_SlotModelNames.resize(slot + 1);
    plugin.m_SlotModelNames[slot] = name ? name : "";
}
