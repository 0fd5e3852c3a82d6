/*
 * Checks that a row offset table holds the multiples of the stride, with two entries even for
 * fewer rows, and that freeing it nulls the pointer.
 */
#include "rpg/core/arrays/RowOffsetTable.h"

#include <gtest/gtest.h>

namespace {

TEST(RowOffsetTable, HasAtLeastTwoEntries)
{
    struct Case { std::uint32_t stride, rows, total; std::uint32_t entries[3]; int count; };
    const Case cases[] = {
        {640, 1, 640, {0, 640}, 2},
        {640, 0, 0, {0, 640}, 2},
        {100, 3, 300, {0, 100, 200}, 3},
    };
    for (const Case& c : cases) {
        // Starts at 1 so that the expected total of 0 must really be written.
        std::uint32_t total = 1;
        std::uint32_t* table = MakeRowOffsetTable(c.stride, c.rows, &total);
        EXPECT_EQ(total, c.total);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(table[i], c.entries[i]) << i;
        FreeRowOffsetTable(table);
        EXPECT_EQ(table, nullptr);
    }
    // Freeing a null table is allowed.
    std::uint32_t* none = nullptr;
    FreeRowOffsetTable(none);
}

}  // namespace
