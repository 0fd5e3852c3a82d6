/*
 * Drives the DirectInput objects as a program would, with the headless back end in place of
 * hardware. One group of tests writes device state straight into di8Headless() and checks what the
 * device calls answer, or which effect calls were logged. The other plays a session script, one
 * pass per drained message queue, and checks that its keys and mouse reach the same devices. That
 * state is global, so the fixture resets it before each test creates its DirectInput object.
 */
#include "platform/directinput8/DirectInput8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/ui/Messages.h"

namespace {

class DirectInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        di8HeadlessReset();
        ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, reinterpret_cast<void**>(&di),
                                     nullptr),
                  DI_OK);
    }
    void TearDown() override { di->Release(); }

    // A steering wheel with three axes, one of them with force feedback. Its X axis stands at
    // 65535, the top of the default range, so a rescaled reading should land exactly on the new
    // maximum.
    static di8HeadlessJoystick Wheel() {
        di8HeadlessJoystick j;
        j.info.product = "Wheel";
        j.info.instance = "Wheel 1";
        j.info.devType = DI8DEVTYPE_DRIVING;
        j.info.axes = 3;
        j.info.ffAxes = 1;
        j.state.lX = 65535;
        return j;
    }
    IDirectInput8W* di = nullptr;
};

TEST_F(DirectInputTest, CreateNeedsTheRightVersionAndInterface) {
    void* out = nullptr;
    // A version other than the one the interface expects is refused, even with a valid interface
    // id.
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8W, &out, nullptr), DIERR_NOTINITIALIZED);
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInputEffect, &out, nullptr), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DirectInputTest, KeyboardStateAndBufferedPresses) {
    IDirectInputDevice8W* keyboard = nullptr;
    ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    BYTE keys[256];
    // The order matters: reading fails until the device is acquired, and acquiring fails until a
    // data format is set.
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    // The final 2 is the buffer size in events, kept below the three key changes made further
    // down.
    DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 2};
    ASSERT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);

    // A goes down and up before any read, while the up arrow stays down, so the two reads below
    // can tell a tap from a held key.
    di8Headless().Key(0x1E, true);   // A
    di8Headless().Key(0xC8, true);   // up arrow
    di8Headless().Key(0x1E, false);
    ASSERT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
    EXPECT_EQ(keys[0x1E], 0x80);     // tapped since the last read: held for this one
    EXPECT_EQ(keys[0xC8], 0x80);
    ASSERT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
    // The first read used up the tap and A is already released; the arrow is still held.
    EXPECT_EQ(keys[0x1E], 0);
    EXPECT_EQ(keys[0xC8], 0x80);

    DIDEVICEOBJECTDATA data[8];
    DWORD count = 8;
    ASSERT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_OK);
    ASSERT_EQ(count, 2u);  // the buffer holds two
    EXPECT_EQ(data[0].dwOfs, 0x1Eu);
    EXPECT_EQ(data[0].dwData, 0x80u);
    EXPECT_EQ(data[1].dwOfs, 0xC8u);
    // GetDeviceData overwrites count with the number returned, so it's set again to the array's
    // capacity before each call.
    count = 8;
    keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0);
    // The third change, A's release, wasn't lost when the first call filled up at two; it arrives
    // here.
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(data[0].dwData, 0u);
    // Release answers the references left; 0 shows that nothing else still holds the device.
    EXPECT_EQ(keyboard->Release(), 0u);
}

TEST_F(DirectInputTest, MouseMotionIsConsumedAndLossNeedsAcquire) {
    IDirectInputDevice8W* mouse = nullptr;
    ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    mouse->SetDataFormat(&c_dfDIMouse2);
    mouse->Acquire();
    // Written straight into the state, without a pointer position, so these are the exact amounts
    // the next read should report.
    di8Headless().mouse.lX = 5;
    di8Headless().mouse.lZ = 240;
    di8Headless().mouse.rgbButtons[1] = 0x80;
    DIMOUSESTATE2 state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lZ, 240);
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    // Nothing moved since the read before, so the motion is 0, while the button is a state and is
    // still down.
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    // The size has to agree with the data format set above, and 4 bytes can't hold it.
    EXPECT_EQ(mouse->GetDeviceState(4, &state), DIERR_INVALIDPARAM);
    di8Headless().mouseLost = true;
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    di8Headless().mouseLost = false;
    // Reporting the loss also ends the acquisition, so the device's return isn't enough: reads
    // fail until Acquire is called again.
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    mouse->Release();
}

struct Seen {
    std::vector<std::string> products;
    std::vector<GUID> guids;
};

// Enumeration callback that records each device in the Seen passed as ref. Narrowing each
// character by a cast is enough for the ASCII names used here.
BOOL Collect(const DIDEVICEINSTANCEW* instance, void* ref) {
    auto* seen = static_cast<Seen*>(ref);
    std::string name;
    for (const WCHAR* c = instance->tszProductName; *c; ++c)
        name.push_back(static_cast<char>(*c));
    seen->products.push_back(name);
    seen->guids.push_back(instance->guidInstance);
    // Any other answer would end the enumeration early, and the count of devices couldn't be
    // checked.
    return DIENUM_CONTINUE;
}

TEST_F(DirectInputTest, EnumeratesAtMostFourControllers) {
    // Five controllers, one more than are enumerated. The third is replaced by the wheel, so the
    // list should run Pad 0, Pad 1, Wheel, Pad 3, without Pad 4.
    for (int i = 0; i < 5; ++i) {
        di8HeadlessJoystick j;
        j.info.product = "Pad " + std::to_string(i);
        di8Headless().joysticks.push_back(j);
    }
    di8Headless().joysticks[2] = Wheel();
    Seen seen;
    ASSERT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &seen, DIEDFL_ATTACHEDONLY), DI_OK);
    EXPECT_EQ(seen.products, (std::vector<std::string>{"Pad 0", "Pad 1", "Wheel", "Pad 3"}));
    Seen ff;
    // Of the five, only the wheel has a nonzero ffAxes, so the filter should leave it alone in the
    // list.
    di->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &ff, DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
    EXPECT_EQ(ff.products, (std::vector<std::string>{"Wheel"}));

    IDirectInputDevice8W* wheel = nullptr;
    ASSERT_EQ(di->CreateDevice(seen.guids[2], &wheel, nullptr), DI_OK);
    IDirectInputDevice8W* same = nullptr;
    ASSERT_EQ(wheel->QueryInterface(IID_IDirectInputDevice8W, reinterpret_cast<void**>(&same)), DI_OK);
    EXPECT_EQ(same, wheel);
    // QueryInterface added a reference to the same object; this gives it back and leaves wheel's
    // own in place.
    same->Release();
    // Another interface is refused, and the answer cleared.
    EXPECT_EQ(wheel->QueryInterface(IID_IDirectInputEffect, reinterpret_cast<void**>(&same)), E_NOINTERFACE);
    EXPECT_EQ(same, nullptr);
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    wheel->GetCapabilities(&caps);
    // The low byte of dwDevType holds the device type; the bits above it carry the subtype.
    EXPECT_EQ(caps.dwDevType & 0xFF, DI8DEVTYPE_DRIVING);
    EXPECT_TRUE(caps.dwFlags & DIDC_FORCEFEEDBACK);

    // Ranges rescale the axes; the default range reports scripted values as they are.
    wheel->SetDataFormat(&c_dfDIJoystick2);
    wheel->Acquire();
    // Addresses a single axis by its id, instance 0, so only X gets the new range. X at 65535
    // should then read 10000, while Y keeps the default range and returns its 1234 unchanged.
    DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0), DIPH_BYID},
                      -10000, 10000};
    ASSERT_EQ(wheel->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    DIPROPDWORD off{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAUTOCENTER_OFF};
    ASSERT_EQ(wheel->SetProperty(DIPROP_AUTOCENTER, &off.diph), DI_OK);
    // The wheel was opened through guids[2] and is joysticks[2] in the state, so this also shows
    // that the GUID led to the right device.
    EXPECT_FALSE(di8Headless().joysticks[2].autocenter);
    di8Headless().joysticks[2].state.lY = 1234;
    DIJOYSTATE2 state;
    ASSERT_EQ(wheel->Poll(), DI_OK);
    ASSERT_EQ(wheel->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 10000);
    EXPECT_EQ(state.lY, 1234);
    wheel->Release();

    IDirectInputDevice8W* none = nullptr;
    // A valid GUID, but it names an effect and not a device.
    EXPECT_EQ(di->CreateDevice(GUID_Spring, &none, nullptr), DIERR_DEVICENOTREG);
}

BOOL CountActuators(const DIDEVICEOBJECTINSTANCEW* object, void* ref) {
    if (object->dwFlags & DIDOI_FFACTUATOR)
        ++*static_cast<int*>(ref);
    return DIENUM_CONTINUE;
}

TEST_F(DirectInputTest, EffectsAreCheckedAndLogged) {
    di8Headless().joysticks.push_back(Wheel());
    // The narrow interface, created beside the fixture's wide one. The GUIDs enumerated through
    // the wide one are used to open the wheel through both.
    IDirectInput8A* dia = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, reinterpret_cast<void**>(&dia), nullptr),
              DI_OK);
    Seen seen;
    di->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &seen, 0);
    IDirectInputDevice8A* wheel = nullptr;
    ASSERT_EQ(dia->CreateDevice(seen.guids[0], &wheel, nullptr), DI_OK);

    IDirectInputDevice8W* wide = nullptr;
    di->CreateDevice(seen.guids[0], &wide, nullptr);
    int actuators = 0;
    wide->EnumObjects(CountActuators, &actuators, DIDFT_AXIS);
    // The wheel has three axes but ffAxes is 1, so just one of them is marked as an actuator.
    EXPECT_EQ(actuators, 1);
    wide->Release();

    DWORD axes[2] = {DIJOFS_X, DIJOFS_Y};
    LONG direction[2] = {1, 0};
    DICONSTANTFORCE force{5000};
    // Describes one axis, given by its offset in the data format. The structure holds pointers to
    // axes, direction and force, so these must outlive every call that takes it.
    DIEFFECT e{sizeof(DIEFFECT), DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS, INFINITE_DURATION, 0, 10000, DIEB_NOTRIGGER,
               0, 1, axes, direction, nullptr, sizeof force, &force, 0};
    IDirectInputEffect* effect = nullptr;
    ASSERT_EQ(wheel->CreateEffect(GUID_ConstantForce, &e, &effect, nullptr), DI_OK);
    // e still points at force, so changing it here is enough for SetParameters to send the new
    // magnitude.
    force.lMagnitude = -300;
    ASSERT_EQ(effect->SetParameters(&e, DIEP_ALLPARAMS), DI_OK);
    ASSERT_EQ(effect->Start(1, 0), DI_OK);
    ASSERT_EQ(effect->Stop(), DI_OK);
    ASSERT_EQ(effect->Unload(), DI_OK);
    // A reference to the live log, not a copy, so the entries are checked before the effect is
    // released.
    const auto& log = di8Headless().effectLog;
    // One entry for each call above: Create, Update, Start, Stop, Unload.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].op, di8EffectCall::Create);
    EXPECT_EQ(log[0].params.magnitude, 5000);
    EXPECT_EQ(log[1].op, di8EffectCall::Update);
    EXPECT_EQ(log[1].params.magnitude, -300);
    EXPECT_EQ(log[4].op, di8EffectCall::Unload);
    effect->Release();

    // A condition effect needs one DICONDITION per axis; a wrong size is refused.
    DICONDITION conditions[2] = {};
    // Three bytes aren't a whole number of DICONDITION structures.
    e.cbTypeSpecificParams = 3;
    e.lpvTypeSpecificParams = conditions;
    EXPECT_EQ(wheel->CreateEffect(GUID_Spring, &e, &effect, nullptr), DIERR_INVALIDPARAM);
    // effect still held the released pointer from above, so this shows that a failed call clears
    // it.
    EXPECT_EQ(effect, nullptr);
    e.cbTypeSpecificParams = sizeof conditions;
    // Two axes now go with the two conditions, so the same call is accepted.
    e.cAxes = 2;
    EXPECT_EQ(wheel->CreateEffect(GUID_Spring, &e, &effect, nullptr), DI_OK);
    effect->Release();

    IDirectInputDevice8A* mouse = nullptr;
    dia->CreateDevice(GUID_SysMouse, &mouse, nullptr);
    // The parameters were accepted for the wheel a moment ago, so it's the device that is refused.
    EXPECT_EQ(mouse->CreateEffect(GUID_Spring, &e, &effect, nullptr), DIERR_UNSUPPORTED);
    mouse->Release();
    wheel->Release();
    dia->Release();
}

// The session script of the Windows stand-in reaches the devices: its keys as key states and
// buffered presses, its pointer as relative motion, its buttons and its wheel.
class ScriptedDevices : public DirectInputTest {
protected:
    void SetUp() override {
        // Runs first because it resets the headless state and creates di, which the devices below
        // come from.
        DirectInputTest::SetUp();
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
        DirectInputTest::TearDown();
    }
    // Plays the script's next pass: the program's main loop finding its queue empty once.
    static void Pass() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Plays one pass and then reads the keyboard, so each call uses up the taps noted so far. It
    // returns a value, so it has to use EXPECT; ASSERT works only in functions returning void.
    BYTE KeyAfterPass(int code) {
        Pass();
        BYTE keys[256];
        EXPECT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
        return keys[code];
    }

    IDirectInputDevice8W* keyboard = nullptr;
    IDirectInputDevice8W* mouse = nullptr;
};

// Right is an extended key, 0x4D + 0x80; Enter isn't, and keeps its plain scan code.
constexpr int kRight = 0xCD, kEnter = 0x1C;

TEST_F(ScriptedDevices, ScriptedKeysReachTheKeyboardStateAndItsBuffer) {
    // The number opening each script line is the pass it plays in. With pass 0 spent below, the
    // three reads fall on passes 1, 2 and 3: pressed, still held, released.
    ASSERT_TRUE(LoadHeadlessScript("1 keydown Right\n3 keyup Right\n", nullptr));
    Pass();   // pass 0: nothing yet
    EXPECT_EQ(KeyAfterPass(kRight), 0x80);
    EXPECT_EQ(KeyAfterPass(kRight), 0x80);
    EXPECT_EQ(KeyAfterPass(kRight), 0);

    DIDEVICEOBJECTDATA data[4];
    DWORD count = 4;
    ASSERT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_OK);
    // The state reads above didn't consume the buffered events: press and release are both still
    // there.
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(data[0].dwOfs, DWORD(kRight));   // extended: scan code 0x4D + 0x80
    EXPECT_EQ(data[0].dwData, 0x80u);
    EXPECT_EQ(data[1].dwData, 0u);
}

// A press and release in one pass, and one in two passes with no read between them, each
// show the key held for one read only.
TEST_F(ScriptedDevices, TapBetweenTwoReadsIsHeldForOneRead) {
    // The reads fall on passes 1 and 2, then on 6 and 7. The second tap goes down in pass 4 and up
    // in pass 5, both unread, so pass 6 should still show it held and pass 7 not.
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
    // One row for each pass from 0 to 3. In pass 2 the pointer goes from (30, 40) to (25, 50),
    // which reads as -5, 10, and two notches read as 240. Pass 3 has no motion and only swaps the
    // buttons.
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
