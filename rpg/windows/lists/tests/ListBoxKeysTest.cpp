/*
 * Sends key codes straight to a list box of six names and checks the selection, the pending search
 * text, the error sound and the notices its parent counts. Letters build up a search that lives on
 * between keys until a pause of two seconds, while navigation keys move by rows and drop it. Frame
 * lets that time pass, so the tests call it wherever the age of the search matters.
 */
#include "rpg/windows/lists/ListBox.h"
#include "rpg/windows/lists/tests/ListTestSupport.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ListKeys : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        FillList(m_names, {"Axe", "Bow", "Crossbow", "Dagger", "Maps/North/Inn", "Maps/South"});
        m_list = new CJListBox(m_parent, &m_names, nullptr, 100, 0);
        m_parent->AddChildAtBack(m_list, 0, nullptr, 0, 0, 0);
        // Half of the six names fit, and these three rows are also the step of the page keys 7 and
        // 15.
        m_list->SetVisibleRows(3);
    }
    std::string Selected()
    {
        CStr text;
        m_list->GetSelectedText(text);
        return text.GetCString();
    }
    CJListBox*      m_list = nullptr;
};

TEST_F(ListKeys, TypeAheadSearchesTheTextTypedWithinTwoSeconds)
{
    EXPECT_TRUE(m_list->Key('b'));
    EXPECT_EQ(Selected(), "Bow");
    EXPECT_EQ(m_parent->changes, 1);
    Frame(100);
    m_list->Key('o');  // "bo": still Bow, no second notice
    EXPECT_EQ(Selected(), "Bow");
    EXPECT_EQ(m_parent->changes, 1);
    m_list->Key('w');
    EXPECT_EQ(m_list->GetSearchText().GetCString(), std::string("bow"));
    Frame(2100);
    m_list->Key('d');  // a new search after the pause
    EXPECT_EQ(Selected(), "Dagger");
    EXPECT_EQ(m_parent->changes, 2);
}

TEST_F(ListKeys, AMissIsTakenBackWithTheErrorSoundUnlessItWasTheFirstCharacter)
{
    m_list->Key('z');
    EXPECT_EQ(m_list->GetSearchText().GetCString(), std::string("z"));
    EXPECT_TRUE(TakeSounds().empty());
    // Takes back the kept "z"; otherwise "d" would extend it to "zd" and miss as well.
    m_list->Key(8);
    m_list->Key('d');
    m_list->Key('q');
    EXPECT_EQ(m_list->GetSearchText().GetCString(), std::string("d"));
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Player Error.wav"});
    m_list->Key(8);  // empties the search: the first leaf begins with ""
    EXPECT_EQ(Selected(), "Axe");
    EXPECT_FALSE(m_list->Key(8));  // nothing left to take back
}

TEST_F(ListKeys, ContainedTextsTabAndPathCompletionFindLaterEntries)
{
    // No name begins with "o", so the search falls back to names that contain it.
    m_list->Key('o');
    m_list->Key('w');  // "ow": contained in Bow first
    EXPECT_EQ(Selected(), "Bow");
    EXPECT_EQ(m_list->GetMatchPosition(), 1);
    EXPECT_TRUE(m_list->Key(9));  // Tab: the next entry containing it
    EXPECT_EQ(Selected(), "Crossbow");
    // The two Maps entries contain "o" but not "ow", so nothing after Crossbow matches.
    EXPECT_TRUE(m_list->Key(9));  // wraps to the start once
    EXPECT_EQ(Selected(), "Bow");

    Frame(2100);
    m_list->Key('m');
    EXPECT_EQ(Selected(), "Maps/North/Inn");
    m_list->Key('/');  // completes the search up to the next level
    EXPECT_EQ(m_list->GetSearchText().GetCString(), std::string("Maps/"));
    Frame(2100);
    // Key 5 goes to the first row and drops the search text, so the Tab below is refused.
    m_list->Key(5);
    EXPECT_FALSE(m_list->Key(9));  // no search text
}

TEST_F(ListKeys, NavigationKeysMoveAndClearTheSearch)
{
    struct Case {
        std::int32_t from;
        std::uint32_t key;
        std::int32_t to;
    };
    // Moves stop at the ends instead of wrapping: a page down from row 4 would reach 7 and gives
    // 5, a page up from row 1 gives 0.
    const Case cases[] = {{-1, 10, 0}, {0, 6, 0}, {5, 10, 5}, {2, 5, 0}, {1, 14, 5}, {4, 7, 1}, {1, 7, 0},
                          {0, 15, 3}, {4, 15, 5}};
    for (const Case& c : cases) {
        m_list->SelectIndex(c.from, true);
        m_list->Key('z');  // matches nothing, stays as the search text
        EXPECT_TRUE(m_list->Key(c.key));
        EXPECT_EQ(m_list->GetSelectedIndex(), c.to) << c.from << " key " << c.key;
        EXPECT_TRUE(m_list->GetSearchText().IsEmpty());
    }
}

TEST_F(ListKeys, NavigationOverDisabledItemsClearsTheSelection)
{
    CTreeSource tree({{"root", -1}, {"a", 0}, {"b", 0}, {"c", 0}});
    tree.disabled = true;
    // The root is left out of the rows, and it is the one item the source still reports as
    // enabled.
    m_list->Load(&tree, nullptr, false);
    m_list->Key(10);
    EXPECT_EQ(m_list->GetSelectedIndex(), -1);
    m_list->Key(14);
    EXPECT_EQ(m_list->GetSelectedIndex(), -1);
}

} // namespace
