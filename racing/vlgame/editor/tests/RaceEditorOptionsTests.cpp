// The race editor's option menus: where each choice leads and what the selection sets.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

namespace {

constexpr int kB = 48, kE = 18;
constexpr int kUp = vlKey::kUp, kDown = vlKey::kDown, kEnter = vlKey::kEnter, kLeft = vlKey::kLeft;

class RaceEditorOptions : public RaceEditorTest {
protected:
    // Starts an editor over and opens its race options. The menus are built before ShowSettings,
    // which puts the current settings into them as selections.
    vlRaceEditor& Open()
    {
        vlRaceEditor& e = Build(3, 2);
        e.BuildMenus();
        e.ShowSettings();
        OpenOptions();
        // A fatal assertion needs a function returning void, so this one reports a failure and
        // lets the test go on.
        EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeOptions);
        return e;
    }
    int Group() { return editor->Options()->CurrentGroup(); }
};

using G = vlRaceEditorOptions::Group;

TEST_F(RaceEditorOptions, TheRaceOptionsLeadFromTheTimeOfDayToTheTrafficAndBackToTheTop)
{
    Open();
    EXPECT_EQ(Group(), G::kTop);
    // The groups in the order that repeated Enter visits them from the top. The last Enter, in the
    // traffic group, closes the circle.
    const G chain[] = {G::kTimeOfDay, G::kWeather, G::kOrder, G::kLaps, G::kTimer, G::kPedestrians, G::kTraffic,
                       G::kTop};
    for (const G expected : chain) {
        Press({kEnter});
        EXPECT_EQ(Group(), expected);
    }
    // Three times Enter leads through the time of day and the weather to the order; Left then goes
    // back one group.
    Press({kEnter, kEnter, kEnter, kLeft});
    EXPECT_EQ(Group(), G::kWeather);
}

TEST_F(RaceEditorOptions, AnUnorderedRaceSkipsTheLapsAndKeepsOneLap)
{
    vlRaceEditor& e = Open();
    // Three laps are set beforehand so that the choice of "in any order" has something to undo.
    e.RaceSettings().laps = 3;
    Press({kEnter, kEnter, kEnter});   // the checkpoint order, "in order" selected
    Press({kDown});                    // "in any order"
    EXPECT_EQ(e.RaceSettings().raceType, 4);
    EXPECT_EQ(e.RaceSettings().laps, 1);
    Press({kEnter});
    // Enter goes from the order straight to the timer, since laps have no use in an unordered
    // race.
    EXPECT_EQ(Group(), G::kTimer);
    Press({kUp});                      // the time per checkpoint
    EXPECT_EQ(e.RaceSettings().timer, 1);
    EXPECT_EQ(e.RaceSettings().raceType, 5);
    // Back to the order: "in order" again opens the laps with all four.
    Press({kLeft, kUp, kEnter});
    // Left from the timer returned to the order, not to the skipped laps, and with "in order"
    // selected Enter no longer skips them.
    EXPECT_EQ(Group(), G::kLaps);
    EXPECT_EQ(e.RaceSettings().raceType, 8);
    // The laps were forced to 1 above, so three steps down reach 4.
    Press({kDown, kDown, kDown});
    EXPECT_EQ(e.RaceSettings().laps, 4);
}

TEST_F(RaceEditorOptions, EachGroupSetsItsOwnSetting)
{
    struct Case {
        int              enters;   // from the top group along the race options
        int              downs;
        // A pointer to member lets one loop read a different setting in each case.
        int vlRaceEditorSettings::*setting;
        int              expected;
    };
    // The number of Enters is the group's place in the chain above. The expected number is the
    // stored value, not the row: one Down gives 2 for the time of day, 0 for the weather and 3 for
    // the pedestrians.
    const Case cases[] = {
        {1, 1, &vlRaceEditorSettings::timeOfDay, 2},   // midnight -> dusk
        {2, 1, &vlRaceEditorSettings::weather, 0},
        {6, 1, &vlRaceEditorSettings::pedestrians, 3},
        {7, 2, &vlRaceEditorSettings::traffic, 2},
    };
    for (const Case& c : cases) {
        vlRaceEditor& e = Open();
        for (int i = 0; i < c.enters; ++i)
            Press({kEnter});
        for (int i = 0; i < c.downs; ++i)
            Press({kDown});
        EXPECT_EQ(e.RaceSettings().*c.setting, c.expected) << c.enters << " " << c.downs;
        // Leaving shows the settings again in the menus.
        Press({kB});
        EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeMap);
        // Leaving also returns the menu to its top group, so the next opening does not start in
        // the middle of the chain.
        EXPECT_EQ(Group(), G::kTop);
    }
}

TEST_F(RaceEditorOptions, TheNumberOfOpponentsDecidesWhichCarsFollow)
{
    struct Case {
        int opponents;
        G   next, after;
    };
    // With one opponent just car A is chosen, and with three car B comes before car A. With none,
    // Enter returns to the top, where the opponents entry is still selected, so the next Enter
    // opens it again.
    for (const Case c : {Case{0, G::kTop, G::kOpponents}, Case{1, G::kCarA, G::kTop}, Case{3, G::kCarB, G::kCarA}}) {
        vlRaceEditor& e = Open();
        e.RaceSettings().opponents = c.opponents;
        // The count was written into the settings directly; showing it moves the menu's selection
        // along, so that opening the group does not put an older count back.
        e.ShowSettings();
        Press({kDown, kEnter});
        EXPECT_EQ(Group(), G::kOpponents);
        EXPECT_EQ(e.RaceSettings().opponents, c.opponents);
        Press({kEnter});
        EXPECT_EQ(Group(), c.next) << c.opponents;
        Press({kEnter});
        EXPECT_EQ(Group(), c.after) << c.opponents;
    }
}

TEST_F(RaceEditorOptions, LockedCarsAreOfferedButNeverTaken)
{
    // Here the menus run without an editor, and the callback reports car 1 as the one locked car.
    vlRaceEditorOptions  options([](int car) { return car != 1; });
    vlRaceEditorSettings settings;
    settings.opponents = 2;
    settings.carB = 40;   // beyond the car table: shown as car 0
    options.Show(settings);
    EXPECT_EQ(options.Get(G::kCarB).GetSelectedValue(), 0);
    options.Move(vlUiFlowControl::kNextItem);     // the opponent options
    options.Move(vlUiFlowControl::kNextColumn);   // two opponents
    options.Move(vlUiFlowControl::kNextColumn);
    ASSERT_EQ(options.CurrentGroup(), G::kCarB);
    options.Move(vlUiFlowControl::kNextItem);     // car 1, locked
    options.CopySelection(settings);
    // The locked car can be selected but not copied, so the setting keeps its 40. One step
    // further, car 2 is free and is stored.
    EXPECT_EQ(settings.carB, 40);
    options.Move(vlUiFlowControl::kNextItem);
    options.CopySelection(settings);
    EXPECT_EQ(settings.carB, 2);
    options.Move(vlUiFlowControl::kNextColumn);
    EXPECT_EQ(options.CurrentGroup(), G::kCarA);

    options.SelectTestCar(1);
    // A locked car gives -1, yet the position stays on it: one step back from 1 is 0. Another
    // wraps to 31, the last of 32 cars, and a step forward returns to 0.
    EXPECT_EQ(options.TestCar(), -1);
    options.StepTestCar(-1);
    EXPECT_EQ(options.TestCar(), 0);
    options.StepTestCar(-1);
    EXPECT_EQ(options.TestCar(), 31);
    options.StepTestCar(1);
    EXPECT_EQ(options.TestCar(), 0);
}

TEST_F(RaceEditorOptions, ACheckpointOnAPlayerOnlyPointLeavesOnlyTheMessage)
{
    vlRaceEditor& e = Build(3, 2, "numCheckpoints 1 checkpoint 50 0 50 12 15 1 0");
    e.BuildMenus();
    // The six intersections are nodes 0 to 5, so node 6 is the player-only point from the text.
    Place({0, 6});
    OpenOptions();
    Press({kDown, kEnter});
    EXPECT_EQ(Group(), G::kPlayerOnly);
    EXPECT_EQ(e.RaceSettings().opponents, 0);
}

TEST_F(RaceEditorOptions, TheRaceSlotsAreAMenuOfTheCitysRaceNames)
{
    vlRaceEditor& e = Build(3, 2);
    e.BuildMenus();
    vlUiFlowControl::SelectionGroup& slots = e.Options()->Get(G::kRaceSlots);
    const auto text = [&slots](int item) {
        std::u16string shown;
        // The name is 16-bit text ending in a zero; a null name gives an empty string.
        for (const std::uint16_t* c = slots.GetEntry(item)->item->GetName(); c && *c; ++c)
            shown.push_back(static_cast<char16_t>(*c));
        return shown;
    };
    ASSERT_EQ(slots.GetEntryCount(), 15);
    EXPECT_EQ(text(14), u"LA 15");
    ASSERT_TRUE(e.RenameRace("MINE"));
    // The group was fetched before the renaming, so the new name has to appear in the existing
    // menu.
    EXPECT_EQ(text(0), u"MINE");
    // The slot change opens on the current slot; the chosen one becomes current.
    Press({kE, kDown, kDown, kEnter});
    ASSERT_EQ(e.Step(), vlRaceEditor::kStepSlot);
    EXPECT_EQ(slots.GetSelectedIndex(), 0);
    // Up from slot 0 wraps to 14, the next Up gives 13 and Down returns to 14, which Enter takes.
    Press({kUp, kUp, kDown, kEnter});
    EXPECT_EQ(vlRaceSlots().CurrentIndex(), 14);
    EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeMap);
}

} // namespace
