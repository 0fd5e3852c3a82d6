// The item list's row layout: buttons placed 6 pixels apart, the row as tall as its tallest
// button, and the three merge thresholds of two neighbouring rows on the list's 335 usable pixels
// (70 % whatever the counts, 80 % for rows of at most two buttons, the whole width for single
// buttons); also how a quantity is written under an item.
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/InventoryItemButton.h"
#include "rpg/screens/inventory/InventoryItemRow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t kUsable = CCharacterInventoryWindow::kUsableWidth;

// A row of buttons of the widths, with indexes from `first` on.
CInventoryItemRow Row(const std::vector<std::int32_t>& widths, std::int32_t first = 0)
{
    CInventoryItemRow row;
    for (std::int32_t width : widths) row.Append(first++, width, 20);
    return row;
}

TEST(InventoryItemRow, PlacesButtonsSixPixelsApartAndTakesTheTallestHeight)
{
    CInventoryItemRow row;
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_EQ(row.Append(4, 50, 30), 6);
    EXPECT_EQ(row.Append(5, 60, 40), 62);
    EXPECT_EQ(row.Append(6, 50, 10), 128);
    EXPECT_EQ(row.GetFirst(), 4);
    EXPECT_EQ(row.GetLast(), 6);
    EXPECT_EQ(row.GetCount(), 3);
    EXPECT_EQ(row.GetHeight(), 40);
    EXPECT_EQ(row.GetWidth(), 178);
}

TEST(InventoryItemRow, MergesAtSeventyEightyAndOneHundredPercent)
{
    // 70 % of 335 is 234.5, taken to 235; 80 % is 268. Widths below are button widths; a row's
    // width adds 6 per button, and merging adds 6 more.
    struct Case {
        std::vector<std::int32_t> a, b;
        bool                      merges;
    } const cases[] = {
        {{50, 50, 50}, {50}, true},          // 168 + 56 + 6 = 230: under 70 % with three buttons
        {{50, 50, 50}, {60}, false},         // 240: over 70 %, three buttons
        {{100, 44}, {100}, true},            // 268: at 80 % with at most two buttons
        {{100, 45}, {100}, false},           // 269: over 80 %
        {{160}, {160}, false},               // 166 + 166 + 6 = 338: past the whole width
        {{158}, {159}, true},                // 164 + 165 + 6 = 335: the whole width, single buttons
        {{150, 10}, {150}, false},           // 334 but two buttons in a row: over 80 %
        {{}, {300}, true},                   // 312: an empty row passes every count test
    };
    for (const Case& c : cases) {
        const CInventoryItemRow a = Row(c.a), b = Row(c.b, 10);
        EXPECT_EQ(a.CanMerge(b, kUsable), c.merges)
            << a.GetWidth() << " + " << b.GetWidth();
    }
}

TEST(InventoryItemButton, WritesTheQuantityAsANumberTheInfinitySignOrNothing)
{
    EXPECT_EQ(std::string(CInventoryItemButton::QuantityText(0).GetCString()), "");
    EXPECT_EQ(std::string(CInventoryItemButton::QuantityText(-1).GetCString()), "\xE2\x88\x9E");
    EXPECT_EQ(std::string(CInventoryItemButton::QuantityText(12).GetCString()), "12");
}

}  // namespace
