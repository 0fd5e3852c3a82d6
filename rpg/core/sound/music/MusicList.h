#pragma once
// CMusicList
//
// The songs of the folder "Music/": every ".wav" and ".ogg" file there, handed out in shuffled
// order (reshuffled when a pass is used up). Songs are referred to by their index in the list.
// A name finds its song also with the other of the two extensions, so a ".ogg" name plays the
// ".wav" file of that name and the other way round, and finally through an alias table of names
// that stand for songs.
//
// Contract: one process-wide list (GetMusicList), empty until the music player is first made
// (GetMusicPlayer scans it). Main thread only.

#include "rpg/core/files/lists/FileList.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <utility>
#include <vector>

class CMusicList : public CFileList {
public:
    // Replaces the content by the songs of "Music/"; answers the count.
    int ScanMusicFolder();

    // The name as given, then with the other extension (from the start), then the alias table;
    // kNoIndex when nothing matches.
    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override;

    // A name that stands for the song at the index.
    void AddAlias(const char* name, std::uint32_t index);

private:
    std::uint32_t FindAlias(const char* name) const;

    std::vector<std::pair<CStr, std::uint32_t>> m_Aliases;
};

CMusicList& GetMusicList();
