/*
 * Checks the input layer on simulated devices: typed text, mouse, window messages, pads, bindings
 * and their saved files. A test sets the state of a fake device, runs Frame() so that ioUpdate()
 * polls it, and then reads the result directly or through an ioMapper, whose Update() has to
 * follow the frame. The input layer and the fake devices are global, so the fixture resets the
 * fakes before each test and shuts the layer down after it. Pads are plugged in before ioInit().
 */
#include "racing/zel/src/input/Input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "platform/win32/ui/Messages.h"
#include "platform/win32/ui/Window.h"
#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/input/Mapper.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        di8HeadlessReset();
        // A value inherited from the shell would change the type given to a pad with an unknown
        // name.
        unsetenv("JOYSTICK_TYPE");
    }
    // Also runs after tests that never called ioInit(), so ioShutdown() has to accept that.
    void TearDown() override { ioShutdown(); }

    static di8HeadlessJoystick Pad(const char* product) {
        di8HeadlessJoystick j;
        j.info.product = j.info.instance = product;
        j.info.devType = DI8DEVTYPE_GAMEPAD;
        // DirectInput reports a centred hat as 0xFFFFFFFF; a zero here would mean that it is
        // pushed straight up.
        for (DWORD& pov : j.state.rgdwPOV)
            pov = 0xFFFFFFFF;
        return j;
    }
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i)
            ioUpdate();
    }
};

TEST_F(InputTest, ReadTextTranslatesPressesInOrderIntoThreeBytes) {
    ioInit(nullptr);
    struct Case {
        std::vector<int> keys;   // pressed in this order in one frame
        const char*      text;
    };
    // The numbers are DirectInput key codes: 35 is H and 23 is I.
    const Case cases[] = {
        {{35, 23}, "hi"},
        {{42, 3, 71}, "@"},      // left shift, 2, keypad 7 (nothing while shifted)
        {{16, 17, 18}, "qwe"},   // three characters fill the buffer exactly
    };
    for (const Case& c : cases) {
        for (int key : c.keys)
            di8Headless().Key(key, true);
        Frame();
        const auto text = std::make_unique<char[]>(3);   // on the heap, so a byte past it is caught
        const int count = ioReadText(text.get());
        // The text is not terminated, so its length comes from the count. A negative count is
        // raised to 0, as it would otherwise turn into a huge length.
        EXPECT_EQ(std::string(text.get(), std::max(count, 0)), c.text);
        // Releases everything, Shift included, and runs a frame, so the next case starts with no
        // key held.
        for (int key : c.keys)
            di8Headless().Key(key, false);
        Frame();
    }
}

// Typed faster than it is read (a screen that reads only once its fade-in ends), text still
// comes out whole: what one read cannot hold waits for the next, and each letter keeps the case
// it was typed in, though Shift is up again when it is read.
TEST_F(InputTest, ReadTextKeepsPressesBeyondOneReadForTheNextInTheirCase) {
    ioInit(nullptr);
    struct Typed {
        int  key;
        bool shift;   // the right shift key held over it
    };
    struct Case {
        std::vector<Typed> typed;   // each pressed and released, all before one frame
        const char*        text;
    };
    const Case cases[] = {
        {{{30, false}, {48, false}, {46, false}, {32, false}, {18, false}, {33, false}, {34, false}}, "abcdefg"},
        {{{30, true}, {48, false}, {46, true}, {2, true}, {3, false}}, "AbC!2"},
    };
    for (const Case& c : cases) {
        for (const Typed& t : c.typed) {
            // Shift goes down before its letter and up after it, so only the order of the events
            // tells the case; by the time of the frame no key is down.
            if (t.shift)
                di8Headless().Key(54, true);
            di8Headless().Key(t.key, true);
            di8Headless().Key(t.key, false);
            if (t.shift)
                di8Headless().Key(54, false);
        }
        Frame();
        std::string text;
        char buffer[3];
        // One read for each typed key is more than enough: seven letters fit in three reads of
        // three bytes, and the reads left over return 0 and append nothing.
        for (std::size_t read = 0; read < c.typed.size(); ++read) {
            const int count = ioReadText(buffer);
            ASSERT_GE(count, 0);
            text.append(buffer, static_cast<std::size_t>(count));
        }
        EXPECT_EQ(text, c.text);
        int more = 0;
        // The keys and the text come from the same waiting presses, so this shows that none is
        // left over.
        EXPECT_EQ(ioReadKeys(&more, 1), 0);
    }
}

// A flush leaves nothing for a later read: neither presses waiting from an earlier short read nor
// the device's buffer, however many events it holds.
TEST_F(InputTest, FlushKeysLeavesNothingToRead) {
    ioInit(nullptr);
    // Makes 80 events, a press and a release for each turn, with "a" first.
    for (int i = 0; i < 40; ++i) {
        di8Headless().Key(i % 2 ? 205 : 30, true);   // Right and "a", in turn
        di8Headless().Key(i % 2 ? 205 : 30, false);
    }
    Frame();
    int first = 0;
    // Takes a single press, so that others are still waiting when the flush comes.
    ASSERT_EQ(ioReadKeys(&first, 1), 1);
    EXPECT_EQ(first, 30);
    ioFlushKeys();
    char buffer[3];
    EXPECT_EQ(ioReadText(buffer), 0);
    int more[64];
    EXPECT_EQ(ioReadKeys(more, 64), 0);
    di8Headless().Key(48, true);   // what is pressed after the flush is read
    Frame();
    ASSERT_EQ(ioReadText(buffer), 1);
    EXPECT_EQ(buffer[0], 'b');
}

TEST_F(InputTest, SharedBindingKeepsTheLargestAndItsPreviousValue) {
    di8Headless().joysticks.push_back(Pad("HID-compliant game controller"));  // type 2
    ioInit(nullptr);
    ioMapper mapper;
    ioValue fire;
    mapper.Add(ioKindKey, 57, &fire);                 // space
    mapper.Add(ioKindPadAnyButton, 0x10, &fire);      // button 0 of a type-2 pad
    // Keys are otherwise folded into the first pad too; with this off, space can reach fire only
    // through its own key binding.
    ioKeyboardToPad = false;

    di8Headless().Key(57, true);
    Frame();
    mapper.Update();
    // The pad binding is read second and gives 0, which must not overwrite the key's 255. In the
    // next frame the roles are swapped: the key gives 0 and the button 255.
    EXPECT_EQ(fire.value, 255);
    di8Headless().Key(57, false);
    di8Headless().joysticks[0].state.rgbButtons[0] = 0x80;
    Frame();
    mapper.Update();
    EXPECT_EQ(fire.value, 255);
    di8Headless().joysticks[0].state.rgbButtons[0] = 0;
    Frame();
    mapper.Update();
    EXPECT_EQ(fire.value, 0);
    // previous must move on once per Update(), not once per binding: a second move for the pad
    // binding would already have made it 0 here.
    EXPECT_EQ(fire.previous, 255);
    Frame();
    mapper.Update();
    EXPECT_EQ(fire.previous, 0);
    // This is a global that outlives the test, and the pad test below needs the keyboard folded
    // in.
    ioKeyboardToPad = true;
}

TEST_F(InputTest, WheelNotchLastsOneFrame) {
    ioInit(nullptr);
    ioMapper mapper;
    ioValue up, down;
    mapper.Add(ioKindMouseWheel, 0, &up);
    mapper.Add(ioKindMouseWheel, 1, &down);
    // 120 is one notch of the wheel, away from the user.
    di8Headless().mouse.lZ = 120;
    Frame();
    mapper.Update();
    EXPECT_EQ(up.value, 255);
    EXPECT_EQ(down.value, 0);
    // The wheel is not touched again, yet up falls back to 0: a notch counts only in the frame
    // that reads it.
    Frame();
    mapper.Update();
    EXPECT_EQ(up.value, 0);
}

TEST_F(InputTest, TabDoesNotCountWhenAltJustWentDown) {
    ioInit(nullptr);
    ioMapper mapper;
    ioValue tab;
    mapper.Add(ioKindKey, 15, &tab);
    di8Headless().Key(15, true);
    di8Headless().Key(56, true);
    Frame();
    mapper.Update();
    EXPECT_EQ(tab.value, 0);
    // Both keys are still held, but Alt is no longer newly pressed, so Tab counts again. Only the
    // frame in which Alt goes down hides it.
    Frame();
    mapper.Update();
    EXPECT_EQ(tab.value, 255);
}

TEST_F(InputTest, MouseButtonsMotionAndLoss) {
    ioInit(nullptr);
    di8Headless().mouse.rgbButtons[0] = 0x80;
    di8Headless().mouse.rgbButtons[5] = 0x80;
    di8Headless().mouse.lX = -3;
    Frame();
    // Button 0 gives 0x01 and button 5 gives two bits, 0x12, together 0x13. That holds both bits
    // of the mask 0x3 below, so the all-buttons binding reads 255.
    EXPECT_EQ(ioMouse().buttons, 0x01u | 0x12u);
    ioMapper mapper;
    ioValue motion, all;
    mapper.Add(ioKindMouseMotion, 0, &motion);
    mapper.Add(ioKindMouseAllButtons, 0x3, &all);
    mapper.Update();
    // Motion is centred on 128, so a move of -3 gives 125.
    EXPECT_EQ(motion.value, 125);
    EXPECT_EQ(all.value, 255);
    di8Headless().mouseLost = true;
    Frame();
    EXPECT_EQ(ioMouse().buttons, 0u);
    // previous is cleared as well, so losing the mouse does not look like the release of a held
    // button.
    EXPECT_EQ(ioMouse().previous, 0u);
}

TEST_F(InputTest, DeadZone) {
    EXPECT_EQ(ioApplyDefaultDeadZone(0.1f), 0.0f);
    // What lies beyond the zone is stretched back over the full range: with a zone of 0.1, (0.55 -
    // 0.1) / 0.9 = 0.5, and -1 stays -1.
    EXPECT_FLOAT_EQ(ioApplyDefaultDeadZone(0.55f), 0.5f);
    EXPECT_FLOAT_EQ(ioApplyDefaultDeadZone(-1.0f), -1.0f);
    EXPECT_EQ(ioApplyDeadZone(-0.2f, 0.3f), 0.0f);
}

TEST_F(InputTest, EventQueueCoalescesMovesAndDropsWhenFull) {
    ioPushEvent(ioEventMove, 1, 1, 0);
    ioPushEvent(ioEventMove, 5, 6, 0);
    ioEvent e;
    ASSERT_TRUE(ioPopEvent(e));
    // The second move replaced the one still waiting, so one event comes out, with the newer
    // position.
    EXPECT_EQ(e.x, 5);
    EXPECT_EQ(e.y, 6);
    EXPECT_FALSE(ioPopEvent(e));
    // 40 has to stay above ioEventQueueSize - 1, or nothing would be dropped.
    for (int i = 0; i < 40; ++i)
        ioPushEvent(ioEventLeftDown, i, 0, 0);
    int n = 0;
    while (ioPopEvent(e))
        ++n;
    EXPECT_EQ(n, ioEventQueueSize - 1);  // one slot stays free to tell full from empty
    // A pop from the empty queue leaves e alone, so it still holds the last event taken. Its x
    // shows that the oldest events are kept and the late ones dropped.
    EXPECT_EQ(e.x, ioEventQueueSize - 2);
}

TEST_F(InputTest, WindowMessagesAndKeyHelpers) {
    EXPECT_EQ(ioModifierBits(0x1), 1);
    EXPECT_EQ(ioModifierBits(0x3), 3);
    // The middle button is 0x10 in a Win32 mouse message and becomes 4 here; with the right
    // button's 2 that makes 6.
    EXPECT_EQ(ioModifierBits(0x12), 6);
    // The scan code sits in bits 16 to 23 and bit 24 marks an extended key, which adds 0x80: 0x48
    // becomes 200, the up arrow, and without the flag stays keypad 8. Left Shift, 0x2A, ignores
    // the flag.
    EXPECT_EQ(ioScanCodeFromMessage((0x48 << 16) | (1 << 24)), 200);
    EXPECT_EQ(ioScanCodeFromMessage(0x48 << 16), 0x48);
    EXPECT_EQ(ioScanCodeFromMessage((0x2A << 16) | (1 << 24)), 0x2A);

    ioWindowProc(nullptr, WM_MOUSEMOVE, 0, (20 << 16) | 10);
    EXPECT_EQ(ioMouse().windowX, 10);
    ioWindowProc(nullptr, WM_RBUTTONDOWN, 0, 0);
    // The high word of wParam names the extra button: 2 is the second one, kept as 0x10.
    ioWindowProc(nullptr, WM_XBUTTONDOWN, 2u << 16, 0);
    EXPECT_EQ(ioMouse().messageButtons, 0x2u | 0x10u);
    ioWindowProc(nullptr, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(ioMouse().messageButtons, 0x10u);
    ioWindowProc(nullptr, WM_CAPTURECHANGED, 0, 0);  // capture lost
    EXPECT_EQ(ioMouse().messageButtons, 0u);
    ioEvent e;
    std::vector<int> types;
    while (ioPopEvent(e))
        types.push_back(e.type);
    // The lost capture cleared the second extra button without an event, so its Down has no
    // matching Up here.
    EXPECT_EQ(types, (std::vector<int>{ioEventMove, ioEventRightDown, ioEventExtra2Down, ioEventRightUp}));
}

TEST_F(InputTest, GameWindowInsideAFrameCapturesNestedPressesAndBindsTheKeyboardToTheFrame) {
    WNDCLASSA c{};
    c.lpfnWndProc = ioWindowProc;
    c.lpszClassName = "ioTestWindow";
    ASSERT_NE(RegisterClassA(&c), 0);
    HWND frame = CreateWindowExA(0, "ioTestWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND game = CreateWindowExA(0, "ioTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 320, 240, frame, nullptr,
                                nullptr, nullptr);
    // ioInit() is given only the child window and has to find the frame through its parents.
    ioInit(game);
    EXPECT_EQ(di8Headless().keyboardWindow, frame);
    EXPECT_EQ(di8Headless().mouseWindow, game);

    // The first press takes the capture and the release of the last held button gives it back; the
    // presses between change neither.
    ioWindowProc(game, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(GetCapture(), game);
    ioWindowProc(game, WM_RBUTTONDOWN, 0, 0);
    ioWindowProc(game, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), game);  // the right button is still held
    ioWindowProc(game, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // Losing the capture to another window lets go of every button.
    ioWindowProc(game, WM_MBUTTONDOWN, 0, 0);
    // Win32 sends WM_CAPTURECHANGED to the window that loses the capture, and ioWindowProc clears
    // the buttons on it.
    SetCapture(frame);
    EXPECT_EQ(ioMouse().messageButtons, 0u);
    ioWindowProc(game, WM_LBUTTONDOWN, 0, 0);
    // Had the middle button's bit stayed set, this press would count as nested and would not take
    // the capture.
    EXPECT_EQ(GetCapture(), game);  // a fresh first press

    // This destroys the child as well; a window class can be unregistered only once no window uses
    // it.
    DestroyWindow(frame);
    UnregisterClassA("ioTestWindow", nullptr);
}

TEST_F(InputTest, ControllerTypesAndPadBits) {
    ReportCapture capture;
    EXPECT_EQ(ioJoystickType("logitech wingman cordless gamepad usb", ""), 8);
    EXPECT_EQ(ioJoystickType("Microsoft SideWinder Game Pad Pro USB version", ""), 3);
    // The second name decides when the first is not known.
    EXPECT_EQ(ioJoystickType("Other", "SideWinder Game Pad Pro 2"), 3);
    EXPECT_EQ(ioJoystickType("Unknown pad", "x"), 0);
    EXPECT_EQ(ioJoystickType("4 axis 16 button joystick", ""), 2);
    EXPECT_NE(capture.debug.find("Add JOYSTICK_TYPE=4 to your environment for 'XK-PC200x'"), std::string::npos);
    // For an unknown pad the variable supplies the type, but only as a whole number in range: "12"
    // and "2x" are ignored, and the names decide again.
    setenv("JOYSTICK_TYPE", "6", 1);
    EXPECT_EQ(ioJoystickType("Unknown pad", ""), 6);
    setenv("JOYSTICK_TYPE", "12", 1);
    EXPECT_EQ(ioJoystickType("MP-8866 Dual USB Joypad", ""), 5);  // out of range: ignored
    setenv("JOYSTICK_TYPE", "2x", 1);
    EXPECT_EQ(ioJoystickType("Unknown pad", ""), 0);
    unsetenv("JOYSTICK_TYPE");
    EXPECT_EQ(ioPadButtonBits(8, 0), 0x40);
    // A type or button that is not covered gives no bits.
    EXPECT_EQ(ioPadButtonBits(9, 0), 0);
    EXPECT_EQ(ioPadButtonBits(2, 16), 0);
}

TEST_F(InputTest, PadsFoldKeysButtonsAxesAndHat) {
    di8Headless().joysticks.push_back(Pad("MP-8866 Dual USB Joypad"));  // type 5
    // An axis is reduced to its top byte: 0xFF00 gives 0xFF, both in analog[0] and through the
    // axis binding.
    di8Headless().joysticks[0].state.lX = 0xFF00;
    di8Headless().joysticks[0].state.rgbButtons[8] = 0x80;
    di8Headless().joysticks[0].state.rgdwPOV[0] = 9000;
    ioInit(nullptr);
    di8Headless().Key(200, true);  // up arrow
    Frame();
    const ioPad& pad = ioGetPad(0);
    // One word gathers all three sources. The hat's angle is in hundredths of a degree, so 9000 is
    // 90 degrees, to the right.
    EXPECT_EQ(pad.buttons, 0x1000 | 0x800 | 0x2000);  // up key, button 8, hat right
    EXPECT_EQ(pad.analog[0], 0xFF);
    EXPECT_TRUE(pad.analogMode);
    di8Headless().joysticks[0].state.rgdwPOV[0] = 0;  // straight up: up only
    Frame();
    EXPECT_EQ(ioGetPad(0).buttons & 0xF000, 0x1000);
    // Right was down in the frame before, so previous still has it; comparing the two words shows
    // the release.
    EXPECT_EQ(ioGetPad(0).previous & 0x2000, 0x2000);
    // The held up arrow goes to the first pad alone.
    EXPECT_EQ(ioGetPad(1).buttons, 0);

    ioMapper mapper;
    ioValue axis, hat, analog;
    mapper.Add(ioKindJoystickAxis, 0, &axis);
    mapper.Add(ioKindJoystickPov, 0, &hat);
    mapper.Add(ioKindPadAnalog, 7, &analog);  // no such byte
    mapper.Update();
    EXPECT_EQ(axis.value, 0xFF);
    EXPECT_EQ(hat.value, 255);
    EXPECT_EQ(analog.value, 0);
}

TEST_F(InputTest, MapSavesAndReloads) {
    const std::filesystem::path base = std::filesystem::current_path() / "scratch" / "pcmap";
    // Removes what an earlier run left behind, so Load() can only find the file saved here.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    datAssetManagerTree assets;
    datAssetManager::SetBasePath((base.string() + "/").c_str());

    ioValue values[3];
    ioMapper saved;
    saved.Add(ioKindKey, 30, &values[0]);
    // A pair makes two bindings on one value, so the file holds three entries, with code 2 in the
    // last.
    saved.AddPair(ioKindJoystickButton, 1, 2, &values[1]);
    values[0].value = 7;
    ASSERT_TRUE(saved.Save("vl", 1));

    ioValue other[3];
    // A mapper must already hold as many bindings as the file. Loading replaces kinds, codes and
    // the contents of the values, while each binding keeps its own ioValue.
    ioMapper loaded;
    loaded.Add(ioKindNone, 0, &other[0]);
    loaded.Add(ioKindNone, 0, &other[1]);
    loaded.Add(ioKindNone, 0, &other[2]);
    ASSERT_TRUE(loaded.Load("vl", 1));
    EXPECT_EQ(loaded.GetKind(0), ioKindKey);
    EXPECT_EQ(loaded.GetCode(2), 2);
    EXPECT_EQ(other[0].value, 7);

    ReportCapture capture;
    EXPECT_FALSE(loaded.Load("vl", 2));
    EXPECT_NE(capture.debug.find("ioMapper::Load - bad version or different number of ioValues"), std::string::npos);
    ioMapper shorter;
    shorter.Add(ioKindKey, 1, &other[0]);
    EXPECT_FALSE(shorter.Load("vl", 1));
    EXPECT_EQ(shorter.GetKind(0), ioKindKey);  // refused whole: nothing changed
    EXPECT_FALSE(loaded.Load("missing", 1));
}

TEST_F(InputTest, MapRefusesUnknownKindsAndTooManyBindings) {
    ioValue v[2];
    ioMapper m;
    m.Add(ioKindKey, 1, &v[0]);
    // Everything but kind 99 fits this mapper, which holds one binding and reads version 1, so the
    // kind alone must cause the refusal.
    std::uint8_t file[] = {'C', 'M', 'A', 'P', 1, 0, 0, 0, 1, 0, 0, 0, 99, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    Stream* s = Stream::OpenMemory(file, sizeof file, false);
    ReportCapture capture;
    EXPECT_FALSE(m.Read(s, 1));
    s->Close();
    EXPECT_EQ(m.GetKind(0), ioKindKey);

    ioMapper full;
    // 131 bindings are offered and the last three refused.
    for (int i = 0; i < ioMapper::kMaxBindings + 3; ++i)
        full.Add(ioKindKey, i, &v[1]);
    EXPECT_EQ(full.GetCount(), ioMapper::kMaxBindings);
    full.Update();  // out-of-range codes read as nothing
}

TEST_F(InputTest, SaveDevicePollCompletesAtOnce) {
    // 5 is a marker: with nothing issued, the poll succeeds and leaves the result as it was.
    int result = 5;
    EXPECT_TRUE(ioCardSync(&result));
    EXPECT_EQ(result, 5);
    ioCardIssue(ioCardWrite);
    EXPECT_TRUE(ioCardSync(&result));
    EXPECT_EQ(result, -99);
    ioCardIssue(ioCardQueryPresent);
    ioCardSync(&result);
    EXPECT_EQ(result, 1);
}

// The callback takes no arguments, so it has to count in a global.
int g_calls = 0;
void CountCall() { ++g_calls; }

TEST_F(InputTest, UpdateCallbacksRunEveryFrame) {
    ioInit(nullptr);
    ASSERT_TRUE(ioAddUpdateCallback(CountCall));
    Frame(2);
    ioRemoveUpdateCallback(CountCall);
    Frame();
    // Two frames ran with the callback in place; the third came after its removal and adds
    // nothing.
    EXPECT_EQ(g_calls, 2);
}

} // namespace
