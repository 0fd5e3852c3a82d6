// The pad labels of the main menu: one blink for each label whose text a layout change alters,
// the fade in and out of all eighteen, and a label at level 0 not shown.

#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/options/FeController.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/zel/src/ui/Text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ControllerDiagram : public HubTest {
protected:
    vlFeController& Shown()
    {
        Build(false);
        EXPECT_TRUE(Settle());
        vlFeController& pad = *static_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu))->GetRows()->controller;
        pad.SetEnabled(true);
        pad.SetConfiguration(0, true);
        pad.ShowAll();
        EXPECT_TRUE(pad.IsAnimating());   // also during the first delay
        for (int i = 0; i < 400 && pad.IsAnimating(); ++i)
            Frames(1);
        EXPECT_FALSE(pad.IsAnimating());
        return pad;
    }
};

TEST_F(ControllerDiagram, ALayoutChangeBlinksOnlyTheLabelsWhoseTextChanges)
{
    vlFeController& pad = Shown();
    constexpr int kCircle = 15;
    EXPECT_STREQ(pad.GetLabel(kCircle)->GetKey(), "CNTRL_Handbrake");
    pad.SetConfiguration(1, false);
    EXPECT_FALSE(pad.IsAnimating());   // blinking does not count
    bool turned = false;
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        for (int i = 0; i < vlFeController::kButtons; ++i) {
            if (i != kCircle) {
                ASSERT_FLOAT_EQ(pad.GetAnimation(i).GetLevel(), 1.0f) << i;
            }
        }
        const float level = pad.GetAnimation(kCircle).GetLevel();
        // The text changes only on a frame on which the label is invisible, and stays changed.
        const bool changed = std::strcmp(pad.GetLabel(kCircle)->GetKey(), "CNTRL_WeightTransfer") == 0;
        if (changed && !turned) {
            EXPECT_FLOAT_EQ(level, 0.0f);
        }
        EXPECT_TRUE(changed || !turned);
        turned = changed;
        EXPECT_EQ(pad.GetLabel(kCircle)->IsVisible(), level != 0.0f);
    }
    EXPECT_TRUE(turned);
    EXPECT_FLOAT_EQ(pad.GetAnimation(kCircle).GetLevel(), 1.0f);

    // The same layout again, not at once: nothing moves.
    pad.SetConfiguration(1, false);
    Frames(5);
    EXPECT_FLOAT_EQ(pad.GetAnimation(kCircle).GetLevel(), 1.0f);
    // A layout outside the six changes nothing.
    pad.SetConfiguration(6, true);
    EXPECT_EQ(pad.GetLayout(), 1);
}

TEST_F(ControllerDiagram, HidingFadesEveryLabelOutAndALabelAtZeroIsNotShown)
{
    vlFeController& pad = Shown();
    pad.HideAll();
    EXPECT_TRUE(pad.IsAnimating());
    for (int i = 0; i < 400 && pad.IsAnimating(); ++i)
        Frames(1);
    for (int i = 0; i < vlFeController::kButtons; ++i) {
        EXPECT_FLOAT_EQ(pad.GetAnimation(i).GetLevel(), 0.0f);
        EXPECT_FALSE(pad.GetLabel(i)->IsVisible());
    }
}

} // namespace
