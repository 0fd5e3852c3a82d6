#pragma once
// The console and the debugger output.
//
// Standard output is the console: `WriteConsoleA` writes through the C library's buffered
// standard output, and `SetConsoleTextAttribute` flushes it and then changes the text colour
// (an ANSI colour sequence, only when standard output is a terminal). `OutputDebugStringA`
// goes nowhere, as on Windows without a debugger, unless the environment variable
// WIN32_DEBUG_OUTPUT is "stderr".
//
// Tests capture both: while a capture sink is set, console text and attribute changes go into
// it instead ("{attribute}" marks each change), and debugger lines into their own sink.
// Main thread only.

#include "platform/win32/Win32Types.h"

#include <string>

constexpr DWORD STD_INPUT_HANDLE  = static_cast<DWORD>(-10);
constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr DWORD STD_ERROR_HANDLE  = static_cast<DWORD>(-12);

// Console text attributes (the low byte is the foreground colour).
constexpr WORD FOREGROUND_BLUE      = 0x0001;
constexpr WORD FOREGROUND_GREEN     = 0x0002;
constexpr WORD FOREGROUND_RED       = 0x0004;
constexpr WORD FOREGROUND_INTENSITY = 0x0008;

HANDLE GetStdHandle(DWORD which);
BOOL   WriteConsoleA(HANDLE console, const void* text, DWORD count, DWORD* written, void* reserved);
BOOL   SetConsoleTextAttribute(HANDLE console, WORD attribute);
WORD   GetConsoleTextAttribute(HANDLE console);   // the attribute last set (7 at start)
void   OutputDebugStringA(const char* text);

// Tests: route console output (and attribute changes) or debugger output into a string;
// null restores the normal destination.
void SetConsoleCapture(std::string* sink);
void SetDebugOutputCapture(std::string* sink);
