#pragma once
// CMapFileList
//
// The program-wide list of map names: every "kiv" file under "Levels/" (loose files and archive
// members), named by its path below that folder without the extension, so Levels/Act2/Cave.kiv
// is "Act2/Cave". The names keep the scan's order; look-up by name is the virtual array's
// (case-insensitive, kNoIndex when absent). The name tree splits the names at "/" into folders for
// the map pickers.
//
// Contract: the list owns its names and its tree. The session fills it once at start-up; a later
// Fill replaces both. Item properties that hold an index into it show no entry while it is
// empty. Main thread only.

#include "rpg/core/arrays/NameTree.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/text/StringList.h"

#include <cstdint>
#include <memory>

class CMapFileList : public CVirtualArray {
public:
    // Replaces the names by a scan of "Levels/"; answers their count.
    std::uint32_t Fill();

    const char*   GetItemName(std::uint32_t index) const override;  // null past the end
    void          GetItemNameString(CStr& name, std::uint32_t index) const override;
    std::uint32_t GetCount() const override { return m_pNames ? m_pNames->GetCount() : 0; }
    CNameTree*    GetNameTree() override { return m_pTree.get(); }
    const char*   GetFolder() const override { return "Levels/"; }

private:
    std::unique_ptr<CStringList> m_pNames;
    std::unique_ptr<CNameTree>   m_pTree;  // over m_pNames, so destroyed first
};

CMapFileList& GetMapFileList();
