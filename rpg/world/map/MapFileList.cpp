/*
 * Scans the level folder into a name list and builds the folder tree over that list. Until the
 * first fill, look-ups by index answer null or an empty string.
 */
#include "rpg/world/map/MapFileList.h"

#include "rpg/core/files/lists/FileSearch.h"

std::uint32_t CMapFileList::Fill()
{
    // The tree refers to the name list, so it must go before that list is replaced.
    m_pTree.reset();
    m_pNames = std::make_unique<CStringList>();
    CFileSearchSpec levelFiles;
    levelFiles.SetFolderAndExtension("Levels/", "kiv");
    m_pNames->Fill(levelFiles, 0);
    m_pNames->StripExtensions(levelFiles);
    m_pNames->StripFolder(levelFiles);
    m_pTree = std::make_unique<CNameTree>(*this);
    return GetCount();
}

const char* CMapFileList::GetItemName(std::uint32_t index) const
{
    return m_pNames ? m_pNames->GetItemName(index) : nullptr;
}

void CMapFileList::GetItemNameString(CStr& name, std::uint32_t index) const
{
    if (m_pNames)
        m_pNames->GetItemNameString(name, index);
    else
        name = CStr();
}

CMapFileList& GetMapFileList()
{
    static CMapFileList list;
    return list;
}
