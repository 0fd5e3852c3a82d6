/*
 * Feeds rectangles and pixels into a grid of cells and checks which cells became dirty and how far
 * each one's dirty extent reaches. Rectangles come in as half-open screen coordinates, are split
 * at cell borders, and are kept per cell as one bounding box measured from that cell's corner.
 * ExpectCells reads this state back cell by cell, while Runs reads it as the joined screen
 * rectangles a copy would use. Cells are 32 x 32 pixels unless a test sets another size.
 */
#include "rpg/graphics2d/screen/DirtyCellGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The extent is relative to the cell's own top left corner, with x1 and y1 exclusive: screen x 40
// in column 1 is 40 - 32 = 8.
struct Extent {
    std::uint32_t column, row;
    int           x0, y0, x1, y1;
};

// Compares the whole grid, not only the listed cells: the count catches a dirty cell that the list
// leaves out, and the loop then checks each listed cell's extent. The list may be in any order,
// but a cell must not appear twice.
void ExpectCells(const CDirtyCellGrid& grid, const std::vector<Extent>& dirty)
{
    std::uint32_t count = 0;
    for (std::uint32_t row = 0; row < grid.GetRows(); ++row)
        for (std::uint32_t column = 0; column < grid.GetColumns(); ++column)
            count += grid.IsCellDirty(column, row) ? 1 : 0;
    EXPECT_EQ(count, dirty.size());
    for (const Extent& e : dirty) {
        SCOPED_TRACE(testing::Message() << e.column << "," << e.row);
        const SDirtyCell* cell = grid.GetCell(e.column, e.row);
        // A failed ASSERT leaves only this helper, so the calling test goes on; here it keeps the
        // null pointer from being read.
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->dirty);
        EXPECT_EQ(cell->x0, e.x0);
        EXPECT_EQ(cell->y0, e.y0);
        EXPECT_EQ(cell->x1, e.x1);
        EXPECT_EQ(cell->y1, e.y1);
    }
}

std::vector<RECT> Runs(const CDirtyCellGrid& grid)
{
    std::vector<RECT> runs;
    grid.ForEachRun([&](const RECT& r) { runs.push_back(r); });
    return runs;
}

TEST(DirtyCellGridTest, RectanglesWidenTheCellsTheyTouch)
{
    CDirtyCellGrid grid;
    grid.SetSize(100, 100);
    const RECT first{10, 10, 20, 20};
    grid.AddDirtyRect(&first);
    ExpectCells(grid, {{0, 0, 10, 10, 20, 20}});
    const RECT second{5, 30, 40, 34};
    grid.AddDirtyRect(&second);
    // Cell (0, 0) holds 10..20 by 10..20 and now gains 5..32 by 30..32. One box must cover both,
    // so it becomes 5..32 by 10..32, including pixels that neither rectangle touched.
    ExpectCells(grid, {{0, 0, 5, 10, 32, 32}, {1, 0, 0, 30, 8, 32}, {0, 1, 5, 0, 32, 2}, {1, 1, 0, 0, 8, 2}});
}

TEST(DirtyCellGridTest, OutsideAndEdgeRectanglesTouchNothingMore)
{
    CDirtyCellGrid grid;
    grid.SetSize(100, 100);
    const RECT outside[] = {{200, 0, 300, 10}, {-50, -50, -1, -1}, {0, 200, 10, 220}};
    for (const RECT& r : outside)
        grid.AddDirtyRect(&r);
    ExpectCells(grid, {});
    // Right and bottom are exclusive, so 32 ends exactly at the border and leaves column 1 and row
    // 1 untouched.
    const RECT edge{0, 0, 32, 32};
    grid.AddDirtyRect(&edge);
    ExpectCells(grid, {{0, 0, 0, 0, 32, 32}});
    // Indexes past the grid are answered, not forbidden: 100 pixels make columns 0 to 3, so column
    // 99 reads as not dirty and column 4 has no cell.
    EXPECT_FALSE(grid.IsCellDirty(99, 0));
    EXPECT_EQ(grid.GetCell(4, 0), nullptr);
    // Reaching past the top and left sides: the cells inside are covered from their edges.
    const RECT across{-10, -10, 40, 40};
    grid.AddDirtyRect(&across);
    ExpectCells(grid, {{0, 0, 0, 0, 32, 32}, {1, 0, 0, 0, 8, 32}, {0, 1, 0, 0, 32, 8}, {1, 1, 0, 0, 8, 8}});
}

TEST(DirtyCellGridTest, ColumnsCoverThePartialCell)
{
    struct Case {
        std::int32_t  width;
        std::uint32_t columns;
    };
    // Sizes round up to whole cells: 801 / 32 needs 26 columns and 600 / 32 needs 19 rows. A width
    // of 0 gives no columns but still leaves the 19 rows.
    for (const Case& c : {Case{800, 25}, Case{801, 26}, Case{0, 0}, Case{31, 1}}) {
        CDirtyCellGrid grid;
        grid.SetSize(c.width, 600);
        EXPECT_EQ(grid.GetColumns(), c.columns);
        EXPECT_EQ(grid.GetRows(), 19u);
    }
    CDirtyCellGrid small;
    // The arguments are exponents, width first: cells of 16 x 8 pixels, so 33 x 17 needs 3 x 3
    // cells. Swapped, they would give 5 x 2.
    small.SetCellSizeLog2(4, 3);
    small.SetSize(33, 17);
    EXPECT_EQ(small.GetColumns(), 3u);
    EXPECT_EQ(small.GetRows(), 3u);
}

TEST(DirtyCellGridTest, NeighboursOfFullHeightJoinIntoOneRun)
{
    CDirtyCellGrid grid;
    grid.SetSize(128, 64);
    // Covers columns 0 to 2, each over its full height, so their parts 10..32, 32..64 and 64..70
    // meet without a gap.
    const RECT full{10, 0, 70, 32};
    grid.AddDirtyRect(&full);
    std::vector<RECT> runs = Runs(grid);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].left, 10);
    EXPECT_EQ(runs[0].right, 70);

    CDirtyCellGrid uneven;
    uneven.SetSize(128, 64);
    // The two parts touch at x = 32 but start at rows 0 and 5. A single rectangle would take in
    // rows that are not dirty, so they stay two runs.
    const RECT a{10, 0, 32, 32}, b{32, 5, 40, 32};
    uneven.AddDirtyRect(&a);
    uneven.AddDirtyRect(&b);
    EXPECT_EQ(Runs(uneven).size(), 2u);
}

TEST(DirtyCellGridTest, ClearCopyAndMerge)
{
    CDirtyCellGrid a, b;
    a.SetSize(64, 64);
    b.SetSize(64, 64);
    const RECT left{2, 2, 10, 10}, wider{0, 4, 20, 6}, right{40, 40, 50, 50};
    a.AddDirtyRect(&left);
    b.AddDirtyRect(&wider);
    b.AddDirtyRect(&right);
    a.MergeFrom(b);
    // Merging takes the union per cell: 2..10 by 2..10 with 0..20 by 4..6 gives 0..20 by 2..10.
    // Cell (1, 1) was clean in the target and takes the source's extent.
    ExpectCells(a, {{0, 0, 0, 2, 20, 10}, {1, 1, 8, 8, 18, 18}});
    // One pixel clears its whole cell: 45 / 32 = 1 in both directions, so the extent 8..18 goes
    // entirely.
    a.ClearPixel(45, 45);
    ExpectCells(a, {{0, 0, 0, 2, 20, 10}});
    // A copy replaces where a merge widens: cell (0, 0) shrinks to the source's 0..20 by 4..6.
    a.CopyFrom(b);
    ExpectCells(a, {{0, 0, 0, 4, 20, 6}, {1, 1, 8, 8, 18, 18}});
    a.SetAllDirty();
    ExpectCells(a, {{0, 0, 0, 0, 32, 32}, {1, 0, 0, 0, 32, 32}, {0, 1, 0, 0, 32, 32}, {1, 1, 0, 0, 32, 32}});
    a.ClearAll();
    ExpectCells(a, {});
}

// ClearAll passes over only the rows that may hold dirty cells: every way of dirtying a cell must
// widen that band, including dirtying again after a clear.
TEST(DirtyCellGridTest, ClearAllCleansEveryWayOfDirtying)
{
    // With 32-pixel cells these lie in rows 0, 3 and 1 of a 4 x 4 grid, so the band has to grow
    // both upwards and downwards from the middle.
    const RECT top{0, 0, 4, 4}, bottom{96, 96, 100, 100}, middle{40, 40, 44, 44};
    CDirtyCellGrid source;
    source.SetSize(128, 128);
    source.AddDirtyRect(&bottom);
    struct Case {
        const char*                           name;
        std::function<void(CDirtyCellGrid&)> dirty;
    };
    const Case cases[] = {
        {"rows far apart", [&](CDirtyCellGrid& g) { g.AddDirtyRect(&middle); g.AddDirtyRect(&top); g.AddDirtyRect(&bottom); }},
        {"copy", [&](CDirtyCellGrid& g) { g.AddDirtyRect(&top); g.CopyFrom(source); }},
        {"merge", [&](CDirtyCellGrid& g) { g.AddDirtyRect(&top); g.MergeFrom(source); }},
        {"all", [](CDirtyCellGrid& g) { g.SetAllDirty(); }},
        {"pixel", [](CDirtyCellGrid& g) { g.AddDirtyPixel(127, 127); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDirtyCellGrid grid;
        grid.SetSize(128, 128);
        // Dirtying and clearing once first makes each case start from a band that was already used
        // and reset, not from a new grid's.
        grid.AddDirtyRect(&middle);
        grid.ClearAll();
        c.dirty(grid);
        grid.ClearAll();
        ExpectCells(grid, {});
    }
}

} // namespace
