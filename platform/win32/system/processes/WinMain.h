#pragma once
// The program's entry point, which each program defines. The process entry
// (platform_win32_entry) calls it with the program's instance, no previous instance, the
// command line after the program name (arguments quoted as on Windows, see CommandLine.h)
// and SW_SHOWDEFAULT, and ends the process with what it answers.

#include "platform/win32/Win32Types.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);
