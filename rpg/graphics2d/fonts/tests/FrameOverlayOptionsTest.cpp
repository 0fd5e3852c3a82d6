/*
 * Tests an overlay set from its text file to the pixels it draws. SetUp writes two font
 * descriptions and one set that refers to them, then points the global font and overlay lists at
 * those folders. Each test fetches the set by name, draws it into a fresh frame and compares ink
 * bounds with positions worked out from the test font's metrics.
 */
#include "rpg/graphics2d/fonts/FrameOverlayOptions.h"

#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"

#include <fstream>

namespace {

class FrameOverlays : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        std::filesystem::create_directories("Data/Resources/Fonts");
        std::ofstream("Data/Resources/Fonts/Small.FONT.TXT") << "CFont\r\n{\r\n\tPoint Size=10\r\n}\r\n";
        std::ofstream("Data/Resources/Fonts/Big.FONT.TXT") << "CFont\r\n{\r\n\tPoint Size=20\r\n}\r\n";
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before a list is pointed at their folder.
        GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
        // The set's own font is Big, and only the first overlay overrides it, with Small, so one
        // drawing covers both cases.
        std::ofstream("Data/Resources/Help.FOO")
            << "CFrameOverlayOptions\r\n{\r\n\tText Font=Fonts/Big\r\n\tText Overlays=Array\r\n\t{\r\n"
               "\t\tItem Count=2\r\n"
               "\t\tArray Item=CFrameOverlayTextOverlay\r\n\t\t{\r\n"
               "\t\t\tText String=AAAAAAAA AAAAAAAA AAAAAAAA\r\n\t\t\tText Font=Fonts/Small\r\n\t\t\tText Bounds Left=10,5\r\n"
               "\t\t\tText Bounds Width=100\r\n\t\t\tPixels Between Lines=3\r\n"
               "\t\t\tJustification=Justify Center\r\n\t\t}\r\n"
               "\t\tArray Item=CFrameOverlayTextOverlay\r\n\t\t{\r\n"
               "\t\t\tText String=AA NAME\r\n\t\t\tText Bounds Left=10,50\r\n\t\t}\r\n"
               "\t}\r\n}\r\n";
        GetFrameOverlayOptionsList()->SetFolder("Frame Overlay Options", "Resources", 0);
    }
    void TearDown() override
    {
        GetFrameOverlayOptionsList()->UnloadAll();
        GetFontList()->UnloadAll();
        FontTest::TearDown();
    }

    static CFrameOverlayOptions* Help()
    {
        CFrameOverlayOptionsList* list = GetFrameOverlayOptionsList();
        return list->GetAt(list->FindIndexByName("Help", 0));
    }
};

TEST_F(FrameOverlays, OnlyTheFirstLineOfAParagraphTakesTheJustification)
{
    CFrameOverlayOptions* help = Help();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->GetOverlayCount(), 2u);
    auto frame = MakeTarget(300, 100);
    help->Draw(frame.get(), nullptr);
    // Its own font (10 points): the first line centred on 10 + 100 / 2, the next two at x = 10.
    EXPECT_EQ(InkOfRows(*frame, 5, 12), (Ink{21, 5, 99, 12}));
    // Lines step by 7 pixels of height plus 3 of spacing, giving 5, 15 and 25. Eight letters from
    // x = 10 ink columns 11 to 89.
    EXPECT_EQ(InkOfRows(*frame, 15, 22), (Ink{11, 15, 89, 22}));
    EXPECT_EQ(InkOfRows(*frame, 25, 32), (Ink{11, 25, 89, 32}));
    EXPECT_EQ(InkOfRows(*frame, 32, 49), Ink{});
    // The second overlay names no font and takes the set's (20 points: 20-pixel letters, 14
    // rows of ink ending on the baseline at y + the line height 13).
    const Ink second = InkOfRows(*frame, 40, 100);
    // The baseline is at 50 + 13 = 63, and 14 rows of ink above it start at 49.
    EXPECT_EQ(second.top, 49);
    EXPECT_EQ(second.bottom, 63);
    // Seven characters of 20 pixels, less the 2 blank columns right of the last letter.
    EXPECT_EQ(second.right, 10 + 7 * 20 - 2);
}

TEST_F(FrameOverlays, ReplacementsChangeOnlyTheDrawnCopy)
{
    CFrameOverlayOptions* help = Help();
    ASSERT_NE(help, nullptr);
    const std::vector<SOverlayReplacement> names{{CStr("NAME"), CStr("Bo")}};
    auto replaced = MakeTarget(300, 100);
    help->Draw(replaced.get(), &names);
    // "AA Bo" has five characters where "AA NAME" has seven; the second drawing below must show
    // seven again.
    EXPECT_EQ(InkOfRows(*replaced, 40, 100).right, 10 + 5 * 20 - 2);
    auto again = MakeTarget(300, 100);
    help->Draw(again.get(), nullptr);
    EXPECT_EQ(InkOfRows(*again, 40, 100).right, 10 + 7 * 20 - 2);
}

}  // namespace
