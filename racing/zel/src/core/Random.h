#pragma once
// The C library's random generator, reproduced so that draws match the game's data on every
// platform: one process-wide state advanced as state * 214013 + 2531011; a draw is bits 16 to
// 30 of the new state. Main thread only.

#include <cstdint>

void coreSrand(std::uint32_t seed);
int  coreRand();

// The game's view of the same shared state: every random draw of the AI, the audio and the
// widgets advances it, so the order of draws follows the frame order.
struct vlRandom {
    static int   Next() { return coreRand(); }                      // 0 to 32767
    static float Float() { return static_cast<float>(coreRand()) / 32768.0f; }   // [0, 1)
    static float Range(float lo, float hi) { return lo + static_cast<float>(coreRand()) * (hi - lo) / 32768.0f; }
};
