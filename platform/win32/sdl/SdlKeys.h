#pragma once
// The keys of the key table by SDL scancode, for the SDL drivers of the stand-ins.

#include "platform/win32/ui/KeyTable.h"

// The key with this SDL_Scancode value, null for a key the table does not have.
const KeyInfo* FindKeyBySdlScancode(int sdlScancode);
