#pragma once
// Frame files: the converted images the game plays from, one file per screen depth in the cache
// tree (".frm", ".frm16", ".frm24", ".frm32"; the 24- and 32-bit names put a "-" before the file
// name), each holding one frame record, and beside them an optional property file
// (folder/name.txt) naming the frame's class and setting its properties. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CClassInfo;
class CFrame;
class CFrameFilter;

// Makes the frame object from its property file (or, without one, an instance of frameClass,
// CFrame when null, reset to its defaults) and loads its frame file. The caller owns the frame;
// null, the object deleted, when the frame file cannot be loaded.
CFrame* CreateFrameFromFile(const char* folder, const char* name, const CFrameFilter* chain, bool fromCache,
                            UINT openFlags, const CClassInfo* frameClass);
// The program-wide standard load chain, rebuilt for the current screen depth: alpha threshold,
// trim, un-premultiply, conversion (dithered unless the screen has 8 bits) and run-length.
CFrameFilter* GetStandardFrameFilter();
// "frm", "frm16", "frm24" or "frm32" by the screen depth; null for another depth.
const char* GetFrameFileExtension();
// The capacity of the program-wide TGA reading buffer (0 before the first TGA load).
std::uint32_t GetTgaReadBufferCapacity();
