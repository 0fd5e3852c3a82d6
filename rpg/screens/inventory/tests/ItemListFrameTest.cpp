// The frame round the item list of the inventory and merchant windows: a skinned theme draws its
// list box border's edge round the list's rectangle (the list's own drawing shows inside); a
// theme without a skin draws nothing.
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/inventory/InventoryWindowParts.h"
#include "rpg/windows/base/Window.h"
#include "rpg/windows/themes/AlphaTheme.h"
#include "rpg/windows/themes/ClassicTheme.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The red channel of the pixel.
std::uint8_t RedAt(CFrame& frame, std::int32_t x, std::int32_t y)
{
    CColor colour;
    frame.GetPixelColor(x, y, &colour);
    return colour.GetRed();
}

TEST(ItemListFrame, ASkinnedThemeEdgesTheListsRectangleAndAPlainOneDrawsNothing)
{
    CJWindowAlphaTheme skinned;
    ASSERT_TRUE(LoadText(skinned, "CJWindowAlphaTheme\n{\nOptions=CAlphaSkinData\n{\n"
                                  "ListBox Border=CClassicSkinBorder\n{\nBackground Color=0,0,250,255\n"
                                  "Top Outer Color=250,0,0,255\nBottom Outer Color=250,0,0,255\n}\n}\n}\n"));
    CJWindowClassicTheme plain;
    const struct {
        const char* theme;
        CSkinTheme* object;
        bool        edged;
    } cases[] = {{"skinned", &skinned, true}, {"plain", &plain, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        CJWindow window(nullptr, "");
        window.SetTheme(c.object);
        window.SetRect(RECT{0, 0, 100, 80});
        auto* list = new CJWindow(&window, "");
        window.AddChildAtBack(list, 0, nullptr, 0, 0, kPlaceNoGrow);
        list->SetRect(RECT{20, 10, 70, 50});
        CFrame screen;
        screen.Create(100, 80, 16);
        const CColor black(0, 0, 0, 255);
        screen.Fill(&black);
        COffsetClippedProxyFrame proxy(&screen);
        DrawItemListFrame(window, proxy, *list);
        EXPECT_EQ(RedAt(screen, 20, 10) > 200, c.edged) << "the list's top left corner";
        EXPECT_EQ(RedAt(screen, 69, 49) > 200, c.edged) << "the list's bottom right corner";
        EXPECT_LT(RedAt(screen, 45, 30), 10) << "the list's inside is left to the list";
        EXPECT_LT(RedAt(screen, 10, 5), 10) << "nothing outside the list";
    }
}

}  // namespace
