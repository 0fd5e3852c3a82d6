/*
 * Checks the credits parser, the scroll with its fade and restart, and the control and window
 * built on them. The list tests choose the clock values they pass in and measure the pixels of an
 * off-screen frame, so they need not wait for the scroll. The control and window tests work on
 * files: Write puts them under Data, and they are then opened by their bare names.
 */
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/credits/CreditsControl.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include "platform/win32/system/Clock.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class Credits : public ToolkitTest {
protected:
    static void Write(const char* path, const char* text)
    {
        // An output stream does not create folders, so the parent folder has to exist first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps the line ends as given. The unnamed stream closes at the end of the
        // statement, so the file is complete when Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The brightest pixel of the rows [top, bottom) of a 16-bit frame.
    static std::uint32_t Brightest(const CFrame& frame, std::int32_t top, std::int32_t bottom)
    {
        std::uint32_t best = 0;
        // Rows outside the frame are left out, so a line partly above the top can be measured too.
        // Without rows the answer is 0, the same as for black.
        for (std::int32_t y = std::max(top, 0); y < bottom && y < static_cast<std::int32_t>(frame.GetHeight()); ++y)
            for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x) {
                CColor c;
                frame.GetPixelColor(x, y, &c);
                best = std::max<std::uint32_t>(best, c.GetRed() + c.GetGreen() + c.GetBlue());
            }
        return best;
    }
};

TEST_F(Credits, LinesAreParsedByTheirForm)
{
    CJCreditsList list(m_font.get());
    // Six lines, of which the "//" line is dropped, leave the five expected. The last one has no
    // line end and still counts.
    const std::string text = "// skipped\r\nProducer~Ann\r\n\r\nFRAME:No Such Picture\r\n_Design\r\n~Alone";
    list.Parse(text.data(), text.size(), GetTickCount());
    const std::int32_t point = m_font->GetPointSize();
    ASSERT_EQ(list.GetLines().size(), 5u);
    const char* const expected[] = {"Producer~Ann", "", "No Such Picture", "_Design", "~Alone"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(list.GetLines()[i].text.GetCString(), expected[i]);
        EXPECT_EQ(list.GetLines()[i].height, point);
        EXPECT_EQ(list.GetLines()[i].picture, nullptr);
    }

    // Two columns meet at the centre; a leading '~' is plain centred text.
    auto frame = MakeTarget(200, 60);
    const std::string columns = "Lead~Ann";
    list.Parse(columns.data(), columns.size(), GetTickCount());
    // At the start the line's bottom is at 60. After 1000 ms it has risen 20 pixels to 40, above
    // the lower fade zone, which begins at 52.5.
    list.Draw(*frame, 200, 60, GetTickCount() + 1000);  // risen to the middle
    const Ink ink = InkOf(*frame);
    EXPECT_GE(ink.left, 100 - m_font->GetTextWidth("Lead", -1));  // "Lead" ends at the centre
    // The ink may start up to two pixels inside the measured width; the right edge below has the
    // same allowance.
    EXPECT_LT(ink.left, 100 - m_font->GetTextWidth("Lead", -1) + 3);
    EXPECT_LE(ink.right, 100 + m_font->GetTextWidth("~Ann", -1));  // "~Ann" starts there
    EXPECT_GT(ink.right, 100 + m_font->GetTextWidth("~Ann", -1) - 3);
}

TEST_F(Credits, ScrollFadesInTheTopEighthAndStartsAgainAfterTheLastLine)
{
    CJCreditsList list(m_font.get());
    const std::string text = "ABC\nABC";
    const std::uint32_t start = GetTickCount();
    list.Parse(text.data(), text.size(), start);
    const std::int32_t line = m_font->GetPointSize();
    const std::int32_t height = 160;  // an eighth of 20 pixels
    // The first line begins fully risen above the bottom edge.
    EXPECT_EQ(start - list.GetStartTime(), static_cast<std::uint32_t>(std::lround(line / 0.02f)));

    struct Case {
        std::int32_t firstLineY;
        bool         faded;
    };
    std::uint32_t brightness[2] = {};
    // A top at 80 lies outside the upper fade zone, while a top at 10 gives an opacity of 10 / 20
    // = 0.5.
    for (const Case c : {Case{80, false}, Case{10, true}}) {
        auto frame = MakeTarget(100, height);
        // The scroll's formula turned round: for a top at 80 the line has to rise 160 - 80 = 80
        // pixels, which takes 4000 ms.
        const std::uint32_t now = list.GetStartTime() + static_cast<std::uint32_t>((height - c.firstLineY) / 0.02f);
        list.Draw(*frame, 100, height, now);
        // The bool serves as the index: 0 holds the full brightness and 1 the faded one.
        brightness[c.faded] = Brightest(*frame, c.firstLineY, c.firstLineY + line);
    }
    EXPECT_GT(brightness[0], 0u);
    EXPECT_LT(brightness[1], brightness[0]);  // half way through the top eighth

    // Once the last line's bottom has passed the top, the first line comes from the bottom again.
    auto frame = MakeTarget(100, height);
    // A rise of the height, both lines and one more pixel puts the last bottom at -1, the first
    // value at which Draw restarts.
    const std::uint32_t gone = list.GetStartTime() + static_cast<std::uint32_t>((height + 2 * line + 1) / 0.02f);
    list.Draw(*frame, 100, height, gone);
    // Draw has moved the start time, so this reads the new one, dated back from gone as after
    // Parse.
    EXPECT_EQ(gone - list.GetStartTime(), static_cast<std::uint32_t>(std::lround(line / 0.02f)));
}

TEST_F(Credits, AMissingOrEmptyFileDrawsNothing)
{
    Write("Data/Empty.txt", "");
    // The first name has no file and the second a file of zero bytes; Load gives up on both before
    // it parses anything.
    for (const char* name : {"Missing.txt", "Empty.txt"}) {
        // Unframed, because a bevel or a background fill would leave ink of its own.
        auto* credits = new CJCreditsControl(m_screen, false, name);
        m_screen->AddChildAtTop(credits, 0, nullptr, 0, 0, kPlaceNoGrow);
        EXPECT_TRUE(credits->GetList().GetLines().empty());
        m_screenFrame->Clear();
        m_screen->DrawToScreen();
        EXPECT_EQ(InkOf(*m_screenFrame), Ink{}) << name;
        credits->Destroy();
    }
}

TEST_F(Credits, TheCreditsWindowScrollsAFileAndDoneClosesIt)
{
    Write("Data/Credits.txt", "_Team\nAnn~Code\n");
    auto* window = new CJCreditsWindow(m_screen, "Credits.txt");
    m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_STREQ(window->GetCaptionText(), "Credits");
    EXPECT_EQ(window->GetCredits()->GetList().GetLines().size(), 2u);
    const std::int32_t q = window->GetCredits()->GetFontUnit();
    EXPECT_EQ(window->GetCredits()->GetWidth(), 320 * q);
    // DONE was added after the credits control but has been brought to the front, which makes it
    // the first child.
    EXPECT_EQ(window->GetFirstChild(), window->GetDoneButton());
    m_screen->BringChildToFront(window);
    Frame(2000);
    m_screen->DrawToScreen();
    Type(27);  // Escape presses DONE
    // DONE asks for a close rather than removing the window at once, so frames are run before the
    // window is looked up.
    Frame();
    Frame();
    EXPECT_EQ(m_screen->FindChildByName(CStr("Credits")), nullptr);
}

} // namespace
