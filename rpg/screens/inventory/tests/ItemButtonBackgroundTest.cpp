// The item buttons' backgrounds under a skinned theme: the picture behind an item tells one the
// character cannot use, an equipped one and a magic one apart, in that order of precedence; a
// plain item shows the theme's own button background. The picture lies between the border's
// filled inside and its edge, and under the item's own picture.
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/screens/inventory/InventoryItemButton.h"
#include "rpg/windows/themes/AlphaTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace {

const CColor kThemeGround(30, 26, 34, 255), kEdge(250, 250, 250, 255);
const CColor kCannotEquip(200, 0, 0, 255), kEquipped(0, 200, 0, 255), kMagic(0, 0, 200, 255);

// The colours match within the 16-bit screen's rounding.
bool Near(const CColor& a, const CColor& b)
{
    const auto close = [](int x, int y) { return x - y < 8 && y - x < 8; };
    return close(a.GetRed(), b.GetRed()) && close(a.GetGreen(), b.GetGreen()) && close(a.GetBlue(), b.GetBlue());
}

class ItemButtonBackground : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        ASSERT_TRUE(LoadText(m_Theme, Object("CJWindowAlphaTheme",
                                             "Options=CAlphaSkinData\n{\nButton Border=CClassicSkinBorder\n{\n"
                                             "Background Color=30,26,34,255\nTexture Margin=1\n"
                                             "Top Outer Color=250,250,250,255\nBottom Outer Color=250,250,250,255\n"
                                             "}\nSpace Around Text=0\n}\n")));
        PutHudPicture("Cannot Equip Item Background", 16, 16, 0, 0, kCannotEquip);
        PutHudPicture("Equiped Item Background", 16, 16, 0, 0, kEquipped);
        PutHudPicture("Magic Item Background", 16, 16, 0, 0, kMagic);
        GetFrameList().Refresh();
    }
    void TearDown() override
    {
        // Later tests in this process must not meet these pictures.
        std::filesystem::remove_all("Data/Cache/Resources");
        GetFrameList().Refresh();
        RolePlayingDataTest::TearDown();
    }
    // The colours of the button's corner pixel and of a pixel inside, drawn 40 x 30 on black.
    std::pair<CColor, CColor> Drawn(const std::string& itemLines)
    {
        CInventoryClientItem item;
        EXPECT_TRUE(LoadText(item, Object("CInventoryClientItem", itemLines)));
        CJWindow themed(nullptr, "");
        themed.SetTheme(&m_Theme);
        CInventoryItemButton button(&themed, item, true, false, nullptr);
        button.SetSize(40, 30);
        CFrame screen;
        screen.Create(40, 30, 16);
        const CColor black(0, 0, 0, 255);
        screen.Fill(&black);
        COffsetClippedProxyFrame proxy(&screen);
        button.Draw(proxy);
        CColor corner, inside;
        screen.GetPixelColor(0, 0, &corner);
        screen.GetPixelColor(20, 20, &inside);
        return {corner, inside};
    }

    CJWindowAlphaTheme m_Theme;
};

TEST_F(ItemButtonBackground, TheItemsStateChoosesThePictureBehindIt)
{
    const struct {
        const char*  state;
        const char*  lines;
        const CColor expected;
    } cases[] = {
        {"plain", "", kThemeGround},
        {"magic", "Is Magic=1\n", kMagic},
        {"equipped and magic", "Is Selected=1\nIs Magic=1\n", kEquipped},
        {"unusable, equipped and magic", "Requirements Are Met=0\nIs Selected=1\nIs Magic=1\n", kCannotEquip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const auto [corner, inside] = Drawn(c.lines);
        EXPECT_TRUE(Near(inside, c.expected)) << int(inside.GetRed()) << ',' << int(inside.GetGreen()) << ','
                                              << int(inside.GetBlue());
        EXPECT_TRUE(Near(corner, kEdge)) << "the border's edge lies over the picture";
    }
}

}  // namespace
