#pragma once
// The keys pressed since the keyboard state was last read. A program polls the state once a
// frame; a key that went down and up between two polls would never be seen, so each read
// reports the keys pressed since the one before as held, and a tap always counts once.
// Internal to platform/directinput8; used by each back end on the thread that reads the state.

#include "platform/directinput8/DirectInput8.h"

#include <cstring>

class di8KeyTaps {
public:
    void Pressed(int code) { m_pressed[code & 0xFF] = 0x80; }

    // Adds the keys pressed since the last read to a key state, and starts again.
    void AddTo(BYTE keys[256]) {
        for (int i = 0; i < 256; ++i)
            keys[i] |= m_pressed[i];
        std::memset(m_pressed, 0, sizeof m_pressed);
    }

private:
    BYTE m_pressed[256] = {};
};
