#pragma once
// vlUserPlaylist: the player's own music, files below ".\userdata\mp3" played directly
// ("Direct:" + path), each with a title shown on the heads-up display.
//
// `LoadM3u` reads an ".m3u" file line by line (lines up to 256 characters, blanks trimmed,
// empty lines skipped). With "#EXTM3U" as its first line the file is extended: the first
// "#EXTINF:" line before a path gives that path's title, the text after its first comma (after
// the prefix when it has no comma), up to 255 characters. Every other line is a path, relative
// to ".\userdata\mp3"; a path that is absolute or has a ".." part would leave that folder and
// is skipped with a report. Paths are cut at 128 characters. Main thread only.

#include "racing/vlaudio/music/Playlist.h"

#include <string>
#include <vector>

class vlUserPlaylist : public vlPlaylist {
public:
    static constexpr const char* kFolder = ".\\userdata\\mp3";
    static constexpr int         kTitleSize = 255;

    void Clear() override;
    // A user playlist is an ".m3u" file: see LoadM3u.
    bool Load(const char* path) override { return LoadM3u(path); }
    bool GetEntryName(int index, char* buffer, int size) const override;
    bool GetTitle(wchar_t* buffer, int size) const override;

    bool LoadM3u(const char* path);
    // Appends the path and its title; without one the title is the file name up to ".mp3".
    void AddFile(const char* path, const char* title);

    const std::wstring& GetEntryTitle(int index) const { return m_titles[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::wstring> m_titles;
};
