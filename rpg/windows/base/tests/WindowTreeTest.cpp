/*
 * Checks the window tree: sibling order, focus, visibility, clipping, captions, inherited fonts
 * and delayed closing. Most tests hang a parent under the fixture's screen, fill it with children
 * and compare the order of their captions or the active flags after one operation. The first child
 * in the list is the front one, and focus follows the front as children are added, raised or
 * removed. The caption tests draw into a frame of their own and look at the inked area.
 */
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/themes/ClassicTheme.h"

#include <gtest/gtest.h>

namespace {

class WindowTree : public ToolkitTest {
protected:
    // Children named A, B, C ... of a parent, added at the back in that order (A in front).
    std::vector<CJWindow*> AddChildren(CJWindow* parent, int count)
    {
        std::vector<CJWindow*> children;
        for (int i = 0; i < count; ++i) {
            // One letter and its terminator. Past 26 children the names would no longer be
            // letters.
            const char name[2] = {static_cast<char>('A' + i), 0};
            auto* child = new CJWindow(parent, name);
            child->SetRect({i * 10, 0, i * 10 + 10, 10});
            parent->AddChildAtBack(child, 0, nullptr, 0, 0, kPlaceNoGrow);
            children.push_back(child);
        }
        return children;
    }
    // Walks the siblings in both directions and expects the same text, so a broken backward link
    // is reported by each test that asks for the order.
    static std::string Order(const CJWindow* parent)
    {
        std::string order;
        for (CJWindow* w = parent->GetFirstChild(); w; w = w->GetNextSibling()) order += w->GetCaptionText();
        std::string back;
        // Inserting at the front turns the backward walk into front-to-back order, which makes the
        // two strings comparable.
        for (CJWindow* w = parent->GetLastChild(); w; w = w->GetPreviousSibling()) back.insert(0, w->GetCaptionText());
        EXPECT_EQ(order, back) << "sibling links disagree";
        return order;
    }
};

TEST_F(WindowTree, BringingToFrontRotatesTheSiblings)
{
    auto* parent = new CJWindow(m_screen, "P");
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    const std::vector<CJWindow*> c = AddChildren(parent, 4);
    EXPECT_EQ(Order(parent), "ABCD");
    EXPECT_TRUE(c[0]->IsActive());
    parent->BringChildToFront(c[2]);
    // A rotation, not a plain move to the front: D, which followed C, stays behind it and A and B
    // go to the end. A move would have given CABD.
    EXPECT_EQ(Order(parent), "CDAB");
    EXPECT_TRUE(c[2]->IsActive());
    EXPECT_FALSE(c[0]->IsActive());
    parent->BringChildToFront(c[2]);  // already in front and active
    EXPECT_EQ(Order(parent), "CDAB");
    parent->RemoveChild(c[2]);
    EXPECT_EQ(Order(parent), "DAB");
    EXPECT_TRUE(c[3]->IsActive());
    EXPECT_FALSE(c[2]->IsActive());
    // Removal only unlinks the child, so the test still has to destroy it.
    c[2]->Destroy();
}

TEST_F(WindowTree, AddingChildrenPassesTheFocusAsTheTreeRequires)
{
    auto* parent = new CJWindow(m_screen, "P");
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    ASSERT_TRUE(parent->IsActive());
    const std::vector<CJWindow*> c = AddChildren(parent, 2);
    // Even a child added at the back takes the focus when it is the first child of an active
    // window.
    EXPECT_TRUE(c[0]->IsActive());
    EXPECT_FALSE(c[1]->IsActive());  // at the back of a window that had children
    auto* top = new CJWindow(parent, "T");
    parent->AddChildAtTop(top, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_TRUE(top->IsActive());
    EXPECT_FALSE(c[0]->IsActive());
}

TEST_F(WindowTree, ShowHidesAndPassesTheFrontAndVisibilityFollowsParents)
{
    struct Watched : CJWindow {
        using CJWindow::CJWindow;
        void OnShowChanged(bool) override { ++calls; }
        int calls = 0;
    };
    auto* parent = new CJWindow(m_screen, "P");
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* a = new Watched(parent, "A");
    parent->AddChildAtBack(a, 0, nullptr, 0, 0, kPlaceNoGrow);
    std::vector<CJWindow*> rest = AddChildren(parent, 2);  // named A, B again: order by pointer
    a->Show(true, 1);
    // Showing a window that is already shown must not report a change.
    EXPECT_EQ(a->calls, 0);
    a->Show(false, 1);
    EXPECT_EQ(a->calls, 1);
    // Hiding the front child makes the next sibling the first one.
    EXPECT_EQ(parent->GetFirstChild(), rest[0]);
    auto* grandchild = new CJWindow(rest[1], "G");
    rest[1]->AddChildAtBack(grandchild, 0, nullptr, 0, 0, 0);
    rest[1]->Show(false, 0);
    // A window keeps its own shown flag when an ancestor is hidden. Only its visibility takes the
    // ancestors into account.
    EXPECT_TRUE(grandchild->IsShown());
    EXPECT_FALSE(grandchild->IsVisible());
}

TEST_F(WindowTree, AChildOutsideItsParentIsClippedAwayAndNeitherDrawnNorHit)
{
    struct Counting : CJWindow {
        using CJWindow::CJWindow;
        void Draw(COffsetClippedProxyFrame& frame) override { ++draws, CJWindow::Draw(frame); }
        bool MouseDown(std::int32_t, POINT) override { return ++presses, true; }
        int draws = 0, presses = 0;
    };
    auto* parent = new CJWindow(m_screen, "P");
    parent->SetRect({100, 100, 200, 200});
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* inside = new Counting(parent, "In");
    inside->SetRect({10, 10, 20, 20});
    auto* outside = new Counting(parent, "Out");
    // Relative to the parent this starts at 150, but the parent is only 100 wide, so nothing of it
    // lies inside.
    outside->SetRect({150, 10, 160, 20});
    parent->AddChildAtBack(inside, 0, nullptr, 0, 0, kPlaceNoGrow);
    parent->AddChildAtBack(outside, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_EQ(inside->GetScreenRect().left, 110);
    EXPECT_EQ(inside->GetClipRect().right, 120);
    const RECT& clip = outside->GetClipRect();
    // The combined value is 0 only if all four sides are 0, which is how an empty clip rectangle
    // is stored.
    EXPECT_EQ(clip.left | clip.top | clip.right | clip.bottom, 0);
    EXPECT_EQ(outside->GetScreenRect().left, 250);
    m_screen->DrawToScreen();
    EXPECT_EQ(inside->draws, 1);
    EXPECT_EQ(outside->draws, 0);
    // This point lies inside the outside child's screen rectangle, 250 to 260 by 110 to 120, so
    // only clipping can keep the press away from it.
    MoveTo(255, 115);
    Press();
    Frame();
    EXPECT_EQ(outside->presses, 0);
    // Moving the parent re-derives the subtree.
    parent->MoveTo(0, 0);
    EXPECT_EQ(inside->GetScreenRect().left, 10);
}

TEST_F(WindowTree, CaptionsTakeTheirHotKeyFromTheAmpersand)
{
    // One ampersand marks a single character and gives an upper-case hot key. Two mark a range:
    // "&Fil&e" becomes "File" with position 0 and length 3, covering "Fil", and has no hot key.
    // Position 255 means that nothing is marked. The character with code 1 is dropped from the
    // caption, so the mark falls on the X after it.
    struct Case {
        const char* text;
        bool        ampersand;
        const char* caption;
        int         position, length;
        char        hotKey;
    } const cases[] = {
        {"&Save", true, "Save", 0, 1, 'S'},
        {"&Fil&e", true, "File", 0, 3, 0},
        {"Sa&ve as", true, "Save as", 2, 1, 'V'},
        {"&Save", false, "&Save", 255, 0, 0},
        {"Plain", true, "Plain", 255, 0, 0},
        {"&\x01X", true, "X", 0, 1, 'X'},
    };
    for (const Case& c : cases) {
        CJWindow window(nullptr, nullptr);
        // Comes before the caption is set, since it decides whether ampersands are taken out or
        // kept as text.
        window.SetAmpersandHotKeys(c.ampersand);
        window.SetCaption(c.text);
        EXPECT_STREQ(window.GetCaptionText(), c.caption) << c.text;
        EXPECT_EQ(window.GetHotKeyPosition(), c.position) << c.text;
        EXPECT_EQ(window.GetHotKeyLength(), c.length) << c.text;
        EXPECT_EQ(window.GetHotKey(), static_cast<std::uint32_t>(c.hotKey)) << c.text;
    }
}

TEST_F(WindowTree, CaptionGlyphsAndFadedCaptions)
{
    auto frame = MakeTarget(40, 40);
    COffsetClippedProxyFrame proxy(frame.get());
    // The two characters slash and backslash are drawn as an arrow, not as text.
    CJWindow window(nullptr, "/\\");
    window.SetRect({0, 0, 40, 40});
    window.DrawCaption(proxy, 20, 20, 0);
    const Ink arrow = InkOf(*frame);
    EXPECT_EQ(arrow, (Ink{19, 18, 22, 22}));  // the up arrow: a stem and two wings

    frame->Clear();
    window.SetCaption("&Go");
    window.SetEnabled(false);
    // An unusual opacity shows whether drawing a disabled caption puts back the value it found in
    // this shared blit type.
    GetTransparentMaskBlitType()->SetOpacity(0.9f);
    window.DrawCaption(proxy, 2, 2, 0);
    EXPECT_FLOAT_EQ(GetTransparentMaskBlitType()->GetOpacity(), 0.9f);
    EXPECT_FLOAT_EQ(GetBlendBlackBiasBlitType()->GetOpacity(), 1.0f);
    // The blit type is shared, so the value must be reset or later drawing would be faded too.
    GetTransparentMaskBlitType()->SetOpacity(1.0f);
    // Disabled: no underline under the text.
    const Ink faded = InkOf(*frame);
    window.SetEnabled(true);
    frame->Clear();
    window.DrawCaption(proxy, 2, 2, 0);
    // The enabled caption has the hot key's underline below the letters, so its ink reaches
    // further down.
    EXPECT_GT(InkOf(*frame).bottom, faded.bottom);
}

TEST_F(WindowTree, WindowsTakeTheDefaultThemeAndTheirParentsFont)
{
    CJWindow top(nullptr, nullptr);
    EXPECT_EQ(top.GetTheme(), GetDefaultTheme());
    EXPECT_EQ(top.GetFont(), m_font.get());
    // Differs from the fixture's font, so the child can only have got it from its parent.
    auto other = MakeFont(20.0f);
    top.SetFont(other.get());
    auto* child = new CJWindow(&top, "C");
    top.AddChildAtBack(child, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(child->GetFont(), other.get());
    EXPECT_EQ(child->GetTheme(), GetDefaultTheme());
    EXPECT_EQ(child->GetMargin(), 4 * (other->GetBaseHeight() / 5));
}

TEST_F(WindowTree, ChildrenCloseThemselvesAtTheirNextUpdate)
{
    auto* parent = new CJWindow(m_screen, "P");
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    const std::vector<CJWindow*> c = AddChildren(parent, 3);
    c[1]->RequestClose();
    // The request leaves the child linked. It goes during the next frame, after which c[1] must
    // not be used.
    EXPECT_EQ(Order(parent), "ABC");
    Frame();
    EXPECT_EQ(Order(parent), "AC");
    EXPECT_TRUE(parent->CloseAllChildren());
    EXPECT_FALSE(parent->HasChildren());
}

} // namespace
