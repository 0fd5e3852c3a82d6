// The car-stats panel: its fade in after the delay and out again, bars growing to a new car's
// values with the ease curve, the nitro number switching halfway, locked abilities showing no
// nitros, and tuned entries out of range falling back to entry 0.

#include "racing/vlgame/frontend/cars/CarStats.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"

#include "racing/uikit/Ease.h"
#include "racing/vlgame/career/ProgressManager.h"

#include <gtest/gtest.h>

namespace {

// Builds a small front end around the stats panel: a flow whose mode entry leads to a row of two
// cars, a view with an icon for each car, and the panel tied to both. Tests pick the car through
// the view (ShowCar) and the column through the flow (EnterCarRow), then let Run pass the time in
// which the panel reacts.
class CarStatsTest : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        // A manager that is already there is used as it is; ownsProgress records that one was made
        // here and has to be destroyed at the end.
        if (!vlProgressManager::GetInstance()) {
            vlProgressManager::Create();
            ownsProgress = true;
        }
        Build(false);
        Frames(1);
        hub->SetSelection(kMainSelectionVar, 1);
        // The car row is built before the mode group, because the mode entry takes a pointer to it
        // as the group that follows.
        carRow = new vlUiFlowControl::SelectionGroup(2500, vlFeCarStats::kCarRowGroup);
        for (int car = 0; car < 2; ++car)
            carRow->AddItemWithText("car", "ui_icon_car", car, nullptr, car, false);
        other = new vlUiFlowControl::SelectionGroup(100, 1);
        other->AddItemWithText("mode", "ui_icon_mode", 0, carRow.Get(), 0, false);
        flow = new vlUiFlowControl;
        // The flow starts on the mode entry, so the car row counts as not entered until a test
        // calls EnterCarRow.
        flow->SetFirstGroup(other.Get());
        flow->Restart();
        view = new vlUiVehicle3d("Cars", 20);
        view->AddDisplayType("Regular");
        for (int car = 0; car < 2; ++car)
            view->AddIcon(vlFeCarStats::kCarRowGroup, "car", 0, car);
        view->PrepareForUsage();
        stats = new vlFeCarStats("Stats", 15);
        stats->AddCar("car0", 0);
        stats->AddCar("car1", 1);
        // The cars differ by 0.6 in speed, which is bar 0, and only car 1 is given nitros, so a
        // switch shows in both the bar and the number.
        stats->GetCar(0).carSpeed = 0.2f;
        stats->GetCar(1).carSpeed = 0.8f;
        stats->GetCar(1).carNitros = 3;
        stats->SetFlow(flow.Get());
        stats->SetVehicleDisplay(view.Get());
        stats->SetEnabled(true);
        stats->Show();
        VLCONFIG.mUnlockAbilities = 1;
    }
    void TearDown() override
    {
        VLCONFIG.mUnlockAbilities = 0;
    Write("tune/unlockingrules_demo.csv", "1\n2\n3\n4\n5\n6\nItem,Name,Cond1,Value1\nNITRO,nitro,R,la_sprint\n");
    vlProgressManager::Destroy();
    vlProgressManager::Create();
    ownsProgress = true;
    ASSERT_FALSE(vlProgressManager::GetInstance()->GetUnlocking().AreAbilitiesUnlocked());
        // The panel goes before the view and the flow, since it was handed pointers to both.
        for (uiWidget* w : {static_cast<uiWidget*>(stats.Get()), static_cast<uiWidget*>(view.Get())})
            w->Destroy();
        stats.Reset();
        view.Reset();
        flow.Reset();
        carRow.Reset();
        other.Reset();
        if (ownsProgress)
            vlProgressManager::Destroy();
        HubTest::TearDown();
    }
    void ShowCar(int car)
    {
        view->SetCurrentIcon(carRow.Get(), carRow->GetEntry(car)->item.Get(), false);
    }
    void EnterCarRow() { flow->Move(vlUiFlowControl::kNextColumn, 1); }
    // Advances the clock by `seconds` in frames, updating the panel each frame.
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the
        // division lands just under a whole number. Only the panel is updated, not the hub or the
        // view.
        for (int frames = static_cast<int>(seconds / kFrameTime + 0.5f); frames > 0; --frames) {
            datClock::Update();
            stats->Update();
        }
    }

    uiRef<vlUiFlowControl::SelectionGroup> carRow, other;
    uiRef<vlUiFlowControl>                 flow;
    uiRef<vlUiVehicle3d>                   view;
    uiRef<vlFeCarStats>                    stats;
    bool                                   ownsProgress = false;
};

TEST_F(CarStatsTest, ThePanelFadesInAfterItsDelayAndOutWhenTheRowIsLeft)
{
    // Showing a car is not enough: with the row not entered, the panel stays out however long it
    // runs.
    ShowCar(0);
    Run(0.5f);
    EXPECT_EQ(stats->GetPanelState(), vlFeCarStats::kOut);
    EnterCarRow();
    // Delay and fade together end between 0.8 and 0.9 seconds: at 0.8 the alpha is still short of
    // 1, a tenth later it is full.
    Run(0.8f);
    EXPECT_GT(stats->GetAlpha(), 0.8f);
    EXPECT_LT(stats->GetAlpha(), 1.0f);
    Run(0.1f);
    EXPECT_EQ(stats->GetPanelState(), vlFeCarStats::kIn);
    EXPECT_FLOAT_EQ(stats->GetAlpha(), 1.0f);
    // Hide takes the alpha to 0 without a frame passing. After Show the panel does not start its
    // delay again: a quarter second later it is already halfway out from full.
    stats->Hide();
    EXPECT_FLOAT_EQ(stats->GetAlpha(), 0.0f);
    stats->Show();
    flow->Move(vlUiFlowControl::kPreviousColumn, 1);
    Run(0.25f);
    EXPECT_EQ(stats->GetPanelState(), vlFeCarStats::kFadingOut);
    EXPECT_NEAR(stats->GetAlpha(), 0.5f, 0.05f);
    Run(0.4f);
    EXPECT_EQ(stats->GetPanelState(), vlFeCarStats::kOut);
}

TEST_F(CarStatsTest, BarsGrowToTheNewCarAndTheNitroNumberSwitchesHalfway)
{
    ShowCar(0);
    EnterCarRow();
    // Long enough for the delay, the fade and the first growth, so the bar rests at car 0's value
    // before the switch.
    Run(1.5f);
    EXPECT_FLOAT_EQ(stats->GetBarValue(0), 0.2f);
    EXPECT_EQ(stats->GetShownNitros(), 0);
    ShowCar(1);
    Run(0.125f);   // a quarter of the grow time
    EXPECT_NEAR(stats->GetBarValue(0), 0.2f + 0.6f * SinEase(0.25f), 0.03f);
    EXPECT_EQ(stats->GetShownNitros(), 0);
    EXPECT_LT(stats->GetNitroAlpha(), 1.0f);
    // 0.375 of the 0.5 seconds have now passed, beyond the halfway point, so the number is the new
    // car's.
    Run(0.25f);
    EXPECT_EQ(stats->GetShownNitros(), 3);
    Run(0.25f);
    EXPECT_FLOAT_EQ(stats->GetBarValue(0), 0.8f);
    EXPECT_FLOAT_EQ(stats->GetNitroAlpha(), 1.0f);
}

TEST_F(CarStatsTest, LockedAbilitiesShowNoNitrosAndOutOfRangeTuningFallsBack)
{
    VLCONFIG.mUnlockAbilities = 0;
    // The manager is made anew once the rules file is in place. The assertion ends the test if
    // abilities are still unlocked, as car 1 has 3 nitros and the 0 expected below must come from
    // the lock.
    Write("tune/unlockingrules_demo.csv", "1\n2\n3\n4\n5\n6\nItem,Name,Cond1,Value1\nNITRO,nitro,R,la_sprint\n");
    vlProgressManager::Destroy();
    vlProgressManager::Create();
    ownsProgress = true;
    ASSERT_FALSE(vlProgressManager::GetInstance()->GetUnlocking().AreAbilitiesUnlocked());
    // 99 tries the high side of a table and -4 the low side.
    stats->GetCar(1).equipmentIndex = 99;
    stats->shadowColor = -4;
    stats->barColor = 46;
    ShowCar(1);
    EnterCarRow();
    Run(1.5f);
    EXPECT_EQ(stats->GetShownNitros(), 0);
    EXPECT_EQ(stats->GetLogoTexture(), nullptr);
    stats->DoRendering();   // draws with entry 0 instead of reading past the tables
}

}  // namespace
