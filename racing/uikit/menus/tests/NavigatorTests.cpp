#include "racing/uikit/menus/Navigator.h"

#include <gtest/gtest.h>

#include "racing/uikit/icons/IconBase.h"
#include "racing/uikit/menus/CentralMenu.h"
#include "racing/uikit/menus/IconMenu.h"
#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Input.h"

namespace {

// An icon view whose icons are the flow's item values; an icon is ready once `ready` says so.
class CountingView : public vlUiIconBase {
public:
    CountingView() : vlUiIconBase("View", 5) {}
    void SetCurrentIcon(vlUiFlowControl::SelectionGroup*, vlUiFlowControl::Item* item, bool startDelay) override
    {
        // Counts calls that change nothing too. The icons shift and the times restart only when
        // the item's value differs from the current icon; a null item leaves the view as it was.
        // With startDelay the select time lies one second ahead.
        ++calls;
        if (item && item->GetValue() != m_currentIcon) {
            m_previousIcon = m_currentIcon;
            m_currentIcon = item->GetValue();
            m_selectTime = uiNow() + (startDelay ? 1.0f : 0.0f);
            m_fadeOutReference = uiNow();
        }
    }
    bool IsIconReady(int, bool) override { return ready; }
    void RenderIcon(int index, float opacity, bool current) override { drawn.push_back({index, opacity, current}); }
    // One display type serves for both arguments, so a test sets the fade times in a single place.
    void DoRendering() override { UpdateFades(&type, &type); }

    struct Draw {
        int   index;
        float opacity;
        bool  current;
    };
    int               calls = 0;
    bool              ready = true;
    DisplayType       type;
    std::vector<Draw> drawn;
};

class NavigatorTest : public MenuTest {
protected:
    void Make(const std::vector<int>& items)
    {
        MakeFlow(items);
        central = new vlUiCentralMenu("Central", 0);
        central->SetFlowControl(flow.Get());
        central->SetEnabled(true);
        view = new CountingView;
        view->SetFlowControl(flow.Get());
        // No icon menu is linked, so the navigator also has to work with a null link here.
        navigator = new vlUiNavigator("Navigator", flow.Get(), central.Get(), nullptr, view.Get());
        input = new uiInput("Input");
        navigator->SetInput(input.Get());
        fixture.root->Build();
        fixture.root->LoadTune();
        Frame();
    }
    void ReleaseWidgets() override
    {
        // The navigator holds counted references to both views, so it is let go before them.
        input.Reset();
        navigator.Reset();
        view.Reset();
        central.Reset();
    }
    int Selected(int level) const { return groups[static_cast<std::size_t>(level)]->GetSelectedIndex(); }

    uiRef<vlUiCentralMenu> central;
    uiRef<CountingView>    view;
    uiRef<vlUiNavigator>   navigator;
    uiRef<uiInput>         input;
};

TEST_F(NavigatorTest, SidewaysStepsRunOneAFrameAndColumnStepsAtOnce)
{
    Make({6, 2, 2});
    navigator->SetCentralMenu(nullptr);   // no view animates between the steps
    // The first step is made within the call, which leaves two pending; the next frames make one
    // each, and the view is told of all three.
    navigator->Navigate(vlUiFlowControl::kNextItem, 3);
    EXPECT_EQ(Selected(0), 1);
    EXPECT_EQ(navigator->GetPendingSteps(), 2);
    for (int expected : {2, 3}) {
        Frame();
        EXPECT_EQ(Selected(0), expected);
    }
    EXPECT_EQ(view->calls, 3);
    EXPECT_EQ(navigator->GetPendingSteps(), 0);

    Frames(30);
    // Both column steps go to the flow as one move: the depth is 2 at once, and the view is told
    // once more, 3 + 1 = 4.
    navigator->Navigate(vlUiFlowControl::kNextColumn, 2);
    EXPECT_EQ(flow->GetDepth(), 2);
    EXPECT_EQ(view->calls, 4);
}

TEST_F(NavigatorTest, ARefusedMoveTellsOnlyTheCentralMenuAndEndsPendingSteps)
{
    Make({1, 2});
    // The refusal drops the other two steps but still records the direction. It also sets the
    // central menu gliding, and that animation is what blocks the column move below.
    navigator->Navigate(vlUiFlowControl::kNextItem, 3);   // one item: nothing to move to
    EXPECT_EQ(navigator->GetLastDirection(), vlUiFlowControl::kNextItem);
    EXPECT_EQ(navigator->GetPendingSteps(), 0);
    EXPECT_EQ(view->calls, 0);
    EXPECT_NE(central->GetAnimType(), kCentralMenuNone);
    // Any linked view that animates blocks every move.
    navigator->Navigate(vlUiFlowControl::kNextColumn, 1);
    EXPECT_EQ(flow->GetDepth(), 0);
}

TEST_F(NavigatorTest, DisabledItemsArePassedInTheLastDirectionAndAFullyDisabledLevelOnlyOnce)
{
    Make({4, 2});
    Disable(0, 1);
    Disable(0, 2);
    navigator->Navigate(vlUiFlowControl::kNextItem, 1);
    // The step lands on the disabled item. Passing over it is left to the frames that follow,
    // which go on by 2 to 3.
    EXPECT_EQ(Selected(0), 1);
    for (int i = 0; i < 60 && Selected(0) != 3; ++i)
        Frame();
    EXPECT_EQ(Selected(0), 3);
    // One more frame lets the navigator find an enabled item selected and end the skip.
    Frame();
    EXPECT_FALSE(navigator->IsAutoSkipping());

    Disable(0, 0);
    Disable(0, 3);
    // All four items are disabled now. From 3 the navigator goes by 0, 1 and 2 back to 3, which
    // makes the four moves expected, and must stay there for the rest of the 200 frames.
    int moves = 0;
    for (int i = 0; i < 200; ++i) {
        const int before = Selected(0);
        Frame();
        moves += Selected(0) != before ? 1 : 0;
    }
    EXPECT_EQ(moves, 4);   // one round, then it rests
    EXPECT_FALSE(navigator->IsAutoSkipping());
}

TEST_F(NavigatorTest, IconViewsFadeBetweenIconsAndExitWithoutAnIconAtOnce)
{
    Make({3, 2});
    // Without a fade-in or its delay a ready icon appears at full opacity at once, while the old
    // icon still takes time to fade out.
    view->type.FadeInDuration = 0.0f;
    view->type.FadeInDelay = 0.0f;
    navigator->Navigate(vlUiFlowControl::kNextItem, 1);
    Frames(30);
    EXPECT_EQ(view->GetFadeState(), vlUiIconBase::kIdle);
    navigator->Navigate(vlUiFlowControl::kNextItem, 1);
    EXPECT_EQ(view->GetFadeState(), vlUiIconBase::kSwitching);
    // Cleared so that the two draws checked below come from a single frame.
    view->drawn.clear();
    Frame();
    // The old icon fading out, then the new one at full opacity in the frame it is ready.
    ASSERT_EQ(view->drawn.size(), 2u);
    EXPECT_EQ(view->drawn[0].index, 1);
    EXPECT_FALSE(view->drawn[0].current);
    EXPECT_LT(view->drawn[0].opacity, 1.0f);
    EXPECT_EQ(view->drawn[1].index, 2);
    EXPECT_FLOAT_EQ(view->drawn[1].opacity, 1.0f);
    Frames(30);
    EXPECT_EQ(view->GetFadeState(), vlUiIconBase::kIdle);

    // An icon that never becomes ready is never drawn and the switch never ends.
    view->ready = false;
    // From item 2 this wraps to item 0, so the view has a new icon to wait for. Draws recorded
    // before the wait are cleared, as they may include a current icon.
    navigator->Navigate(vlUiFlowControl::kNextItem, 1);
    view->drawn.clear();
    Frames(30);
    for (const CountingView::Draw& d : view->drawn)
        EXPECT_FALSE(d.current);
    EXPECT_EQ(view->GetFadeState(), vlUiIconBase::kSwitching);

    // The view still reports no icon as ready, so an exit that waited for one would not be idle
    // after a single frame.
    view->Reset();   // no icon at all
    view->BeginExit();
    Frame();
    EXPECT_EQ(view->GetFadeState(), vlUiIconBase::kIdle);
}

}  // namespace
