#pragma once
// The multimedia joystick functions of Windows: how many joysticks there are, what each can do,
// and where its axes, buttons and point-of-view hat are now.
//
// Calls keep Win32's names, arguments, structs and results. Joystick ids run from 0 to
// `joyGetNumDevs() - 1`; an id outside that range, a null struct or a wrong size is
// JOYERR_PARMS, never a crash. Axes report the device's own range (the caps' minimum and maximum);
// the point of view is in hundredths of a degree clockwise from forward, JOY_POVCENTERED when
// centred. `joyGetPosEx` fills every field whatever `dwFlags` asks for. Main thread only.

#include "platform/win32/system/MmResult.h"

constexpr MMRESULT JOYERR_NOERROR   = 0;
constexpr MMRESULT JOYERR_PARMS     = 165;
constexpr MMRESULT JOYERR_NOCANDO   = 166;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;

constexpr DWORD JOY_RETURNX       = 0x001;
constexpr DWORD JOY_RETURNY       = 0x002;
constexpr DWORD JOY_RETURNZ       = 0x004;
constexpr DWORD JOY_RETURNR       = 0x008;
constexpr DWORD JOY_RETURNU       = 0x010;
constexpr DWORD JOY_RETURNV       = 0x020;
constexpr DWORD JOY_RETURNPOV     = 0x040;
constexpr DWORD JOY_RETURNBUTTONS = 0x080;
constexpr DWORD JOY_RETURNALL     = 0x0FF;

constexpr DWORD JOY_POVCENTERED = 0xFFFF;
constexpr DWORD JOY_POVFORWARD  = 0;
constexpr DWORD JOY_POVRIGHT    = 9000;
constexpr DWORD JOY_POVBACKWARD = 18000;
constexpr DWORD JOY_POVLEFT     = 27000;

constexpr UINT MAXPNAMELEN      = 32;
constexpr UINT MAX_JOYSTICKOEMVXDNAME = 260;

struct JOYCAPSA {
    WORD wMid;
    WORD wPid;
    char szPname[MAXPNAMELEN];                       // the product name
    UINT wXmin, wXmax;
    UINT wYmin, wYmax;
    UINT wZmin, wZmax;
    UINT wNumButtons;
    UINT wPeriodMin, wPeriodMax;
    UINT wRmin, wRmax;
    UINT wUmin, wUmax;
    UINT wVmin, wVmax;
    UINT wCaps;
    UINT wMaxAxes;
    UINT wNumAxes;
    UINT wMaxButtons;
    char szRegKey[MAXPNAMELEN];                      // the driver's key in the registry
    char szOEMVxD[MAX_JOYSTICKOEMVXDNAME];
};

struct JOYINFOEX {
    DWORD dwSize;                                    // sizeof(JOYINFOEX), set by the caller
    DWORD dwFlags;
    DWORD dwXpos, dwYpos, dwZpos, dwRpos, dwUpos, dwVpos;
    DWORD dwButtons;                                 // bit n: button n + 1 held
    DWORD dwButtonNumber;                            // how many are held
    DWORD dwPOV;
    DWORD dwReserved1, dwReserved2;
};

UINT     joyGetNumDevs();
MMRESULT joyGetDevCapsA(std::uintptr_t joyId, JOYCAPSA* caps, UINT capsSize);
MMRESULT joyGetPosEx(UINT joyId, JOYINFOEX* info);
