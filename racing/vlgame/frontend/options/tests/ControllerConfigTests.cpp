// The controller configuration: which bindings a new input clears (driving and pop-up controls
// may share one, so may the two pedal axes), inputs that bind nothing, the hat directions that
// count, and the screen binding the highlighted control, saving the device's ".map" file on back
// and reading the same tables from it again. Played through the headless devices: Enter starts a
// capture and the next key binds; a pad's axes, buttons and hats and the mouse's axes, buttons
// and wheel are captured, while the pad button that started a capture and a diagonal hat are not.

#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/options/FeControllerConfig.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/EventIds.h"

#include "platform/directinput8/headless/HeadlessInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

constexpr std::int32_t kSpace = 0x39;
using Binding = vlControl::Binding;

class ControllerConfig : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        configHome.emplace(folder / "config");
        ASSERT_TRUE(PIPE.Begin());   // the list slides as it draws
        begun = true;
        vlControl::SelectDevice(vlControl::kMouse, -1);
        vlControl::SetDefaultsKeyboard(vlControl::GetMap(0));
        vlControl::SetDefaultsMouse(vlControl::GetMap(1));
    }
    void TearDown() override
    {
        vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
        if (devicesUsed) {
            // The input system starts again over no devices.
            ioShutdown();
            di8HeadlessReset();
            ioInit(nullptr);
        }
        HubTest::TearDown();
        configHome.reset();
    }
    vlFeControllerConfig& Open()
    {
        Build(false);
        EXPECT_TRUE(Settle());
        hub->RequestScreen(eControllerConfig);
        EXPECT_TRUE(Settle());
        return *static_cast<vlFeControllerConfig*>(hub->GetScreen(eControllerConfig));
    }
    static Binding Map(int map, int control) { return vlControl::GetMap(map)[control]; }

    // The input started again with one centred pad of no known make.
    void StartInputWithAPad()
    {
        devicesUsed = true;
        ioShutdown();
        di8HeadlessReset();
        di8JoystickInfo info;
        info.product = "Pad";
        info.axes = 8;
        info.buttons = 16;
        info.povs = 1;
        di8HeadlessJoystick pad{info};
        pad.state.lX = pad.state.lY = pad.state.lZ = pad.state.lRx = pad.state.lRy = pad.state.lRz = 32768;
        pad.state.rglSlider[0] = pad.state.rglSlider[1] = 32768;
        for (DWORD& hat : pad.state.rgdwPOV)
            hat = 0xFFFFFFFFu;
        di8Headless().joysticks.push_back(pad);
        ioInit(nullptr);
        vlControl::BuildDeviceList();
        ioUpdate();
    }
    // Frames as the program runs them: the devices read, the hub updated and drawn.
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            ioUpdate();
            Frames(1);
            hub->Draw();
        }
    }
    bool TickUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 640; ++frame) {
            if (done())
                return true;
            Tick();
        }
        return done();
    }
    // A key held over two frames and released over two more.
    void Key(int code)
    {
        di8Headless().Key(code, true);
        Tick(2);
        di8Headless().Key(code, false);
        Tick(2);
    }
    // Once the screen takes keys again after its input delay, the cursor on `control`.
    void BrowseTo(vlFeControllerConfig& screen, int control)
    {
        ASSERT_TRUE(TickUntil([&] {
            return screen.GetState() == vlFeControllerConfig::kBrowsing && screen.CanTakeInput() &&
                   screen.GetInput()->IsEnabled();
        }));
        Tick();   // a press in the frame after the input is switched on counts as held before
        ASSERT_TRUE(screen.GetList()->SetCursorByIds(static_cast<std::uint32_t>(control), 0)) << control;
    }
    std::optional<ScopedConfigHome> configHome;
    bool                            devicesUsed = false;
};

TEST_F(ControllerConfig, ANewInputClearsOnlyTheControlsItClashesWith)
{
    struct Case {
        int          bound, chosen;
        std::int32_t kind, code;
        bool         keepsOther;
    };
    const Case cases[] = {
        {vlControl::BRAKE, vlControl::GAS, ioKindKey, kSpace, false},
        {vlControl::BRAKE, vlControl::POPUP_SELECT, ioKindKey, kSpace, true},
        {vlControl::POPUP_BACK, vlControl::POPUP_SELECT, ioKindKey, kSpace, false},
        {vlControl::ANALOG_GAS, vlControl::ANALOG_BRAKE, ioKindJoystickAxis, 2, true},
        {vlControl::ANALOG_STEER, vlControl::ANALOG_BRAKE, ioKindJoystickAxis, 2, false},
        {vlControl::POPUP_ANALOG_UP_DOWN, vlControl::POPUP_LEFT, ioKindJoystickAxis, 1, true},
    };
    for (const Case& c : cases) {
        const int map = c.kind == ioKindKey ? 0 : 1;
        vlControl::GetMap(map)[c.bound] = {c.kind, c.code};
        EXPECT_TRUE(vlFeControllerConfig::AssignInput(c.chosen, c.kind, c.code)) << c.chosen;
        EXPECT_EQ(Map(map, c.chosen), (Binding{c.kind, c.code})) << c.chosen;
        const Binding expected = c.keepsOther ? Binding{c.kind, c.code} : Binding{};
        EXPECT_EQ(Map(map, c.bound), expected) << c.bound << " " << c.chosen;
    }
}

TEST_F(ControllerConfig, EscapeKeysOnAxisControlsAndUnknownInputsBindNothingAndRightShiftIsStoredAsLeft)
{
    const Binding steer = Map(1, vlControl::ANALOG_STEER), gas = Map(0, vlControl::GAS);
    EXPECT_FALSE(vlFeControllerConfig::AssignInput(vlControl::ANALOG_STEER, ioKindKey, kSpace));
    EXPECT_FALSE(vlFeControllerConfig::AssignInput(vlControl::GAS, ioKindKey, 0x01));
    EXPECT_FALSE(vlFeControllerConfig::AssignInput(vlControl::GAS, 77, 3));
    EXPECT_FALSE(vlFeControllerConfig::AssignInput(vlControl::kActionCount, ioKindKey, kSpace));
    EXPECT_EQ(Map(1, vlControl::ANALOG_STEER), steer);
    EXPECT_EQ(Map(0, vlControl::GAS), gas);
    EXPECT_TRUE(vlFeControllerConfig::AssignInput(vlControl::NITRO, ioKindKey, 0x36));
    EXPECT_EQ(Map(0, vlControl::NITRO), (Binding{ioKindKey, 0x2A}));
}

TEST_F(ControllerConfig, OnlyStraightHatPositionsCount)
{
    const struct {
        std::uint32_t position;
        int           direction;
    } cases[] = {{0, 0}, {9000, 1}, {18000, 2}, {27000, 3}, {4500, -1}, {31500, -1}, {0xFFFFFFFFu, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(vlFeControllerConfig::HatDirection(c.position), c.direction) << c.position;
    // Straight left on the first hat is kind 12, code 3, and has a name.
    EXPECT_TRUE(vlFeControllerConfig::AssignInput(vlControl::MAP, ioKindJoystickPov, 3));
    EXPECT_EQ(Map(1, vlControl::MAP), (Binding{ioKindJoystickPov, 3}));
}

TEST_F(ControllerConfig, TheScreenBindsTheHighlightedControlAndBackWritesAMapFileThatReadsTheSame)
{
    vlFeControllerConfig& screen = Open();
    vlFeHeadedListMenu*   list = screen.GetList();
    ASSERT_NE(list, nullptr);
    Frames(2);
    EXPECT_EQ(screen.GetState(), vlFeControllerConfig::kBrowsing);
    // The control and keyboard columns have their headings (each declared column, not the first only).
    for (int column = 1; column <= 2; ++column) {
        const std::uint16_t* heading = list->GetHeading()->GetCellText(0, column);
        EXPECT_TRUE(heading && heading[0] != 0) << column;
    }
    // Without a wheel the combined pedal axis is listed, the separate ones are not.
    EXPECT_GE(list->FindRow(vlControl::ANALOG_GAS_BRAKE, 0), 0);
    EXPECT_LT(list->FindRow(vlControl::ANALOG_GAS, 0), 0);
    // Space is the handbrake's by default; it moves to J so that only BRAKE holds Space.
    vlControl::GetMap(0)[vlControl::HANDBRAKE] = {ioKindKey, 0x24};
    vlControl::GetMap(0)[vlControl::BRAKE] = {ioKindKey, kSpace};
    vlControl::GetMap(1)[vlControl::BRAKE] = {ioKindMouseAllButtons, 2};
    Frames(1);
    ASSERT_TRUE(list->SetCursorByIds(vlControl::GAS, 0));
    screen.AssignMapping(ioKindKey, kSpace);
    EXPECT_EQ(screen.GetState(), vlFeControllerConfig::kRebuild);
    Frames(1);
    EXPECT_EQ(Map(0, vlControl::GAS), (Binding{ioKindKey, kSpace}));
    EXPECT_EQ(Map(0, vlControl::BRAKE), Binding{});

    Binding keyboard[vlControl::kActionCount], pad[vlControl::kActionCount];
    std::memcpy(keyboard, vlControl::GetMap(0), sizeof keyboard);
    std::memcpy(pad, vlControl::GetMap(1), sizeof pad);
    Frames(64);   // past the input delay
    screen.HandleEvent(screen.GetInput(), uiEvent::kKeyBack, nullptr);
    if (screen.HasUnmappedImportantControl()) {
        // The test's string table names few keys, so some controls read as unbound: confirm.
        EXPECT_EQ(screen.GetState(), vlFeControllerConfig::kConfirmUnmapped);
        vlFeMsgBoxResult ok;
        ok.value = 1;
        screen.HandleEvent(screen.GetBox(), vlFeMsgBox::kAnswered, &ok);
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);

    vlControl::SetDefaultsKeyboard(vlControl::GetMap(0));
    vlControl::LoadMapping();
    for (int control = 0; control < vlControl::kActionCount; ++control) {
        EXPECT_EQ(Map(0, control), keyboard[control]) << control;
        EXPECT_EQ(Map(1, control), pad[control]) << control;
    }
}

TEST_F(ControllerConfig, EnterWaitsForAnInputAndTheNextKeyBindsTheHighlightedControl)
{
    vlFeControllerConfig& screen = Open();
    BrowseTo(screen, vlControl::GAS);
    // Enter itself is dropped from the keyboard's buffer, not bound.
    Key(kKeyEnter);
    EXPECT_EQ(screen.GetState(), vlFeControllerConfig::kWaiting);
    EXPECT_EQ(Map(0, vlControl::GAS), (Binding{ioKindKey, 200}));
    Key(0x2F);   // V
    EXPECT_NE(screen.GetState(), vlFeControllerConfig::kWaiting);
    EXPECT_EQ(Map(0, vlControl::GAS), (Binding{ioKindKey, 0x2F}));
    // Escape cancels a capture and keeps the binding.
    BrowseTo(screen, vlControl::GAS);
    Key(kKeyEnter);
    Key(0x01);
    EXPECT_NE(screen.GetState(), vlFeControllerConfig::kWaiting);
    EXPECT_EQ(Map(0, vlControl::GAS), (Binding{ioKindKey, 0x2F}));
}

TEST_F(ControllerConfig, EachDeviceInputIsCapturedButNotTheButtonThatStartedTheCaptureNorADiagonalHat)
{
    constexpr int kPadAccept = 2;   // the accept button of a pad of no known make
    struct Case {
        const char*                         name;
        int                                 device, control;
        std::function<void(di8HeadlessState&)> act;
        Binding                             expected;   // unbound: nothing is captured
    };
    const Case cases[] = {
        {"axis", vlControl::kController, vlControl::ANALOG_GAS_BRAKE, [](di8HeadlessState& d) { d.joysticks[0].state.lZ = 0; },
         {ioKindJoystickAxis, 2}},
        {"slider", vlControl::kController, vlControl::ANALOG_STEER,
         [](di8HeadlessState& d) { d.joysticks[0].state.rglSlider[1] = 65535; }, {ioKindJoystickAxis, 7}},
        {"button", vlControl::kController, vlControl::HORN,
         [](di8HeadlessState& d) { d.joysticks[0].state.rgbButtons[5] = 0x80; }, {ioKindJoystickButton, 5}},
        {"diagonal hat", vlControl::kController, vlControl::MAP,
         [](di8HeadlessState& d) { d.joysticks[0].state.rgdwPOV[0] = 22500; }, {}},
        {"straight left", vlControl::kController, vlControl::MAP,
         [](di8HeadlessState& d) { d.joysticks[0].state.rgdwPOV[0] = 27000; }, {ioKindJoystickPov, 3}},
        {"mouse x", vlControl::kMouse, vlControl::ANALOG_STEER, [](di8HeadlessState& d) { d.mouse.lX = 9; },
         {ioKindMousePosition, 0}},
        {"mouse y", vlControl::kMouse, vlControl::ANALOG_STEER, [](di8HeadlessState& d) { d.mouse.lY = -9; },
         {ioKindMousePosition, 1}},
        {"mouse button", vlControl::kMouse, vlControl::HORN, [](di8HeadlessState& d) { d.mouse.rgbButtons[2] = 0x80; },
         {ioKindMouseAllButtons, 4}},
        {"wheel", vlControl::kMouse, vlControl::HORN, [](di8HeadlessState& d) { d.mouse.lZ = -120; },
         {ioKindMouseWheel, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartInputWithAPad();
        vlFeControllerConfig& screen = Open();
        // Chosen after the front end's start, which takes the options' device.
        vlControl::SelectDevice(c.device, c.device == vlControl::kController ? 0 : -1);
        BrowseTo(screen, c.control);
        const Binding before = Map(1, c.control);
        if (c.device == vlControl::kController) {
            // The pad's accept button starts the capture and stays held while it waits.
            di8Headless().joysticks[0].state.rgbButtons[kPadAccept] = 0x80;
            Tick(3);
        } else {
            Key(kKeyEnter);
        }
        ASSERT_EQ(screen.GetState(), vlFeControllerConfig::kWaiting);
        Tick(2);
        EXPECT_EQ(screen.GetState(), vlFeControllerConfig::kWaiting);
        c.act(di8Headless());
        Tick(2);
        if (c.expected == Binding{}) {
            EXPECT_EQ(screen.GetState(), vlFeControllerConfig::kWaiting);
            EXPECT_EQ(Map(1, c.control), before);
        } else {
            EXPECT_NE(screen.GetState(), vlFeControllerConfig::kWaiting);
            EXPECT_EQ(Map(1, c.control), c.expected);
        }
    }
}

TEST_F(ControllerConfig, BackWithAnImportantControlUnboundAsksFirst)
{
    vlFeControllerConfig& screen = Open();
    vlControl::GetMap(0)[vlControl::HORN] = {};
    vlControl::GetMap(1)[vlControl::HORN] = {};
    ASSERT_TRUE(screen.GetList()->SetCursorByIds(vlControl::HORN, 0));
    screen.HandleEvent(screen.GetInput(), uiInput::GetEventIdMatchingKeyId(9), nullptr);
    Frames(64);
    EXPECT_TRUE(screen.HasUnmappedImportantControl());
    screen.HandleEvent(screen.GetInput(), uiEvent::kKeyBack, nullptr);
    EXPECT_EQ(screen.GetState(), vlFeControllerConfig::kConfirmUnmapped);
    EXPECT_EQ(hub->GetCurrentScreen(), eControllerConfig);
}

}  // namespace
