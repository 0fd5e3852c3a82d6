#pragma once
// The C library's random generator, reproduced so that draws match the game's data on every
// platform: one process-wide state advanced as state * 214013 + 2531011; a draw is bits 16 to
// 30 of the new state. Main thread only.

#include <cstdint>

void          coreSrand(std::uint32_t seed);
int           coreRand();
// The state itself, so that a caller that reseeds for its own draws can put the sequence back.
std::uint32_t coreRandState();

