#pragma once
// vlOptions: the machine options kept in the options file. Only the full-screen effects switch,
// which the configuration reads, stands here so far. Main thread only.

#include <cstdint>

class vlOptions {
public:
    std::int32_t GetFullScreenEffects() const { return mFullScreenEffects; }
    void         SetFullScreenEffects(std::int32_t on) { mFullScreenEffects = on; }

private:
    std::int32_t mFullScreenEffects = 1;
};
