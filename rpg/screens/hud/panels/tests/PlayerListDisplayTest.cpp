#include "rpg/screens/hud/panels/PlayerListDisplay.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/session/players/PlayerListClientData.h"
#include "rpg/session/players/PlayerListDisplayOptions.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using PlayerListDisplay = FontTest;

// Pure red, green, blue and white as the 16-bit screen holds them.
constexpr std::uint32_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

// The pixel values drawn within the rows [top, bottom).
std::set<std::uint32_t> ColoursOfRows(const CFrame& frame, std::int32_t top, std::int32_t bottom)
{
    std::set<std::uint32_t> colours;
    for (std::int32_t y = top; y < bottom; ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x)
            if (const std::uint32_t pixel = frame.GetPixel(x, y)) colours.insert(pixel);
    return colours;
}

TEST_F(PlayerListDisplay, EachPlayerTakesTwoLinesInItsColourAnEmptyRowKeepsItsColourAndAShortListDrawsWhite)
{
    CPlayerListDisplayOptions options;
    options.ResetToDefaults();
    const auto* colours = static_cast<const CArrayProperty*>(options.GetClassInfo()->FindProperty("Player Colors"));
    for (const CColor& colour : {CColor(255, 0, 0, 255), CColor(0, 255, 0, 255), CColor(0, 0, 255, 255)})
        *static_cast<CColor*>(colours->AppendElement(&options)) = colour;

    CPlayerListClientData players;
    players.ResetToDefaults();
    const struct {
        const char* name;  // null: no item
        const char* health;
    } rows[] = {{"Anna", "80"}, {nullptr, ""}, {"Cleo", "7"}, {"Dara", "1"}};
    for (const auto& row : rows) {
        CPlayerListClientDataItem* item = nullptr;
        if (row.name) {
            item = new CPlayerListClientDataItem;
            item->ResetToDefaults();
            item->SetPropertyFromText("Name", row.name, nullptr);
            item->SetPropertyFromText("Health", row.health, nullptr);
        }
        players.AddPlayer(item);
    }

    auto font = MakeFont(10.0f);
    auto frame = MakeTarget(200, 140);
    DrawPlayerListRows(*frame, *font, players, options);

    // Lines of 10 pixels from y 50: Anna and her health in red, the empty second row draws
    // nothing and Cleo is in the third colour; Dara, past the colours, is drawn in white.
    EXPECT_EQ(ColoursOfRows(*frame, 50, 70), std::set<std::uint32_t>{kRed});
    EXPECT_EQ(ColoursOfRows(*frame, 70, 90), std::set<std::uint32_t>{kBlue});
    EXPECT_EQ(ColoursOfRows(*frame, 90, 110), std::set<std::uint32_t>{kWhite});
    EXPECT_TRUE(ColoursOfRows(*frame, 110, 140).empty());
    EXPECT_TRUE(ColoursOfRows(*frame, 0, 50).empty());
    EXPECT_FALSE(ColoursOfRows(*frame, 0, 140).count(kGreen));
}

TEST_F(PlayerListDisplay, OutsideANetworkGameNothingIsDrawn)
{
    auto frame = MakeTarget();
    DrawPlayerList(*frame);
    EXPECT_EQ(InkOf(*frame), Ink{});
}

}  // namespace
