/*
 * Tests a vertical scroll bar inside a listening parent: the thumb's geometry, its range limits,
 * and stepping by arrows, track, wheel and drag. The fixture gives the bar a fixed height of 415,
 * so the pixel positions in the tests follow from it: arrows of 15 pixels at each end and a track
 * from 15 to 400. Input tests go through the screen, and Listener counts the change notices that
 * come back.
 */
#include "rpg/windows/controls/ScrollBar.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Counts the position notices of its bar.
class Listener : public CJWindow {
public:
    explicit Listener(CJWindow* parent) : CJWindow(parent, "Listener") {}
    void NotifyParent(CJWindow* sender, std::int32_t code) override
    {
        // Other notice codes, and calls without a sender, are left out of the count.
        if (sender && code == kNotifyChanged) ++changes;
    }
    int changes = 0;
};

class ScrollBars : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_owner = new Listener(m_screen);
        m_owner->SetRect({0, 0, 100, 500});
        m_screen->AddChildAtTop(m_owner, 0, nullptr, 0, 0, kPlaceNoGrow);
        m_bar = new CJScrollBar(m_owner, true);
        m_owner->AddChildAtBack(m_bar, 0, nullptr, 0, 0, kPlaceNoGrow);
        // The 385 are what remains of 415 after two arrows of 15.
        m_bar->SetRect({0, 0, 15, 415});  // a track of 385 pixels
    }
    Listener*    m_owner = nullptr;
    CJScrollBar* m_bar = nullptr;
};

TEST_F(ScrollBars, TheThumbShowsTheVisibleShareAndNeverShrinksBelowFourPixels)
{
    EXPECT_EQ(m_bar->GetThumb().top, 15);
    // The visible 385 against a content of 385 + 1000 gives 148225 / 1385, a thumb of 107 pixels.
    EXPECT_EQ(m_bar->GetThumb().bottom - m_bar->GetThumb().top, 385 * 385 / 1385);
    m_bar->SetPosition(1000.0f, true);
    EXPECT_EQ(m_bar->GetThumb().bottom, 400);
    // The proportional size would be well below one pixel here, so the minimum of four applies.
    m_bar->SetRange(0.0f, 1.0e7f);
    EXPECT_EQ(m_bar->GetThumb().bottom - m_bar->GetThumb().top, 4);
    m_bar->SetRange(0.0f, 0.0f);  // nothing to scroll: the thumb fills the track
    EXPECT_EQ(m_bar->GetThumb().top, 15);
    EXPECT_EQ(m_bar->GetThumb().bottom, 400);
}

TEST_F(ScrollBars, PositionsBeyondTheIntegersAndNumbersThatAreNoneStayHarmless)
{
    // The position becomes the target's scroll offset, saturated, which the target holds to its
    // own height.
    m_owner->SetVirtualSize(100, 2000);
    m_bar->SetTarget(m_owner);
    m_bar->SetRange(0.0f, 1.0e12f);
    m_bar->SetPosition(1.0e12f, true);
    EXPECT_EQ(m_bar->GetThumb().bottom, 400);
    // A position of 1.0e12 fits no 32-bit offset; the owner ends at its last scroll position, its
    // virtual height less the client height.
    EXPECT_EQ(m_owner->GetScrollY(), 2000 - m_owner->ClientHeight());
    // Neither NaN nor infinity is taken over, so position and maximum keep the values set above.
    for (const float none : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        m_bar->SetPosition(none, false);
        m_bar->SetRange(none, 5.0f);
    }
    EXPECT_EQ(m_bar->GetPosition(), 1.0e12f);
    EXPECT_EQ(m_bar->GetMaximum(), 1.0e12f);
    EXPECT_EQ(m_owner->changes, 0);
}

TEST_F(ScrollBars, ArrowsTrackAndWheelStepTheValue)
{
    ClickAt(5, 5);  // first arrow at the minimum: nothing, no notice
    EXPECT_EQ(m_bar->GetPosition(), 0.0f);
    EXPECT_EQ(m_owner->changes, 0);
    // 410 lies in the last arrow, which covers 400 to 415 and steps by 1.
    ClickAt(5, 410);
    EXPECT_EQ(m_bar->GetPosition(), 1.0f);
    // The thumb ends near 122, so 300 is track: a page adds 10 to the 1 of the arrow.
    ClickAt(5, 300);  // the track after the thumb pages
    EXPECT_EQ(m_bar->GetPosition(), 11.0f);
    EXPECT_EQ(m_owner->changes, 2);
    MoveTo(5, 200);
    Wheel(-1);  // a notch towards the user
    Frame();
    // The notch adds 12 to the 11 reached before.
    EXPECT_EQ(m_bar->GetPosition(), 23.0f);
}

TEST_F(ScrollBars, HoldingTheTrackPagesUntilTheThumbReachesThePointerThenDragsIt)
{
    MoveTo(5, 390);
    Press();
    Frame();
    EXPECT_EQ(m_bar->GetPressedPart(), CJScrollBar::kTrackAfter);
    // The bound of 200 frames makes the test fail instead of hang if the thumb should not arrive
    // at the pointer.
    for (int i = 0; i < 200 && m_bar->GetPressedPart() != CJScrollBar::kThumb; ++i) Frame(40);
    EXPECT_EQ(m_bar->GetPressedPart(), CJScrollBar::kThumb);
    const float before = m_bar->GetPosition();
    // Ten pixels up without releasing: the value falls, so the held thumb now follows the pointer.
    MoveTo(5, 380);
    Frame();
    EXPECT_LT(m_bar->GetPosition(), before);
    Release();
    Frame();
    EXPECT_EQ(m_bar->GetPressedPart(), CJScrollBar::kNone);
}

TEST_F(ScrollBars, AutoHideFollowsTheRange)
{
    m_bar->SetAutoHide(true);
    // A range of 0.5 hides the bar while 1.0 shows it, so the limit lies between them.
    m_bar->SetRange(0.0f, 0.5f);
    EXPECT_FALSE(m_bar->IsShown());
    m_bar->SetRange(0.0f, 1.0f);
    EXPECT_TRUE(m_bar->IsShown());
}

TEST_F(ScrollBars, ExcludingKeepsARectangleOffTheBar)
{
    RECT row{0, 20, 15, 30};  // left edge on the bar
    EXPECT_TRUE(m_bar->ExcludeFromRect(&row, POINT{0, 0}));
    // The bar covers 0 to 15, so the row is cut to begin at 15.
    EXPECT_EQ(row.left, 15);
    RECT left{-50, 20, 5, 30};  // right edge on the bar
    EXPECT_TRUE(m_bar->ExcludeFromRect(&left, POINT{0, 0}));
    // Cut on its other side, the rectangle ends at -1, one before the bar's left edge.
    EXPECT_EQ(left.right, -1);
    RECT apart{30, 20, 60, 30};
    EXPECT_FALSE(m_bar->ExcludeFromRect(&apart, POINT{0, 0}));
}

} // namespace
