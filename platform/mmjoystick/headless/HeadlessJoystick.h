#pragma once
// The headless multimedia joystick back end: devices whose capabilities and positions a test
// sets, so the game's joystick handling can be driven without hardware. Positions are returned
// as they stand at each read. Main thread only.

#include "platform/mmjoystick/internal/JoystickBackend.h"

#include <vector>

struct mmjHeadlessJoystick {
    mmjDeviceInfo info;
    mmjPosition   position;
    bool          unplugged = false;                 // reads fail while set
};

struct mmjHeadlessState {
    std::vector<mmjHeadlessJoystick> joysticks;      // by joystick id
};

mmjHeadlessState& mmjHeadless();
// Removes every device.
void mmjHeadlessReset();
