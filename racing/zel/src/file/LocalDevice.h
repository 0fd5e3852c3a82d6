#pragma once
// The local file system as a file device, and its replaceable low-level functions.
//
// The device's open, create, read, write, seek and close go through six low-level functions:
// by default the Windows file calls (names resolved case-insensitively, with `\` or `/`);
// the remote file-server client replaces all six. Finding files always lists the local file
// system. Main thread only.

#include "racing/zel/src/file/FileDevice.h"

struct fiLowLevelFunctions {
    int (*Open)(const char* name, bool readOnly);
    int (*Create)(const char* name);
    int (*Seek)(int handle, int position, int origin);
    int (*Write)(int handle, const void* buffer, int count);
    int (*Read)(int handle, void* buffer, int count);
    int (*Close)(int handle);
};

const FileDevice&          fiLocalDevice();
const fiLowLevelFunctions& fiGetLowLevelFunctions();
void                       fiSetLowLevelFunctions(const fiLowLevelFunctions& functions);
// The Windows file calls, as installed at start.
const fiLowLevelFunctions& fiWin32LowLevelFunctions();
