// The names the controller configuration screen shows: each control's name, and each input's
// name longer than one character (a one-character name, a letter or a digit, is shown as it is).

#include "racing/vlgame/demo/DemoContent.h"

#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/input/Mapper.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

// Appends key and text pairs to the caller's list, first from a fixed table of controls, then for
// the inputs found by asking vlControl for the name of each code of seven input kinds. InputText
// makes the readable text: whole names in a table are tried first, then prefix rules, and a name
// that fits neither is kept. A table row takes effect only while its left-hand text equals the
// binding name exactly, case included.
constexpr std::pair<const char*, const char*> kControlNames[] = {
    {"STEER_LEFT", "Steer left"}, {"STEER_RIGHT", "Steer right"}, {"STEER_UP", "Steer up"},
    {"STEER_DOWN", "Steer down"}, {"ANALOG_STEER", "Steer (stick)"}, {"ANALOG_STEER_UP_DN", "Steer up, down (stick)"},
    {"ANALOG_GAS_BRAKE", "Gas and brake (stick)"}, {"ANALOG_GAS", "Gas (pedal)"}, {"ANALOG_BRAKE", "Brake (pedal)"},
    {"GAS", "Gas"}, {"BRAKE", "Brake"}, {"SHIFT_UP", "Shift up"}, {"SHIFT_DOWN", "Shift down"},
    {"HANDBRAKE", "Handbrake"}, {"WEIGHT_XFER", "Weight transfer"}, {"NITRO", "Nitro"}, {"LOOKBACK", "Look back"},
    {"CAM_UP", "Next camera"}, {"CAM_DOWN", "Previous camera"}, {"MAP", "Map"}, {"MAP_ZOOM_IN", "Map zoom in"},
    {"MAP_ZOOM_OUT", "Map zoom out"}, {"HEADLIGHTS", "Headlights"}, {"HORN", "Horn"}, {"PAUSE", "Pause"},
    {"TALK", "Talk"}, {"MUSIC_UP", "Next song"}, {"MUSIC_DOWN", "Previous song"}, {"POPUP_LEFT", "Menu left"},
    {"POPUP_RIGHT", "Menu right"}, {"POPUP_UP", "Menu up"}, {"POPUP_DOWN", "Menu down"},
    {"POPUP_ANALOG_LEFT_RIGHT", "Menu left, right (stick)"}, {"POPUP_ANALOG_UP_DOWN", "Menu up, down (stick)"},
    {"POPUP_SELECT", "Menu select"}, {"POPUP_BACK", "Menu back"},
};

// Inputs whose name is a word of its own; the numbered families are named by InputText.
constexpr std::pair<const char*, const char*> kInputNames[] = {
    {"scroll", "Scroll Lock"}, {"backspace", "Backspace"}, {"tab", "Tab"}, {"return", "Enter"},
    {"shift", "Shift"}, {"control", "Ctrl"}, {"alt", "Alt"}, {"space", "Space"}, {"lft_arrow", "Left arrow"},
    {"rgt_arrow", "Right arrow"}, {"up_arrow", "Up arrow"}, {"dn_arrow", "Down arrow"},
    {"numpad_enter", "Keypad Enter"}, {"numpad_point", "Keypad ."}, {"numpad_slash", "Keypad /"},
    {"numpad_multiply", "Keypad *"}, {"numpad_divide", "Keypad /"}, {"minus", "Keypad -"}, {"insert", "Insert"},
    {"home", "Home"}, {"pageup", "Page Up"}, {"delete", "Delete"}, {"end", "End"}, {"pagedown", "Page Down"},
    {"mouse_xaxis", "Mouse left, right"}, {"mouse_yaxis", "Mouse up, down"}, {"mouseLeft", "Left mouse button"},
    {"mouseRight", "Right mouse button"}, {"mouseMiddle", "Middle mouse button"},
    {"mouseWheelUp", "Mouse wheel up"}, {"mouseWheelDown", "Mouse wheel down"},
};

// Searching backwards from position 0 leaves only a match at the very start, so the rest of the
// text is not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "numpad_7" "Keypad 7", "f10" "F10", "padbtn_3" "Button 3", "padanalog2_y" "Stick 2 Y",
// "padslider_0" "Slider 1", "povhat1_left" "Hat 2 left", "mouseXtra2" "Mouse button 5".
std::string InputText(const std::string& name)
{
    // The table must come before the prefix rules: "numpad_enter" would otherwise match "numpad_"
    // and read "Keypad enter".
    for (const auto& [input, text] : kInputNames)
        if (name == input)
            return text;
    if (StartsWith(name, "numpad_"))
        return "Keypad " + name.substr(7);
    // The digit test keeps other names that begin with f out of this rule. The cast is needed
    // because isdigit is undefined for negative char values.
    if (name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        std::string key = name;
        key[0] = 'F';
        return key;
    }
    if (StartsWith(name, "padbtn_"))
        return "Button " + name.substr(7);
    // Takes one digit after the prefix and the last letter as the axis; the number is shown
    // unchanged, unlike the slider's and hat's, which are raised by one.
    if (StartsWith(name, "padanalog"))
        return "Stick " + name.substr(9, 1) + " " + static_cast<char>(std::toupper(name.back()));
    if (StartsWith(name, "padslider_"))
        return "Slider " + std::to_string(std::stoi(name.substr(10)) + 1);
    // Position 6 is the hat's single digit and 7 the underscore, so "povhat1_left" gives 1 + 1 = 2
    // and "left".
    if (StartsWith(name, "povhat"))
        return "Hat " + std::to_string(std::stoi(name.substr(6, 1)) + 1) + " " + name.substr(8);
    // Numbering goes on after the three buttons named in the table: 2 + 3 = 5.
    if (StartsWith(name, "mouseXtra"))
        return "Mouse button " + std::to_string(std::stoi(name.substr(9)) + 3);
    return name;
}

} // namespace

void vlAddDemoControlNames(std::vector<std::pair<std::string, std::string>>& entries)
{
    for (const auto& [control, text] : kControlNames)
        entries.emplace_back(control, text);
    // Codes without a name are skipped. Testing name[0] before name[1] keeps an empty name from
    // being read past its terminator. Two codes sharing a name add two entries, as nothing here
    // removes duplicates.
    for (std::int32_t kind : {ioKindKey, ioKindMousePosition, ioKindMouseAllButtons, ioKindMouseWheel,
                              ioKindJoystickButton, ioKindJoystickAxis, ioKindJoystickPov})
        for (std::int32_t code = 0; code < 256; ++code)
            if (const char* name = vlControl::FindBindingName(kind, code); name && name[0] && name[1])
                entries.emplace_back(name, InputText(name));
}
