#pragma once
// CMapFileList (least form)
//
// The map files ("<name>.kiv") of the game's map folder, handed out by name without regard to case.
// The session scans "Levels" at start-up; the map choosers list and look up its names. This least
// form offers the scan and the names; the map-file subsystem completes the class.

#include "rpg/core/files/FileList.h"

#include <cstdint>

class CMapFileList : public CFileList {
public:
    // Replaces the list by the map files of the folder; answers their count.
    std::uint32_t ScanFolder(const char* folder);
};

CMapFileList& GetMapFileList();
