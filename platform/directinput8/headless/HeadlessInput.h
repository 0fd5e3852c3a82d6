#pragma once
// The headless DirectInput back end: device states that a test scripts, and a log of every
// effect call, so a test can drive the game's input and check its force feedback without
// hardware. The keys, buttons, motion and wheel of the Windows stand-in's session script
// (platform/win32/headless/Headless.h) reach these devices as they reach the window. Main
// thread only.

#include "platform/directinput8/internal/InputBackend.h"
#include "platform/directinput8/internal/KeyTaps.h"

#include <deque>
#include <vector>

struct di8HeadlessJoystick {
    di8JoystickInfo info;
    DIJOYSTATE2     state{};          // returned as it stands by GetDeviceState
    bool            lost = false;     // polls fail while set
    bool            autocenter = true;
};

struct di8EffectCall {
    enum Op { Create, Update, Start, Stop, Unload } op;
    int             joystick;
    int             handle;
    di8EffectParams params;           // for Create and Update
};

struct di8HeadlessState {
    BYTE                             keys[256] = {};
    di8KeyTaps                       taps;          // pressed since the last state read
    std::deque<DIDEVICEOBJECTDATA>   keyEvents;     // taken by GetDeviceData
    DIMOUSESTATE2                    mouse{};        // motion and wheel are consumed by each read
    bool                             mouseLost = false;
    std::vector<di8HeadlessJoystick> joysticks;      // at most four are enumerated
    std::vector<di8EffectCall>       effectLog;
    bool                             failEffects = false;
    HWND                             keyboardWindow = nullptr;   // as last given to SetCooperativeLevel
    HWND                             mouseWindow = nullptr;
    POINT                            pointer{};      // where the script last put the pointer

    // A key change as the device would see it: state and one buffered event.
    void Key(int code, bool down);
    // A change of the session script's mouse: motion from its last point, a button, the wheel.
    void PointerTo(int x, int y);
    void Button(int button, bool down);
    void Wheel(float notches);
};

di8HeadlessState& di8Headless();
// Clears every device and the log.
void di8HeadlessReset();
