#pragma once
// The input module's one state record, shared by its source files. Internal to the module.

#include "racing/zel/src/input/Input.h"

struct ioModuleState {
    IDirectInput8W*       directInput = nullptr;  // owned: one reference
    IDirectInputDevice8W* keyboard = nullptr;  // owned: one reference
    IDirectInputDevice8W* mouseDevice = nullptr;  // owned: one reference
    BYTE                  keys[2][256] = {};
    // Key presses taken from the device's buffer but not yet read, oldest first, each with
    // whether a shift key was down when it was pressed: a reader that takes fewer than were
    // typed gets the rest on its next read (ioReadKeys, ioReadText).
    struct Press {
        int  code;
        bool shifted;
    };
    static constexpr int  kMaxPendingPresses = 64;
    Press                 pendingPresses[kMaxPendingPresses] = {};
    int                   pendingCount = 0;
    int                   shiftKeys = 0;         // the shift keys down after the last buffered event taken: bit 0 left, bit 1 right
    int                   current = 0;           // index of the current key buffer
    ioMouseState          mouse;
    ioJoystick            joysticks[ioMaxJoysticks];
    int                   joystickCount = 0;
    ioPad                 pads[ioMaxPads];
    ioEvent               events[ioEventQueueSize] = {};
    int                   head = 0, tail = 0;
    void (*updateCallbacks[ioMaxUpdateCallbacks])() = {};
    int                   captureDepth = 0;
    ioCardCommand         cardCommand = ioCardNone;
};

extern ioModuleState g_io;

void ioResetPads();
void ioUpdatePads();
