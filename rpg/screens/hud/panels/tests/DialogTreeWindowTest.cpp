// The dialogue window's contents: one button per offered reply (with the reply's icon left of it),
// "Continue" alone when nothing is offered, and the tree's portrait on the stat bar while the
// window is open.
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/screens/hud/panels/DialogTreeWindow.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/views/SequenceImageWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Stands between the tree's own fields and its nodes in the text that SetUp writes.
constexpr const char* kSeparator = "------------------------------------------------------------\n";

// Provides one dialogue tree with a single node and three replies, the two pictures it names, and
// a HUD parent with a stat bar, so that a test can open real dialogue windows.
class DialogTreeWindowTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // The screen depth is global, so the old value is kept for TearDown to restore. 16 bits
        // matches the pictures that PutFrame writes.
        m_savedDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);
        m_font = MakeFont(10.0f);
        GetToolkitState().defaultFont = m_font.get();
        for (const char* name : {"Smith Face", "Sword Icon"}) PutFrame(name);
        Put("Resources/Dialog Tree Display Options.txt", Object("CDialogTreeDisplayOptions", ""));
        const std::string reply = "Reply=CDialogNodeReply\n{\nReply Text=";
        // Replies by index: 0 is Yes with an icon, 1 is Maybe and 2 is No, both without one. The
        // masks and icon counts in the test rely on this order.
        Put("Resources/Town/Smith.DialogTree",
            std::string("CDialogTree\n{\nName=Smith\nPortrait=Smith Face\n") + kSeparator +
                "Node=CDialogNode\n{\nNode ID=Sword\nText=Gone.\n" + reply + "Yes\nIcon=Sword Icon\n}\n" + reply +
                "Maybe\n}\n" + reply + "No\n}\n}\n}\n");
        // The files must be in place before the lists are read again, and the tree's index is
        // looked up after that.
        Rescan();
        GetFrameList().Refresh();
        m_parent = std::make_unique<CJWindow>(nullptr, "HUD");
        m_parent->SetFont(m_font.get());
        m_bar = std::make_unique<CQurnStatBar>(m_parent.get());
        m_nTree = GetDialogTreeList().FindIndexByName("Smith", 0);
    }
    void TearDown() override
    {
        // The bar goes before its parent, both go before the font they were given, and the
        // toolkit's pointer is cleared before that font is freed, so none of them is left with a
        // dangling pointer.
        m_bar.reset();
        m_parent.reset();
        GetToolkitState().defaultFont = nullptr;
        m_font.reset();
        SetScreenBitsPerPixel(m_savedDepth);
        RolePlayingDataTest::TearDown();
        GetFrameList().Refresh();
    }

    // Writes a solid grey 16 by 16 picture as a cached frame record, so that the frame list can
    // find it under the plain name, such as "Smith Face".
    static void PutFrame(const std::string& name)
    {
        CFrame frame;
        frame.Create(16, 16, 16);
        const CColor grey(120, 120, 120, 255);
        frame.Fill(&grey);
        CMemoryStream record;
        frame.WriteFrameRecord(&record);
        Put("Cache/Resources/" + name + ".frm16", record.GetText());
    }
    // Opens the dialogue on the tree's first node. Bit i of the mask offers reply i, so 0b101
    // offers replies 0 and 2. The test ends the window with Destroy.
    CDialogTreeWindow* Open(std::uint32_t mask)
    {
        const CDialogTree* tree = GetDialogTreeList().GetAt(m_nTree);
        auto* window = new CDialogTreeWindow(m_parent.get(), m_nTree, *tree->GetNodeAt(0), mask);
        m_parent->AddChildAtBack(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        return window;
    }
    // Counts direct children that are picture windows; the cast's result adds 0 or 1.
    static int Icons(const CJWindow& window)
    {
        int icons = 0;
        for (CJWindow* child = window.GetFirstChild(); child; child = child->GetNextSibling())
            icons += dynamic_cast<CSequenceImageWindow*>(child) != nullptr;
        return icons;
    }

    std::uint32_t                 m_savedDepth = 16;
    // Declared before the windows so that it is also destroyed after them if TearDown has not
    // reset the members.
    std::unique_ptr<CFont>        m_font;
    std::unique_ptr<CJWindow>     m_parent;
    std::unique_ptr<CQurnStatBar> m_bar;
    std::uint32_t                 m_nTree = 0;
};

TEST_F(DialogTreeWindowTest, OfferedRepliesGetButtonsWithTheirIconsAndThePortraitShowsWhileOpen)
{
    ASSERT_NE(GetDialogTreeList().GetAt(m_nTree), nullptr);
    // The portrait must start at 0, or the check after Destroy could not show that the window took
    // its own portrait away.
    ASSERT_EQ(m_bar->GetPortrait(), 0u);
    CDialogTreeWindow* window = Open(0b101u);
    ASSERT_NE(window->GetReplyButton(0), nullptr);
    EXPECT_EQ(window->GetReplyButton(1), nullptr) << "not offered";
    ASSERT_NE(window->GetReplyButton(2), nullptr);
    EXPECT_EQ(window->GetContinueButton(), nullptr);
    EXPECT_EQ(Icons(*window), 1) << "only the first reply has an icon";
    // The added 1 lets the buttons touch: a bottom of 40 passes against a top of 40 but fails
    // against 39.
    EXPECT_LT(window->GetReplyButton(0)->GetRect().bottom, window->GetReplyButton(2)->GetRect().top + 1)
        << "the buttons stand one under another in reply order";
    EXPECT_EQ(m_bar->GetPortrait(), GetFrameList().FindIndexByName("Smith Face", 0));
    window->Destroy();
    EXPECT_EQ(m_bar->GetPortrait(), 0u) << "the portrait goes with the window";

    // A mask of 0 offers no reply, although the node has three, and must leave Continue alone.
    window = Open(0u);
    EXPECT_NE(window->GetContinueButton(), nullptr);
    EXPECT_EQ(window->GetReplyButton(0), nullptr);
    EXPECT_EQ(Icons(*window), 0);
    window->Destroy();
}

}  // namespace
