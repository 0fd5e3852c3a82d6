/*
 * Finds properties by name in up to three steps: the remembered answers, the inherited look-up
 * over GetItemName, then a scan of the display names. What is remembered is an index into the
 * entries; it stays good because entries are only appended, and an append or a rename empties the
 * memory. Deletion happens in the destructor of an owning list, which first raises the flag that
 * AreDynamicPropertiesBeingDestroyed reports.
 */
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"

#include "rpg/core/arrays/NameAnswerMemory.h"
#include "rpg/core/properties/Property.h"

namespace {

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
    // Raised before the first delete and left raised, so it also holds for objects that end after
    // this loop.
    g_bDestroyingDynamicProperties = true;
    for (const SEntry& entry : m_Entries) delete entry.m_pProperty;
}

void CDynamicPropertyList::Add(CProperty* property, std::uint32_t companionValue)
{
    Append(SEntry{property, companionValue});
    if (!m_bOwning) {
        CDynamicPropertyList& programList = GetProgramList();
        // Compared by pointer: a property added to several class lists enters here once and is
        // deleted once, with the companion value of its first add.
        if (!programList.Contains(property)) programList.Append(SEntry{property, companionValue});
    }
}

void CDynamicPropertyList::Append(const SEntry& entry)
{
    m_Entries.Append(entry);
    if (m_pAnswers) m_pAnswers->Forget();   // a remembered miss may now be found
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
    if (!m_pAnswers) m_pAnswers = std::make_unique<CNameAnswerMemory>(kRememberedNames);
    const std::uint32_t renames = CProperty::GetRenameCount();
    if (m_nAnswersRenameCount != renames) {
        m_pAnswers->Forget();
        m_nAnswersRenameCount = renames;
    }
    std::uint32_t index = kNoIndex;
    // A miss is remembered too, as kNoIndex; Recall then succeeds and the function returns null
    // without searching again.
    if (!m_pAnswers->Recall(name, index)) {
        index = LookUp(name);
        m_pAnswers->Remember(name, index);
    }
    return index != kNoIndex ? GetProperty(index) : nullptr;
}

std::uint32_t CDynamicPropertyList::LookUp(const char* name) const
{
    const std::uint32_t index = FindIndexByName(name, kNoIndex);
    if (index != kNoIndex) return index;
    // Reached only when no property name matched, so a name beats an earlier display name: if
    // entry 0 is displayed as "Speed" and entry 2 is named "Speed", the answer is 2.
    for (std::uint32_t i = 0, count = m_Entries.GetCount(); i < count; ++i) {
        const CStr& displayName = m_Entries[i].m_pProperty->GetDisplayName();
        if (displayName.IsNotEmpty() && CompareItemNames(displayName.GetCString(), name) == 0)
            return i;
    }
    return kNoIndex;
}

const char* CDynamicPropertyList::GetItemName(std::uint32_t index) const
{
    return index < m_Entries.GetCount() ? m_Entries[index].m_pProperty->GetName().GetCString() : nullptr;
}
