#include "rpg/core/arrays/RowOffsetTable.h"

#include <algorithm>

std::uint32_t* MakeRowOffsetTable(std::uint32_t stride, std::uint32_t rows, std::uint32_t* total)
{
    // With stride 640 and one row the table is 0, 640, while the total stays at 640.
    std::uint32_t  entries = std::max<std::uint32_t>(rows, 2);
    std::uint32_t* table   = new std::uint32_t[entries];
    for (std::uint32_t i = 0; i < entries; ++i)
        table[i] = i * stride;
    if (total)
        *total = rows * stride;
    return table;
}

void FreeRowOffsetTable(std::uint32_t*& table)
{
    delete[] table;
    table = nullptr;
}
