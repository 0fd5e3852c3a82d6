#pragma once
// Names of code addresses, from the program's linker map.
//
// The map is the program file's name with its extension replaced by ".MAP" (appended when
// there is none), kept in the user's private folder (PrivateFolder.h), never in the program's
// own folder, which others may write to. It is read once, on the first look-up, into a table in address order; a
// missing map leaves every look-up answering "Unknown" (reported on the debugger output only).
// The crash guard writes the map of the running program before the game main starts.
// Main thread only; the table lives for the process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Writes "0x%llx(name+0x%x)" or "0x%llx(Unknown)" into `out` (at most `size` bytes).
void coreSymbolName(char* out, std::size_t size, std::uintptr_t address);

template <std::size_t N>
void coreSymbolName(char (&out)[N], std::uintptr_t address)
{
    coreSymbolName(out, N, address);
}

// The path of the program's map file; empty when there is no private folder.
std::string coreSymbolMapPath();

// Reads the symbol table from a map file now, replacing any table already loaded (tests,
// and the crash guard after writing a fresh map).
void coreLoadSymbolMap(const char* path);
// The same from a map file already open, which stays open. The file is read twice, rewound in
// between: the first reading sizes the table, and a file that changed since holds no more in
// the table than that size allows.
void coreLoadSymbolMap(std::FILE* file);
