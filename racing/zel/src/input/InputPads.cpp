// Controller types, the emulated pads and the keyboard's pad bindings.

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/InputState.h"

namespace {

// The number of rows in kButtonBits and the bound for JOYSTICK_TYPE; a new controller type needs
// both a row and a higher count.
constexpr int kTypeCount = 9;

// Pad bits of joystick buttons 0-15, by controller type.
constexpr std::uint16_t kButtonBits[kTypeCount][16] = {
    {0x10, 0x80, 0x40, 0x20, 0x08, 0x02, 0x04, 0x01, 0x800, 0x100, 0x400, 0x200, 0, 0, 0, 0},
    {0x10, 0x80, 0x40, 0x20, 0x08, 0x02, 0x04, 0x01, 0x800, 0x100, 0x400, 0x200, 0, 0, 0, 0},
    {0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04, 0x08, 0x100, 0x800, 0x400, 0x200, 0x1000, 0x2000, 0x4000, 0x8000},
    {0x40, 0x20, 0x02, 0x80, 0x10, 0x01, 0x04, 0x08, 0x800, 0, 0, 0, 0, 0, 0, 0},
    {0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04, 0x08, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000},
    {0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04, 0x08, 0x800, 0x100, 0x200, 0x400, 0x1000, 0x2000, 0x4000, 0x8000},
    {0x10, 0x20, 0x40, 0x80, 0x04, 0x08, 0x01, 0x02, 0x800, 0x100, 0x200, 0x400, 0x1000, 0x2000, 0x4000, 0x8000},
    {0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04, 0x08, 0x800, 0x100, 0x200, 0x400, 0, 0, 0, 0},
    {0x40, 0x80, 0x10, 0x20, 0x08, 0x02, 0x04, 0x01, 0x800, 0x100, 0x400, 0x200, 0, 0, 0, 0},
};

// Keys that press pad 0's buttons when the keyboard drives the pad.
constexpr struct { int code; std::uint16_t bits; } kKeyPad[] = {
    {23, 0x10},   {37, 0x40},   {36, 0x80},   {38, 0x20},   {10, 0x08},   {24, 0x02},
    {17, 0x1000}, {30, 0x8000}, {31, 0x4000}, {32, 0x2000}, {3, 0x04},    {16, 0x01},
    {20, 0x100},  {21, 0x800},  {203, 0x8000}, {208, 0x4000}, {205, 0x2000}, {200, 0x1000}};

enum Compare { Exact, Prefix, NoCase };
// Searched from the top, and the first match decides the type. The instance flag selects which of
// the two device names an entry is compared with.
constexpr struct { const char* name; bool instance; Compare compare; int type; } kNames[] = {
    {"PSX/USB Pad Adaptor (4-axis, 12-button, POV,effects)", false, Exact, 7},
    {"USB PSX JOYDAPTER", false, Exact, 2},
    {"USB PSX JOYDAPTER", true, Exact, 2},
    {"DirectPad Pro Controller", false, Exact, 1},
    {"Microsoft SideWinder Game Pad Pro", false, Prefix, 3},
    {"SideWinder Game Pad Pro", true, Prefix, 3},
    {"HID-compliant game controller", false, Exact, 2},
    {"USB Human Interface Device", false, Exact, 2},
    {"MP-8866 Dual USB Joypad", false, Exact, 5},
    {"Dual USB Force Feedback Joypad (MP-8866)", false, Exact, 5},
    {"Logitech WingMan Cordless Gamepad USB", false, NoCase, 8},
    {"WingMan Cordless Gamepad", false, NoCase, 8},
    {"4 axis 16 button joystick", false, Exact, 2},
    {"Interact Gaming Device", false, Exact, 2},
};

bool Matches(const char* text, const char* name, Compare compare) {
    switch (compare) {
    case Exact:  return std::strcmp(text, name) == 0;
    // Only the length of the table's name is compared, so "SideWinder Game Pad Pro USB" matches
    // the entry "SideWinder Game Pad Pro".
    case Prefix: return std::strncmp(text, name, std::strlen(name)) == 0;
    default:     return strcasecmp(text, name) == 0;
    }
}

// The high byte of an axis in the default range, as an analog byte.
std::uint8_t HighByte(LONG axis) {
    // Values outside 0 to 65535 are clamped before the shift, as the cast would otherwise keep
    // only the low byte of the result. 0x8000 gives 128, the same as a pad's resting value.
    if (axis < 0)
        return 0;
    return axis > 0xFFFF ? 0xFF : static_cast<std::uint8_t>(axis >> 8);
}

} // namespace

// The environment variable is looked at first and, when valid, applies to every controller this is
// called for. Otherwise the names in kNames decide.
int ioJoystickType(const char* product, const char* instance) {
    if (const char* forced = std::getenv("JOYSTICK_TYPE")) {
        char* end = nullptr;
        const long type = std::strtol(forced, &end, 10);
        // The whole text has to be a number in range: "4" is accepted, while "4x", an empty text
        // and "9" draw the warning and fall through to the names.
        if (end != forced && *end == '\0' && type >= 0 && type < kTypeCount)
            return static_cast<int>(type);
        coreWarningf("JOYSTICK_TYPE '%s' is not a controller type (0 to %d); ignored", forced, kTypeCount - 1);
    }
    for (const auto& n : kNames) {
        const char* text = n.instance ? instance : product;
        // A null name skips the entries that would need it, so the other name can still match.
        if (!text || !Matches(text, n.name, n.compare))
            continue;
        // This name alone does not settle the type, so the user is told how to choose one; type 2
        // is still returned.
        if (n.type == 2 && std::strcmp(n.name, "4 axis 16 button joystick") == 0) {
            coreErrorf("*****");
            coreErrorf("***** Do you have a 'smart joy pad' or a 'PS-PC USB XK-PC200x'?");
            coreErrorf("***** Add JOYSTICK_TYPE=2 to your environment for 'smart joy pad'");
            coreErrorf("***** Add JOYSTICK_TYPE=4 to your environment for 'XK-PC200x'");
            coreErrorf("*****");
        }
        return n.type;
    }
    // Type 0 has a row of its own in kButtonBits, so an unrecognised controller still presses pad
    // buttons.
    return 0;
}

// Both indexes are checked before the table is read, and 0 adds nothing when ioUpdatePads combines
// the bits.
std::uint16_t ioPadButtonBits(int type, int button) {
    if (type < 0 || type >= kTypeCount || button < 0 || button >= 16)
        return 0;
    return kButtonBits[type][button];
}

void ioResetPads() {
    for (int i = 0; i < ioMaxPads; ++i) {
        g_io.pads[i] = ioPad{};
        // The fresh pad has index 0, so without this each pad would act as pad 0 and read the
        // keyboard and the first controller.
        g_io.pads[i].index = i;
        g_io.pads[i].analogMode = g_io.joystickCount > 0;
    }
}

// Rebuilds the buttons from nothing each frame, joining keyboard and controller bits with OR, so a
// button held on either one is down. Keys and joysticks must have been read before it runs.
void ioUpdatePads() {
    for (ioPad& pad : g_io.pads) {
        // Saved before the buttons are cleared, so that comparing the two shows what changed in
        // this frame.
        pad.previous = pad.buttons;
        pad.buttons = 0;
        if (pad.index == 0 && ioKeyboardToPad)
            for (const auto& k : kKeyPad)
                if (ioKeyDown(k.code))
                    pad.buttons |= k.bits;
        // A pad without a controller keeps the analog bytes it has, 128 after ioResetPads. Pad 0
        // still gets its keyboard buttons, because they were added above.
        if (pad.index >= g_io.joystickCount)
            continue;
        const ioJoystick& j = g_io.joysticks[pad.index];
        // The table covers 16 buttons, so higher ones do not reach the pad. An unplugged
        // controller keeps its last state, so its buttons stay down here.
        for (int b = 0; b < 16; ++b)
            if (j.state.rgbButtons[b] & 0x80)
                pad.buttons |= ioPadButtonBits(j.type, b);
        pad.analog[0] = HighByte(j.state.lX);
        pad.analog[1] = HighByte(j.state.lY);
        pad.analog[2] = HighByte(j.state.lZ);
        pad.analog[3] = HighByte(j.state.lRz);
        const DWORD pov = j.state.rgdwPOV[0];
        // The centred value has to be excluded, since 0xFFFFFFFF would pass the tests for up and
        // left below.
        if ((j.type == 5 || j.type == 6) && pov != 0xFFFFFFFF) {
            // The hat adds the direction bits: up, down, right and left.
            if (pov < 9000 || pov > 27000) pad.buttons |= 0x1000;
            // The ranges overlap, so a diagonal sets two bits: 4500 gives up and right, 0x3000,
            // while exactly 9000 gives right alone, 0x2000.
            if (pov >= 9001 && pov <= 26999) pad.buttons |= 0x4000;
            if (pov >= 1 && pov <= 17999) pad.buttons |= 0x2000;
            if (pov >= 18001) pad.buttons |= 0x8000;
        }
    }
}
