#pragma once
// The clipboard and the movable global memory blocks that carry its data.
//
// One clipboard for the process. `CF_TEXT` (zero-terminated 8-bit text) is the system's: under
// `sdl` it is SDL's clipboard, under `headless` an in-memory one. Formats registered with
// `RegisterClipboardFormatA` (ids from 0xC000, names compared without case) stay inside the
// process. The clipboard must be open (`OpenClipboard`) to be emptied, written or read;
// `SetClipboardData` takes the block and the clipboard frees it when emptied; a block answered
// by `GetClipboardData` belongs to the clipboard and lives until it is emptied or the same
// format is read again. No owner windows, delayed rendering or format enumeration.
// Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstddef>

using HGLOBAL = HANDLE;

constexpr UINT CF_TEXT       = 1;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_DDESHARE = 0x2000;

// Blocks: `GlobalLock` answers the bytes (null for a null block), `GlobalSize` their count.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void*   GlobalLock(HGLOBAL block);
BOOL    GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // null on success

BOOL   OpenClipboard(HWND owner);   // FALSE while already open
BOOL   CloseClipboard();
BOOL   EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE block);  // null when closed or block is null
HANDLE GetClipboardData(UINT format);                // null when closed or nothing of the format
UINT   RegisterClipboardFormatA(const char* name);   // 0 for a null or empty name
