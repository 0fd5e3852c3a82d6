// vlControl's names: the actions' names in mapping-file order and the names of every bindable
// source, with the player-facing texts built from them.

#include "racing/vlrace/input/Control.h"

#include <cstring>

#include "racing/zel/src/text/StringTable.h"

namespace {

// The pairs let NamedAction walk the actions by position and ActionName go from an action value to
// its text.
struct NamedAction {
    int         action;
    const char* name;
};
// Row order is what NamedAction(i) exposes, so moving a row changes the action a position yields;
// position 9 is GAS, for instance. The size is fixed by kNamedActions: an extra row fails to
// compile, but a missing one compiles and leaves a last row with action 0 and a null name.
constexpr NamedAction kActions[vlControl::kNamedActions] = {
    {vlControl::STEER_LEFT, "STEER_LEFT"}, {vlControl::STEER_RIGHT, "STEER_RIGHT"}, {vlControl::STEER_UP, "STEER_UP"},
    {vlControl::STEER_DOWN, "STEER_DOWN"}, {vlControl::ANALOG_STEER, "ANALOG_STEER"},
    {vlControl::ANALOG_STEER_UP_DN, "ANALOG_STEER_UP_DN"}, {vlControl::ANALOG_GAS_BRAKE, "ANALOG_GAS_BRAKE"},
    {vlControl::ANALOG_GAS, "ANALOG_GAS"}, {vlControl::ANALOG_BRAKE, "ANALOG_BRAKE"}, {vlControl::GAS, "GAS"},
    {vlControl::BRAKE, "BRAKE"}, {vlControl::SHIFT_UP, "SHIFT_UP"}, {vlControl::SHIFT_DOWN, "SHIFT_DOWN"},
    {vlControl::HANDBRAKE, "HANDBRAKE"}, {vlControl::WEIGHT_XFER, "WEIGHT_XFER"}, {vlControl::NITRO, "NITRO"},
    {vlControl::LOOKBACK, "LOOKBACK"}, {vlControl::CAM_UP, "CAM_UP"}, {vlControl::CAM_DOWN, "CAM_DOWN"},
    {vlControl::MAP, "MAP"}, {vlControl::MAP_ZOOM_IN, "MAP_ZOOM_IN"}, {vlControl::MAP_ZOOM_OUT, "MAP_ZOOM_OUT"},
    {vlControl::HEADLIGHTS, "HEADLIGHTS"}, {vlControl::HORN, "HORN"}, {vlControl::PAUSE, "PAUSE"},
    {vlControl::TALK, "TALK"}, {vlControl::MUSIC_UP, "MUSIC_UP"}, {vlControl::MUSIC_DOWN, "MUSIC_DOWN"},
    {vlControl::POPUP_LEFT, "POPUP_LEFT"}, {vlControl::POPUP_RIGHT, "POPUP_RIGHT"}, {vlControl::POPUP_UP, "POPUP_UP"},
    {vlControl::POPUP_DOWN, "POPUP_DOWN"}, {vlControl::POPUP_ANALOG_LEFT_RIGHT, "POPUP_ANALOG_LEFT_RIGHT"},
    {vlControl::POPUP_ANALOG_UP_DOWN, "POPUP_ANALOG_UP_DOWN"}, {vlControl::POPUP_SELECT, "POPUP_SELECT"},
    {vlControl::POPUP_BACK, "POPUP_BACK"},
};

// Kind and code identify a source together, because codes repeat between kinds: code 2 is the key
// "1", padbtn_3 or mouseRight.
struct BindingName {
    std::int32_t kind, code;
    const char*  name;
};
constexpr std::int32_t K = ioKindKey, MA = ioKindMousePosition, MB = ioKindMouseAllButtons, MW = ioKindMouseWheel,
                       PB = ioKindJoystickButton, PA = ioKindJoystickAxis, PH = ioKindJoystickPov;
// Keyboard codes are DirectInput scan codes. The first row names the unbound pair.
constexpr BindingName kNames[] = {
    {K, 0, ""},
    {K, 59, "f1"}, {K, 60, "f2"}, {K, 61, "f3"}, {K, 62, "f4"}, {K, 63, "f5"}, {K, 64, "f6"}, {K, 65, "f7"},
    {K, 66, "f8"}, {K, 67, "f9"}, {K, 68, "f10"}, {K, 87, "f11"}, {K, 88, "f12"}, {K, 70, "scroll"}, {K, 41, "`"},
    {K, 2, "1"}, {K, 3, "2"}, {K, 4, "3"}, {K, 5, "4"}, {K, 6, "5"}, {K, 7, "6"}, {K, 8, "7"}, {K, 9, "8"},
    {K, 10, "9"}, {K, 11, "0"}, {K, 12, "-"}, {K, 13, "="}, {K, 14, "backspace"}, {K, 15, "tab"},
    {K, 16, "Q"}, {K, 17, "W"}, {K, 18, "E"}, {K, 19, "R"}, {K, 20, "T"}, {K, 21, "Y"}, {K, 22, "U"},
    {K, 23, "I"}, {K, 24, "O"}, {K, 25, "P"}, {K, 30, "A"}, {K, 31, "S"}, {K, 32, "D"}, {K, 33, "F"},
    {K, 34, "G"}, {K, 35, "H"}, {K, 36, "J"}, {K, 37, "K"}, {K, 38, "L"}, {K, 44, "Z"}, {K, 45, "X"},
    {K, 46, "C"}, {K, 47, "V"}, {K, 48, "B"}, {K, 49, "N"}, {K, 50, "M"}, {K, 26, "["}, {K, 27, "]"},
    {K, 43, "\\"}, {K, 39, ";"}, {K, 40, "'"}, {K, 28, "return"}, {K, 42, "shift"}, {K, 51, ","}, {K, 52, "."},
    {K, 53, "/"}, {K, 29, "control"}, {K, 56, "alt"}, {K, 57, "space"},
    {K, 203, "lft_arrow"}, {K, 205, "rgt_arrow"}, {K, 200, "up_arrow"}, {K, 208, "dn_arrow"},
    {K, 82, "numpad_0"}, {K, 79, "numpad_1"}, {K, 80, "numpad_2"}, {K, 81, "numpad_3"}, {K, 75, "numpad_4"},
    {K, 76, "numpad_5"}, {K, 77, "numpad_6"}, {K, 71, "numpad_7"}, {K, 72, "numpad_8"}, {K, 73, "numpad_9"},
    {K, 156, "numpad_enter"}, {K, 83, "numpad_point"}, {K, 181, "numpad_slash"}, {K, 55, "numpad_multiply"},
    {K, 181, "numpad_divide"}, {K, 78, "+"}, {K, 74, "minus"}, {K, 210, "insert"}, {K, 199, "home"},
    {K, 201, "pageup"}, {K, 211, "delete"}, {K, 207, "end"}, {K, 209, "pagedown"},
    {PB, 0, "padbtn_1"}, {PB, 1, "padbtn_2"}, {PB, 2, "padbtn_3"}, {PB, 3, "padbtn_4"}, {PB, 4, "padbtn_5"},
    {PB, 5, "padbtn_6"}, {PB, 6, "padbtn_7"}, {PB, 7, "padbtn_8"}, {PB, 8, "padbtn_9"}, {PB, 9, "padbtn_10"},
    {PB, 10, "padbtn_11"}, {PB, 11, "padbtn_12"}, {PB, 12, "padbtn_13"}, {PB, 13, "padbtn_14"},
    {PB, 14, "padbtn_15"}, {PB, 15, "padbtn_16"},
    {PA, 0, "padanalog1_x"}, {PA, 1, "padanalog1_y"}, {PA, 2, "padanalog1_z"}, {PA, 3, "padanalog2_x"},
    {PA, 4, "padanalog2_y"}, {PA, 5, "padanalog2_z"}, {PA, 6, "padslider_0"}, {PA, 7, "padslider_1"},
    {PH, 0, "povhat0_up"}, {PH, 1, "povhat0_right"}, {PH, 2, "povhat0_down"}, {PH, 3, "povhat0_left"},
    {PH, 4, "povhat1_up"}, {PH, 5, "povhat1_right"}, {PH, 6, "povhat1_down"}, {PH, 7, "povhat1_left"},
    {PH, 8, "povhat2_up"}, {PH, 9, "povhat2_right"}, {PH, 10, "povhat2_down"}, {PH, 11, "povhat2_left"},
    {PH, 12, "povhat3_up"}, {PH, 13, "povhat3_right"}, {PH, 14, "povhat3_down"}, {PH, 15, "povhat3_left"},
    {MA, 0, "mouse_xaxis"}, {MA, 1, "mouse_yaxis"}, {MB, 4, "mouseMiddle"}, {MB, 1, "mouseLeft"},
    {MB, 2, "mouseRight"}, {MB, 8, "mouseXtra1"}, {MB, 16, "mouseXtra2"}, {MB, 18, "mouseXtra3"},
    {MB, 20, "mouseXtra4"}, {MB, 24, "mouseXtra5"}, {MW, 0, "mouseWheelUp"}, {MW, 1, "mouseWheelDown"},
};
// The count has to change together with the table, which catches a row added or lost by mistake.
// Repeated pairs pass this check: keyboard code 181 is listed twice, and a lookup by pair stops at
// the earlier row, numpad_slash.
static_assert(sizeof kNames / sizeof kNames[0] == 147);

} // namespace

// Precondition: i lies in 0 to kNamedActions - 1, as it indexes the table directly.
int vlControl::NamedAction(int i) { return kActions[i].action; }

// An action without a row gives an empty string, not null, so the result can be used as text
// without a test.
const char* vlControl::ActionName(int action)
{
    for (const auto& a : kActions)
        if (a.action == action)
            return a.name;
    return "";
}

// Linear scan in which the first match wins. Null means that no row exists, which differs from the
// empty name of the unbound pair, keyboard code 0.
const char* vlControl::FindBindingName(std::int32_t kind, std::int32_t code)
{
    for (const BindingName& row : kNames)
        if (row.kind == kind && row.code == code)
            return row.name;
    return nullptr;
}

// Accepts more than the table can name: key codes 1 to 255 and pad analog codes 0 to 3 pass as
// well. Key code 100 is accepted here but has no row, so GetBindingText returns false for it.
bool vlControl::IsKnownBinding(const Binding& b)
{
    return HasBindingName(b.kind, b.code) || (b.kind == ioKindKey && b.code > 0 && b.code <= 255) ||
           (b.kind == ioKindPadAnalog && b.code >= 0 && b.code < 4);
}

// An action out of range yields the same empty string as an unbound one. A binding without a row
// yields null, so callers must test for that before reading the text.
const char* vlControl::GetBindingName(int map, int action)
{
    if (action < 0 || action >= kActionCount)
        return "";
    const Binding& b = GetMap(map)[action];
    return FindBindingName(b.kind, b.code);
}

// Writes the player-facing text as 16-bit units, at most size - 1 of them plus the terminator.
// False means no room at all or a binding without a name; an unbound action and a text cut short
// both return true. With size 4 and no table, "shift" becomes "shi".
bool vlControl::GetBindingText(int map, int action, std::uint16_t* out, int size)
{
    if (size <= 0)
        return false;
    // Terminated before the lookup, so the failure return below and the unbound case both leave an
    // empty string.
    out[0] = 0;
    const char* name = GetBindingName(map, action);
    if (!name)
        return false;
    // One-character names such as "Q" or "+" are shown as they are and skip the string table. With
    // size 1 there is room for the terminator alone, and the text stays empty.
    if (name[0] && !name[1]) {
        if (size > 1) {
            out[0] = static_cast<unsigned char>(name[0]);
            out[1] = 0;
        }
        return true;
    }
    if (!name[0])
        return true;
    // Longer names serve as string table keys. A table that isn't ready, a missing entry and an
    // entry without text all fall back to the key.
    const txtStringEntry* entry = STRINGTABLE.IsReady() ? STRINGTABLE.Get(name) : nullptr;
    int i = 0;
    if (entry && entry->text) {
        for (; entry->text[i] && i < size - 1; ++i)
            out[i] = entry->text[i];
    } else {   // no table: the key itself
        for (; name[i] && i < size - 1; ++i)
            out[i] = static_cast<unsigned char>(name[i]);
    }
    out[i] = 0;
    return true;
}

// The buffer is shared by all calls: the pointer stays valid, but the next call overwrites its
// text. The result of GetBindingText can be ignored, since a failure leaves the buffer empty.
const std::uint16_t* vlControl::GetHeadlightsKeyText()
{
    static std::uint16_t text[32];
    GetBindingText(0, HEADLIGHTS, text, 32);
    return text;
}
