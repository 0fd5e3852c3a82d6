/*
 * Scans the save folder for names, reads the statistics of each file and returns the records that
 * could be read, in scan order. The caller owns the records.
 */
#include "rpg/screens/frontend/SavedGameList.h"

#include "rpg/core/files/lists/FileList.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/world/saves/SaveGameStats.h"

namespace {

// The slash at the end is needed, because file names are appended directly: "Save3.sav" gives
// "SaveGames/Save3.sav".
constexpr const char* kSaveFolder = "SaveGames/";

// The description a quick save or an auto-save shows whatever its player typed.
void NameSpecialSave(CSaveGameStats& stats, const char* fileName)
{
    static const CLocalizedCaption s_QuickSave("Quick Save");
    static const CLocalizedCaption s_AutoSave("Auto-save");
    if (CStr(fileName).CompareNoCase("QuickSave.sav") == 0)
        stats.m_SaveGameDescription = CStr("*** ").Append(s_QuickSave).Append(" ***");
    else if (CStr(fileName).CompareNoCase("AutoSave.sav") == 0)
        stats.m_SaveGameDescription = CStr("*** ").Append(s_AutoSave).Append(" ***");
}

} // namespace

std::vector<std::unique_ptr<CSaveGameStats>> ReadSavedGameStats(bool* filesFound)
{
    CFileSearchSpec spec;
    spec.SetFolderAndExtension(kSaveFolder, "sav");
    spec.SetMode(CFileSearchSpec::kModeFolderOnly);
    spec.SetNamesOnly(true);
    CFileList files;
    const int found = files.Scan(spec, CFileList::kScanOrder, nullptr, 0);
    // Set from the scan, before any file is read, so it can be true while the returned list is
    // empty.
    if (filesFound) *filesFound = found > 0;
    std::vector<std::unique_ptr<CSaveGameStats>> saves;
    for (int i = 0; i < found; ++i) {
        const char* name = GetFileNamePart(files.GetName(static_cast<std::uint32_t>(i)));
        const CStr  path = CStr(kSaveFolder).Append(name);
        auto        stats = std::make_unique<CSaveGameStats>();
        // The record of an unreadable file is freed here as stats goes out of scope.
        if (!stats->ReadSaveFile(path.GetCString())) continue;
        stats->m_SaveGameFileName = path;
        // Comes after the read, so the caption replaces the description taken from the file.
        NameSpecialSave(*stats, name);
        saves.push_back(std::move(stats));
    }
    return saves;
}
