#pragma once
// The device model behind the DirectInput 8 stand-in: what a back end must answer. Internal to
// platform/directinput8. Joystick axes are reported in DirectInput's default range 0..65535
// (centre 32767); the device objects rescale them to a range a program sets.

#include "platform/directinput8/DirectInput8.h"

#include <string>

// The DirectInput key code of a key number of the Windows stand-in's key table (set-1 scan code,
// + 256 when extended): the scan code, + 0x80 when extended.
inline int di8KeyCodeOf(unsigned keyNumber) { return keyNumber < 256 ? int(keyNumber) : int((keyNumber - 256) | 0x80); }

struct di8JoystickInfo {
    std::string product;       // 8-bit names; the wide interface widens them
    std::string instance;
    BYTE        devType = DI8DEVTYPE_JOYSTICK;
    int         axes = 2;
    int         buttons = 4;
    int         povs = 0;
    int         ffAxes = 0;    // axes that carry force feedback (0 without a haptic device)
};

enum class di8EffectKind { Spring, Damper, Constant, Sine, Square, Triangle, SawtoothUp, SawtoothDown };

// An effect's parameters, copied out of a DIEFFECT.
struct di8EffectParams {
    di8EffectKind kind = di8EffectKind::Constant;
    DWORD         duration = INFINITE_DURATION;
    DWORD         gain = DI_FFNOMINALMAX;
    DWORD         axes = 0;
    LONG          direction[2] = {};
    DICONDITION   condition[2] = {};
    LONG          magnitude = 0;         // constant force
    DIPERIODIC    periodic = {};
    DIENVELOPE    envelope = {};
    bool          hasEnvelope = false;
};

class di8Backend {
public:
    virtual ~di8Backend() = default;

    // The current key state, 0x80 for each key down, by DirectInput key code.
    virtual void ReadKeyboard(BYTE keys[256]) = 0;
    // Key presses and releases since the last call, oldest first; answers how many were written.
    virtual int  TakeKeyEvents(DIDEVICEOBJECTDATA* out, int max) = 0;
    // Motion and wheel since the last call, and the buttons held; false when the device is lost.
    virtual bool ReadMouse(DIMOUSESTATE2& state) = 0;

    virtual int                    JoystickCount() = 0;
    virtual const di8JoystickInfo& Joystick(int index) = 0;
    // False when the device is lost; the state is then left alone.
    virtual bool ReadJoystick(int index, DIJOYSTATE2& state) = 0;
    virtual void SetAutocenter(int index, bool on) = 0;

    // Effects by handle; a negative handle or false is a failure.
    virtual int  CreateEffect(int joystick, const di8EffectParams& params) = 0;
    virtual bool UpdateEffect(int handle, const di8EffectParams& params) = 0;
    virtual bool StartEffect(int handle, DWORD iterations) = 0;
    virtual bool StopEffect(int handle) = 0;
    virtual bool UnloadEffect(int handle) = 0;
};

// A system keyboard or mouse was bound to a window by SetCooperativeLevel; the headless state
// keeps the window where a test can read it (HeadlessInput.h).
void di8NoteCooperativeWindow(bool keyboard, HWND window);

// The back end in use, chosen with the Windows stand-in's back end on first use.
di8Backend& di8ActiveBackend();
// The drivers: SDL2 (sdl/SdlInput.cpp) and scripted devices (headless/HeadlessInput.cpp).
di8Backend& di8SdlBackend();
di8Backend& di8HeadlessBackend();
