#pragma once
// Row-offset tables of frames: entry y is the start of row y, y × stride.
//
// A table always has at least two entries, so entry 1 (the pitch) exists for a one-row frame.
// The caller owns the table and gives it back with `FreeRowOffsetTable`.

#include <cstdint>

// A new table of max(rows, 2) entries; `total`, when given, receives rows × stride.
std::uint32_t* MakeRowOffsetTable(std::uint32_t stride, std::uint32_t rows, std::uint32_t* total = nullptr);
// Frees the table (nothing for null) and clears the pointer.
void FreeRowOffsetTable(std::uint32_t*& table);
