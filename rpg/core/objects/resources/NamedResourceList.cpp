/*
 * Turns a folder scan into a sorted list of named entries and reads an entry's object from its
 * file when GetItem first asks for it. SetFolder and Refresh only flag a rescan; the next call
 * that goes through RescanIfNeeded runs it, by way of ScanFolder, AddScannedNames and FinishScan.
 * GetItem then marks the entry as loading, hands its split path to LoadItem and keeps the result.
 * ReloadLoadedItems and UnloadItem heed the same mark, since reading one file may call back into
 * the list.
 */
#include "rpg/core/objects/resources/NamedResourceList.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/core/text/StringList.h"
#include "rpg/core/text/TextRoutines.h"

#include "platform/win32/system/processes/Process.h"

#include <algorithm>

namespace {

// "Resources" + "/", or nothing for an empty folder.
CStr WithSeparator(const CStr& folder)
{
    CStr text(folder);
    if (text.IsNotEmpty() && !IsPathSeparator(text.GetByteAt(text.GetLength() - 1))) text.AppendChar('/');
    return text;
}

// Must not return: GetItem would otherwise go on with an entry whose object is only partly read.
[[noreturn]] void ReportLoadLoop(const CStr& name)
{
    CStr text("Got stuck in an infinite loop while trying to load \"");
    text.Append(name);
    text.Append("\".  This is usually caused by that file refering to itself.  The actions in this file need to be "
                "re-scripted to go through a canned object or relay or some other indirect method");
    ShowErrorBox("Fatal Error", text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

} // namespace

CNamedResourceListBase::CNamedResourceListBase(const char* extension, const char* cacheExtension)
    : m_pszExtension(extension), m_pszCacheExtension(cacheExtension)
{
    // From here on, code that changes the entries has to call ForgetFileNameAnswers, or a name
    // missed earlier would go on missing after its entry was added.
    RememberFileNameAnswers();
}

CNamedResourceListBase::~CNamedResourceListBase() { DeleteEntries(); }

// ---- entries ----------------------------------------------------------------------------------

void CNamedResourceListBase::DeleteEntries()
{
    for (SEntry* entry : m_Entries) {
        delete entry->m_pObject;
        delete entry;
    }
    m_Entries.Clear();
    ForgetFileNameAnswers();
}

void CNamedResourceListBase::AddEntry(const char* name)
{
    SEntry* entry = new SEntry;
    entry->m_name = name;
    entry->m_Usage.Clear();
    m_Entries.Append(entry);
    ForgetFileNameAnswers();
}

void CNamedResourceListBase::FinishScan()
{
    const char* fallback = GetFallbackItemName();
    // An empty scan stays empty and gets no fallback. This comes before the sort, so that the
    // added name is put in its place with the others.
    if (fallback && m_Entries.GetCount() > 0 && LinearFind(fallback, 0) == kNoIndex)
        AddEntry(fallback);
    // Stable, so entries that compare equal keep their scan order and the loop below drops the one
    // found later.
    std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const SEntry* a, const SEntry* b) {
        return CompareItemNames(a->m_name.GetCString(), b->m_name.GetCString()) < 0;
    });
    SetSorted(true);
    // Runs from the last index down to 1, so that RemoveAt shifts only entries already checked.
    // With three entries i is 2, then 1; with none or one the body does not run.
    for (std::uint32_t i = m_Entries.GetCount(); i-- > 1;) {
        if (m_Entries[i]->m_name.CompareNoCase(m_Entries[i - 1]->m_name) != 0) continue;
        delete m_Entries[i]->m_pObject;
        delete m_Entries[i];
        m_Entries.RemoveAt(i);
    }
    ForgetFileNameAnswers();
    // An existing tree is rebuilt in place, so a pointer obtained from GetNameTree outlives a
    // rescan.
    if (m_pNameTree)
        m_pNameTree->Rebuild(*this);
    else
        m_pNameTree = std::make_unique<CNameTree>(*this);
}

// ---- scanning ---------------------------------------------------------------------------------

void CNamedResourceListBase::RescanIfNeeded() const
{
    // Scanning is deferred to the first use after the folder changed, whatever that use is.
    if (m_bRescan) const_cast<CNamedResourceListBase*>(this)->Rescan();
}

void CNamedResourceListBase::Rescan()
{
    // Cleared before the scan: a ScanFolder override may call GetCount, which would start the
    // rescan again without end.
    m_bRescan = 0;
    m_bScanned = 1;
    UnloadAll();
    // For "Resources|Classes" bar is 9, which gives the category folder "Resources" and the scan
    // folder "Resources/Classes". Without a bar both are the whole text.
    const int bar = m_folderText.FindChar('|');
    m_categoryFolder = bar < 0 ? m_folderText : m_folderText.Mid(0, bar);
    m_folderPath = m_folderText;
    if (bar >= 0) m_folderPath.SetAt(bar, '/');
    ScanFolder(m_folderText.GetCString(), m_nScanFlags);
}

void CNamedResourceListBase::ScanFolder(const char*, UINT scanFlags)
{
    DeleteEntries();
    const CStr base = WithSeparator(m_categoryFolder);
    AddScannedNames(m_folderPath, m_pszExtension, base, scanFlags);
    const char* cacheExtension = GetCacheExtension();
    // With "Resources|Classes" and a cache folder "Cache", this scans "Cache/Resources/Classes"
    // and strips "Cache/Resources/", so a cached file gets the same entry name as its source
    // would.
    if (m_Entries.GetCount() == 0 && cacheExtension) {
        const CStr cache = WithSeparator(GetCacheFolderName());
        CStr folder(cache), cacheBase(cache);
        folder.Append(m_folderPath);
        cacheBase.Append(base);
        AddScannedNames(folder, cacheExtension, cacheBase, scanFlags);
    }
    FinishScan();
}

void CNamedResourceListBase::AddScannedNames(const CStr& folder, const char* extension, const CStr& base, UINT scanFlags)
{
    const CStr scanned = WithSeparator(folder);
    CFileSearchSpec spec;
    spec.SetFolderAndExtension(scanned.GetCString(), extension);
    CStringList names;
    names.Fill(spec, scanFlags);
    CStr suffix(".");
    suffix.Append(extension);
    for (std::uint32_t i = 0; i < names.GetCount(); ++i) {
        CStr name = names.GetString(i);
        // With base "Resources/" and extension "txt", "Resources/Classes/-Goblin.txt" becomes
        // "Classes/-Goblin"; the file name starts at 8, and dropping the dash there leaves
        // "Classes/Goblin". A "Goblin.txt" beside it yields the same name, and FinishScan keeps
        // one of the two.
        name.RemovePrefixNoCase(base);
        name.RemoveSuffixNoCase(suffix);
        const int fileName = static_cast<int>(GetFileNamePart(name.GetCString()) - name.GetCString());
        if (name.GetByteAt(fileName) == '-') name.Delete(fileName, 1);
        AddEntry(name.GetCString());
    }
}

// ---- loading ----------------------------------------------------------------------------------

void CNamedResourceListBase::SplitEntryPath(const SEntry& entry, CStr& folder, CStr& name) const
{
    // Category folder "Resources" and entry "Classes/Goblin" give folder "Resources/Classes" and
    // name "Goblin".
    CStr path;
    path.AssignConcat(m_categoryFolder.GetCString(), entry.m_name.GetCString());
    path.SplitPath(&folder, &name);
}

CObject* CNamedResourceListBase::GetItem(std::uint32_t index)
{
    RescanIfNeeded();
    if (index >= m_Entries.GetCount()) return nullptr;
    SEntry& entry = *m_Entries[index];
    // Tested before m_pObject, because LoadItem may fill that slot before the body is read; the
    // other order would hand out a half-read object.
    if (entry.m_bLoading) ReportLoadLoop(entry.m_name);
    if (!entry.m_pObject) {
        entry.m_bLoading = 1;
        CStr folder, name;
        SplitEntryPath(entry, folder, name);
        CObject* object = LoadItem(folder.GetCString(), name.GetCString(), &entry.m_pObject);
        // The returned value has the last word: when the load fails, null replaces whatever the
        // slot received, and the next call tries again.
        entry.m_pObject = object;
        entry.m_bLoading = 0;
        entry.m_Usage.ResetUses();
    }
    entry.m_Usage.Touch();
    return entry.m_pObject;
}

CObject* CNamedResourceListBase::LoadItem(const char* folder, const char* name, CObject** slot)
{
    CStr path;
    path.AssignConcat(folder, name);
    // The entry's name: its path below the category folder.
    CStr entryName(path);
    // Takes "Resources/Classes/Goblin" back to "Classes/Goblin", the form in which entries are
    // named, for CompleteReadItem.
    if (entryName.RemovePrefixNoCase(m_categoryFolder))
        while (entryName.GetByteAt(0) == '/' || entryName.GetByteAt(0) == '\\') entryName.Delete(0, 1);
    path.AppendChar('.');
    path.Append(m_pszExtension);
    CObject* object = LoadObjectFromFile(path, 0, false, slot);
    if (!object) return nullptr;
    CompleteReadItem(entryName.GetCString(), *object);
    // Comes after CompleteReadItem so that the file holds what the kind has set. The result is not
    // looked at: the object is returned even if the write fails.
    SaveObjectToFile(*object, path.GetCString(), 0);
    return object;
}

// Unlike LoadItem, this neither calls CompleteReadItem nor writes the file back.
bool CNamedResourceListBase::ReloadItem(const char* folder, const char* name, CObject& object)
{
    CStr path;
    path.AssignConcat(folder, name);
    path.AppendChar('.');
    path.Append(m_pszExtension);
    return ReloadObjectFromFile(object, path, 0, true);
}

void CNamedResourceListBase::ReloadLoadedItems()
{
    RescanIfNeeded();
    // By index: reading an item may load other entries of this list.
    for (std::uint32_t i = 0; i < m_Entries.GetCount(); ++i) {
        SEntry& entry = *m_Entries[i];
        // Entries without an object need nothing here, as their next use reads the file anyway.
        if (!entry.m_pObject || entry.m_bLoading) continue;
        // While the mark is set, UnloadItem leaves the object alone, and a file that asks for its
        // own entry ends in the loop error.
        entry.m_bLoading = 1;
        CStr folder, name;
        SplitEntryPath(entry, folder, name);
        ReloadItem(folder.GetCString(), name.GetCString(), *entry.m_pObject);
        entry.m_bLoading = 0;
    }
}

// Pointers to the object handed out earlier dangle afterwards. The entry and its name stay, so the
// next GetItem loads it anew.
void CNamedResourceListBase::UnloadItem(std::uint32_t index)
{
    if (index >= m_Entries.GetCount()) return;
    SEntry& entry = *m_Entries[index];
    if (entry.m_bLoading) return;  // still being read further up the call chain
    if (entry.m_pObject) {
        delete entry.m_pObject;
        entry.m_pObject = nullptr;
        entry.m_Usage.NoteUnloaded();
    }
}

void CNamedResourceListBase::UnloadAll()
{
    for (std::uint32_t i = 0; i < m_Entries.GetCount(); ++i) UnloadItem(i);
}

// ---- files ------------------------------------------------------------------------------------

void CNamedResourceListBase::GetItemSourceFile(std::uint32_t index, CStr& path)
{
    RescanIfNeeded();
    if (index >= m_Entries.GetCount()) {
        path.Empty();
        return;
    }
    path.AssignConcat(m_categoryFolder.GetCString(), m_Entries[index]->m_name.GetCString());
    path.AppendChar('.');
    path.Append(GetSourceExtension());
}

bool CNamedResourceListBase::GetSourceFileOf(CObject* object, CStr& path)
{
    // A pending rescan answers false instead of running, since the scan would delete the list's
    // objects, possibly the very one passed in.
    if (!object || m_bRescan) return false;
    for (std::uint32_t i = 0; i < m_Entries.GetCount(); ++i) {
        if (m_Entries[i]->m_pObject != object) continue;
        GetItemSourceFile(i, path);
        return true;
    }
    return false;
}

bool CNamedResourceListBase::SaveItem(CObject* object)
{
    CStr path;
    // False means either that no entry holds the object or that the write failed.
    return GetSourceFileOf(object, path) && SaveObjectToFile(*object, path.GetCString(), 0);
}

// ---- folder and index -------------------------------------------------------------------------

void CNamedResourceListBase::SetFolder(const char* displayName, const char* folderText, UINT scanFlags)
{
    // A null display name keeps the earlier one, which is also the name the list is indexed under
    // below.
    if (displayName) m_listName = displayName;
    m_folderText = folderText;
    m_nScanFlags = scanFlags;
    m_bRescan = 1;
    ForgetFileNameAnswers();   // the kept answers go with the old folder, before the rescan
    GetResourceListIndex().Add(m_listName.GetCString(), nullptr, this, 0, false);
}

void CNamedResourceListBase::Refresh()
{
    // A list that was never given a folder has nothing to scan and keeps its entries.
    if (m_folderText.IsNotEmpty()) {
        m_bRescan = 1;
        ForgetFileNameAnswers();
    }
}

void CNamedResourceListBase::RegisterInIndex(const char* typeName, const char* editorPath)
{
    GetResourceListIndex().Add(typeName, editorPath, this, 0, false);
}

// ---- virtual array ----------------------------------------------------------------------------

const char* CNamedResourceListBase::GetItemName(std::uint32_t index) const
{
    RescanIfNeeded();
    // The text belongs to the entry, so the pointer is good only until the entries are next
    // rebuilt.
    return index < m_Entries.GetCount() ? m_Entries[index]->m_name.GetCString() : nullptr;
}

void CNamedResourceListBase::GetItemNameString(CStr& name, std::uint32_t index) const
{
    const char* text = GetItemName(index);
    name = text ? text : "";
}

std::uint32_t CNamedResourceListBase::GetCount() const
{
    RescanIfNeeded();
    return m_Entries.GetCount();
}

std::uint32_t CNamedResourceListBase::FindIndexByName(const char* name, std::uint32_t hint) const
{
    RescanIfNeeded();
    return CTypedVirtualArray::FindIndexByName(name, hint);
}

void CNamedResourceListBase::GetListName(CStr& name) const { name = m_listName; }

const char* CNamedResourceListBase::GetFolder() const
{
    // Needed because only Rescan sets m_categoryFolder; without it the previous folder would be
    // answered after SetFolder.
    RescanIfNeeded();
    return m_categoryFolder.GetCString();
}

CClassInfo* CNamedResourceListBase::GetItemClass(std::uint32_t index)
{
    RescanIfNeeded();
    // Does not load: an entry not yet read has a null class, just like an index past the end.
    return index < m_Entries.GetCount() && m_Entries[index]->m_pObject ? m_Entries[index]->m_pObject->GetClassInfo()
                                                                         : nullptr;
}

bool CNamedResourceListBase::IsItemLoaded(std::uint32_t index) const
{
    RescanIfNeeded();
    // Also true for an entry still being loaded, once its slot has been filled.
    return index < m_Entries.GetCount() && m_Entries[index]->m_pObject;
}

CNameTree* CNamedResourceListBase::GetNameTree()
{
    RescanIfNeeded();
    // Reached when no scan has built the tree yet, as in a list without a folder.
    if (!m_pNameTree) m_pNameTree = std::make_unique<CNameTree>(*this);
    return m_pNameTree.get();
}

CResourceUsageInfo& CNamedResourceListBase::GetUsageInfo(std::uint32_t index)
{
    RescanIfNeeded();
    // The index is not checked, and it counts against the entries as they are after the rescan
    // above.
    return m_Entries[index]->m_Usage;
}
