// Bindings, their evaluation by mode, capture, description and settings, on the keyboard state
// and the mouse pointer that the message pump would fill.
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/tests/TempFolder.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/windows/MousePointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps a CControlConfiguration by hand: a test puts keys and buttons into the two process-wide
// singletons, updates the configuration and reads which actions are active. Where timing matters
// the clock comes from SetTime, so intervals and lockouts are exact and nothing waits. The
// singletons outlive a test, so they are cleared before and after each one. Settings pass through
// Config.INI, which has to be written before a configuration is made, because making one reads it.
constexpr std::uint32_t kA = 0x1E, kQ = 0x10, kCtrl = 0x1D, kShift = 0x2A, kF1 = 59;

class ControlConfigurationTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetConfigFileName(".\\Config.INI");
        Keys().ClearAll(true);
        Pointer().m_nButtons = 0;
        Pointer().m_Wheel = 0.0f;
    }
    void TearDown() override
    {
        Keys().ClearAll(true);
        Pointer().m_nButtons = 0;
        TempFolderTest::TearDown();
    }
    static CKeyboardState& Keys() { return CKeyboardState::GetInstance(); }
    static CMousePointer&  Pointer() { return CMousePointer::GetInstance(); }

    // One local frame at the time; answers the active actions.
    static std::vector<std::uint32_t> Frame(CControlConfiguration& controls, std::uint32_t ms)
    {
        // The time is set first because Update judges intervals and lockouts by it.
        controls.SetTime(ms);
        controls.Update(false, false, CControlConfiguration::kLocalOnly);
        std::vector<std::uint32_t> active;
        // Walks the actions in ascending order, so expected lists must be sorted by action number.
        for (std::uint32_t i = 0; i < controls.GetActionCount(); ++i)
            if (controls.IsActionActive(i)) active.push_back(i);
        return active;
    }
    static std::unique_ptr<CControlConfiguration> Make(std::uint32_t count, std::uint32_t mode = 1)
    {
        // Player 0 with joystick -1, which means none. The actions get a 250 ms repeat interval,
        // no lockout and no firing while paused; a test that needs other values calls
        // SetActionInfo again. The count may be at most 4, the length of names.
        auto controls = std::make_unique<CControlConfiguration>(true, 0, -1, count);
        for (std::uint32_t i = 0; i < count; ++i) controls->SetActionInfo(i, "G", names[i], mode, 250, 0, false);
        return controls;
    }
    static constexpr const char* names[] = {"One", "Two", "Three", "Four"};
};

TEST_F(ControlConfigurationTest, TheLargerCombinationFiresOnlyItsOwnAction)
{
    auto controls = Make(4);
    controls->SetBinding(0, kA, 0, 0, 0);
    controls->SetBinding(1, kA, kCtrl, 0, 0);
    controls->SetBinding(2, 0, 0, 0, 1);      // mouse button 1
    controls->SetBinding(3, 0, 0, 0, 1 | 2);  // buttons 1 and 2
    // Ctrl with A also satisfies action 0's plain A, and buttons 3 (1 | 2) also contain action 2's
    // button 1, yet just the larger binding may fire. Ctrl alone belongs to no binding and fires
    // nothing.
    struct Case {
        std::vector<std::uint32_t> keys;
        std::uint32_t              buttons;
        std::vector<std::uint32_t> active;
    } const cases[] = {
        {{kA}, 0, {0}}, {{kCtrl, kA}, 0, {1}}, {{}, 1, {2}}, {{}, 3, {3}}, {{kCtrl}, 0, {}},
    };
    std::uint32_t ms = 1000;
    for (const Case& c : cases) {
        for (const std::uint32_t key : c.keys) Keys().KeyDown(key);
        Pointer().m_nButtons = c.buttons;
        EXPECT_EQ(Frame(*controls, ms += 100), c.active) << c.buttons;
        Keys().ClearAll(true);
        Pointer().m_nButtons = 0;
        // A frame with everything released lets the configuration see the inputs go up. The
        // actions have mode 1, which fires on a press, so the next case needs a fresh one.
        Frame(*controls, ms += 100);
    }
    // A continuous action gets no exclusions: it fires beside the larger combination.
    controls->SetActionInfo(2, "G", "Three", 2, 250, 0, false);
    controls->SetBinding(2, 0, 0, 0, 1);
    Pointer().m_nButtons = 3;
    EXPECT_EQ(Frame(*controls, ms += 100), (std::vector<std::uint32_t>{2, 3}));
    // Binding an input used elsewhere takes it from there.
    controls->SetBinding(0, kA, kCtrl, 0, 1 | 2);
    // Action 1 held exactly A with Ctrl and action 3 exactly the mask 3, so each loses the part
    // that action 0 has just taken.
    EXPECT_EQ(controls->GetAction(1).key, 0u);
    EXPECT_EQ(controls->GetAction(3).mouseMask, 0u);
}

// While the game object is paused only the actions that work while paused fire, and the
// session's paused step reads no mouse buttons; once resumed every held input counts again.
TEST_F(ControlConfigurationTest, APausedStepFiresOnlyThePauseProofActionsAndReadsNoMouseButtons)
{
    // This object is never passed to the controls, yet pausing it changes what they evaluate, so
    // it has to live as long as the steps below.
    class CPausableGame : public CGameBase {
    public:
        CPausableGame() : CGameBase(1.0f / 90, 1.0f / 30, 1.0f / 6) {}
    } game;
    // Mode 2 fires on each frame while the input is held, so the three steps can be compared
    // without releasing anything between them. Action 2 keeps the false from Make and is the one
    // that waits for the game.
    auto controls = Make(3, 2);
    controls->SetActionInfo(0, "G", "One", 2, 250, 0, true);
    controls->SetActionInfo(1, "G", "Two", 2, 250, 0, true);
    controls->SetBinding(0, 0, 0, 0, 1);  // mouse button 1
    controls->SetBinding(1, kA, 0, 0, 0);
    controls->SetBinding(2, kQ, 0, 0, 0);
    const auto active = [&] {
        std::vector<std::uint32_t> list;
        for (std::uint32_t i = 0; i < controls->GetActionCount(); ++i)
            if (controls->IsActionActive(i)) list.push_back(i);
        return list;
    };
    Keys().KeyDown(kA);
    Keys().KeyDown(kQ);
    Pointer().m_nButtons = 1;

    game.Pause(false);
    controls->UpdateWhilePaused(nullptr);
    EXPECT_EQ(active(), std::vector<std::uint32_t>{1}) << "no mouse buttons, and Q waits for the game";
    // Still paused: the button's action 0 now joins, while Q's action 2 stays out, so reading the
    // mouse and honouring the pause are separate matters.
    controls->Update(false, nullptr);
    EXPECT_EQ(active(), (std::vector<std::uint32_t>{0, 1})) << "a plain step reads the buttons, paused or not";
    game.Resume(false);
    controls->Update(false, nullptr);
    EXPECT_EQ(active(), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(ControlConfigurationTest, ModesDecideOnWhichFramesAHeldInputFires)
{
    // Frames while A is held 1 s; 1250 and 1550 lie exactly one interval after a firing.
    const std::vector<std::uint32_t> frames = {1000, 1100, 1250, 1300, 1400, 1500, 1550, 1600, 1700, 1800, 1900};
    // In mode 0 more than 250 ms must have passed since the last firing. 1250 is exactly 250 after
    // 1000 and stays silent, so 1300 fires; counted from there, 1550 is silent and 1600 fires; the
    // first frame past 1850 is 1900.
    struct Case {
        std::uint32_t              mode;
        std::vector<std::uint32_t> firing;
    } const cases[] = {
        {0, {1000, 1300, 1600, 1900}},  // the press, then the first frame past each 250 ms
        {1, {1000}},
        {2, frames},
    };
    for (const Case& c : cases) {
        // A new configuration for each mode, since the times start again at 1000 and an earlier
        // firing time must not carry over.
        auto controls = Make(1, c.mode);
        controls->SetBinding(0, kA, 0, 0, 0);
        Keys().KeyDown(kA);
        std::vector<std::uint32_t> firing;
        for (const std::uint32_t ms : frames)
            if (!Frame(*controls, ms).empty()) firing.push_back(ms);
        Keys().ClearAll(true);
        EXPECT_EQ(firing, c.firing) << c.mode;
    }
    // A lockout ignores a new press within it, except in continuous mode.
    for (const std::uint32_t mode : {1u, 2u}) {
        auto controls = Make(1, mode);
        controls->SetActionInfo(0, "G", "One", mode, 250, 500, false);
        controls->SetBinding(0, kA, 0, 0, 0);
        Keys().KeyDown(kA);
        EXPECT_EQ(Frame(*controls, 1000).size(), 1u);
        Keys().KeyUp(kA);
        // This frame shows the configuration the release. Without it A would look held from 1000
        // to 1200, and mode 1 would be silent for that reason and not because of the lockout.
        Frame(*controls, 1100);
        Keys().KeyDown(kA);
        // The new press comes 200 ms after the firing at 1000, well inside the 500 ms lockout:
        // mode 1 ignores it, mode 2 fires all the same.
        EXPECT_EQ(Frame(*controls, 1200).size(), mode == 2 ? 1u : 0u) << mode;
        Keys().ClearAll(true);
    }
}

TEST_F(ControlConfigurationTest, BindingsAreSavedPerJoystickAndBadFieldsKeepTheirValues)
{
    {
        auto controls = MakeDefaultControlConfiguration(true);
        EXPECT_FALSE(controls->HasUnsavedChanges());
        // Saved although nothing was changed, so the file receives the defaults, which the checks
        // below look for.
        controls->Save();
    }
    const std::string saved = Get("Config.INI");
    EXPECT_NE(saved.find("[NO JOYSTICK Control Configuration]\r\nGeneral Select=0,0,0,1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("General Movement Not Allowed=42,0,54,0"), std::string::npos);
    EXPECT_NE(saved.find("Controler ID Number=1"), std::string::npos);

    Put("Config.INI", "[Options]\r\nControler ID Number=0\r\n[NO JOYSTICK Control Configuration]\r\n"
                      "General Select=30,29,0,4\r\nGeneral Use Skill=16,x,,99999999999\r\nChat=junk\r\n"
                      "General Show Pick Up Items=5\r\n");
    auto controls = MakeDefaultControlConfiguration(true);
    EXPECT_STREQ(controls->GetJoystickName(), "NO JOYSTICK");
    // The four fields are stored in the order key, held key, joystick mask, mouse mask.
    const CControlAction& select = controls->GetAction(kControlSelect);
    EXPECT_EQ(std::vector<std::uint32_t>({select.key, select.heldKey, select.joystickMask, select.mouseMask}),
              (std::vector<std::uint32_t>{30, 29, 0, 4}));
    // From "16,x,,99999999999" just the 16 is usable: a word, an empty field and a number too
    // large for 32 bits leave the defaults 0, 0 and 2 in place.
    const CControlAction& skill = controls->GetAction(kControlUseSkill);
    EXPECT_EQ(std::vector<std::uint32_t>({skill.key, skill.heldKey, skill.joystickMask, skill.mouseMask}),
              (std::vector<std::uint32_t>{16, 0, 0, 2}));
    // A line with a single field sets the key and leaves the other three as they were.
    EXPECT_EQ(controls->GetAction(kControlShowPickUpItems).key, 5u);
    EXPECT_EQ(controls->GetAction(kControlShowPickUpItems).mouseMask, 0u);
    // Values taken from the file, and bad fields passed over, do not count as changes.
    EXPECT_FALSE(controls->HasUnsavedChanges());

    // A second player's keys carry its number.
    CControlConfiguration second(true, 1, -1, 1);
    second.SetActionInfo(0, "General", "Select", 1, 250, 0, false);
    EXPECT_EQ(second.GetSectionName(), "Player 2 NO JOYSTICK Control Configuration");
    // Save is not called for this player: its controller number is in the file as soon as the
    // configuration has been made.
    EXPECT_NE(Get("Config.INI").find("Player 2 Controler ID Number=0"), std::string::npos);
}

TEST_F(ControlConfigurationTest, AStoredControllerNumberNoJoystickIdGivesKeepsTheDefault)
{
    // 16 is the largest number accepted and 17 the first refused. The last two are the ends of the
    // signed 32-bit range, where a step of one past the end would overflow.
    const struct {
        const char* stored;
        const char* kept;
    } cases[] = {
        {"3", "3"},  {"16", "16"}, {"0", "0"},
        {"17", "0"}, {"-2", "0"},  {"-2147483648", "0"}, {"2147483647", "0"},
    };
    for (const auto& c : cases) {
        Put("Config.INI", std::string("[Options]\r\nControler ID Number=") + c.stored + "\r\n");
        // The configuration is dropped at once; making it has already written the number it
        // settled on back to the file, which is what the check reads.
        Make(1);  // its default: no joystick
        EXPECT_NE(Get("Config.INI").find(std::string("Controler ID Number=") + c.kept + "\r\n"), std::string::npos)
            << c.stored << ": " << Get("Config.INI");
    }
}

TEST_F(ControlConfigurationTest, ACaptureTakesTheInputsPressedTogether)
{
    auto controls = Make(2);
    // Action 0 starts with both a key and a mouse button, so each capture below shows which part
    // it replaces and which it leaves.
    controls->SetBinding(0, kA, 0, 0, 1);
    controls->AddReservedKey(kF1);
    bool cancelled = false;
    // The first step starts the capture (and forgets earlier presses); then keys go down and up.
    const auto capture = [&](const std::vector<std::uint32_t>& down, const std::vector<std::uint32_t>& up) {
        // True means the capture is over, by a choice or by a cancel. The helper stops there,
        // because one more step would start a new capture.
        if (controls->CaptureStep(0, &cancelled)) return true;
        // One step per key, so the capture sees the order of the presses: Shift is already down
        // when Q arrives and becomes the held key.
        for (const std::uint32_t key : down) {
            Keys().KeyDown(key);
            if (controls->CaptureStep(0, &cancelled)) return true;
        }
        for (const std::uint32_t key : up) {
            Keys().KeyUp(key);
            if (controls->CaptureStep(0, &cancelled)) return true;
        }
        return controls->CaptureStep(0, &cancelled);
    };
    // Escape puts everything back; Delete empties the binding.
    EXPECT_TRUE(capture({CControlConfiguration::kEscape}, {}));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(controls->GetAction(0).key, kA);
    EXPECT_EQ(controls->GetAction(0).mouseMask, 1u);
    // Escape is still down, as the capture ended on its press; it is cleared so that it cannot
    // disturb the next capture.
    Keys().ClearAll(true);
    // Shift, then Q, released: Q with Shift held; the mouse binding stays. A reserved key is refused.
    EXPECT_TRUE(capture({kShift, kF1, kQ}, {kF1, kQ, kShift}));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(controls->GetAction(0).key, kQ);
    EXPECT_EQ(controls->GetAction(0).heldKey, kShift);
    EXPECT_EQ(controls->GetAction(0).mouseMask, 1u);
    EXPECT_EQ(controls->DescribeBinding(0), "Shift+Q, Mouse Button 1");
    // A mouse combination replaces only the mouse part.
    Pointer().m_nButtons = 1 | 2;
    // The buttons are already down on the first step, which starts the capture and answers false.
    // Their release on the second step ends it with the mask 1 | 2 = 3.
    EXPECT_FALSE(controls->CaptureStep(0, &cancelled));
    Pointer().m_nButtons = 0;
    EXPECT_TRUE(controls->CaptureStep(0, &cancelled));
    EXPECT_EQ(controls->GetAction(0).mouseMask, 3u);
    EXPECT_EQ(controls->GetAction(0).key, kQ);
    Keys().ClearAll(true);
    EXPECT_TRUE(capture({CControlConfiguration::kDelete}, {}));
    // An empty text shows that Delete removed the mouse part as well as the key.
    EXPECT_EQ(controls->DescribeBinding(0), "");

    controls->SetBinding(1, 0, 0, 0, CControlConfiguration::kMouseWheelDown | CControlConfiguration::kMouseWheelUp);
    EXPECT_EQ(controls->DescribeBinding(1), "Wheel Down+Wheel Up");
}

TEST_F(ControlConfigurationTest, ThePointerDirectionStaysInsideTheUnitCircle)
{
    auto controls = Make(1);
    Pointer().SetPosition(620, 240);
    controls->SetTime(10);
    // The first argument is true here, unlike in Frame, and the pointer's direction is worked out.
    controls->Update(true, false, CControlConfiguration::kLocalOnly);
    EXPECT_FLOAT_EQ(controls->GetPointerPosition()[0], 1.0f);
    EXPECT_FLOAT_EQ(controls->GetPointerPosition()[1], 0.0f);
    // Not just the reported direction is limited: the pointer itself is pulled back 100 pixels,
    // from 620 to 520, so it does not stay outside the circle. The height is unchanged, matching
    // the 0 in the second coordinate.
    EXPECT_EQ(Pointer().GetPosition().x, 520);
    EXPECT_EQ(Pointer().GetPosition().y, 240);
}

}  // namespace
