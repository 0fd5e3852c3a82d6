#pragma once
// DirectInput 8 stand-in: the keyboard, the mouse and up to four game controllers with their
// device states and buffered keyboard data, and force-feedback effects on controllers that have
// them. The racing game's input and force-feedback layers are written against these names.
//
// Two back ends behind one device model, chosen with the Windows stand-in's back end: `sdl`
// (SDL2 keyboard, mouse, joysticks and haptics) and `headless` (device states scripted by tests,
// effect calls recorded; see HeadlessInput.h). Objects are reference counted and freed by their
// last Release. Key codes are DirectInput's: the set-1 scan code, plus 0x80 for extended keys.
// Main thread only.

#include "platform/win32/Win32Types.h"
#include "platform/win32/system/Com.h"

#include <cstdint>
#include <type_traits>

using WCHAR = std::uint16_t;

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// Status codes.
constexpr HRESULT DI_OK               = S_OK;
constexpr HRESULT DI_NOEFFECT         = S_FALSE;
constexpr HRESULT DIERR_INPUTLOST     = static_cast<HRESULT>(0x8007001E);
constexpr HRESULT DIERR_NOTACQUIRED   = static_cast<HRESULT>(0x8007000C);
constexpr HRESULT DIERR_INVALIDPARAM  = E_INVALIDARG;
constexpr HRESULT DIERR_DEVICENOTREG  = REGDB_E_CLASSNOTREG;
constexpr HRESULT DIERR_UNSUPPORTED   = static_cast<HRESULT>(0x80004001);
constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015);

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE    = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND   = 0x4;
constexpr DWORD DISCL_BACKGROUND   = 0x8;

// Device classes and types.
constexpr DWORD DI8DEVCLASS_ALL      = 0;
constexpr DWORD DI8DEVCLASS_POINTER  = 2;
constexpr DWORD DI8DEVCLASS_KEYBOARD = 3;
constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
constexpr DWORD DIEDFL_ATTACHEDONLY  = 0x1;
constexpr DWORD DIEDFL_FORCEFEEDBACK = 0x100;
constexpr BYTE  DI8DEVTYPE_JOYSTICK  = 0x14;   // 20
constexpr BYTE  DI8DEVTYPE_GAMEPAD   = 0x15;   // 21
constexpr BYTE  DI8DEVTYPE_DRIVING   = 0x16;   // 22
constexpr BOOL  DIENUM_STOP          = 0;
constexpr BOOL  DIENUM_CONTINUE      = 1;

// Object types and flags.
constexpr DWORD DIDFT_ALL        = 0x00000000;
constexpr DWORD DIDFT_RELAXIS    = 0x00000001;
constexpr DWORD DIDFT_ABSAXIS    = 0x00000002;
constexpr DWORD DIDFT_AXIS       = 0x00000003;
constexpr DWORD DIDFT_PSHBUTTON  = 0x00000004;
constexpr DWORD DIDFT_BUTTON     = 0x0000000C;
constexpr DWORD DIDFT_POV        = 0x00000010;
constexpr DWORD DIDFT_FFACTUATOR = 0x01000000;
constexpr DWORD DIDOI_FFACTUATOR = 0x00000001;
constexpr DWORD DIDFT_MAKEINSTANCE(DWORD n) { return (n & 0xFFFF) << 8; }
constexpr DWORD DIDFT_GETINSTANCE(DWORD type) { return (type >> 8) & 0xFFFF; }

// Device capabilities.
constexpr DWORD DIDC_ATTACHED     = 0x1;
constexpr DWORD DIDC_FORCEFEEDBACK = 0x100;

struct DIDEVCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
};

template <typename Char>
struct DIDEVICEINSTANCE_T {
    DWORD dwSize;
    GUID  guidInstance;
    GUID  guidProduct;
    DWORD dwDevType;        // low byte: DI8DEVTYPE_*
    Char  tszInstanceName[260];
    Char  tszProductName[260];
    GUID  guidFFDriver;
    WORD  wUsagePage;
    WORD  wUsage;
};
using DIDEVICEINSTANCEW = DIDEVICEINSTANCE_T<WCHAR>;
using DIDEVICEINSTANCEA = DIDEVICEINSTANCE_T<char>;

template <typename Char>
struct DIDEVICEOBJECTINSTANCE_T {
    DWORD dwSize;
    GUID  guidType;
    DWORD dwOfs;
    DWORD dwType;           // DIDFT_* | DIDFT_MAKEINSTANCE(n)
    DWORD dwFlags;          // DIDOI_*
    Char  tszName[260];
};
using DIDEVICEOBJECTINSTANCEW = DIDEVICEOBJECTINSTANCE_T<WCHAR>;
using DIDEVICEOBJECTINSTANCEA = DIDEVICEOBJECTINSTANCE_T<char>;

// Data formats: only their data size is read.
struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    const void* rgodf;
};
extern const DIDATAFORMAT c_dfDIKeyboard;   // 256 bytes
extern const DIDATAFORMAT c_dfDIMouse2;     // DIMOUSESTATE2
extern const DIDATAFORMAT c_dfDIJoystick2;  // DIJOYSTATE2

struct DIMOUSESTATE2 {
    LONG lX, lY, lZ;
    BYTE rgbButtons[8];
};
static_assert(sizeof(DIMOUSESTATE2) == 20);

struct DIJOYSTATE2 {
    LONG  lX, lY, lZ, lRx, lRy, lRz;
    LONG  rglSlider[2];
    DWORD rgdwPOV[4];        // hundredths of a degree clockwise from up; 0xFFFFFFFF centred
    BYTE  rgbButtons[128];
    LONG  lVX, lVY, lVZ, lVRx, lVRy, lVRz;
    LONG  rglVSlider[2];
    LONG  lAX, lAY, lAZ, lARx, lARy, lARz;
    LONG  rglASlider[2];
    LONG  lFX, lFY, lFZ, lFRx, lFRy, lFRz;
    LONG  rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272);

struct DIDEVICEOBJECTDATA {
    DWORD     dwOfs;        // the key code for the keyboard
    DWORD     dwData;       // 0x80 pressed, 0 released
    DWORD     dwTimeStamp;
    DWORD     dwSequence;
    std::uintptr_t uAppData;
};

// Properties, named by small numbers in the place of a GUID pointer as DirectInput does.
using DIPROPID = std::uintptr_t;
constexpr DIPROPID DIPROP_BUFFERSIZE = 1;
constexpr DIPROPID DIPROP_RANGE      = 4;
constexpr DIPROPID DIPROP_AUTOCENTER = 9;
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
constexpr DWORD DIPH_BYID = 2;
constexpr DWORD DIPROPAUTOCENTER_OFF = 0;
constexpr DWORD DIPROPAUTOCENTER_ON  = 1;

struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};
struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

// Effects.
constexpr DWORD INFINITE_DURATION  = 0xFFFFFFFF;
constexpr DWORD DI_FFNOMINALMAX    = 10000;
constexpr DWORD DIEB_NOTRIGGER     = 0xFFFFFFFF;
constexpr DWORD DIEFF_OBJECTIDS     = 0x01;
constexpr DWORD DIEFF_OBJECTOFFSETS = 0x02;
constexpr DWORD DIEFF_CARTESIAN     = 0x10;
constexpr DWORD DIEFF_POLAR         = 0x20;
constexpr DWORD DIEFF_SPHERICAL     = 0x40;
constexpr DWORD DIEP_ALLPARAMS      = 0x3FF;
constexpr DWORD DIJOFS_X = 0;
constexpr DWORD DIJOFS_Y = 4;

struct DIENVELOPE {
    DWORD dwSize;
    DWORD dwAttackLevel;
    DWORD dwAttackTime;     // microseconds
    DWORD dwFadeLevel;
    DWORD dwFadeTime;
};
struct DICONDITION {
    LONG  lOffset;
    LONG  lPositiveCoefficient;
    LONG  lNegativeCoefficient;
    DWORD dwPositiveSaturation;
    DWORD dwNegativeSaturation;
    LONG  lDeadBand;
};
struct DICONSTANTFORCE {
    LONG lMagnitude;
};
struct DIPERIODIC {
    DWORD dwMagnitude;
    LONG  lOffset;
    DWORD dwPhase;
    DWORD dwPeriod;         // microseconds
};
struct DIEFFECT {
    DWORD       dwSize;
    DWORD       dwFlags;
    DWORD       dwDuration;         // microseconds, INFINITE_DURATION for ever
    DWORD       dwSamplePeriod;
    DWORD       dwGain;
    DWORD       dwTriggerButton;
    DWORD       dwTriggerRepeatInterval;
    DWORD       cAxes;
    DWORD*      rgdwAxes;
    LONG*       rglDirection;
    DIENVELOPE* lpEnvelope;
    DWORD       cbTypeSpecificParams;
    void*       lpvTypeSpecificParams;  // DICONDITION per axis, DICONSTANTFORCE or DIPERIODIC
    DWORD       dwStartDelay;
};

// Device and effect kinds.
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID GUID_Spring;
extern const GUID GUID_Damper;
extern const GUID GUID_ConstantForce;
extern const GUID GUID_Sine;
extern const GUID GUID_Square;
extern const GUID GUID_Triangle;
extern const GUID GUID_SawtoothUp;
extern const GUID GUID_SawtoothDown;
extern const IID IID_IDirectInput8W;
extern const IID IID_IDirectInput8A;
extern const IID IID_IDirectInputDevice8W;
extern const IID IID_IDirectInputDevice8A;
extern const IID IID_IDirectInputEffect;

class IDirectInputEffect : public IUnknown {
public:
    virtual HRESULT SetParameters(const DIEFFECT* effect, DWORD flags) = 0;
    virtual HRESULT Start(DWORD iterations, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unload() = 0;
};

template <typename Char>
class IDirectInputDevice8_T : public IUnknown {
public:
    using ObjectCallback = BOOL (*)(const DIDEVICEOBJECTINSTANCE_T<Char>* object, void* ref);

    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
    virtual HRESULT EnumObjects(ObjectCallback callback, void* ref, DWORD flags) = 0;
    virtual HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    virtual HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* inOut, DWORD flags) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT CreateEffect(const GUID& kind, const DIEFFECT* effect, IDirectInputEffect** out,
                                 IUnknown* outer) = 0;
    virtual HRESULT Poll() = 0;
};
using IDirectInputDevice8W = IDirectInputDevice8_T<WCHAR>;
using IDirectInputDevice8A = IDirectInputDevice8_T<char>;

template <typename Char>
class IDirectInput8_T : public IUnknown {
public:
    using DeviceCallback = BOOL (*)(const DIDEVICEINSTANCE_T<Char>* instance, void* ref);

    virtual HRESULT CreateDevice(const GUID& guid, IDirectInputDevice8_T<Char>** device, IUnknown* outer) = 0;
    virtual HRESULT EnumDevices(DWORD deviceClass, DeviceCallback callback, void* ref, DWORD flags) = 0;
};
using IDirectInput8W = IDirectInput8_T<WCHAR>;
using IDirectInput8A = IDirectInput8_T<char>;

template <>
struct ComInterfaceIds<IDirectInputEffect> {
    static constexpr const IID* ids[] = {&IID_IDirectInputEffect};
};
template <typename Char>
struct ComInterfaceIds<IDirectInputDevice8_T<Char>> {
    static constexpr const IID* ids[] = {std::is_same_v<Char, char> ? &IID_IDirectInputDevice8A : &IID_IDirectInputDevice8W};
};
template <typename Char>
struct ComInterfaceIds<IDirectInput8_T<Char>> {
    static constexpr const IID* ids[] = {std::is_same_v<Char, char> ? &IID_IDirectInput8A : &IID_IDirectInput8W};
};

// Creates the DirectInput object: IID_IDirectInput8W or IID_IDirectInput8A, version 0x0800.
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, const IID& iid, void** out, IUnknown* outer);
