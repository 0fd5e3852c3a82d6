// The grid over a whole-map image: where its lines fall, which cells get labels and when it
// draws nothing.

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/script/maps/MapGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MapGridTest : public FontTest {
protected:
    static bool IsGrey(const CFrame& frame, std::int32_t x, std::int32_t y)
    {
        CColor colour;
        return frame.GetPixelColor(x, y, &colour) && colour.GetRed() > 150 && colour.GetRed() < 200 &&
               colour.GetGreen() > 150 && colour.GetBlue() > 150;
    }
    // The rows (down column x) or the columns (along row y) holding grid lines.
    static std::vector<std::int32_t> LinesAcross(const CFrame& frame, std::int32_t x)
    {
        std::vector<std::int32_t> rows;
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.GetHeight()); ++y)
            if (IsGrey(frame, x, y)) rows.push_back(y);
        return rows;
    }
    // How many pixels of the area differ between the frames.
    static int Differences(const CFrame& a, const CFrame& b, const RECT& area)
    {
        int count = 0;
        for (std::int32_t y = area.top; y < area.bottom; ++y)
            for (std::int32_t x = area.left; x < area.right; ++x) {
                CColor first, second;
                a.GetPixelColor(x, y, &first);
                b.GetPixelColor(x, y, &second);
                if (first.GetRed() != second.GetRed() || first.GetGreen() != second.GetGreen() ||
                    first.GetBlue() != second.GetBlue())
                    ++count;
            }
        return count;
    }
    static std::vector<std::int32_t> LinesAlong(const CFrame& frame, std::int32_t y)
    {
        std::vector<std::int32_t> columns;
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x)
            if (IsGrey(frame, x, y)) columns.push_back(x);
        return columns;
    }
};

}  // namespace

TEST_F(MapGridTest, AWholeMapGetsALineAtEveryCellEdgeAndEveryCellItsLabel)
{
    // One pixel more each way than the 1024 x 512 map, so that the closing lines show.
    auto labelled = MakeTarget(1025, 513);
    auto plain = MakeTarget(1025, 513);
    auto font = MakeFont();
    DrawMapGrid(labelled.get(), {0, 0, 1024, 512}, 256, font.get(), 1.0f, 1.0f, 0, 0);
    DrawMapGrid(plain.get(), {0, 0, 1024, 512}, 256, nullptr, 1.0f, 1.0f, 0, 0);
    for (const CFrame* frame : {labelled.get(), plain.get()}) {
        EXPECT_EQ(LinesAcross(*frame, 100), (std::vector<std::int32_t>{0, 256, 512}));
        EXPECT_EQ(LinesAlong(*frame, 100), (std::vector<std::int32_t>{0, 256, 512, 768, 1024}));
    }
    // The labels sit just inside the upper-left corner of every cell, the lines' own pixels apart.
    for (const POINT corner : {POINT{0, 0}, POINT{256, 0}, POINT{768, 256}}) {
        SCOPED_TRACE(corner.x * 1000 + corner.y);
        EXPECT_GT(Differences(*labelled, *plain, {corner.x + 1, corner.y + 1, corner.x + 60, corner.y + 30}), 0);
    }
}

TEST_F(MapGridTest, CellsTooSmallForTheLinesOrTheLabelsLeaveThemOut)
{
    auto font = MakeFont();
    // Cell size 2 at scale 1: nothing at all.
    auto frame = MakeTarget(64, 64);
    DrawMapGrid(frame.get(), {0, 0, 64, 64}, 2, font.get(), 1.0f, 1.0f, 0, 0);
    EXPECT_EQ(InkOf(*frame), Ink{});
    // Cells narrower than "9,9": the lines alone, as without a font.
    auto plain = MakeTarget(64, 64);
    DrawMapGrid(frame.get(), {0, 0, 64, 64}, 8, font.get(), 1.0f, 1.0f, 0, 0);
    DrawMapGrid(plain.get(), {0, 0, 64, 64}, 8, nullptr, 1.0f, 1.0f, 0, 0);
    EXPECT_EQ(LinesAlong(*frame, 3).size(), 8u);  // x = 0 to 56; the line at 64 lies past the frame
    EXPECT_EQ(Differences(*frame, *plain, {0, 0, 64, 64}), 0);
}
