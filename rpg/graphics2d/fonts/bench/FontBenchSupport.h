#pragma once
// Shared by the benchmarks that draw text: DejaVu Sans (installed with the build dependencies)
// as the default font of a scratch data folder mounted as the file root of a 16-bit screen.

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/fonts/FontFace.h"

#include <filesystem>
#include <string>

constexpr const char* BenchSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Copies the font into the folder as Resources/!default.ttf, mounts the folder as the file root,
// names the font in the font list and sets up the 16-bit screen's tables.
inline void MountBenchDataFolder(const std::string& path)
{
    std::filesystem::create_directories(path + "/Resources");
    std::filesystem::copy_file(BenchSystemFont, path + "/Resources/!default.ttf");
    UnmountAll();
    MountArchives(path.c_str(), true, true);
    GetFontFileList()->AddItem("!default.ttf");
    SetScreenBitsPerPixel(16);
    BuildBlitScaleTables();
}
