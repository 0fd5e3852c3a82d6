#pragma once
// The input module's one state record, shared by its source files. Internal to the module.

#include "racing/zel/src/input/Input.h"

struct ioModuleState {
    IDirectInput8W*       directInput = nullptr;  // owned: one reference
    IDirectInputDevice8W* keyboard = nullptr;  // owned: one reference
    IDirectInputDevice8W* mouseDevice = nullptr;  // owned: one reference
    BYTE                  keys[2][256] = {};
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
