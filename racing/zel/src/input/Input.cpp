// The keyboard, mouse and joystick devices and the per-frame update.

#include "racing/zel/src/input/Input.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/win32/system/processes/Module.h"
#include "platform/win32/ui/Window.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/InputState.h"

bool  ioUseKeyboard = true;
bool  ioUseJoysticks = true;
bool  ioKeyboardToPad = true;
bool  ioUseWheel = true;
// When set, MouseUpdate takes the buttons from the window messages that ioWindowProc records, not
// from the device; motion and wheel still come from the device.
bool  ioUseMessageButtons = false;
// Multiplies the client coordinates of mouse messages in ioWindowProc, so a scale of 0.5 turns
// client x 1280 into 640.
float ioWindowScale[2] = {1.0f, 1.0f};

// Owns the DirectInput references held in it, so ioShutdown must release them before it overwrites
// the record.
ioModuleState g_io;

namespace {

constexpr int kDeviceEvents = 32;  // the keyboard's buffer size (SetBufferSize)
// These codes serve both as indexes into the 256-byte key state and as the offsets of buffered
// events.
constexpr int kLeftShift = 42, kRightShift = 54;

// Gives 0 for any other key, so the shift mask can be updated for each event without first asking
// which key it was.
int ShiftBit(int code) { return code == kLeftShift ? 1 : code == kRightShift ? 2 : 0; }

// A failing device call is fatal: the game cannot run without its input devices.
void Check(HRESULT result, const char* call) {
    // The decimal number is the low 16 bits of the result: 0x80070005 is reported with (5).
    if (FAILED(result))
        coreAbortf("%s failed, code=%08x (%d)", call, static_cast<unsigned>(result), static_cast<int>(result & 0xFFFF));
}

// Creates the interface on the first call and hands the same one to the keyboard, mouse and
// joystick setup. Callers borrow the pointer and must not release it; ioShutdown drops the one
// reference.
IDirectInput8W* Interface() {
    if (!g_io.directInput) {
        void* out = nullptr;
        Check(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W, &out, nullptr),
              "DirectInput8Create(GetModuleHandle(NULL),DIRECTINPUT_VERSION,IID_IDirectInput8W,&s_keybDI,NULL)");
        g_io.directInput = static_cast<IDirectInput8W*>(out);
    }
    return g_io.directInput;
}

void SetBufferSize(IDirectInputDevice8W* device, const char* call) {
    // The header carries its own size besides that of the whole structure, and object 0 with
    // DIPH_DEVICE addresses the device as a whole.
    DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, kDeviceEvents};
    Check(device->SetProperty(DIPROP_BUFFERSIZE, &size.diph), call);
}

void KeyboardInit(HWND window) {
    IDirectInput8W* di = Interface();
    Check(di->CreateDevice(GUID_SysKeyboard, &g_io.keyboard, nullptr),
          "s_keybDI->CreateDevice(GUID_SysKeyboard,&g_keybDev,NULL)");
    // Keyboard focus belongs to the top-level window, which the game window may sit inside.
    HWND top = window;
    while (HWND parent = GetParent(top))
        top = parent;
    // With foreground access Windows takes the device away when the window loses focus, which is
    // why KeyboardUpdate has to be ready to acquire it again.
    Check(g_io.keyboard->SetCooperativeLevel(top, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE),
          "g_keybDev->SetCooperativeLevel(hwnd,DISCL_FOREGROUND|DISCL_NONEXCLUSIVE)");
    Check(g_io.keyboard->SetDataFormat(&c_dfDIKeyboard), "g_keybDev->SetDataFormat(&c_dfDIKeyboard)");
    // The buffer size must be set before Acquire, as DirectInput refuses to change it on an
    // acquired device. TakeDeviceEvents depends on this buffer, because without it GetDeviceData
    // delivers no events.
    SetBufferSize(g_io.keyboard, "g_keybDev->SetProperty(DIPROP_BUFFERSIZE,&dipdw.diph)");
    Check(g_io.keyboard->Acquire(), "g_keybDev->Acquire()");
}

void MouseInit(HWND window) {
    IDirectInput8W* di = Interface();
    Check(di->CreateDevice(GUID_SysMouse, &g_io.mouseDevice, nullptr),
          "s_mouseDI->CreateDevice(GUID_SysMouse,&s_mouseDev,NULL)");
    Check(g_io.mouseDevice->SetCooperativeLevel(window, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE),
          "s_mouseDev->SetCooperativeLevel(hwnd,DISCL_FOREGROUND|DISCL_NONEXCLUSIVE)");
    // This format fills a DIMOUSESTATE2 with eight buttons, the structure MouseUpdate reads; the
    // two must change together.
    Check(g_io.mouseDevice->SetDataFormat(&c_dfDIMouse2), "s_mouseDev->SetDataFormat(&c_dfDIMouse2)");
    SetBufferSize(g_io.mouseDevice, "s_mouseDev->SetProperty(DIPROP_BUFFERSIZE,&dipdw.diph)");
    DIDEVCAPS caps{};
    // DirectInput checks the size field, so it has to be filled in before the call.
    caps.dwSize = sizeof caps;
    Check(g_io.mouseDevice->GetCapabilities(&caps), "s_mouseDev->GetCapabilities(&s_mouseCaps)");
    Check(g_io.mouseDevice->Acquire(), "s_mouseDev->Acquire()");
}

// Plain ASCII survives unchanged, which is enough for comparing with the ASCII names in
// ioJoystickType. Other characters lose their high byte: U+0142 becomes 0x42, 'B'.
std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; *text; ++text)
        out.push_back(static_cast<char>(*text & 0xFF));  // the low byte of each character
    return out;
}

// EnumDevices calls this once per attached controller. It only records the identity and the type;
// JoystickInit opens the devices after the enumeration has ended.
BOOL AddJoystick(const DIDEVICEINSTANCEW* instance, void*) {
    // The array has ioMaxJoysticks slots, so a fifth controller ends the enumeration instead of
    // being stored.
    if (g_io.joystickCount >= ioMaxJoysticks)
        return DIENUM_STOP;
    ioJoystick& j = g_io.joysticks[g_io.joystickCount++];
    // Clears what an earlier run left in the slot, including the product buffer whose last element
    // the copy below relies on.
    j = ioJoystick{};
    j.instance = instance->guidInstance;
    j.devType = static_cast<BYTE>(instance->dwDevType & 0xFF);
    j.deviceType = instance->dwDevType;
    // Copies everything but the last character, so the final element of product stays zero and
    // terminates even a name that fills the array.
    std::copy(std::begin(instance->tszProductName), std::end(instance->tszProductName) - 1, j.product);
    j.type = ioJoystickType(Narrow(instance->tszProductName).c_str(), Narrow(instance->tszInstanceName).c_str());
    return DIENUM_CONTINUE;
}

BOOL IgnoreObject(const DIDEVICEOBJECTINSTANCEW*, void*) { return DIENUM_CONTINUE; }

// Works in two passes: the enumeration fills the slots with instance GUIDs, then the loop opens a
// device for each one.
void JoystickInit() {
    IDirectInput8W* di = Interface();
    // AddJoystick appends at this count, so it must start from zero.
    g_io.joystickCount = 0;
    Check(di->EnumDevices(DI8DEVCLASS_GAMECTRL, AddJoystick, nullptr, DIEDFL_ATTACHEDONLY),
          "s_joyDI->EnumDevices(DI8DEVCLASS_GAMECTRL,EnumJoysticksCallback,NULL,DIEDFL_ATTACHEDONLY)");
    for (int i = 0; i < g_io.joystickCount; ++i) {
        ioJoystick& j = g_io.joysticks[i];
        IDirectInputDevice8W* created = nullptr;
        Check(di->CreateDevice(j.instance, &created, nullptr),
              "s_joyDI->CreateDevice(pdidInstance->guidInstance,&pJoystick,NULL)");
        // QueryInterface adds a reference of its own, so releasing created afterwards leaves
        // exactly one, held by j.device and given up in ioShutdown.
        Check(created->QueryInterface(IID_IDirectInputDevice8W, reinterpret_cast<void**>(&j.device)),
              "pJoystick->QueryInterface(IID_IDirectInputDevice8W,(LPVOID*)&joy->pJoystick)");
        created->Release();
        Check(j.device->EnumObjects(IgnoreObject, nullptr, DIDFT_ALL),
              "joy->pJoystick->EnumObjects(EnumObjectsCallback,(VOID*)joy,DIDFT_ALL)");
        Check(j.device->SetDataFormat(&c_dfDIJoystick2), "joy->pJoystick->SetDataFormat(&c_dfDIJoystick2)");
        DIDEVCAPS caps{};
        caps.dwSize = sizeof caps;
        Check(j.device->GetCapabilities(&caps), "joy->pJoystick->GetCapabilities(&joy->diDevCaps)");
        // The result is not checked, since JoystickUpdate acquires the device again whenever a
        // read fails.
        j.device->Acquire();
        // 0xFFFFFFFF is the value of a centred hat. The zero left by initialisation would mean
        // "up" until the first successful poll.
        for (DWORD& pov : j.state.rgdwPOV)
            pov = 0xFFFFFFFF;
    }
}

// Reads into the buffer that is not current and makes it current only on success, so the buffer
// just left holds the previous frame for ioKeyWasDown.
void KeyboardUpdate() {
    BYTE* next = g_io.keys[g_io.current ^ 1];
    // With both buffers equal, no key seems to have just gone down or up.
    if (!g_io.keyboard) {
        std::memcpy(g_io.keys[g_io.current ^ 1], g_io.keys[g_io.current], 256);
        return;
    }
    HRESULT result = g_io.keyboard->GetDeviceState(256, next);
    if (FAILED(result)) {
        // One new attempt per frame: while the window is in the background this fails too, and the
        // next frame tries again.
        g_io.keyboard->Acquire();
        result = g_io.keyboard->GetDeviceState(256, next);
        // The events of the time the device was lost are gone: the shift keys are as they are now.
        if (SUCCEEDED(result))
            g_io.shiftKeys = (next[kLeftShift] ? ShiftBit(kLeftShift) : 0) | (next[kRightShift] ? ShiftBit(kRightShift) : 0);
    }
    // Flipping the index swaps the roles of the two buffers without copying. On failure the copy
    // also wipes whatever the failed read may have left in the other buffer.
    if (SUCCEEDED(result))
        g_io.current ^= 1;
    else  // the previous frame's keys stay current
        std::memcpy(g_io.keys[g_io.current ^ 1], g_io.keys[g_io.current], 256);
}

// Buttons 5 to 7 share bits with buttons 1 to 3, as the game has always read them.
constexpr std::uint32_t kMouseButtonBits[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x12, 0x14, 0x18};

void MouseUpdate() {
    ioMouseState& m = g_io.mouse;
    if (!g_io.mouseDevice) {
        // Window messages add up notches between frames; taking the sum and zeroing it makes each
        // notch count in one frame only.
        m.wheel = m.messageWheel;
        m.messageWheel = 0;
        m.previous = m.buttons;
        m.buttons = m.messageButtons;
        return;
    }
    DIMOUSESTATE2 state;
    HRESULT result = g_io.mouseDevice->GetDeviceState(sizeof state, &state);
    if (FAILED(result)) {
        g_io.mouseDevice->Acquire();
        result = g_io.mouseDevice->GetDeviceState(sizeof state, &state);
    }
    if (FAILED(result)) {
        // Clearing both together means that losing the device does not look like a button being
        // released in this frame.
        m.buttons = m.previous = 0;
        return;
    }
    // DirectInput reports mouse axes as relative by default, so these are the movements since the
    // last read, not positions.
    m.motionX = state.lX;
    m.motionY = state.lY;
    // A notch is 120 units: 240 gives 2 and -120 gives -1. The division drops fractions, so 60
    // gives 0.
    m.wheel = state.lZ / 120;
    // Must come before buttons is rebuilt, or the two would be equal and a press could not be told
    // from a held button.
    m.previous = m.buttons;
    if (ioUseMessageButtons) {
        m.buttons = m.messageButtons;
    } else {
        m.buttons = 0;
        // The high bit of each byte means pressed. Button 5 alone yields 0x12, which also
        // satisfies tests for 0x02 and 0x10.
        for (int b = 0; b < 8; ++b)
            if (state.rgbButtons[b] & 0x80)
                m.buttons |= kMouseButtonBits[b];
    }
}

void JoystickUpdate() {
    for (int i = 0; i < g_io.joystickCount; ++i) {
        ioJoystick& j = g_io.joysticks[i];
        if (!j.device)
            continue;
        // Some controllers refresh their data only when polled. A failure needs no check here, as
        // GetDeviceState reports it next.
        j.device->Poll();
        DIJOYSTATE2 state;
        HRESULT result = j.device->GetDeviceState(sizeof state, &state);
        if (FAILED(result)) {
            j.device->Acquire();
            result = j.device->GetDeviceState(sizeof state, &state);
        }
        // The read goes into a local structure and is copied only on success, so a failed read
        // cannot damage the last good state that the pads and the mapper use.
        j.connected = SUCCEEDED(result);
        if (j.connected)
            j.state = state;
    }
}

// Takes the pointer by reference and nulls it, so a second call, or one for a device that was not
// opened, does nothing.
template <typename T>
void ReleaseDevice(T*& device) {
    if (device) {
        device->Unacquire();
        device->Release();
        device = nullptr;
    }
}

// Takes up to one buffer of events from the device, following the shift keys through them; with
// keep set their presses go behind those pending. The number of events taken.
int TakeDeviceEvents(bool keep) {
    DIDEVICEOBJECTDATA data[kDeviceEvents];
    // Goes in as the capacity of data and comes back as the number of events delivered. The flags
    // value 0 removes them from the device's buffer.
    DWORD count = kDeviceEvents;
    if (FAILED(g_io.keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0)))
        return 0;
    count = std::min<DWORD>(count, kDeviceEvents);
    for (DWORD i = 0; i < count; ++i) {
        const int  code = static_cast<int>(data[i].dwOfs & 0xFF);
        const bool down = (data[i].dwData & 0x80) != 0;
        // Updated before the press is stored, so each press carries the shift state of its own
        // moment: shift down, A, shift up, B gives a shifted A and a plain B. With one bit per
        // key, releasing one shift key leaves the other in force.
        g_io.shiftKeys = down ? g_io.shiftKeys | ShiftBit(code) : g_io.shiftKeys & ~ShiftBit(code);
        // There is no bounds check here: a caller that passes keep must leave kDeviceEvents free
        // places in pendingPresses, as ReadPresses does.
        if (keep && down)
            g_io.pendingPresses[g_io.pendingCount++] = {code, g_io.shiftKeys != 0};
    }
    return static_cast<int>(count);
}

// Up to max of the presses since the last read, oldest first, into out; the count. The device is
// read only while a whole buffer of its presses fits behind those pending, so none is dropped.
int ReadPresses(ioModuleState::Press* out, int max) {
    if (!g_io.keyboard)
        return 0;
    // With 32 presses pending there are exactly 32 places free and the device is read; with 33 it
    // is left alone until a reader has taken some.
    if (ioModuleState::kMaxPendingPresses - g_io.pendingCount >= kDeviceEvents)
        TakeDeviceEvents(true);
    // A negative max counts as 0, and a large one is cut to what is pending.
    const int n = std::clamp(max, 0, g_io.pendingCount);
    std::copy_n(g_io.pendingPresses, n, out);
    // Moves the rest to the front, so that the oldest press is at index 0 again: 5 pending and 3
    // taken leaves 2, in slots 0 and 1.
    std::copy(g_io.pendingPresses + n, g_io.pendingPresses + g_io.pendingCount, g_io.pendingPresses);
    g_io.pendingCount -= n;
    return n;
}

} // namespace

void ioInit(HWND window) {
    MouseInit(window);
    if (ioUseKeyboard)
        KeyboardInit(window);
    if (ioUseJoysticks)
        JoystickInit();
    // Comes after JoystickInit because the pads' analogMode depends on the number of controllers
    // found.
    ioResetPads();
}

void ioShutdown() {
    for (int i = 0; i < g_io.joystickCount; ++i)
        ReleaseDevice(g_io.joysticks[i].device);
    g_io.joystickCount = 0;
    ReleaseDevice(g_io.keyboard);
    ReleaseDevice(g_io.mouseDevice);
    if (g_io.directInput) {
        g_io.directInput->Release();
        g_io.directInput = nullptr;
    }
    // Also drops the update callbacks, queued events and pending key presses, so callbacks must be
    // added again after a new ioInit.
    g_io = ioModuleState{};
}

// The devices are read first because ioUpdatePads builds the pads from the key and joystick state;
// the callbacks come last and see the finished frame.
void ioUpdate() {
    MouseUpdate();
    if (ioUseKeyboard)
        KeyboardUpdate();
    if (ioUseJoysticks)
        JoystickUpdate();
    ioUpdatePads();
    // Removing a callback empties its slot without moving the others, so a callback may remove
    // itself during this loop without another being skipped.
    for (auto callback : g_io.updateCallbacks)
        if (callback)
            callback();
}

bool ioKeyDown(int code) { return code >= 0 && code < 256 && g_io.keys[g_io.current][code] != 0; }
bool ioKeyWasDown(int code) { return code >= 0 && code < 256 && g_io.keys[g_io.current ^ 1][code] != 0; }
// The pointer names one of the two buffers. After the next successful KeyboardUpdate that buffer
// holds the previous frame, so fetch it anew each frame.
const BYTE* ioKeyState() { return g_io.keys[g_io.current]; }
ioMouseState& ioMouse() { return g_io.mouse; }
int ioJoystickCount() { return g_io.joystickCount; }
// The index is not checked; it must lie in 0 to ioMaxJoysticks - 1, and only slots below
// ioJoystickCount describe a controller.
const ioJoystick& ioGetJoystick(int index) { return g_io.joysticks[index]; }
ioPad& ioGetPad(int index) { return g_io.pads[index]; }
bool ioIsWheel(const ioJoystick& joystick) { return joystick.devType == DI8DEVTYPE_DRIVING; }

int ioReadKeys(int* out, int max) {
    ioModuleState::Press presses[ioModuleState::kMaxPendingPresses];
    // Marking the keys in the current buffer lets ioKeyDown see a key that was pressed and
    // released between two updates. The presses are used up and the result is 0.
    if (!out) {
        const int count = ReadPresses(presses, ioModuleState::kMaxPendingPresses);
        for (int i = 0; i < count; ++i)
            g_io.keys[g_io.current][presses[i].code] = 0x80;
        return 0;
    }
    // Limits the request to the size of the local array; ReadPresses deals with a negative max.
    const int count = ReadPresses(presses, std::min(max, ioModuleState::kMaxPendingPresses));
    for (int i = 0; i < count; ++i)
        out[i] = presses[i].code;
    return count;
}

void ioFlushKeys() {
    g_io.pendingCount = 0;
    // A full batch means more events may be waiting, so the loop goes on until a shorter one or a
    // failed read. The shift keys are followed through the discarded events, so a shift key held
    // across the flush still counts.
    if (g_io.keyboard)
        while (TakeDeviceEvents(false) == kDeviceEvents) {}
}

int ioReadText(char* buffer) {
    // Scan code to character on a US layout: unshifted and shifted; the keypad types digits only
    // without shift.
    static const struct { int code; char normal, shifted; } kText[] = {
        {2, '1', '!'}, {3, '2', '@'}, {4, '3', '#'}, {5, '4', '$'}, {6, '5', '%'}, {7, '6', '^'},
        {8, '7', '&'}, {9, '8', '*'}, {10, '9', '('}, {11, '0', ')'}, {12, '-', '_'}, {13, '=', '+'},
        {14, 14, 14}, {16, 'q', 'Q'}, {17, 'w', 'W'}, {18, 'e', 'E'}, {19, 'r', 'R'}, {20, 't', 'T'},
        {21, 'y', 'Y'}, {22, 'u', 'U'}, {23, 'i', 'I'}, {24, 'o', 'O'}, {25, 'p', 'P'}, {26, '[', '{'},
        {27, ']', '}'}, {30, 'a', 'A'}, {31, 's', 'S'}, {32, 'd', 'D'}, {33, 'f', 'F'}, {34, 'g', 'G'},
        {35, 'h', 'H'}, {36, 'j', 'J'}, {37, 'k', 'K'}, {38, 'l', 'L'}, {39, ';', ':'}, {40, '\'', '"'},
        {43, '\\', '|'}, {44, 'z', 'Z'}, {45, 'x', 'X'}, {46, 'c', 'C'}, {47, 'v', 'V'}, {48, 'b', 'B'},
        {49, 'n', 'N'}, {50, 'm', 'M'}, {51, ',', '<'}, {52, '.', '>'}, {53, '/', '?'}, {57, ' ', ' '},
        {71, '7', 0}, {72, '8', 0}, {73, '9', 0}, {75, '4', 0}, {76, '5', 0}, {77, '6', 0},
        {79, '1', 0}, {80, '2', 0}, {81, '3', 0}, {82, '0', 0}};
    // Three presses give at most three characters, so buffer needs room for 3.
    ioModuleState::Press presses[3];
    const int count = ReadPresses(presses, 3);
    // Counted apart from the presses, since some yield no character. Shift, A, B with shift held
    // uses up three presses and writes "AB".
    int n = 0;
    for (int i = 0; i < count; ++i)
        for (const auto& t : kText)
            if (t.code == presses[i].code) {
                const char c = presses[i].shifted ? t.shifted : t.normal;
                // A zero entry is a key that types nothing in this shift state, such as keypad 7
                // with shift; its press is used up all the same.
                if (c)
                    buffer[n++] = c;
                break;
            }
    return n;
}
