/*
 * A linear congruential generator whose whole sequence follows from the seed.
 */
#include "racing/zel/src/core/Random.h"

namespace {
std::uint32_t g_state = 1;
}

void coreSrand(std::uint32_t seed) { g_state = seed; }

int coreRand()
{
    // Unsigned wraparound is part of the sequence. From state 1 the new state is 2745024, and the
    // draw is 41.
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7fff);
}

std::uint32_t coreRandState() { return g_state; }
