// A playlist file read as every name opens it: the first byte chooses the index file (the
// playlist after "<name>.play"), the single file or a user's ".m3u" file, and how many entries
// are then played and merged. Tracks are cut at 128 characters, user paths stay inside the
// user's folder, and a malformed count ends in a caught fatal report.
// Inputs up to 64 KiB: a playlist index of many playlists.

#include "racing/vlaudio/music/Playlist.h"
#include "racing/vlaudio/music/UserPlaylist.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    FuzzServeFile(data + 1, size - 1);
    CatchProcessExit([&] {
        vlUserPlaylist user;
        vlPlaylist plain;
        vlPlaylist& playlist = (data[0] & 2) ? static_cast<vlPlaylist&>(user) : plain;
        playlist.Load((data[0] & 1) ? "city/race" : "race");
        for (int i = 0; i < user.Count(); ++i) {
            std::string path = user.GetEntry(i) + "\\";
            for (char& c : path)
                c = c == '/' ? '\\' : c;
            if (path.find("\\..\\") != std::string::npos)
                std::abort();
        }
        for (int i = 0; i < playlist.Count(); ++i)
            if (playlist.GetEntry(i).size() > vlPlaylist::kEntrySize)
                std::abort();
        vlPlaylist merged;
        merged.Merge(playlist);
        merged.Merge(playlist);
        if (merged.Count() > playlist.Count())
            std::abort();
        for (int i = 0; i < (data[0] >> 2); ++i)
            playlist.PlayNext(nullptr, true);
    });
    return 0;
}
