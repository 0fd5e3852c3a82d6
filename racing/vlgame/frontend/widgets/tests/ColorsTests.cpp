// The colour table: set fades, the counted message mode and its dimming, and tune values.

#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/zel/src/ui/Base.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// A colour table under a bare root widget, without a hub; the root supplies the tune folder that
// Tune writes into.
class Colours : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        root = new uiBase("~Base");
        root->SetTuneFolder("tune/ui/640x480");
        colors = new vlFeColors("Colors", 10000);
    }
    void TearDown() override
    {
        // The table goes before its root, and both before the base fixture is torn down.
        colors->Destroy();
        colors.Reset();
        root.Reset();
        HubTest::TearDown();
    }
    void Tune(const std::string& fields)
    {
        // The path is the root's tune folder plus "en" and the table's own name, so a rename of
        // either must be repeated here.
        Write("tune/ui/640x480/en/Colors.ui", "type: a\nui {\n" + fields + "}\n");
        colors->LoadTune();
    }
    void Step(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest whole frame, so Step(kFrameTime) is one
        // frame. The clock moves first, so that each update sees the new time.
        for (int i = 0; i < static_cast<int>(seconds / kFrameTime + 0.5f); ++i) {
            datClock::Update();
            colors->Update();
        }
    }

    uiRef<uiBase>     root;
    uiRef<vlFeColors> colors;
};

TEST_F(Colours, TwoMessagesOnAndOneOffLeaveTheModeOn)
{
    colors->SetMessageMode(true, true);
    colors->SetMessageMode(true, true);
    // The count goes 1, 2, 1, and a count above 0 keeps the mode on.
    colors->SetMessageMode(false, true);
    Step(1.0f);
    EXPECT_EQ(colors->GetMessageCount(), 1);
    EXPECT_FLOAT_EQ(colors->GetMessageLevel(), 1.0f);
    colors->SetMessageMode(false, true);
    // The fade out is reported as soon as the count reaches 0, before an update has run.
    EXPECT_TRUE(colors->IsMessageModeChanging());
    Step(1.0f);
    EXPECT_FLOAT_EQ(colors->GetMessageLevel(), 0.0f);
    // Off with the count at 0 changes nothing.
    colors->SetMessageMode(false, true);
    EXPECT_EQ(colors->GetMessageCount(), 0);
    EXPECT_FALSE(colors->IsMessageModeChanging());
}

TEST_F(Colours, AFadeReversedHalfwayGoesBackFromTheLevelReached)
{
    colors->SetMessageMode(true, true);
    Step(0.25f);
    // Half the level in 0.25 s means a full message fade of 0.5 s, so the way back from 0.5 takes
    // 0.25 s in all.
    EXPECT_NEAR(colors->GetMessageLevel(), 0.5f, 0.02f);
    colors->SetMessageMode(false, true);
    Step(0.125f);
    EXPECT_NEAR(colors->GetMessageLevel(), 0.25f, 0.02f);
    Step(0.125f);
    EXPECT_FALSE(colors->IsMessageModeChanging());
    EXPECT_FLOAT_EQ(colors->GetMessageLevel(), 0.0f);
}

TEST_F(Colours, MessageModeDimsByTheGroupsMultiplier)
{
    Tune("Colors.career.Color.list_menu_regular 0.5 0.5 0.5 1\n"
         "Colors.career.Color.list_menu_message_mode_multiplier 0.2 0.4 0.6 1\n"
         "Colors.career.Color.smoke 0.3 0.3 0.3 1\n");
    colors->SetColorSet(vlFeColors::kCareer, false);
    colors->SetMessageMode(true, false);
    Step(kFrameTime);
    const vlFeColor list = colors->GetColor(vlFeColors::kListMenuRegular, false);
    // Each channel has its own multiplier: red 0.5 * 0.2 = 0.1, blue 0.5 * 0.6 = 0.3. The raw read
    // stays at 0.5.
    EXPECT_FLOAT_EQ(list.r, 0.1f);
    EXPECT_FLOAT_EQ(list.b, 0.3f);
    EXPECT_FLOAT_EQ(colors->GetColor(vlFeColors::kListMenuRegular, true).r, 0.5f);
    // A multiplier dims to itself; a colour without one is the same raw or not.
    EXPECT_FLOAT_EQ(colors->GetColor(vlFeColors::kListMenuMultiplier, false).g, 0.4f);
    EXPECT_FLOAT_EQ(colors->GetColor(vlFeColors::kSmoke, false).r, 0.3f);
}

TEST_F(Colours, ASetChangeFadesOverTheTransitionAndASetLeftOutStaysWhite)
{
    Tune("Colors.ColorTransitionDuration 0.5\nColors.arcade.Color.smoke 0 0 0 0\n");
    colors->SetColorSet(vlFeColors::kArcade, true);
    Step(0.25f);
    // Smoke goes from white to 0 over 0.5 s, so 0.25 s in, red is near 0.5.
    EXPECT_NEAR(colors->GetColor(vlFeColors::kSmoke, true).r, 0.5f, 0.02f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(colors->GetColor(vlFeColors::kSmoke, true).r, 0.0f);
    colors->SetColorSet(vlFeColors::kOptions, false);
    Step(kFrameTime);
    // The tune text names no options colour, so smoke is back at its white default, alpha
    // included.
    EXPECT_FLOAT_EQ(colors->GetColor(vlFeColors::kSmoke, true).a, 1.0f);
}

}  // namespace
