/*
 * Tests the classic theme's drawing and loading through a toolkit screen. Bevels are drawn into an
 * off-screen frame and checked by the area they ink, buttons are measured against the fixture
 * font, and the skin theme list scans folders written to disk for each case. The blit type and the
 * theme list are program-wide, so the tests also check or tidy the state they leave there.
 */
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/themes/Bevel.h"
#include "rpg/windows/themes/ClassicTheme.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class Themes : public ToolkitTest {};

TEST_F(Themes, BevelsDrawOneRingPerFontUnit)
{
    auto frame = MakeTarget(40, 40);
    COffsetClippedProxyFrame proxy(frame.get());
    DrawBevel(m_font.get(), proxy, RECT{0, 0, 40, 40}, true, kBevelAllEdges, true);
    // The ring count is a whole-number division, so a base height of 12 would give 2 rings, inking
    // columns 0 and 1 and leaving column 2 clear.
    const std::int32_t rings = m_font->GetBaseHeight() / 5;
    ASSERT_GT(rings, 0);
    EXPECT_EQ(InkOf(*frame), (Ink{0, 0, 40, 40}));
    EXPECT_EQ(frame->GetPixel(rings, 20), 0u);  // inside the rings
    EXPECT_NE(frame->GetPixel(rings - 1, 20), 0u);

    frame->Clear();
    auto tiny = MakeFont(4.0f);  // base height below 5: no ring at all
    ASSERT_LT(tiny->GetBaseHeight(), 5);
    DrawBevel(tiny.get(), proxy, RECT{0, 0, 40, 40}, false, kBevelAllEdges, false);
    EXPECT_EQ(InkOf(*frame), Ink{});
}

TEST_F(Themes, ClassicButtonsFitTheirCaptionAndKeepTheOpacity)
{
    auto* button = new CJButton(m_screen, "Caption");
    m_screen->AddChildAtBack(button, 0, nullptr, 0, 0, kPlaceNoGrow);
    const std::int32_t m = button->GetSmallSpacing();
    // Small spacing stands on both sides of the caption, plus 2 pixels in each dimension.
    EXPECT_EQ(button->GetWidth(), m_font->GetMultiLineTextWidth(CStr("Caption")) + 2 * m + 2);
    EXPECT_EQ(button->GetHeight(), m_font->GetLineHeight() + 2 * m + 2);

    CFrame picture;
    picture.Create(8, 8, 16);
    picture.Fill(&GetDefaultHighlightColour());
    button->SetPicture(&picture, false, false);
    button->SetEnabled(false);
    m_screen->DrawToScreen();
    // The normal blit type is shared by all drawing: an opacity left below 1 by the disabled
    // button's picture would fade whatever is drawn next.
    EXPECT_FLOAT_EQ(GetNormalBlitType()->GetOpacity(), 1.0f);
}

TEST_F(Themes, TheListLoadsSkinFilesOrFallsBackToPropertyFiles)
{
    // A folder of ".JWindowSkin" files, as the game sets it up, and one holding only older
    // ".property" files: each entry must load from the file the scan found.
    struct Case {
        const char* file;
        const char* folder;
        const char* entry;
    };
    const Case cases[] = {
        {"Data/Resources/Plain.JWindowSkin", "Resources", "Plain"},
        {"Data/Resources/Skin Themes/Plain.property", "Resources|Skin Themes", "Skin Themes/Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all("Data/Resources");
        std::filesystem::create_directories(std::filesystem::path(c.file).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // SetFolder looks for it.
        std::ofstream(c.file) << "CJWindowClassicTheme\n{\n}\n";
        CNamedResourceList<CSkinTheme>& list = GetSkinThemeList();
        list.SetFolder("Skin Themes", c.folder, 0);
        ASSERT_EQ(list.GetCount(), 1u);
        EXPECT_STREQ(list.GetItemName(0), c.entry);
        EXPECT_NE(list.GetAt(0), nullptr);
        // The list is global and the next case deletes these files, so the loaded theme is dropped
        // first.
        list.UnloadAll();
    }
}

} // namespace
