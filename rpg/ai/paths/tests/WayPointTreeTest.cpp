#include "rpg/ai/paths/WayPointTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct SPlace {
    std::int32_t x, y;
};

// A grid inserted row by row, as the way-point build places it, with a small jitter: each row
// becomes a long chain, so queries near a row's end hold far more pending nodes than a
// balanced tree would.
std::vector<SPlace> RowOrderedGrid(std::int32_t columns, std::int32_t rows, std::int32_t step)
{
    std::vector<SPlace> places;
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t column = 0; column < columns; ++column)
            places.push_back({column * step + (column + row) % 3 - 1, row * step + (column * 7 + row) % 3 - 1});
    return places;
}

TEST(WayPointTree, RectQueriesFindExactlyThePlacesInsideOnADeepTree)
{
    const std::vector<SPlace> places = RowOrderedGrid(120, 40, 10);
    CWayPointTree tree;
    for (const SPlace& p : places) tree.Insert(p.x, p.y);

    struct SRect {
        std::int32_t left, top, right, bottom;
    };
    const SRect rects[] = {
        {-5, -5, 1300, 500},   // everything
        {1150, 370, 1200, 400},  // the far corner, at the end of the last chains
        {600, 200, 640, 240},   // the middle
        {0, 0, 1, 1},           // edges excluded: right and bottom are open
        {2000, 2000, 2100, 2100},  // nothing
    };
    std::vector<std::int32_t> found;
    for (const SRect& r : rects) {
        tree.QueryRect(r.left, r.top, r.right, r.bottom, found);
        std::vector<std::int32_t> expected;
        for (std::size_t i = 0; i < places.size(); ++i)
            if (r.left <= places[i].x && places[i].x < r.right && r.top <= places[i].y && places[i].y < r.bottom)
                expected.push_back(static_cast<std::int32_t>(i));
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << "rect " << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    }
}

}  // namespace
