#pragma once
// Reserved and committed address space, for heaps that manage one contiguous region.
//
// `VirtualAlloc` reserves (no access) and/or commits (read-write, zero-filled) whole pages;
// `VirtualFree` decommits pages or releases a whole region given by its base with size 0.
// Regions come from anonymous mappings. Thread-safe.

#include "platform/win32/Win32Types.h"

constexpr DWORD MEM_COMMIT   = 0x00001000;
constexpr DWORD MEM_RESERVE  = 0x00002000;
constexpr DWORD MEM_DECOMMIT = 0x00004000;
constexpr DWORD MEM_RELEASE  = 0x00008000;

constexpr DWORD PAGE_NOACCESS  = 0x01;
constexpr DWORD PAGE_READONLY  = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;

struct SYSTEM_INFO {
    DWORD dwPageSize;
    DWORD dwAllocationGranularity;
    DWORD dwNumberOfProcessors;
};

void* VirtualAlloc(void* address, std::size_t size, DWORD allocationType, DWORD protect);
BOOL  VirtualFree(void* address, std::size_t size, DWORD freeType);
void  GetSystemInfo(SYSTEM_INFO* info);
