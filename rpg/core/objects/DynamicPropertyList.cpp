/*
 * Keeps lists of dynamic properties and finds them by name. A list that does not own its entries
 * also enters each added property in the one program list, which owns them and deletes them when
 * it is destroyed at exit. A flag raised at that moment tells object destructors that the
 * properties are gone or going.
 */
#include "rpg/core/objects/DynamicPropertyList.h"

#include "rpg/core/properties/Property.h"

namespace {

// Set once by the destructor of an owning list and not cleared again; CObject::~CObject reads it
// before deleting dynamic values.
bool g_bDestroyingDynamicProperties = false;

}  // namespace

bool AreDynamicPropertiesBeingDestroyed() { return g_bDestroyingDynamicProperties; }

CDynamicPropertyList& CDynamicPropertyList::GetProgramList()
{
    static CDynamicPropertyList list(true);
    return list;
}

CDynamicPropertyList::CDynamicPropertyList(bool owning) : m_bOwning(owning ? 1 : 0)
{
    // The entries live in the pooled allocator; made first, it is destroyed after a static list.
    CPooledAllocator::GetInstance();
}

CDynamicPropertyList::~CDynamicPropertyList()
{
    if (!m_bOwning) return;
    g_bDestroyingDynamicProperties = true;
    for (const SEntry& entry : m_Entries) delete entry.m_pProperty;
}

void CDynamicPropertyList::Add(CProperty* property, std::uint32_t companionValue)
{
    m_Entries.Append(SEntry{property, companionValue});
    if (!m_bOwning) {
        CDynamicPropertyList& programList = GetProgramList();
        // The same property may be added to several lists. Without this check it would stand twice
        // in the owning list and be deleted twice.
        if (!programList.Contains(property)) programList.m_Entries.Append(SEntry{property, companionValue});
    }
}

bool CDynamicPropertyList::Contains(const CProperty* property) const
{
    for (const SEntry& entry : m_Entries)
        if (entry.m_pProperty == property) return true;
    return false;
}

CProperty* CDynamicPropertyList::Find(const char* name) const
{
    if (!name) return nullptr;
    // Item names win over display names: the second loop runs only when no entry has this name.
    const std::uint32_t index = FindIndexByName(name, kNoIndex);
    if (index != kNoIndex) return GetProperty(index);
    for (const SEntry& entry : m_Entries) {
        const CStr& displayName = entry.m_pProperty->GetDisplayName();
        if (displayName.IsNotEmpty() && CompareItemNames(displayName.GetCString(), name) == 0)
            return entry.m_pProperty;
    }
    return nullptr;
}

const char* CDynamicPropertyList::GetItemName(std::uint32_t index) const
{
    return index < m_Entries.GetCount() ? m_Entries[index].m_pProperty->GetName().GetCString() : nullptr;
}
