// The race editor's widgets of the kit: the name typed on the on-screen keyboard at the keys
// alone (or taken and dropped with the mouse's buttons), and the car view of the test race
// following the car chosen.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/uikit/widgets/Keyboard.h"
#include "racing/vlgame/frontend/cars/FeVehicle3d.h"
#include "racing/zel/src/input/Input.h"

#include <string>

namespace {

constexpr int kE = 18, kShift = 42, kBackspace = 14, kEscape = 1, kEnter = 28;
constexpr int kM = 50, kI = 23, kN = 49, kTwo = 3, kB = 48;

class RaceEditorWidgets : public RaceEditorTest {
protected:
    void SetUp() override
    {
        RaceEditorTest::SetUp();
        // The engine's devices afresh over a headless input reset: the pipeline's start opened
        // them already, so they are closed first.
        ioShutdown();
        di8HeadlessReset();
        ioInit(nullptr);
        vlRaceEditor& e = Build(3, 2);
        e.BuildMenus();
        e.ShowSettings();
        e.BuildWidgets();
    }
    void TearDown() override
    {
        editor.reset();
        ioShutdown();
        RaceEditorTest::TearDown();
    }
    // One update with the engine's devices as they are now and the mouse as given.
    void Frame(const vlRaceEditorMouse& mouse = {})
    {
        ioUpdate();
        const HeldKeys none;
        editor->Update(none, mouse);
    }
    // Each key down for an update and up for the next, Shift held throughout when asked.
    void Type(std::initializer_list<int> codes, bool shifted = false)
    {
        if (shifted)
            di8Headless().Key(kShift, true);
        for (const int code : codes) {
            di8Headless().Key(code, true);
            Frame();
            di8Headless().Key(code, false);
            Frame();
        }
        if (shifted)
            di8Headless().Key(kShift, false);
    }
    // From the map: the command menu's fourth entry, the race's name, and an update so that the
    // keys held while it opened are old.
    void OpenNameEntry()
    {
        Press({kE, vlKey::kDown, vlKey::kDown, vlKey::kDown, vlKey::kEnter});
        Frame();
    }
    void ClickButton(int button)
    {
        editor->RecordButton(button, {15.0f, 440.0f, 60.0f, 12.0f});
        Frame(vlRaceEditorMouse{20.0f, 445.0f, false, true, true, 0});
    }
    std::string SlotName(int slot) const { return vlRaceSlots().Get(slot).name; }
};

TEST_F(RaceEditorWidgets, TheKeyboardTypesTheNameAtTheKeysAndItIsKept)
{
    OpenNameEntry();
    vlRaceEditor& e = *editor;
    ASSERT_EQ(e.Step(), vlRaceEditor::kStepName);
    ASSERT_TRUE(e.Widgets()->KeyboardOpen());
    EXPECT_EQ(e.EnteredName(), "LA 1");
    // Backspace rubs out; it does not give up the entry.
    Type({kBackspace, kBackspace, kBackspace, kBackspace});
    EXPECT_EQ(e.EnteredName(), "");
    EXPECT_TRUE(e.Widgets()->KeyboardOpen());
    Type({kM, kI, kN}, true);
    Type({kTwo});
    EXPECT_EQ(e.EnteredName(), "MIN2");
    Type({kEnter});
    EXPECT_EQ(e.Step(), vlRaceEditor::kStepMenu);
    EXPECT_FALSE(e.Widgets()->KeyboardOpen());
    EXPECT_EQ(SlotName(0), "MIN2");
    EXPECT_STREQ(vlRaceSlots().Current().name, "MIN2");
    // Kept with the race: its slot file starts with the name.
    Place({0, 1});
    ASSERT_TRUE(e.SaveRace());
    EXPECT_EQ(ReadUserFile("LA0.red").substr(0, 5), std::string("MIN2\0", 5));
}

TEST_F(RaceEditorWidgets, ATakenNameIsRefusedAndGivingUpKeepsTheOldName)
{
    struct Case {
        const char* how;
        bool        mouse;
    };
    OpenNameEntry();
    vlRaceEditor& e = *editor;
    for (const Case c : {Case{"keys", false}, Case{"mouse", true}}) {
        ASSERT_EQ(e.Step(), vlRaceEditor::kStepName) << c.how;
        // "LA 2" is slot 1's: refused with the keyboard's warning, which stays open.
        Type({kBackspace});
        Type({kTwo});
        if (c.mouse)
            ClickButton(vlRaceEditor::kButtonExecute);
        else
            Type({kEnter});
        EXPECT_EQ(e.Step(), vlRaceEditor::kStepName) << c.how;
        EXPECT_TRUE(e.Widgets()->KeyboardOpen()) << c.how;
        EXPECT_EQ(SlotName(0), "LA 1") << c.how;
        if (c.mouse)
            ClickButton(vlRaceEditor::kButtonBack);
        else
            Type({kEscape});
        EXPECT_EQ(e.Step(), vlRaceEditor::kStepMenu) << c.how;
        EXPECT_FALSE(e.Widgets()->KeyboardOpen()) << c.how;
        EXPECT_EQ(e.EnteredName(), "") << c.how;
        EXPECT_EQ(SlotName(0), "LA 1") << c.how;
        // The same entry again.
        Press({vlKey::kEnter});
        Frame();
    }
}

TEST_F(RaceEditorWidgets, TheCarViewShowsTheTestRacesCarWhileItsMenuIsOpen)
{
    vlRaceEditor&        e = *editor;
    const vlFeVehicle3d& cars = e.Widgets()->Cars();
    const auto shownCar = [&] { return cars.GetCurrentIcon() < 0 ? -1 : cars.GetIcon(cars.GetCurrentIcon()).key; };
    EXPECT_FALSE(cars.IsEnabled());
    Press({kE, vlKey::kDown, vlKey::kDown, vlKey::kDown, vlKey::kDown, vlKey::kEnter});
    ASSERT_EQ(e.Step(), vlRaceEditor::kStepTestRace);
    EXPECT_TRUE(cars.IsEnabled());
    EXPECT_EQ(shownCar(), e.Options()->TestCar());
    Press({vlKey::kRight});
    ASSERT_GE(e.Options()->TestCar(), 0);
    EXPECT_EQ(shownCar(), e.Options()->TestCar());
    Press({kB});   // back to the command menu
    EXPECT_EQ(e.Step(), vlRaceEditor::kStepMenu);
    EXPECT_FALSE(cars.IsEnabled());
}

} // namespace
