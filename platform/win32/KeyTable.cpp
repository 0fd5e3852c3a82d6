/*
 * Translates between SDL scancodes, key numbers, Windows virtual keys and key names for a US
 * keyboard. One constant table holds a row per physical key, and each lookup scans it from the top
 * and returns the first row that matches, or null. Row order therefore matters wherever two rows
 * share a value, as the left and right modifier keys do. The returned pointers refer to the table
 * itself, so they stay valid for the whole run and must not be freed.
 */
#include "platform/win32/KeyTable.h"

#include "platform/win32/VirtualKeys.h"

#include <SDL_scancode.h>
#include <strings.h>

namespace {

// US layout. Key numbers are set-1 scan codes; extended keys add 256. The keypad is taken
// with Num Lock on.
constexpr KeyInfo kKeys[] = {
    {SDL_SCANCODE_Q, 0x10, 'Q', 'q', 'Q', "Q"},
    {SDL_SCANCODE_W, 0x11, 'W', 'w', 'W', "W"},
    {SDL_SCANCODE_E, 0x12, 'E', 'e', 'E', "E"},
    {SDL_SCANCODE_R, 0x13, 'R', 'r', 'R', "R"},
    {SDL_SCANCODE_T, 0x14, 'T', 't', 'T', "T"},
    {SDL_SCANCODE_Y, 0x15, 'Y', 'y', 'Y', "Y"},
    {SDL_SCANCODE_U, 0x16, 'U', 'u', 'U', "U"},
    {SDL_SCANCODE_I, 0x17, 'I', 'i', 'I', "I"},
    {SDL_SCANCODE_O, 0x18, 'O', 'o', 'O', "O"},
    {SDL_SCANCODE_P, 0x19, 'P', 'p', 'P', "P"},
    {SDL_SCANCODE_A, 0x1e, 'A', 'a', 'A', "A"},
    {SDL_SCANCODE_S, 0x1f, 'S', 's', 'S', "S"},
    {SDL_SCANCODE_D, 0x20, 'D', 'd', 'D', "D"},
    {SDL_SCANCODE_F, 0x21, 'F', 'f', 'F', "F"},
    {SDL_SCANCODE_G, 0x22, 'G', 'g', 'G', "G"},
    {SDL_SCANCODE_H, 0x23, 'H', 'h', 'H', "H"},
    {SDL_SCANCODE_J, 0x24, 'J', 'j', 'J', "J"},
    {SDL_SCANCODE_K, 0x25, 'K', 'k', 'K', "K"},
    {SDL_SCANCODE_L, 0x26, 'L', 'l', 'L', "L"},
    {SDL_SCANCODE_Z, 0x2c, 'Z', 'z', 'Z', "Z"},
    {SDL_SCANCODE_X, 0x2d, 'X', 'x', 'X', "X"},
    {SDL_SCANCODE_C, 0x2e, 'C', 'c', 'C', "C"},
    {SDL_SCANCODE_V, 0x2f, 'V', 'v', 'V', "V"},
    {SDL_SCANCODE_B, 0x30, 'B', 'b', 'B', "B"},
    {SDL_SCANCODE_N, 0x31, 'N', 'n', 'N', "N"},
    {SDL_SCANCODE_M, 0x32, 'M', 'm', 'M', "M"},
    {SDL_SCANCODE_1, 0x2, '1', '1', '!', "1"},
    {SDL_SCANCODE_2, 0x3, '2', '2', '@', "2"},
    {SDL_SCANCODE_3, 0x4, '3', '3', '#', "3"},
    {SDL_SCANCODE_4, 0x5, '4', '4', '$', "4"},
    {SDL_SCANCODE_5, 0x6, '5', '5', '%', "5"},
    {SDL_SCANCODE_6, 0x7, '6', '6', '^', "6"},
    {SDL_SCANCODE_7, 0x8, '7', '7', '&', "7"},
    {SDL_SCANCODE_8, 0x9, '8', '8', '*', "8"},
    {SDL_SCANCODE_9, 0xa, '9', '9', '(', "9"},
    {SDL_SCANCODE_0, 0xb, '0', '0', ')', "0"},
    {SDL_SCANCODE_ESCAPE, 0x1, VK_ESCAPE, '\x1B', '\x1B', "Esc"},
    {SDL_SCANCODE_MINUS, 0xC, VK_OEM_MINUS, '-', '_', "-"},
    {SDL_SCANCODE_EQUALS, 0xD, VK_OEM_PLUS, '=', '+', "="},
    {SDL_SCANCODE_BACKSPACE, 0xE, VK_BACK, '\b', '\b', "Backspace"},
    {SDL_SCANCODE_TAB, 0xF, VK_TAB, '\t', '\t', "Tab"},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, VK_OEM_4, '[', '{', "["},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, VK_OEM_6, ']', '}', "]"},
    {SDL_SCANCODE_RETURN, 0x1C, VK_RETURN, '\r', '\r', "Enter"},
    {SDL_SCANCODE_LCTRL, 0x1D, VK_CONTROL, 0, 0, "Ctrl"},
    {SDL_SCANCODE_SEMICOLON, 0x27, VK_OEM_1, ';', ':', ";"},
    {SDL_SCANCODE_APOSTROPHE, 0x28, VK_OEM_7, '\'', '"', "'"},
    {SDL_SCANCODE_GRAVE, 0x29, VK_OEM_3, '`', '~', "`"},
    {SDL_SCANCODE_LSHIFT, 0x2A, VK_SHIFT, 0, 0, "Shift"},
    {SDL_SCANCODE_BACKSLASH, 0x2B, VK_OEM_5, '\\', '|', "\\"},
    {SDL_SCANCODE_COMMA, 0x33, VK_OEM_COMMA, ',', '<', ","},
    {SDL_SCANCODE_PERIOD, 0x34, VK_OEM_PERIOD, '.', '>', "."},
    {SDL_SCANCODE_SLASH, 0x35, VK_OEM_2, '/', '?', "/"},
    {SDL_SCANCODE_RSHIFT, 0x36, VK_SHIFT, 0, 0, "Right Shift"},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, VK_MULTIPLY, '*', '*', "Num *"},
    {SDL_SCANCODE_LALT, 0x38, VK_MENU, 0, 0, "Alt"},
    {SDL_SCANCODE_SPACE, 0x39, VK_SPACE, ' ', ' ', "Space"},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, VK_CAPITAL, 0, 0, "Caps Lock"},
    {SDL_SCANCODE_F1, 0x3B, VK_F1, 0, 0, "F1"},
    {SDL_SCANCODE_F2, 0x3C, VK_F2, 0, 0, "F2"},
    {SDL_SCANCODE_F3, 0x3D, VK_F3, 0, 0, "F3"},
    {SDL_SCANCODE_F4, 0x3E, VK_F4, 0, 0, "F4"},
    {SDL_SCANCODE_F5, 0x3F, VK_F5, 0, 0, "F5"},
    {SDL_SCANCODE_F6, 0x40, VK_F6, 0, 0, "F6"},
    {SDL_SCANCODE_F7, 0x41, VK_F7, 0, 0, "F7"},
    {SDL_SCANCODE_F8, 0x42, VK_F8, 0, 0, "F8"},
    {SDL_SCANCODE_F9, 0x43, VK_F9, 0, 0, "F9"},
    {SDL_SCANCODE_F10, 0x44, VK_F10, 0, 0, "F10"},
    {SDL_SCANCODE_PAUSE, 0x45, VK_PAUSE, 0, 0, "Pause"},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, VK_SCROLL, 0, 0, "Scroll Lock"},
    {SDL_SCANCODE_KP_7, 0x47, VK_NUMPAD0 + 7, '7', '7', "Num 7"},
    {SDL_SCANCODE_KP_8, 0x48, VK_NUMPAD0 + 8, '8', '8', "Num 8"},
    {SDL_SCANCODE_KP_9, 0x49, VK_NUMPAD0 + 9, '9', '9', "Num 9"},
    {SDL_SCANCODE_KP_MINUS, 0x4A, VK_SUBTRACT, '-', '-', "Num -"},
    {SDL_SCANCODE_KP_4, 0x4B, VK_NUMPAD0 + 4, '4', '4', "Num 4"},
    {SDL_SCANCODE_KP_5, 0x4C, VK_NUMPAD0 + 5, '5', '5', "Num 5"},
    {SDL_SCANCODE_KP_6, 0x4D, VK_NUMPAD0 + 6, '6', '6', "Num 6"},
    {SDL_SCANCODE_KP_PLUS, 0x4E, VK_ADD, '+', '+', "Num +"},
    {SDL_SCANCODE_KP_1, 0x4F, VK_NUMPAD0 + 1, '1', '1', "Num 1"},
    {SDL_SCANCODE_KP_2, 0x50, VK_NUMPAD0 + 2, '2', '2', "Num 2"},
    {SDL_SCANCODE_KP_3, 0x51, VK_NUMPAD0 + 3, '3', '3', "Num 3"},
    {SDL_SCANCODE_KP_0, 0x52, VK_NUMPAD0, '0', '0', "Num 0"},
    {SDL_SCANCODE_KP_PERIOD, 0x53, VK_DECIMAL, '.', '.', "Num Del"},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, VK_OEM_102, '\\', '|', "\\"},
    {SDL_SCANCODE_F11, 0x57, VK_F11, 0, 0, "F11"},
    {SDL_SCANCODE_F12, 0x58, VK_F12, 0, 0, "F12"},
    {SDL_SCANCODE_KP_ENTER, 0x11C, VK_RETURN, '\r', '\r', "Num Enter"},
    {SDL_SCANCODE_RCTRL, 0x11D, VK_CONTROL, 0, 0, "Right Ctrl"},
    {SDL_SCANCODE_KP_DIVIDE, 0x135, VK_DIVIDE, '/', '/', "Num /"},
    {SDL_SCANCODE_PRINTSCREEN, 0x137, VK_SNAPSHOT, 0, 0, "Prnt Scrn"},
    {SDL_SCANCODE_RALT, 0x138, VK_MENU, 0, 0, "Right Alt"},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x145, VK_NUMLOCK, 0, 0, "Num Lock"},
    {SDL_SCANCODE_HOME, 0x147, VK_HOME, 0, 0, "Home"},
    {SDL_SCANCODE_UP, 0x148, VK_UP, 0, 0, "Up"},
    {SDL_SCANCODE_PAGEUP, 0x149, VK_PRIOR, 0, 0, "Page Up"},
    {SDL_SCANCODE_LEFT, 0x14B, VK_LEFT, 0, 0, "Left"},
    {SDL_SCANCODE_RIGHT, 0x14D, VK_RIGHT, 0, 0, "Right"},
    {SDL_SCANCODE_END, 0x14F, VK_END, 0, 0, "End"},
    {SDL_SCANCODE_DOWN, 0x150, VK_DOWN, 0, 0, "Down"},
    {SDL_SCANCODE_PAGEDOWN, 0x151, VK_NEXT, 0, 0, "Page Down"},
    {SDL_SCANCODE_INSERT, 0x152, VK_INSERT, 0, 0, "Insert"},
    {SDL_SCANCODE_DELETE, 0x153, VK_DELETE, 0, 0, "Delete"},
    {SDL_SCANCODE_LGUI, 0x15B, VK_LWIN, 0, 0, "Left Windows"},
    {SDL_SCANCODE_RGUI, 0x15C, VK_RWIN, 0, 0, "Right Windows"},
    {SDL_SCANCODE_APPLICATION, 0x15D, VK_APPS, 0, 0, "Application"},
};

} // namespace

// Each scancode occurs in one row only, so the match is exact: the left and right Shift keys give
// different rows here, although both carry VK_SHIFT. Going from a scancode to a row and then
// reading `virtualKey` loses that difference.
const KeyInfo* FindKeyBySdlScancode(int sdlScancode)
{
    for (const KeyInfo& key : kKeys)
        if (key.sdlScancode == sdlScancode)
            return &key;
    return nullptr;
}

// The number must include the 256 of an extended key. Main Enter is 0x1C and keypad Enter is 0x1C
// + 0x100 = 0x11C; likewise 0x45 finds Pause and 0x145 finds Num Lock. Nothing is masked off, so a
// number with other bits set, such as a key-up flag, finds no row.
const KeyInfo* FindKeyByNumber(unsigned keyNumber)
{
    for (const KeyInfo& key : kKeys)
        if (key.keyNumber == keyNumber)
            return &key;
    return nullptr;
}

// Several keys can share a virtual key, and the earlier row wins: VK_RETURN gives the main Enter
// (0x1C), not the keypad one (0x11C), and VK_SHIFT, VK_CONTROL and VK_MENU give the left-hand
// keys. Moving rows would change these answers. VK_HOME finds the extended key 0x147, because
// keypad 7 is listed as VK_NUMPAD0 + 7.
const KeyInfo* FindKeyByVirtualKey(BYTE virtualKey)
{
    for (const KeyInfo& key : kKeys)
        if (key.virtualKey == virtualKey)
            return &key;
    return nullptr;
}

// Names are compared whole but without regard to case, so "num enter" finds "Num Enter" while
// "Return" finds nothing. The name "\" belongs to two rows, and the first, key number 0x2B, is
// returned; the other, 0x56, cannot be reached by name. A key name that is stored and read back
// can therefore come back as a different key in that one case.
const KeyInfo* FindKeyByName(const char* name)
{
    // `strcasecmp` must not be given null, so a missing name is answered as an unknown one. An
    // empty name passes this test and matches no row.
    if (name == nullptr)
        return nullptr;
    for (const KeyInfo& key : kKeys)
        if (strcasecmp(key.name, name) == 0)
            return &key;
    return nullptr;
}
