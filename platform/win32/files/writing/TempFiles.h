#pragma once
// Temporary file names.
//
// `GetTempFileNameA` makes "<folder>\<up to 3 letters of prefix><4 hex digits>.tmp". With
// `unique` 0 it picks a number whose file does not exist yet, creates the empty file (so the
// name is taken) and answers the number; with another `unique` it only forms the name. `out`
// must hold MAX_PATH characters; a name that would not fit answers 0 (ERROR_BUFFER_OVERFLOW).
// Thread-safe.

#include "platform/win32/Win32Types.h"

UINT GetTempFileNameA(const char* folder, const char* prefix, UINT unique, char* out);
