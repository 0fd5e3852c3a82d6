#pragma once
// Interned source-file names for the heap's block headers.
//
// A block header has 32 bits for the requesting source file; on a 64-bit build that holds an
// index into this table rather than a pointer. Names are constant strings (source-file
// literals) and are interned by address; index 0 means "no file". The table is fixed in size
// and never allocates; when it is full, further names share one overflow entry ("?").
// Main thread only.

#include <cstdint>

std::uint32_t memInternSourceTag(const char* file);   // 0 for null
const char*   memSourceTagName(std::uint32_t tag);     // null for 0 or an unknown index
