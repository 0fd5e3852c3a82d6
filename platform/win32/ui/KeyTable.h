#pragma once
// The one table of keyboard keys shared by every input path of the stand-ins: key number
// (set-1 scan code, plus 256 for extended keys, as bits 16-24 of a key message's lParam carry
// it), virtual key, the characters the key types on a US layout, and its name as
// Windows' GetKeyNameTextA gives it. Read-only, thread-safe.

#include "platform/win32/Win32Types.h"

struct KeyInfo {
    WORD        keyNumber;     // scan code + 256 when extended
    BYTE        virtualKey;
    char        normal;        // typed character, 0 for none
    char        shifted;       // with Shift (letters: also with Caps Lock)
    const char* name;
};

inline bool IsExtendedKey(WORD keyNumber) { return keyNumber >= 256; }

const KeyInfo* FindKeyByNumber(unsigned keyNumber);
// The first key with this virtual key (the left or main one where there are two).
const KeyInfo* FindKeyByVirtualKey(BYTE virtualKey);
// By name, case-insensitively ("Tab", "Right Ctrl", "Num 7", "F10", "A").
const KeyInfo* FindKeyByName(const char* name);
