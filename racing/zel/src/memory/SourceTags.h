#pragma once
// Interned source-file names for the heap's block headers.
//
// A block header has 32 bits for the requesting source file; on a 64-bit build that holds an
// index into this table rather than a pointer. Names are constant strings (source-file
// literals) and are interned by address; index 0 means "no file". The table is fixed in size
// and never allocates; when it is full, further names share one overflow entry ("?").
// Main thread only.

#include <cstdint>

// The name interned last and its tag (null and 0 before any): allocations tend to come in runs
// from one place, and such a run is answered inline without the table.
struct memLastSourceTag {
    const char*   file = nullptr;
    std::uint32_t tag = 0;
};
extern memLastSourceTag g_lastSourceTag;

// Looks the name up in the table (adding it when new) and makes it the last one.
std::uint32_t memInternNewSourceTag(const char* file);

inline std::uint32_t memInternSourceTag(const char* file)   // 0 for null
{
    return file == g_lastSourceTag.file ? g_lastSourceTag.tag : memInternNewSourceTag(file);
}
const char*   memSourceTagName(std::uint32_t tag);     // null for 0 or an unknown index
