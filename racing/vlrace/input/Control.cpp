/*
 * Keeps one process-wide selection of device, transmission and two binding tables, and turns it
 * into per-action values for each vlControl instance. Choosing a device rewrites the tables
 * through LoadMapping; Rebind then copies them into an instance's mapper, and Update lets that
 * mapper fill the value records the queries read. The tables and the mappers are not linked, so a
 * change to a table reaches an existing instance only at its next Rebind. The static queries, such
 * as KeyNewlyPressed and PedalsShareAxis's look at map 1, read the shared tables directly and see
 * a change at once.
 */
#include "racing/vlrace/input/Control.h"

#include <algorithm>
#include <cstdio>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/text/StringTable.h"

namespace {

// DirectInput scan codes. The right Control and right Alt codes are the left ones plus 128 (29 and
// 157, 56 and 184); the Shift codes have no such relation.
constexpr std::int32_t kLeftControl = 29, kRightControl = 157, kLeftShift = 42, kRightShift = 54;
constexpr std::int32_t kTab = 15, kLeftAlt = 56, kRightAlt = 184;

struct Selection {
    vlControl::Map    maps[2];
    vlControl::Device devices[vlControl::kDeviceCount];
    // This kind and index match record 0 of the device list, so the keyboard is the choice until
    // SelectDevice is called.
    int               kind = vlControl::kKeyboardOnly;
    int               index = -1;
    int               transmission = 1;   // automatic
    std::int32_t      deviceStates[vlControl::kLocalPlayers] = {};
    bool              loaded = false;
};

Selection& State()
{
    // Built on first use, so a vlControl constructed during static initialisation still finds it
    // ready.
    static Selection state;
    return state;
}

// The exclusive-or lets the reference turn the sense of a source around: with reference 0 a level
// of 200 is down, while with reference 255 it gives 55 and is up, and level 0 gives 255 and is
// down.
bool Down(std::uint8_t level, std::uint8_t reference) { return (level ^ reference) >= 128; }
bool ValidAction(int action) { return action >= 0 && action < vlControl::kActionCount; }

// A layout: the listed actions bound to the listed sources over a cleared map.
struct Default {
    int          action;
    std::int32_t kind, code;
};
template <std::size_t N>
void Apply(vlControl::Map& map, const Default (&layout)[N])
{
    // Clearing first keeps bindings of the previously chosen device from surviving in actions the
    // new layout does not list.
    std::fill(std::begin(map), std::end(map), vlControl::Binding{});
    for (const Default& d : layout)
        map[d.action] = {d.kind, d.code};
}

// The controller's present slot, or null.
const ioJoystick* Controller(int slot)
{
    return slot >= 0 && slot < ioJoystickCount() ? &ioGetJoystick(slot) : nullptr;
}

void CopyWide(std::uint16_t (&out)[260], const std::uint16_t* text)
{
    // The index outlives the loop so the terminator lands right after the last character copied,
    // at most in out[259]. Null text gives an empty name.
    int i = 0;
    for (; text && text[i] && i < 259; ++i)
        out[i] = text[i];
    out[i] = 0;
}

} // namespace

vlControl::vlControl()
{
    if (!State().loaded) {
        State().loaded = true;
        BuildDeviceList();
        LoadMapping();
    }
    Rebind();
}

void vlControl::Rebind()
{
    m_mapper = ioMapper{};
    const Map& keys = GetMap(0);
    const Map& device = GetMap(1);
    for (int action = 0; action < kActionCount; ++action) {
        m_values[action] = ioValue{};
        const std::int32_t kind = device[action].kind;
        m_analog[action] = kind == ioKindMousePosition || kind == ioKindPadAnalog || kind == ioKindJoystickAxis;
        for (const Binding& b : {keys[action], device[action]}) {
            // (0, 0) means unbound; without this skip it would be added to the mapper as a source
            // with code 0.
            if (b == Binding{})
                continue;
            // Both tables feed the same record, so a key and a device button can drive one action
            // together. A pair is added whichever side is bound: an action on code 157 also
            // answers to 29.
            if (b.kind == ioKindKey && (b.code == kLeftControl || b.code == kRightControl))
                m_mapper.AddPair(ioKindKey, kLeftControl, kRightControl, &m_values[action]);
            else if (b.kind == ioKindKey && (b.code == kLeftShift || b.code == kRightShift))
                m_mapper.AddPair(ioKindKey, kLeftShift, kRightShift, &m_values[action]);
            else
                m_mapper.Add(b.kind, b.code, &m_values[action]);
        }
    }
}

bool vlControl::IsDown(int action) const
{
    if (!ValidAction(action))
        return false;
    const ioValue& v = m_values[action];
    return Down(v.value, v.spare);
}

bool vlControl::IsNewlyPressed(int action) const
{
    if (!ValidAction(action))
        return false;
    const ioValue& v = m_values[action];
    return Down(v.value, v.spare) && !Down(v.previous, v.spare);
}

float vlControl::GetValue(int action) const
{
    if (!ValidAction(action))
        return 0.0f;
    if (m_analog[action]) {
        const ioValue& v = m_values[action];
        // Maps a byte 0..255 onto -1..1, the factor being 2/255: 0 gives -1 and 255 gives 1, with
        // the clamp catching rounding. No byte gives exactly 0; 127 and 128 give about -0.004 and
        // 0.004, well inside the 0.1 dead zone.
        const float    value = (static_cast<float>(v.value ^ v.spare) - 127.5f) * 0.007843138f;
        return ioApplyDeadZone(std::clamp(value, -1.0f, 1.0f), 0.1f);
    }
    return IsDown(action) ? 1.0f : 0.0f;
}

const ioJoystick* vlControl::SelectedController()
{
    return SelectedDeviceKind() == kController ? Controller(SelectedDeviceIndex()) : nullptr;
}

bool vlControl::PedalsShareAxis() const
{
    const ioJoystick* pad = SelectedController();
    const Map&        map = GetMap(1);
    // Two unbound pedals also compare equal, hence the last test. The default wheel layout has gas
    // on axis 1 and brake on axis 5, so it gives false.
    return pad && ioIsWheel(*pad) && map[ANALOG_GAS] == map[ANALOG_BRAKE] && !(map[ANALOG_GAS] == Binding{});
}

bool vlControl::KeyNewlyPressed(int action)
{
    if (!ValidAction(action))
        return false;
    const Binding& b = GetMap(0)[action];
    // Refusing code 0 also covers an unbound action, whose pair is (0, 0).
    if (b.kind != ioKindKey || b.code <= 0 || b.code > 255)
        return false;
    const auto pressed = [](int code) { return ioKeyDown(code) && !ioKeyWasDown(code); };
    if (!pressed(b.code))
        return false;
    return !(b.code == kTab && (pressed(kLeftAlt) || pressed(kRightAlt)));
}

// Returns the live table, so writes through it change the shared mapping. Any map number other
// than 0 means map 1.
vlControl::Map& vlControl::GetMap(int map) { return State().maps[map == 0 ? 0 : 1]; }

void vlControl::ClearMap(int map) { std::fill(std::begin(GetMap(map)), std::end(GetMap(map)), Binding{}); }

void vlControl::SetDefaultsKeyboard(Map& map)
{
    // DirectInput scan codes of the default keys.
    static constexpr Default kLayout[] = {
        {STEER_LEFT, 0, 203}, {STEER_RIGHT, 0, 205}, {STEER_UP, 0, 17}, {STEER_DOWN, 0, 31}, {GAS, 0, 200},
        {BRAKE, 0, 208}, {SHIFT_UP, 0, 18}, {SHIFT_DOWN, 0, 16}, {HANDBRAKE, 0, 57},
        {WEIGHT_XFER, 0, kLeftShift}, {NITRO, 0, 45}, {LOOKBACK, 0, 82}, {CAM_UP, 0, 46}, {CAM_DOWN, 0, 47},
        {MAP, 0, 50}, {MAP_ZOOM_IN, 0, 51}, {MAP_ZOOM_OUT, 0, 52}, {HEADLIGHTS, 0, 33}, {HORN, 0, 35},
        {PAUSE, 0, 25}, {TALK, 0, kTab}, {kUnnamedAction, 0, 19}, {MUSIC_UP, 0, 13}, {MUSIC_DOWN, 0, 12},
        {POPUP_LEFT, 0, 203}, {POPUP_RIGHT, 0, 205}, {POPUP_UP, 0, 200}, {POPUP_DOWN, 0, 208},
        {POPUP_SELECT, 0, 28}, {POPUP_BACK, 0, 48},
    };
    Apply(map, kLayout);
}

void vlControl::SetDefaultsMouse(Map& map)
{
    static constexpr Default kLayout[] = {
        {ANALOG_STEER, ioKindMousePosition, 0}, {GAS, ioKindMouseAllButtons, 1},
        {BRAKE, ioKindMouseAllButtons, 2}, {HANDBRAKE, ioKindMouseAllButtons, 4},
    };
    Apply(map, kLayout);
}

void vlControl::SetDefaultsPad(Map& map)
{
    // Pad buttons count from 0: "padbtn_3" is button 2.
    constexpr std::int32_t kButton = ioKindJoystickButton, kAxis = ioKindJoystickAxis;
    static constexpr Default kLayout[] = {
        {ANALOG_STEER, kAxis, 0}, {ANALOG_STEER_UP_DN, kAxis, 1}, {GAS, kButton, 2}, {BRAKE, kButton, 3},
        {HANDBRAKE, kButton, 7}, {WEIGHT_XFER, kButton, 6}, {NITRO, kButton, 5}, {LOOKBACK, kButton, 4},
        {CAM_UP, kButton, 0}, {HEADLIGHTS, kButton, 10}, {HORN, kButton, 11}, {POPUP_ANALOG_LEFT_RIGHT, kAxis, 0},
        {POPUP_ANALOG_UP_DOWN, kAxis, 1}, {POPUP_SELECT, kButton, 3}, {POPUP_BACK, kButton, 2},
    };
    Apply(map, kLayout);
}

void vlControl::SetDefaultsWheel(Map& map)
{
    constexpr std::int32_t kButton = ioKindJoystickButton, kAxis = ioKindJoystickAxis, kHat = ioKindJoystickPov;
    static constexpr Default kLayout[] = {
        {ANALOG_STEER, kAxis, 0}, {ANALOG_STEER_UP_DN, kAxis, 1}, {ANALOG_GAS, kAxis, 1}, {ANALOG_BRAKE, kAxis, 5},
        {GAS, kButton, 2}, {BRAKE, kButton, 3}, {HANDBRAKE, kButton, 7}, {WEIGHT_XFER, kButton, 6},
        {NITRO, kButton, 5}, {LOOKBACK, kButton, 4}, {CAM_UP, kButton, 0}, {MAP, kHat, 0}, {MAP_ZOOM_IN, kHat, 2},
        {HEADLIGHTS, kButton, 10}, {HORN, kButton, 11}, {PAUSE, kButton, 12}, {MUSIC_UP, kHat, 1},
        {MUSIC_DOWN, kHat, 3}, {POPUP_ANALOG_LEFT_RIGHT, kAxis, 0}, {POPUP_ANALOG_UP_DOWN, kAxis, 1},
        {POPUP_SELECT, kButton, 3}, {POPUP_BACK, kButton, 2},
    };
    Apply(map, kLayout);
}

void vlControl::BuildDeviceList()
{
    Device (&list)[kDeviceCount] = State().devices;
    list[0] = Device{kKeyboardOnly, -1, true, {}, "ui_icon_pckeyboard", "ui_pc_img_keyboard"};
    list[1] = Device{kMouse, -1, true, {}, "ui_icon_mouse", "ui_pc_img_mouse 4"};
    // Names are copied at this moment. While the string table is not ready the keyboard and mouse
    // names stay empty until the list is built again.
    const bool strings = STRINGTABLE.IsReady();
    CopyWide(list[0].name, strings ? STRINGTABLE.Get("CC_Keyboard")->text : nullptr);
    CopyWide(list[1].name, strings ? STRINGTABLE.Get("CC_Mouse")->text : nullptr);
    for (int slot = 0; slot < ioMaxJoysticks; ++slot) {
        // Records 0 and 1 are fixed, so slot n is record n + 2. This fits only while
        // ioMaxJoysticks is at most kDeviceCount - 2, which is 4.
        Device&           d = list[2 + slot];
        const ioJoystick* pad = Controller(slot);
        d = Device{kController, slot, pad != nullptr, {}, "ui_icon_joystick",
                   pad && ioIsWheel(*pad) ? "ui_pc_img_wheel" : "ui_pc_img_joystick"};
        CopyWide(d.name, pad ? pad->product : nullptr);
    }
}

const vlControl::Device& vlControl::GetDevice(int i) { return State().devices[std::clamp(i, 0, kDeviceCount - 1)]; }

const vlControl::Device& vlControl::FindSelectedDevice()
{
    for (const Device& d : State().devices)
        if (d.valid && d.kind == State().kind && d.index == State().index)
            return d;
    // The selection itself is left alone, so a chosen controller without a valid record yields a
    // keyboard record while SelectedDeviceKind still says controller. GetDeviceFileName relies on
    // that difference.
    return State().devices[0];
}

int  vlControl::SelectedDeviceKind() { return State().kind; }
int  vlControl::SelectedDeviceIndex() { return State().index; }
int  vlControl::SelectedTransmission() { return State().transmission; }
void vlControl::SetSelectedTransmission(int automatic) { State().transmission = automatic; }

void vlControl::SelectDevice(int kind, int index)
{
    State().kind = kind;
    State().index = index;
    // Must follow the two assignments, since LoadMapping takes both the defaults and the file name
    // from the selection. It overwrites both tables, so unsaved binding changes are lost.
    LoadMapping();
}

void vlControl::RefreshDeviceStates()
{
    const auto ready = [](const ioJoystick* pad) { return pad && pad->connected ? kDeviceReady : kDeviceMissing; };
    Selection& s = State();
    const bool onController = s.kind == kController;
    const int  ownSlot = onController ? s.index : -1;
    s.deviceStates[0] = onController ? ready(Controller(ownSlot)) : kDeviceReady;
    int slot = 0;
    for (int player = 1; player < kLocalPlayers; ++player, ++slot) {
        // Steps over the slot player 0 holds. With own slot 1, players 1, 2 and 3 get slots 0, 2
        // and 3; with the keyboard or mouse chosen, own slot is -1 and they get 0, 1 and 2.
        if (slot == ownSlot)
            ++slot;
        s.deviceStates[player] = ready(Controller(slot));
    }
}

std::int32_t vlControl::GetDeviceState(int player)
{
    return player >= 0 && player < kLocalPlayers ? State().deviceStates[player] : kDeviceMissing;
}

void vlControl::GetDeviceFileName(char* out, int size)
{
    // Leaves out untouched; a negative size would become a huge one in the casts below.
    if (size <= 0)
        return;
    const Selection& s = State();
    switch (s.kind) {
    case kMouse:        std::snprintf(out, static_cast<std::size_t>(size), "mouse"); return;
    case kKeyboardOnly: std::snprintf(out, static_cast<std::size_t>(size), "keyboard_only"); return;
    case kController: {
        const ioJoystick* pad = Controller(s.index);
        const Device&     record = FindSelectedDevice();
        // The slot is looked up now, but the record dates from the last BuildDeviceList, so both
        // must agree that the controller is there.
        if (pad && record.kind == kController) {
            // The name comes from the device type, not the slot, so two controllers of the same
            // type share one mapping file.
            std::snprintf(out, static_cast<std::size_t>(size), "inputdevice_%d", static_cast<int>(pad->deviceType));
            return;
        }
        coreErrorf("Selected device is not valid!");
        std::snprintf(out, static_cast<std::size_t>(size), "invalid");
        return;
    }
    default: out[0] = '\0'; return;
    }
}
