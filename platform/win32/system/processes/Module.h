#pragma once
// The program's module: its handle, its file's path and its string resources.
//
// String resources are registered by the program itself at static initialisation
// (`StringResource title(1, "VARNHOLD");`), standing in for its resource script.
// Thread-safe for reading once static initialisation is over.

#include "platform/win32/Win32Types.h"

// The program's instance; null or any name gives the same module.
HMODULE GetModuleHandleA(const char* name);
// The program file's full path as Linux has it ("/games/varnhold/QURN"); with
// $PLATFORM_PROGRAM_FOLDER set (an absolute folder), the program file's name in that folder:
// a program run from where it was built, as if it lay in the folder it plays. Answers the length
// copied without the zero; when `size` is too small the path is cut (and terminated) and the
// answer is `size` with ERROR_INSUFFICIENT_BUFFER.
DWORD   GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
// Copies string resource `id`, cut to `size` - 1 characters; answers the length, 0 when
// there is no such string.
int     LoadStringA(HINSTANCE instance, UINT id, char* buffer, int size);

// Registers one string resource for the life of the program.
class StringResource {
public:
    StringResource(UINT id, const char* text);
};
