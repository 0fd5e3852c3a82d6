#pragma once
// The English names of keyboard keys, for the controls screen.
//
// Key numbers are those of CKeyboardState (scan code, plus 256 for extended keys). Names come
// from the platform's key table, as the system's key-name call gives them. A number outside
// 1 … 511 has no name. Main thread only: the text lives in one static buffer that the next call
// overwrites.

#include <cstdint>

// The system's name of the key, null when it has none.
const char* GetKeyNameText(std::uint32_t key);
// That name, or the localized "No Key Mapping" caption when there is none.
const char* GetKeyName(std::uint32_t key);
