// The perimeter's layouts and moves, and the flare's fades and twinkles, on a built hub.

#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/frontend/widgets/Decorations.h"
#include "racing/zel/src/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// Perimeter and flare are borrowed from the built hub. A test that builds again must fetch its
// pointers again.
class Decorations : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        Build(false);
        Frames(1);
        perimeter = hub->GetPerimeter();
        flare = hub->GetFlare();
    }
    // Both return the live record, so a test edits it in place before the SetLayout call that is
    // to use it.
    vlFePerimeter::Layout& Layout(int i) { return perimeter->GetLayoutRecord(i); }
    vlFePerimeter::Timing& Timing(int i) { return perimeter->GetTimingRecord(i); }

    vlFePerimeter* perimeter = nullptr;
    vlFeFlare*     flare = nullptr;
};

TEST_F(Decorations, TheCurrentLayoutAskedForAgainChangesNothing)
{
    perimeter->SetLayout(2, 11, true);
    // Layout 2 is already current after the build, so timing 11 is not taken up and 6 stays. The
    // next call does change the layout, and its request for timing 25 ends as the last record.
    EXPECT_EQ(perimeter->GetTiming(), 6);
    perimeter->SetLayout(3, 25, true);
    EXPECT_EQ(perimeter->GetTiming(), vlFePerimeter::kTimings - 1);
}

TEST_F(Decorations, BarsMoveOneAxisAfterTheOther)
{
    for (const bool xFirst : {true, false}) {
        // The second pass needs the bars back at layout 2, where the first pass moved them to
        // layout 5. The rebuild gives a new hub, so the perimeter is fetched anew.
        Build(false);
        Frames(1);
        perimeter = hub->GetPerimeter();
        // Both axes get a distance of 100 to cover, so that neither can seem finished without
        // having moved.
        Layout(5).TopPosX = Layout(2).TopPosX + 100.0f;
        Layout(5).TopPosY = Layout(2).TopPosY + 100.0f;
        vlFePerimeter::Timing& t = Timing(8);
        // The list fills Timing by position, so adding or reordering members there changes what
        // these values mean.
        t = vlFePerimeter::Timing{0.25f, 0.25f, 0.0f, xFirst, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        const float x0 = perimeter->GetTopX(), y0 = perimeter->GetTopY();
        perimeter->SetLayout(5, 8, true);
        Frames(16);   // the first axis is done, the second has not begun
        const float scale = perimeter->GetScale();
        if (xFirst) {
            // Horizontal places are multiplied by the perimeter's scale, vertical ones are used as
            // they stand.
            EXPECT_FLOAT_EQ(perimeter->GetTopX(), Layout(5).TopPosX * scale);
            EXPECT_FLOAT_EQ(perimeter->GetTopY(), y0);
        } else {
            EXPECT_FLOAT_EQ(perimeter->GetTopY(), Layout(5).TopPosY);
            EXPECT_FLOAT_EQ(perimeter->GetTopX(), x0);
        }
        // With the 16 frames before, this makes 33: both quarter-second moves and one frame to
        // spare.
        Frames(17);
        EXPECT_FLOAT_EQ(perimeter->GetTopX(), Layout(5).TopPosX * scale);
        EXPECT_FLOAT_EQ(perimeter->GetTopY(), Layout(5).TopPosY);
    }
}

TEST_F(Decorations, AnUnanimatedMoveAndAZeroAlphaTimingLandAtOnce)
{
    Layout(7).TopBarAlpha = 0.25f;
    Layout(7).BottomBarAlpha = 0.5f;
    Layout(7).BottomPosY = 300.0f;
    // Without animation the delays and lengths of timing 14 play no part, and one frame is enough
    // to land.
    perimeter->SetLayout(7, 14, false);
    Frames(1);
    EXPECT_FLOAT_EQ(perimeter->GetTopAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(perimeter->GetBottomY(), 300.0f);
    Timing(15).BottomBarAlphaTiming = 0.0f;
    // A length of 0 wins over the delay: the bottom alpha lands on the first frame, although 5 s
    // of delay are set.
    Timing(15).BottomBarAlphaDelay = 5.0f;
    perimeter->SetLayout(2, 15, true);
    Frames(1);
    EXPECT_FLOAT_EQ(perimeter->GetBottomAlpha(), Layout(2).BottomBarAlpha);
    EXPECT_FLOAT_EQ(perimeter->GetTopAlpha(), 0.25f);   // still waiting for its delay
}

TEST_F(Decorations, ButtonsFollowTheLastLayoutChangeAtOnceOrFadedUnlessForced)
{
    // After a layout entered at once a button hides at once, and fades only when forced.
    perimeter->SetLayout(7, 14, false);
    // The third argument forces a fade. Button 0 goes without it and follows the unanimated layout
    // change, button 1 is still fading and so not yet hidden.
    perimeter->SetButtonState(0, false, false);
    perimeter->SetButtonState(1, false, true);
    perimeter->SetButtonState(vlUiPerimeter::kButtons, false, false);   // no such button: ignored
    Frames(1);
    EXPECT_TRUE(perimeter->GetButton(0)->IsHidden());
    EXPECT_FALSE(perimeter->GetButton(1)->IsHidden());
    EXPECT_EQ(perimeter->GetButton(1)->GetState(), vlUiButtonText::kHiding);
    // After a move the change fades in either case, from where the label is.
    perimeter->SetLayout(2, 15, true);
    perimeter->SetButtonState(0, true, false);
    Frames(1);
    EXPECT_EQ(perimeter->GetButton(0)->GetState(), vlUiButtonText::kShowing);
    // A progress strictly between 0 and 1 after one frame shows a fade under way, not a jump.
    EXPECT_GT(perimeter->GetButton(0)->GetProgress(), 0.0f);
    EXPECT_LT(perimeter->GetButton(0)->GetProgress(), 1.0f);
    Frames(64);
    EXPECT_FLOAT_EQ(perimeter->GetButton(0)->GetProgress(), 1.0f);
    EXPECT_FALSE(perimeter->GetButton(0)->IsHidden());
}

TEST_F(Decorations, ButtonLabelsStandWhereTheirPlacesSayFromTheStartAndAfterATuneRead)
{
    // Built with no tune file, every label stands at the default place, not at the corner.
    for (int i = 0; i < vlUiPerimeter::kButtons; ++i) {
        EXPECT_EQ(perimeter->GetButton(i)->GetText()->GetX(), 15) << i;
        EXPECT_EQ(perimeter->GetButton(i)->GetText()->GetY(), 391) << i;
    }
    // A right-aligned place ends the label's 640-wide box at XPos.
    perimeter->GetButtonPositionRecord(0) = vlUiButtonPosition{625.0f, 448.0f, true};
    // Fractions are dropped, not rounded: 15.5 gives 15 and 424.9 gives 424.
    perimeter->GetButtonPositionRecord(1) = vlUiButtonPosition{15.5f, 424.9f, false};
    // The records were changed directly, so this call stands in for a tune read and places the
    // labels from them.
    perimeter->TuneLoaded();
    // The box is 640 wide, so its left edge lies off the screen at 625 - 640 = -15.
    EXPECT_EQ(perimeter->GetButton(0)->GetText()->GetX(), 625 - vlUiButtonText::kBoxWidth);
    EXPECT_EQ(perimeter->GetButton(0)->GetText()->GetY(), 448);
    EXPECT_EQ(perimeter->GetButton(1)->GetText()->GetX(), 15);
    EXPECT_EQ(perimeter->GetButton(1)->GetText()->GetY(), 424);
}

TEST_F(Decorations, LayoutsWithAFlareShowItAndOthersHideIt)
{
    // The test never touches the flare itself; the layout's flag alone makes SetLayout show or
    // hide it.
    Layout(4).HasFlare = true;
    perimeter->SetLayout(4, 6, false);
    Frames(1);
    EXPECT_FLOAT_EQ(flare->GetVisibility(), 1.0f);
    perimeter->SetLayout(2, 7, false);
    Frames(1);
    EXPECT_FLOAT_EQ(flare->GetVisibility(), 0.0f);
    EXPECT_FALSE(flare->IsAnimating());
}

TEST_F(Decorations, AFlareShownHalfwayThroughAHideRisesFromWhereItIs)
{
    flare->ShowOrHideAnimLength = 1.0f;
    flare->Show(true);
    Frames(1);
    flare->Hide(false);
    Frames(32);
    const float half = flare->GetVisibility();
    // 32 frames are half of the 1 s hide. A show that started over from 0 would fall below this
    // level on its first frame.
    EXPECT_NEAR(half, 0.5f, 0.02f);
    flare->Show(false);
    Frames(1);
    EXPECT_GT(flare->GetVisibility(), half);
    EXPECT_TRUE(flare->IsAnimating());
}

TEST_F(Decorations, TwinklesStartWhenNothingRunsAndTheStarIsHeldAtFull)
{
    flare->Show(true);
    Frames(70);   // past the first second, which the flare's first (empty) twinkle covers
    flare->TwinkleStartProbabilityPerFrame = 100.0f;
    // Equal minimum and maximum take the chance out of strength and length: this twinkle peaks at
    // 3 and lasts 0.5 s.
    flare->TwinkleStarMultiplyerMin = flare->TwinkleStarMultiplyerMax = 3.0f;
    flare->TwinkleAnimMinLength = flare->TwinkleAnimMaxLength = 0.5f;
    Frames(1);   // starts a twinkle
    // No second twinkle may start during the 40 frames measured, or the multiplier need not be
    // back near 1 at the end.
    flare->TwinkleStartProbabilityPerFrame = 0.0f;
    float peak = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        peak = std::max(peak, flare->GetTwinkleMultiplier());
        // The multiplier climbs to 3, but the star's level must stay at or below 1.
        EXPECT_LE(flare->StarLevel(), 1.0f);
    }
    EXPECT_NEAR(peak, 3.0f, 0.05f);
    EXPECT_NEAR(flare->GetTwinkleMultiplier(), 1.0f, 0.05f);
}

}  // namespace
