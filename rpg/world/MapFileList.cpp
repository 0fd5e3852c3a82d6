/*
 * Fills the program's shared list of map files by scanning one folder for a fixed extension.
 */
#include "rpg/world/MapFileList.h"

#include "rpg/core/files/FileSearch.h"
#include "rpg/core/text/Str.h"

std::uint32_t CMapFileList::ScanFolder(const char* folder)
{
    CStr path(folder);
    // The folder is joined as a path prefix, so "Levels" becomes "Levels/".
    path.AppendChar('/');
    CFileSearchSpec spec;
    spec.SetFolderAndExtension(path.GetCString(), "kiv");
    const int count = Scan(spec, kByName, nullptr, 0);
    // A negative scan result is reported as 0 rather than wrapping to a huge unsigned count.
    return count > 0 ? static_cast<std::uint32_t>(count) : 0;
}

CMapFileList& GetMapFileList()
{
    static CMapFileList list;
    return list;
}
