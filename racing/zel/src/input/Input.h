#pragma once
// The racing engine's input devices: the keyboard, the mouse and up to four game controllers,
// read through DirectInput once per frame into double-buffered state, folded into four emulated
// game pads (16 button bits and four analog bytes each), plus the window-message mouse state,
// a 32-entry event queue, the dead-zone function and the emulated save-device poll.
//
// Contract: one module state, main thread only. Device creation failures are fatal reports; a
// lost device is acquired again once per poll (keyboard: the previous state stays; mouse: the
// buttons clear; joysticks: the last state stays and the joystick counts as not connected until
// a poll reads it again). The JOYSTICK_TYPE environment variable is used only when it is a
// known type number.

#include <cstdint>

#include "platform/directinput8/DirectInput8.h"

constexpr int ioMaxJoysticks = 4;
constexpr int ioMaxPads = 4;
constexpr int ioEventQueueSize = 32;
constexpr int ioMaxUpdateCallbacks = 16;

struct ioJoystick {
    int                   type = 0;          // selects the pad button table
    GUID                  instance{};
    IDirectInputDevice8W* device = nullptr;  // owned: one reference
    DIJOYSTATE2           state{};
    BYTE                  devType = 0;       // low byte of the instance's device type
    DWORD                 deviceType = 0;    // the instance's whole device type word
    WCHAR                 product[260] = {}; // the product name, zero-terminated
    bool                  connected = true;  // the last poll read the device (false: unplugged)
};

struct ioPad {
    int           index = 0;
    std::uint16_t buttons = 0;
    std::uint16_t previous = 0;
    std::uint8_t  analog[4] = {128, 128, 128, 128};
    bool          analogMode = false;
};

struct ioMouseState {
    int           motionX = 0, motionY = 0;
    int           wheel = 0;                 // notches this frame
    std::uint32_t buttons = 0, previous = 0;
    int           windowX = 0, windowY = 0;
    std::uint32_t messageButtons = 0;
    int           messageWheel = 0;          // accumulated from window messages
};

struct ioEvent {
    int type;
    int x, y;
    int modifiers;
};

// Event types of the queue.
enum : int {
    ioEventMove = 0,
    ioEventLeftDown = 1, ioEventLeftUp = 2,
    ioEventRightDown = 3, ioEventRightUp = 4,
    ioEventMiddleDown = 5, ioEventMiddleUp = 6,
    ioEventExtra1Down = 7, ioEventExtra1Up = 8,
    ioEventExtra2Down = 9, ioEventExtra2Up = 10,
    ioEventWheel = 11,
};

// Switches read at start and by the mapper.
extern bool  ioUseKeyboard;
extern bool  ioUseJoysticks;
extern bool  ioKeyboardToPad;
extern bool  ioUseWheel;
extern bool  ioUseMessageButtons;
extern float ioWindowScale[2];   // window client coordinates to the game's 640 x 480 screen (renderer)

void ioInit(HWND window);
void ioShutdown();
void ioUpdate();

// Keyboard.
bool        ioKeyDown(int code);          // in the current state
bool        ioKeyWasDown(int code);       // in the previous frame's state
// The scan codes of keys pressed since the last read, oldest first, at most max of them; the rest
// wait for the next read. A null out sets them down in the current state instead.
int         ioReadKeys(int* out, int max);
// The characters of up to 3 key presses since the last read, into buffer (no terminating zero),
// each in the case it was typed in (a shift key down when it was pressed); the count.
int         ioReadText(char* buffer);
// Throws away every key press not yet read, those waiting for a read and those in the device's
// buffer: what was pressed before it never comes out of a read.
void        ioFlushKeys();
const BYTE* ioKeyState();

// Mouse, joysticks and pads.
ioMouseState&     ioMouse();
int               ioJoystickCount();
const ioJoystick& ioGetJoystick(int index);
ioPad&            ioGetPad(int index);
bool              ioIsWheel(const ioJoystick& joystick);
// The type of a controller by its names (or JOYSTICK_TYPE); 0 for an unknown one.
int               ioJoystickType(const char* product, const char* instance);
// The pad bits of joystick buttons 0-15 for a type; 0 outside the known types.
std::uint16_t     ioPadButtonBits(int type, int button);

float ioApplyDeadZone(float value, float zone);
float ioApplyDefaultDeadZone(float value);

// The event queue.
void ioPushEvent(int type, int x, int y, int modifiers);
bool ioPopEvent(ioEvent& out);
int  ioModifierBits(std::uint32_t keyFlags);
int  ioScanCodeFromMessage(LPARAM lParam);
LRESULT ioWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Functions called at the end of every ioUpdate; false when all 16 slots are taken.
bool ioAddUpdateCallback(void (*callback)());
void ioRemoveUpdateCallback(void (*callback)());

// The emulated save device: commands complete at the next poll.
enum ioCardCommand { ioCardNone = 0, ioCardFormat, ioCardRead, ioCardWrite, ioCardDelete, ioCardQueryPresent,
                     ioCardQueryFormatted };
void ioCardIssue(ioCardCommand command);
bool ioCardSync(int* result);
