#include "rpg/screens/hud/log/ScrollingMessageList.h"

#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The test font advances 10 pixels a character at 10 points and 12 at 12 points.
class ScrollingMessages : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        std::filesystem::create_directories("Data/Resources/Fonts");
        std::ofstream("Data/Resources/Fonts/Courier.FONT.TXT") << "CFont\n{\nPoint Size=10\n}\n";
        std::ofstream("Data/Resources/Fonts/Tall.FONT.TXT") << "CFont\n{\nPoint Size=12\n}\n";
        GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
        m_courier = GetFontList()->FindIndexByName("Courier", 0);
        m_tall = GetFontList()->FindIndexByName("Tall", 0);
    }
    void TearDown() override
    {
        GetFontList()->UnloadAll();
        FontTest::TearDown();
    }
    static std::vector<std::string> Lines(const CScrollingMessageList& list)
    {
        std::vector<std::string> lines;
        for (std::uint32_t i = 0; i < list.GetCount(); ++i) lines.emplace_back(list.GetText(i));
        return lines;
    }

    std::uint32_t m_courier = 0, m_tall = 0;
};

TEST_F(ScrollingMessages, MessagesAreCutAtWordsIntoLinesAndBoundedByTheList)
{
    // Left offset 0 and margin 5: a width of 110 leaves 100 pixels, ten characters.
    struct Case {
        const char*              text;
        std::int32_t             width;
        std::uint32_t            linesBefore;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"aaaaa bbbbb   ccccc", 110, 0, {"aaaaa", "bbbbb", "ccccc"}},
        {"", 110, 0, {}},
        {"aaaaa", 15, 0, {}},  // not one character fits: the message is dropped, the add ends
        {"aaaaa bbbbb ccccc", 110, 23, {"aaaaa", "bbbbb"}},
        {"aaaaa", 110, 25, {}},
    };
    for (const Case& c : cases) {
        CScrollingMessageList list(0, 5, 10);
        for (std::uint32_t i = 0; i < c.linesBefore; ++i) list.Add("x", m_courier, 110);
        list.Add(c.text, m_courier, c.width);
        const std::vector<std::string> lines = Lines(list);
        const std::vector<std::string> added(lines.begin() + c.linesBefore, lines.end());
        EXPECT_EQ(added, c.added) << c.text << " at " << c.width;
    }
}

TEST_F(ScrollingMessages, TheSessionsMessagesUseTheFirstNumberedFont)
{
    CScrollingMessageList list(396, 5, 10);
    list.AddWithFontNumber("File Not found", 0, 800);
    list.AddWithFontNumber("Demo2", 9, 800);  // an unknown number: the list's first font
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"File Not found", "Demo2"}));
}

TEST_F(ScrollingMessages, LinesRiseOneAfterAnotherAndGoAfterTenSeconds)
{
    CScrollingMessageList list(0, 0, 10);
    list.Add("aaaa bbbb", m_tall, 70);  // 12-point characters, five to a line: two lines
    ASSERT_EQ(list.GetCount(), 2u);
    list.Update(1.8f);  // the first has risen 12 pixels, one short of its height plus one
    EXPECT_FLOAT_EQ(list.GetTime(0), 1.8f);
    EXPECT_EQ(list.GetTime(1), 0.0f);
    list.Update(0.1f);  // 13 pixels at 1.9 s: the second starts in this step
    EXPECT_FLOAT_EQ(list.GetTime(1), 0.1f);

    list.Update(8.2f);  // the first passes 10 s and goes; the second moves up and still advances
    EXPECT_EQ(Lines(list), std::vector<std::string>{"bbbb"});
    EXPECT_NEAR(list.GetTime(0), 8.3f, 1e-4f);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);

    CScrollingMessageList single(0, 0, 10);
    single.Add("aaaa", m_tall, 70);
    single.Update(10.0f);  // exactly 10 s old: still there, at opacity 0
    EXPECT_EQ(single.GetCount(), 1u);
    single.Update(0.01f);
    EXPECT_EQ(single.GetCount(), 0u);
}

TEST(ScrollingLineOpacity, LinesFadeInAndOutOverHalfASecond)
{
    const struct {
        float time, opacity;
    } cases[] = {{0.25f, 0.5f}, {0.5f, 1.0f}, {5.0f, 1.0f}, {9.75f, 0.5f}, {10.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GetScrollingLineOpacity(c.time), c.opacity) << c.time;
}

} // namespace
