// The Windows stand-in's session script reaches the DirectInput devices: its keys as key states
// and buffered presses, its pointer as relative motion, its buttons and its wheel; and a key
// tapped between two reads of the keyboard is seen held by exactly one of them.

#include "platform/directinput8/DirectInput8.h"

#include <gtest/gtest.h>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/ui/Messages.h"

namespace {

class ScriptedDevices : public ::testing::Test {
protected:
    void SetUp() override {
        di8HeadlessReset();
        ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, reinterpret_cast<void**>(&di),
                                     nullptr),
                  DI_OK);
        ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
        ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8};
        ASSERT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
        ASSERT_EQ(keyboard->Acquire(), DI_OK);
        ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
        ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DI_OK);
        ASSERT_EQ(mouse->Acquire(), DI_OK);
    }
    void TearDown() override {
        LoadHeadlessScript("", nullptr);
        mouse->Release();
        keyboard->Release();
        di->Release();
        di8HeadlessReset();
    }
    // Plays the script's next pass: the program's main loop finding its queue empty once.
    static void Pass() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    BYTE KeyAfterPass(int code) {
        Pass();
        BYTE keys[256];
        EXPECT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
        return keys[code];
    }

    IDirectInput8W*       di = nullptr;
    IDirectInputDevice8W* keyboard = nullptr;
    IDirectInputDevice8W* mouse = nullptr;
};

constexpr int kRight = 0xCD, kEnter = 0x1C;

TEST_F(ScriptedDevices, ScriptedKeysReachTheKeyboardStateAndItsBuffer) {
    ASSERT_TRUE(LoadHeadlessScript("1 keydown Right\n3 keyup Right\n", nullptr));
    Pass();   // pass 0: nothing yet
    EXPECT_EQ(KeyAfterPass(kRight), 0x80);
    EXPECT_EQ(KeyAfterPass(kRight), 0x80);
    EXPECT_EQ(KeyAfterPass(kRight), 0);

    DIDEVICEOBJECTDATA data[4];
    DWORD count = 4;
    ASSERT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(data[0].dwOfs, DWORD(kRight));   // extended: scan code 0x4D + 0x80
    EXPECT_EQ(data[0].dwData, 0x80u);
    EXPECT_EQ(data[1].dwData, 0u);
}

// A press and release in one pass, and one in two passes with no read between them, each
// show the key held for one read only.
TEST_F(ScriptedDevices, TapBetweenTwoReadsIsHeldForOneRead) {
    ASSERT_TRUE(LoadHeadlessScript("1 keydown Enter\n1 keyup Enter\n4 keydown Enter\n5 keyup Enter\n", nullptr));
    Pass();
    EXPECT_EQ(KeyAfterPass(kEnter), 0x80);
    EXPECT_EQ(KeyAfterPass(kEnter), 0);
    Pass();
    Pass();
    Pass();   // down and up again, unread
    EXPECT_EQ(KeyAfterPass(kEnter), 0x80);
    EXPECT_EQ(KeyAfterPass(kEnter), 0);
}

TEST_F(ScriptedDevices, ScriptedPointerButtonsAndWheelReachTheMouse) {
    ASSERT_TRUE(LoadHeadlessScript("1 mousemove 30 40\n1 buttondown left\n2 mousemove 25 50\n2 wheel 2\n"
                                   "3 buttonup left\n3 buttondown right\n",
                                   nullptr));
    DIMOUSESTATE2 state;
    const struct { LONG x, y, z; BYTE left, right; } kExpected[] = {
        {0, 0, 0, 0, 0}, {30, 40, 0, 0x80, 0}, {-5, 10, 240, 0x80, 0}, {0, 0, 0, 0, 0x80}};
    for (const auto& want : kExpected) {
        Pass();
        ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
        EXPECT_EQ(state.lX, want.x);
        EXPECT_EQ(state.lY, want.y);
        EXPECT_EQ(state.lZ, want.z);
        EXPECT_EQ(state.rgbButtons[0], want.left);
        EXPECT_EQ(state.rgbButtons[1], want.right);
    }
}

} // namespace
