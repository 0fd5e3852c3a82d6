#pragma once
// vlRandom: the game's linear congruential generator (state x 214013 + 2531011, a draw is bits
// 16 to 30 of the new state). The game keeps separate streams so that effects never disturb the
// draws that race logic replays; every visual effect steps the effects stream in place, so a
// seeded run draws the same effects again. Main thread only; nothing allocates.

#include <cstdint>

class vlRandom {
public:
    explicit vlRandom(std::uint32_t seed = 0) : m_state(seed) {}

    void Seed(std::uint32_t seed) { m_state = seed; }
    std::uint32_t State() const { return m_state; }

    // 0..32767.
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }
    // lo + (hi - lo) x draw / 32768: uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next()) / 32768.0f; }
    // lo + (hi - lo + 1) x draw / 32768: uniform over lo..hi, both included.
    int RangeInt(int lo, int hi) { return lo + static_cast<int>((static_cast<long long>(hi - lo + 1) * Next()) >> 15); }
    // A spread of v: uniform in [-v, v).
    float Spread(float v) { return Range(-v, v); }

private:
    std::uint32_t m_state;
};

// The stream every visual effect draws from.
vlRandom& vlEffectsRandom();
// The stream the cars' models draw their looks from (paint).
vlRandom& vlModelRandom();
