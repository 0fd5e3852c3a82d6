#pragma once
// A file device: the ten operations through which a Stream reaches its bytes.
//
// Handles are the device's own 32-bit numbers, negative on failure. An absent optional
// operation is null. Devices are plain tables of functions with static lifetime.

#include <cstdint>

// Called once per folder entry; `isFolder` is 1 for folders.
using fiFindCallback = void (*)(const char* name, int isFolder, void* user);

// Where a file lies for page reads: its first 2048-byte sector in the file behind `handle`,
// its size and, for archive members, its stored size (equal to the size when not compressed).
struct fiPagingInfo {
    std::uint32_t firstSector;
    std::uint32_t size;
    std::uint32_t storedSize;
    int           handle;   // an operating-system file handle; 0 for a loose file opened by name
};

struct FileDevice {
    int  (*Open)(const char* name, bool readOnly);
    int  (*Create)(const char* name);
    int  (*Read)(int handle, void* buffer, int count);            // 0 at the end, negative on error
    int  (*Write)(int handle, const void* buffer, int count);
    int  (*Seek)(int handle, int position, int origin);          // origin 0 start, 1 current, 2 end
    int  (*Close)(int handle);
    int  (*FindFiles)(const char* folder, fiFindCallback callback, void* user);
    int  (*Size)(int handle);                                    // optional
    void (*FlushHook)(int handle);                               // optional
    bool (*Paging)(const char* name, fiPagingInfo* out);          // optional
};
