/*
 * Keeps one heap-allocated entry per resource list and passes program-wide requests on to the
 * lists. Folder, refresh, reload, registration and source-file requests go through a cast to the
 * hook interface, so a list without it is skipped; unloading uses the typed array itself. Entries
 * are only appended, so an entry's number stays valid as long as the index does.
 */
#include "rpg/core/objects/resources/ResourceListIndex.h"

#include "rpg/core/arrays/TypedVirtualArray.h"
#include "rpg/core/objects/classes/Describer.h"

namespace {

// A cross-cast between two unrelated bases, decided at run time from the list's full type.
CIndexedResourceList* Hooks(CTypedVirtualArray* list) { return dynamic_cast<CIndexedResourceList*>(list); }

// A plain function pointer carries no instance, so the program-wide index answers even when
// another instance registered this.
bool DescribeFromIndex(CObject* object, CStr& path) { return GetResourceListIndex().DescribeSourceFile(object, path); }

} // namespace

CResourceListIndex& GetResourceListIndex()
{
    static CResourceListIndex index;
    return index;
}

CResourceListIndex::~CResourceListIndex()
{
    for (SEntry* entry : m_Entries) delete entry;
}

std::uint32_t CResourceListIndex::Add(const char* typeName, const char* editorPath, CTypedVirtualArray* list,
                                      std::uint32_t value, bool unloadIdle)
{
    // A list added again keeps its entry; an editor path given now is taken.
    for (std::uint32_t i = 0; i < m_Entries.GetCount(); ++i) {
        // Lists match by address alone; a repeated call's type name, value and idle flag are
        // dropped.
        if (m_Entries[i]->m_pList != list) continue;
        if (editorPath && *editorPath) m_Entries[i]->m_editorPath = editorPath;
        return i;
    }
    // Tested before the append, so it is true once per instance.
    if (m_Entries.GetCount() == 0) RegisterFileNameDescriber(&DescribeFromIndex);
    m_Entries.Append(new SEntry{CStr(typeName), CStr(editorPath), list, value, std::uint8_t(unloadIdle ? 1 : 0)});
    return m_Entries.GetCount() - 1;
}

CResourceListIndex::SEntry* CResourceListIndex::FindByList(const CTypedVirtualArray* list) const
{
    for (SEntry* entry : m_Entries)
        if (entry->m_pList == list) return entry;
    return nullptr;
}

const char* CResourceListIndex::GetTypeName(std::uint32_t i) const
{
    return i < GetCount() ? m_Entries[i]->m_typeName.GetCString() : nullptr;
}

void CResourceListIndex::SetUnloadFlag(const CTypedVirtualArray* list, bool unloadIdle)
{
    if (SEntry* entry = FindByList(list)) entry->m_bUnloadIdle = unloadIdle ? 1 : 0;
}

void CResourceListIndex::ApplyEditorPaths()
{
    // By index: a list may add entries while it takes its folder.
    for (std::uint32_t i = 0; i < m_Entries.GetCount(); ++i) {
        // A copy, because SetFolder may lead back into Add, which can replace the entry's text
        // while it is being read.
        const CStr path = m_Entries[i]->m_editorPath;
        if (CIndexedResourceList* hooks = Hooks(m_Entries[i]->m_pList); hooks && path.IsNotEmpty())
            hooks->SetFolder(nullptr, path.GetCString(), 0);
    }
}

void CResourceListIndex::RefreshAll()
{
    for (std::uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (CIndexedResourceList* hooks = Hooks(m_Entries[i]->m_pList)) hooks->Refresh();
}

void CResourceListIndex::ReloadAllLoaded()
{
    for (std::uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (CIndexedResourceList* hooks = Hooks(m_Entries[i]->m_pList)) hooks->ReloadLoadedItems();
}

void CResourceListIndex::UnloadIdle(float seconds)
{
    // NaN fails the comparison too and gets the default.
    const float idle = seconds > 0.0f ? seconds : kDefaultIdleSeconds;
    for (SEntry* entry : m_Entries)
        if (entry->m_bUnloadIdle) entry->m_pList->UnloadIdleItems(idle);
}

void CResourceListIndex::UnloadAll()
{
    // The test comes before the decrement: three entries give 2, 1, 0, and none gives no pass.
    for (std::uint32_t i = m_Entries.GetCount(); i-- > 0;) m_Entries[i]->m_pList->UnloadAllItems();
}

void CResourceListIndex::RegisterList(CTypedVirtualArray* list, const char* typeName, const char* editorPath)
{
    // Adds no entry itself; the list decides how it registers.
    if (CIndexedResourceList* hooks = Hooks(list)) hooks->RegisterInIndex(typeName, editorPath);
}

bool CResourceListIndex::DescribeSourceFile(CObject* object, CStr& path) const
{
    for (std::uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (CIndexedResourceList* hooks = Hooks(m_Entries[i]->m_pList); hooks && hooks->GetSourceFileOf(object, path))
            return true;
    return false;
}
