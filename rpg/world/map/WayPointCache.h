#pragma once
// The way-point cache's file times
//
// A map's way-point graph is kept in "Cache/Levels/" + map name + ".way" and reused while the
// file is not older than "Levels/WayPointVersion.txt" and less than 25 hours older than the
// program file. The times are 100 ns counts since 1601 (0: no such file). They come from the
// file system and, for the program, from its own file once per run; tests put their own in.

#include <cstdint>

using WayPointFileTimeSource = std::uint64_t (*)(const char* path);

// Null: the last-write times of the file system.
void SetWayPointFileTimeSource(WayPointFileTimeSource source);
// 0: the program file's own time, read on first use.
void SetWayPointProgramFileTime(std::uint64_t time);

// Whether the cache file's time passes the version-file and 25-hour rules.
bool IsWayPointCacheCurrent(const char* cachePath);
