/*
 * Holds a constant table of keys and looks them up by key number, virtual key or name. Each lookup
 * scans from the top and answers the first match, so the order of rows decides between keys that
 * share a virtual key or a name. Answers point into the table itself: they stay valid for the
 * whole run and are never freed. A key that is not listed gives null, which callers must check.
 */
#include "platform/win32/ui/KeyTable.h"

#include "platform/win32/ui/VirtualKeys.h"

#include <strings.h>

namespace {

// US layout. Key numbers are set-1 scan codes; extended keys add 256. The keypad is taken
// with Num Lock on.
constexpr KeyInfo kKeys[] = {
    {0x10, 'Q', 'q', 'Q', "Q"},
    {0x11, 'W', 'w', 'W', "W"},
    {0x12, 'E', 'e', 'E', "E"},
    {0x13, 'R', 'r', 'R', "R"},
    {0x14, 'T', 't', 'T', "T"},
    {0x15, 'Y', 'y', 'Y', "Y"},
    {0x16, 'U', 'u', 'U', "U"},
    {0x17, 'I', 'i', 'I', "I"},
    {0x18, 'O', 'o', 'O', "O"},
    {0x19, 'P', 'p', 'P', "P"},
    {0x1e, 'A', 'a', 'A', "A"},
    {0x1f, 'S', 's', 'S', "S"},
    {0x20, 'D', 'd', 'D', "D"},
    {0x21, 'F', 'f', 'F', "F"},
    {0x22, 'G', 'g', 'G', "G"},
    {0x23, 'H', 'h', 'H', "H"},
    {0x24, 'J', 'j', 'J', "J"},
    {0x25, 'K', 'k', 'K', "K"},
    {0x26, 'L', 'l', 'L', "L"},
    {0x2c, 'Z', 'z', 'Z', "Z"},
    {0x2d, 'X', 'x', 'X', "X"},
    {0x2e, 'C', 'c', 'C', "C"},
    {0x2f, 'V', 'v', 'V', "V"},
    {0x30, 'B', 'b', 'B', "B"},
    {0x31, 'N', 'n', 'N', "N"},
    {0x32, 'M', 'm', 'M', "M"},
    {0x2, '1', '1', '!', "1"},
    {0x3, '2', '2', '@', "2"},
    {0x4, '3', '3', '#', "3"},
    {0x5, '4', '4', '$', "4"},
    {0x6, '5', '5', '%', "5"},
    {0x7, '6', '6', '^', "6"},
    {0x8, '7', '7', '&', "7"},
    {0x9, '8', '8', '*', "8"},
    {0xa, '9', '9', '(', "9"},
    {0xb, '0', '0', ')', "0"},
    {0x1, VK_ESCAPE, '\x1B', '\x1B', "Esc"},
    {0xC, VK_OEM_MINUS, '-', '_', "-"},
    {0xD, VK_OEM_PLUS, '=', '+', "="},
    {0xE, VK_BACK, '\b', '\b', "Backspace"},
    {0xF, VK_TAB, '\t', '\t', "Tab"},
    {0x1A, VK_OEM_4, '[', '{', "["},
    {0x1B, VK_OEM_6, ']', '}', "]"},
    {0x1C, VK_RETURN, '\r', '\r', "Enter"},
    {0x1D, VK_CONTROL, 0, 0, "Ctrl"},
    {0x27, VK_OEM_1, ';', ':', ";"},
    {0x28, VK_OEM_7, '\'', '"', "'"},
    {0x29, VK_OEM_3, '`', '~', "`"},
    {0x2A, VK_SHIFT, 0, 0, "Shift"},
    {0x2B, VK_OEM_5, '\\', '|', "\\"},
    {0x33, VK_OEM_COMMA, ',', '<', ","},
    {0x34, VK_OEM_PERIOD, '.', '>', "."},
    {0x35, VK_OEM_2, '/', '?', "/"},
    {0x36, VK_SHIFT, 0, 0, "Right Shift"},
    {0x37, VK_MULTIPLY, '*', '*', "Num *"},
    {0x38, VK_MENU, 0, 0, "Alt"},
    {0x39, VK_SPACE, ' ', ' ', "Space"},
    {0x3A, VK_CAPITAL, 0, 0, "Caps Lock"},
    {0x3B, VK_F1, 0, 0, "F1"},
    {0x3C, VK_F2, 0, 0, "F2"},
    {0x3D, VK_F3, 0, 0, "F3"},
    {0x3E, VK_F4, 0, 0, "F4"},
    {0x3F, VK_F5, 0, 0, "F5"},
    {0x40, VK_F6, 0, 0, "F6"},
    {0x41, VK_F7, 0, 0, "F7"},
    {0x42, VK_F8, 0, 0, "F8"},
    {0x43, VK_F9, 0, 0, "F9"},
    {0x44, VK_F10, 0, 0, "F10"},
    {0x45, VK_PAUSE, 0, 0, "Pause"},
    {0x46, VK_SCROLL, 0, 0, "Scroll Lock"},
    {0x47, VK_NUMPAD0 + 7, '7', '7', "Num 7"},
    {0x48, VK_NUMPAD0 + 8, '8', '8', "Num 8"},
    {0x49, VK_NUMPAD0 + 9, '9', '9', "Num 9"},
    {0x4A, VK_SUBTRACT, '-', '-', "Num -"},
    {0x4B, VK_NUMPAD0 + 4, '4', '4', "Num 4"},
    {0x4C, VK_NUMPAD0 + 5, '5', '5', "Num 5"},
    {0x4D, VK_NUMPAD0 + 6, '6', '6', "Num 6"},
    {0x4E, VK_ADD, '+', '+', "Num +"},
    {0x4F, VK_NUMPAD0 + 1, '1', '1', "Num 1"},
    {0x50, VK_NUMPAD0 + 2, '2', '2', "Num 2"},
    {0x51, VK_NUMPAD0 + 3, '3', '3', "Num 3"},
    {0x52, VK_NUMPAD0, '0', '0', "Num 0"},
    {0x53, VK_DECIMAL, '.', '.', "Num Del"},
    {0x56, VK_OEM_102, '\\', '|', "\\"},
    {0x57, VK_F11, 0, 0, "F11"},
    {0x58, VK_F12, 0, 0, "F12"},
    {0x11C, VK_RETURN, '\r', '\r', "Num Enter"},
    {0x11D, VK_CONTROL, 0, 0, "Right Ctrl"},
    {0x135, VK_DIVIDE, '/', '/', "Num /"},
    {0x137, VK_SNAPSHOT, 0, 0, "Prnt Scrn"},
    {0x138, VK_MENU, 0, 0, "Right Alt"},
    {0x145, VK_NUMLOCK, 0, 0, "Num Lock"},
    {0x147, VK_HOME, 0, 0, "Home"},
    {0x148, VK_UP, 0, 0, "Up"},
    {0x149, VK_PRIOR, 0, 0, "Page Up"},
    {0x14B, VK_LEFT, 0, 0, "Left"},
    {0x14D, VK_RIGHT, 0, 0, "Right"},
    {0x14F, VK_END, 0, 0, "End"},
    {0x150, VK_DOWN, 0, 0, "Down"},
    {0x151, VK_NEXT, 0, 0, "Page Down"},
    {0x152, VK_INSERT, 0, 0, "Insert"},
    {0x153, VK_DELETE, 0, 0, "Delete"},
    {0x15B, VK_LWIN, 0, 0, "Left Windows"},
    {0x15C, VK_RWIN, 0, 0, "Right Windows"},
    {0x15D, VK_APPS, 0, 0, "Application"},
};

} // namespace

// Key numbers are unique in the table, so this is the lookup that tells twin keys apart. A key
// message with `lParam` 0x011C0001 carries number 0x11C in bits 16-24, which finds "Num Enter",
// while 0x1C finds "Enter". Dropping the extended bit would likewise turn "Home" (0x147) into "Num
// 7" (0x47).
const KeyInfo* FindKeyByNumber(unsigned keyNumber)
{
    for (const KeyInfo& key : kKeys)
        if (key.keyNumber == keyNumber)
            return &key;
    return nullptr;
}

// `VK_RETURN`, `VK_SHIFT`, `VK_CONTROL` and `VK_MENU` each have two rows, and the main or left one
// must stay first: `VK_CONTROL` gives 0x1D, not 0x11D. The sided forms such as `VK_LSHIFT` have no
// row and give null, so map them to the generic key before asking.
const KeyInfo* FindKeyByVirtualKey(BYTE virtualKey)
{
    for (const KeyInfo& key : kKeys)
        if (key.virtualKey == virtualKey)
            return &key;
    return nullptr;
}

// The whole name must match, apart from case: "right ctrl" finds 0x11D, but "Right" finds the
// arrow key. The backslash name is on two rows, and 0x2B wins over 0x56, which can be reached only
// by number or virtual key.
const KeyInfo* FindKeyByName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const KeyInfo& key : kKeys)
        if (strcasecmp(key.name, name) == 0)
            return &key;
    return nullptr;
}
