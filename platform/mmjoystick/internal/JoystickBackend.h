#pragma once
// The device model behind the multimedia joystick stand-in: what a back end must answer.
// Internal to platform/mmjoystick. Ids passed in are always below `DeviceCount()`.

#include "platform/mmjoystick/MmJoystick.h"

#include <string>

// What a device is; axis ranges are inclusive.
struct mmjDeviceInfo {
    std::string name = "Joystick";
    std::string regKey = "DINPUT.DLL";
    UINT        axes = 2;                            // x, y, then z (throttle), r (rudder), u, v
    UINT        buttons = 4;
    bool        hasPov = false;
    UINT        min = 0;
    UINT        max = 65535;
};

// Where it is now.
struct mmjPosition {
    DWORD x = 32767, y = 32767, z = 0, r = 0, u = 0, v = 0;
    DWORD buttons = 0;                               // bit n: button n + 1
    DWORD pov = JOY_POVCENTERED;
};

class mmjBackend {
public:
    virtual ~mmjBackend() = default;
    virtual UINT                 DeviceCount() = 0;
    virtual const mmjDeviceInfo& Device(UINT id) = 0;
    // False when the device stopped answering; the position is then left alone.
    virtual bool                 ReadPosition(UINT id, mmjPosition& position) = 0;
};

// The back end in use, chosen with the Windows stand-in's back end on first use.
mmjBackend& mmjActiveBackend();
// The drivers: SDL2 (sdl/SdlJoystick.cpp) and scripted devices (headless/HeadlessJoystick.cpp).
mmjBackend& mmjSdlBackend();
mmjBackend& mmjHeadlessBackend();
