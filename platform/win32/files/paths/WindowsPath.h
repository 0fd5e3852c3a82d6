#pragma once
// Windows paths on Linux's case-sensitive file system.
//
// `ResolveWindowsPath` turns a path as the programs and their data write it ("Data\Tune\car.veh",
// "c:\summary.txt", "/tmp/x") into a Linux path: `\` and `/` both separate; each existing
// component is matched without regard to case (an exact match wins); the first component that
// does not exist, and everything after it, is kept as written, so the result also names files
// and folders about to be created. Repeated separators count as one. Only a path that starts
// with a separator is absolute: a drive prefix ("c:") is dropped and the rest is taken from the
// current folder, and leading "." components are dropped with the separators after them, so a
// relative path stays relative. Other "." and ".." pass through unchanged. Thread-safe (no state).

#include <string>

std::string ResolveWindowsPath(const char* windowsPath);

// Whether a name from data, a save or a user names a file in one folder and nothing beyond it:
// not null or empty, no separator (`\` or `/`), no drive colon, and neither "." nor "..".
bool IsPlainFileName(const char* name);
