/*
 * Keeps an owned list of heap records, each a name with a file size and write time, filled by hand
 * or by a folder scan that first empties the list. The strip methods then shorten the stored names
 * in place, using a search spec. Text pointers handed out belong to the records, so they end with
 * UnloadAll, while a returned CStr holds its own reference.
 */
#include "rpg/core/text/StringList.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileSearch.h"

CStringList::~CStringList() { UnloadAll(); }

void CStringList::UnloadAll()
{
    for (SRecord* record : m_Records) delete record;
    m_Records.Clear();
}

std::uint32_t CStringList::Append(const char* name, const CFileListInfo& info)
{
    m_Records.Append(new SRecord{CStr(name), info.m_nSize, info.m_nWriteTime});
    return m_Records.GetCount() - 1;
}

std::uint32_t CStringList::AddItem(const char* name) { return Append(name, CFileListInfo{0, 0}); }

std::uint32_t CStringList::AddItemString(const CStr& name) { return AddItem(name.GetCString()); }

int CStringList::Fill(const CFileSearchSpec& spec, UINT flags)
{
    UnloadAll();
    return ScanFolderForFiles(m_sink, spec, flags);
}

void CStringList::StripExtensions(const CFileSearchSpec& spec)
{
    for (SRecord* record : m_Records) {
        for (int i = 0; i < spec.GetExtensionCount(); ++i) {
            CStr suffix(".");
            suffix.Append(spec.GetExtension(i));
            // One extension at most is removed from a name: with "txt" and "bak" listed,
            // "a.bak.txt" becomes "a.bak".
            if (record->m_name.RemoveSuffixNoCase(suffix)) break;
        }
    }
}

void CStringList::StripFolder(const CFileSearchSpec& spec)
{
    for (SRecord* record : m_Records) record->m_name.RemovePrefixNoCase(spec.GetFolder());
}

CStr CStringList::GetString(std::uint32_t i) const { return i < GetCount() ? m_Records[i]->m_name : CStr(); }

const char* CStringList::GetText(std::uint32_t i) const { return i < GetCount() ? m_Records[i]->m_name.GetCString() : ""; }

bool CStringList::Contains(const char* name) const
{
    for (const SRecord* record : m_Records)
        if (record->m_name.CompareNoCase(name) == 0) return true;
    return false;
}

// An index past the end gives null here, but an empty text from GetText.
const char* CStringList::GetItemName(std::uint32_t index) const
{
    return index < GetCount() ? m_Records[index]->m_name.GetCString() : nullptr;
}

void CStringList::GetItemNameString(CStr& name, std::uint32_t index) const { name = GetString(index); }
