// The quest log: which quests each page lists, how far apart they stand, states skipped when the
// quest no longer has them, and the option buttons that switch the pages.
#include "rpg/screens/character/QuestLogWindow.h"

#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/controls/OptionButton.h"
#include "rpg/windows/controls/TabControl.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A page that tells how tall it found its list.
class CMeasuredPage : public CQuestLogPage {
public:
    using CQuestLogPage::CQuestLogPage;
    // Gives 0 while the page has no scroll; otherwise the full height of the content, not just the
    // part that fits the page.
    std::int32_t ListHeight() const { return m_pScroll ? m_pScroll->virtualHeight : 0; }
};

// Builds a quest's text with the given number of states, identified as S0, S1 and so on. A null
// parent leaves out the "Sub-Quest of" line, which makes the quest unrelated to the others.
std::string Quest(const char* parent, int states)
{
    std::string body = "Name=Quest\nStates=Array\n{\n";
    for (int i = 0; i < states; ++i)
        body += "State=CQuestStateDefinition\n{\nText=Entry\nDebug/ID=S" + std::to_string(i) + "\n}\n";
    body += "}\n";
    if (parent) body += std::string("Sub-Quest of=") + parent + "\n";
    return "CQuestDefinition\n{\n" + body + "}\n";
}

class QuestLogWindowTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Child and Sibling both belong to Parent; A First and Other stand alone. Only Parent and
        // Child have states, numbered 0 and 1.
        const std::pair<const char*, std::string> quests[] = {
            {"A First", Quest(nullptr, 0)}, {"Parent", Quest(nullptr, 2)}, {"Child", Quest("Parent", 2)},
            {"Sibling", Quest("Parent", 0)}, {"Other", Quest(nullptr, 0)},
        };
        for (const auto& [name, text] : quests) {
            std::filesystem::create_directories("Data/Resources/Quests");
            std::ofstream(std::string("Data/Resources/Quests/") + name + ".Quest.txt") << text;
        }
        // The files have to exist before this call, which points the quest list at their folder.
        GetQuestList().SetFolder("Quests", "Resources", 0);
    }
    void TearDown() override
    {
        // The statuses refer to quests by name, so the progress is cleared before the quest list
        // is set again.
        GetClientQuestStatusManager().ResetToDefaults();
        GetQuestList().SetFolder("Quests", "Resources", 0);
        ToolkitTest::TearDown();
    }
    // The client's progress: statuses in order, each "quest code states...".
    static void SetProgress(const std::string& statuses)
    {
        // The assert leaves only this helper; the calling test runs on after a failed load.
        ASSERT_TRUE(LoadText(GetClientQuestStatusManager(),
                             "CQuestStatusManager\n{\nActive States=Array\n{\n" + statuses + "}\n}\n"));
    }
    // The states are ready-made "State=n" lines, each with its line break, where n counts the
    // quest's states from 0.
    static std::string Status(const char* quest, const char* code, const std::string& states = "")
    {
        return std::string("Quest=CQuestStatus\n{\nQuest=") + quest + "\nStatus Code=" + code +
               "\nActive States=Array\n{\n" + states + "}\n}\n";
    }
    // The height of the list the page draws.
    std::int32_t ListHeight(std::uint32_t code)
    {
        // A new page is drawn for each question, and the height is read after the draw. Code 0
        // lists active quests, 1 failed and 2 completed ones.
        CMeasuredPage page(nullptr, code);
        page.SetFont(m_font.get());
        auto frame = MakeTarget(400, 400);
        COffsetClippedProxyFrame proxy(frame.get());
        page.Draw(proxy);
        return page.ListHeight();
    }
};

TEST_F(QuestLogWindowTest, RelatedQuestsStandCloseAndUnrelatedOnesApart)
{
    const std::int32_t line = m_font->GetLineHeight();
    // What the list measures with no quest in it, as the check of the completed page confirms.
    const std::int32_t top = CJWindow(nullptr, "").GetMargin() + 6;

    SetProgress(Status("Parent", "Active", "State=1\nState=0\n") + Status("Child", "Active", "State=0\n") +
                Status("Sibling", "Active") + Status("Other", "Active") + Status("A First", "Failed"));
    // Parent and its two states; Child 2 below with one state; Sibling 2 below; Other 10 below.
    EXPECT_EQ(ListHeight(0), top + (line + 1 + 2 * line) + (2 + line + 1 + line) + (2 + line) + (10 + line));
    // A quest's title is followed by a gap of 1 only if states come below it. With a line of 10,
    // the active page above adds 31 + 23 + 12 + 20 = 86 to top.
    EXPECT_EQ(ListHeight(1), top + line) << "the failed page lists only the failed quest";
    EXPECT_EQ(ListHeight(2), top) << "nothing completed";

    // A saved state the quest no longer has is skipped.
    SetProgress(Status("Child", "Compleated", "State=0\nState=7\n"));
    // Child has states 0 and 1, so 7 adds no line. As the first quest listed it also gets no gap
    // above.
    EXPECT_EQ(ListHeight(2), top + line + 1 + line);
}

TEST_F(QuestLogWindowTest, TheOptionButtonsSwitchThePages)
{
    auto* window = new CQuestLogWindow(m_screen);
    m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_EQ(CQuestLogWindow::GetOpen(), window);
    // The cast is unchecked, so these names must belong to option buttons.
    auto* failed = static_cast<CJOptionButton*>(window->FindChildByName(CStr("Failed")));
    auto* active = static_cast<CJOptionButton*>(window->FindChildByName(CStr("Active")));
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->IsPressedState());
    failed->Click();
    // The tab's number is not the status code: failed quests have code 1 in the test above, but
    // their tab is 2.
    EXPECT_EQ(window->GetPages().GetSelectedPage(), 2u);
    EXPECT_TRUE(failed->IsPressedState());
    EXPECT_FALSE(active->IsPressedState()) << "pressing one releases the others";
    window->Destroy();
    // The closed window is looked for only after a frame has run following Destroy. The window and
    // button pointers must not be used any more.
    Frame();
    EXPECT_EQ(CQuestLogWindow::GetOpen(), nullptr);
}

}  // namespace
