/*
 * Fills the song list from the music folder and resolves song names to indices. A lookup goes from
 * the strictest match to the loosest and stops at the first hit.
 */
#include "rpg/core/sound/music/MusicList.h"

#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstring>
#include <string>

int CMusicList::ScanMusicFolder()
{
    CFileSearchSpec spec;
    spec.SetFolderAndExtension("Music/", "wav");
    spec.AddExtension("ogg");
    return Scan(spec, kShuffled, nullptr, 0);
}

std::uint32_t CMusicList::FindIndexByName(const char* name, std::uint32_t hint) const
{
    const std::uint32_t found = CFileList::FindIndexByName(name, hint);
    if (found != kNoIndex) return found;
    const char* extension = GetExtensionPointer(name);
    // Comparing 5 characters includes the terminating zero, so ".wave" does not pass for ".wav".
    // Any other extension gives null and goes straight to the aliases.
    const char* other = StrCompareNoCaseN(extension, ".wav", 5) == 0   ? ".ogg"
                        : StrCompareNoCaseN(extension, ".ogg", 5) == 0 ? ".wav"
                                                                       : nullptr;
    if (other) {
        std::string renamed(name);  // both extensions have the same length
        // Overwrites the extension inside the string's own buffer, which works only because the
        // length stays the same.
        ReplaceFileExtension(renamed.data(), other);
        const std::uint32_t index = CFileList::FindIndexByName(renamed.c_str(), kNoIndex);
        if (index != kNoIndex) return index;
    }
    return FindAlias(name);
}

void CMusicList::AddAlias(const char* name, std::uint32_t index) { m_Aliases.emplace_back(CStr(name), index); }

std::uint32_t CMusicList::FindAlias(const char* name) const
{
    // Case is ignored, and of two equal aliases the one added first wins.
    for (const auto& [alias, index] : m_Aliases)
        if (alias.CompareNoCase(name) == 0) return index;
    return kNoIndex;
}

CMusicList& GetMusicList()
{
    static CMusicList list;
    return list;
}
