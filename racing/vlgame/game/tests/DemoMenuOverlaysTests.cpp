// What lies over what on the demo's menus, played by a session script alone at the keyboard and
// looked at in the pictures shown: the save list's button hints at the bottom corners stand clear
// of the side bands that frame the list, and the list's rows fade under the name keyboard; the
// question that the pause menu asks before quitting stands alone, without the pause page's rows
// showing through it, and "No" brings the page back. Every picture equals its kept one.

#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/SessionScriptTestSupport.h"

#include <cstdlib>
#include <string>

namespace {

// A region of a picture, right and bottom edges excluded.
struct Region {
    int left, top, right, bottom;
};

// The pixels of `region` that are nearly white in every channel: the ink of the hints and of
// the popups' rows, which nothing else on these screens draws.
int InkPixels(const Picture& picture, const Region& region)
{
    int ink = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
            const std::uint32_t c = picture.At(x, y);
            ink += (c >> 16 & 255) >= 0xD0 && (c >> 8 & 255) >= 0xD0 && (c & 255) >= 0xD0 ? 1 : 0;
        }
    return ink;
}

// The pixels of `region` in the save list's pale blue of its rows (0x8CADD9, within 24 a channel).
int RowPixels(const Picture& picture, const Region& region)
{
    int row = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
            const std::uint32_t c = picture.At(x, y);
            row += std::abs(int(c >> 16 & 255) - 0x8C) < 24 && std::abs(int(c >> 8 & 255) - 0xAD) < 24 &&
                           std::abs(int(c & 255) - 0xD9) < 24
                       ? 1
                       : 0;
        }
    return row;
}

// The save list's rows above the name keyboard's box, under its first row.
constexpr Region kRowsAboveTheKeyboard = {100, 140, 420, 245};

// The row of the hints along the bottom, under the outer 49 pixels of each side: where the left
// hint begins and the right one ends.
constexpr Region kLeftHintStart = {15, 450, 64, 476};
constexpr Region kRightHintEnd = {576, 450, 625, 476};

// The keys up to the name keyboard with "ABC" typed, as a person at the keyboard plays them; the
// save list takes its Enter once its hints have faded in. The pictures of the list and of the
// keyboard are taken at `savesShot` and `nameShot` (no picture for a null name).
void UpToTheNameKeyboard(SessionScript& script, const char* savesShot, const char* nameShot)
{
    script.At(90).Tap("Enter");
    if (savesShot)
        script.At(560).Screenshot(savesShot);
    script.At(560).Tap("Enter");
    script.At(690).TypeShifted("ABC", 30);
    if (nameShot)
        script.At(860).Screenshot(nameShot);
}

class DemoMenuOverlays : public DemoFrontEndPictureFolder {};

TEST_F(DemoMenuOverlays, TheSaveListsHintsStandClearOfItsSideBandsAndItsRowsFadeUnderTheNameKeyboard)
{
    SessionScript script(folder);
    UpToTheNameKeyboard(script, "overlay_saves", "overlay_name");
    script.After(10).Close();
    ASSERT_TRUE(LoadHeadlessScript(script.Text(), nullptr));
    EXPECT_EQ(Main(), 0);

    for (const char* name : {"overlay_saves", "overlay_name"}) {
        SCOPED_TRACE(name);
        const Picture shot = ReadScreenshotFile(script.ShotPath(name).string());
        ASSERT_FALSE(shot.pixels.empty()) << console;
        EXPECT_GT(InkPixels(shot, kLeftHintStart), 40) << "the left hint's first letters are covered";
        EXPECT_GT(InkPixels(shot, kRightHintEnd), 40) << "the right hint's last letters are covered";
    }
    // Under the name keyboard the rows fade nearly away: a tenth of their pixels or less keep their colour.
    const int rowsShown = RowPixels(ReadScreenshotFile(script.ShotPath("overlay_saves").string()), kRowsAboveTheKeyboard);
    const int rowsUnderTheKeyboard = RowPixels(ReadScreenshotFile(script.ShotPath("overlay_name").string()), kRowsAboveTheKeyboard);
    EXPECT_GT(rowsShown, 500);
    EXPECT_LE(rowsUnderTheKeyboard * 10, rowsShown) << "the rows draw through the name keyboard at full strength";
    EXPECT_EQ(script.ShotsDifferingFromKept(), "");
}

// The pause page's rows below the question's panel, which holds two rows under its title: where
// "Audio", "Change car", "Exit to the menus" and "Quit" stand on the page.
constexpr Region kPageRowsBelowTheQuestion = {166, 286, 474, 372};

TEST_F(DemoMenuOverlays, ThePauseMenusQuestionStandsAloneAndNoBringsThePageBack)
{
    SessionScript script(folder);
    UpToTheNameKeyboard(script, nullptr, nullptr);
    script.At(870).Tap("Enter");             // the name
    script.At(1175).Tap("Enter");            // the main menu's race
    script.At(1500).Tap("Esc");              // the pause page
    script.At(1560).Tap("Up");               // from "Continue" round to "Quit"
    script.At(1580).Screenshot("overlay_page").Tap("Enter");
    script.At(1640).Screenshot("overlay_question").Tap("Down");   // to "No"
    script.At(1660).Tap("Enter");
    script.At(1720).Screenshot("overlay_page_again");
    script.After(10).Close();
    ASSERT_TRUE(LoadHeadlessScript(script.Text(), nullptr));
    EXPECT_EQ(Main(), 0);

    const Picture page = ReadScreenshotFile(script.ShotPath("overlay_page").string());
    const Picture question = ReadScreenshotFile(script.ShotPath("overlay_question").string());
    const Picture pageAgain = ReadScreenshotFile(script.ShotPath("overlay_page_again").string());
    ASSERT_FALSE(page.pixels.empty() || question.pixels.empty() || pageAgain.pixels.empty()) << console;
    ASSERT_GT(InkPixels(page, kPageRowsBelowTheQuestion), 200) << "the pause page shows no rows there";
    EXPECT_LT(InkPixels(question, kPageRowsBelowTheQuestion), 20) << "the page's rows show beside the question";
    EXPECT_EQ(InkPixels(pageAgain, kPageRowsBelowTheQuestion), InkPixels(page, kPageRowsBelowTheQuestion));
    EXPECT_EQ(script.ShotsDifferingFromKept(), "");
}

} // namespace
