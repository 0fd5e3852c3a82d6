/*
 * Answers the Windows joystick calls from whichever backend is active, which supplies the device
 * list, the device descriptions and the current positions. Each query checks its arguments first
 * and leaves the caller's structure untouched when it returns an error. Capabilities are derived
 * from the device description, while positions are read afresh on each call.
 */
#include "platform/mmjoystick/MmJoystick.h"

#include "platform/mmjoystick/internal/JoystickBackend.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {

constexpr UINT kMaxAxes = 6;
constexpr UINT kMaxButtons = 32;
constexpr UINT JOYCAPS_HASZ = 0x01, JOYCAPS_HASR = 0x02, JOYCAPS_HASU = 0x04, JOYCAPS_HASV = 0x08,
               JOYCAPS_HASPOV = 0x10, JOYCAPS_POV4DIR = 0x20;

// Copies as much of `text` as fits, always terminated.
template <std::size_t N>
void CopyName(char (&to)[N], const std::string& text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

// Compares the full-width id before callers narrow it to UINT, so a large value cannot wrap onto a
// real device.
bool IsKnownDevice(std::uintptr_t joyId) { return joyId < mmjActiveBackend().DeviceCount(); }

} // namespace

UINT joyGetNumDevs() { return mmjActiveBackend().DeviceCount(); }

MMRESULT joyGetDevCapsA(std::uintptr_t joyId, JOYCAPSA* caps, UINT capsSize) {
    if (caps == nullptr || capsSize < sizeof(JOYCAPSA) || !IsKnownDevice(joyId))
        return JOYERR_PARMS;
    const mmjDeviceInfo& device = mmjActiveBackend().Device(static_cast<UINT>(joyId));
    std::memset(caps, 0, sizeof *caps);
    CopyName(caps->szPname, device.name);
    CopyName(caps->szRegKey, device.regKey);
    caps->wXmin = caps->wYmin = caps->wZmin = caps->wRmin = caps->wUmin = caps->wVmin = device.min;
    caps->wXmax = caps->wYmax = caps->wZmax = caps->wRmax = caps->wUmax = caps->wVmax = device.max;
    caps->wNumButtons = std::min(device.buttons, kMaxButtons);
    caps->wMaxButtons = kMaxButtons;
    caps->wPeriodMin = 10;
    caps->wPeriodMax = 1000;
    caps->wNumAxes = std::min(device.axes, kMaxAxes);
    caps->wMaxAxes = kMaxAxes;
    // X and Y have no capability flag, hence the two zeros. A device with four axes and a POV hat
    // gets 0x01 | 0x02 | 0x10 | 0x20 = 0x33.
    constexpr UINT kAxisCaps[kMaxAxes] = {0, 0, JOYCAPS_HASZ, JOYCAPS_HASR, JOYCAPS_HASU, JOYCAPS_HASV};
    for (UINT axis = 0; axis < caps->wNumAxes; ++axis)
        caps->wCaps |= kAxisCaps[axis];
    if (device.hasPov)
        caps->wCaps |= JOYCAPS_HASPOV | JOYCAPS_POV4DIR;
    return JOYERR_NOERROR;
}

MMRESULT joyGetPosEx(UINT joyId, JOYINFOEX* info) {
    // The caller must fill in dwSize beforehand, and it has to match exactly, whereas
    // joyGetDevCapsA also accepts a larger size.
    if (info == nullptr || info->dwSize != sizeof(JOYINFOEX) || !IsKnownDevice(joyId))
        return JOYERR_PARMS;
    mmjPosition position;
    if (!mmjActiveBackend().ReadPosition(joyId, position))
        return JOYERR_UNPLUGGED;
    info->dwXpos = position.x;
    info->dwYpos = position.y;
    info->dwZpos = position.z;
    info->dwRpos = position.r;
    info->dwUpos = position.u;
    info->dwVpos = position.v;
    info->dwButtons = position.buttons;
    // Counts the buttons held down: a mask of binary 101 gives 2.
    info->dwButtonNumber = static_cast<DWORD>(std::popcount(position.buttons));
    info->dwPOV = position.pov;
    info->dwReserved1 = info->dwReserved2 = 0;
    return JOYERR_NOERROR;
}
