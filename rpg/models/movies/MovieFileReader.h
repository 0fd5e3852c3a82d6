#pragma once
// The movie library's file reader over the game's file streams: a movie path is a game path,
// found loose under the data folder or inside a mounted archive.

#include <cstdio>

// A read-only stdio file over the game file at `path`; null when it does not open.
std::FILE* OpenGameFileForMovie(const char* path);
