#pragma once
// CR250Random: the game's R250 shift-register random generator.
//
// 250 words of state; each word drawn costs one XOR. The same seed gives the same sequence on
// every machine, which saved games and network play rely on. Range, float and chance
// functions draw exactly one word per call (`Random (0)` draws none).
// Not thread-safe: a generator belongs to one thread (the main thread for the two global ones).

#include <cstdint>

class CR250Random {
public:
    CR250Random() = default;                        // seeded from the tick count on first use
    explicit CR250Random(std::uint32_t seed);

    void Seed(std::uint32_t seed);
    // Continues exactly as `other` would from here (seeding it first if it has not been);
    // the call count restarts.
    void CopyFrom(CR250Random& other);

    std::uint32_t Next();

    std::uint32_t Random(std::uint32_t n);                 // [0, n); 0 for 0
    std::int32_t  RandomRange(std::int32_t low, std::int32_t high);  // [low, high]
    float         RandomFloat(float low, float high);      // [low, high)
    bool          Chance(float p);                         // true with probability p
    bool          ChanceOver(float p, float units);        // 1 − (1 − p)^units

    std::uint32_t GetCalls() const { return m_nCalls; }

private:
    static constexpr int kWords = 250;

    void EnsureSeeded();

    std::uint8_t  m_bSeeded = 0;
    std::uint32_t m_nCalls  = 0;
    std::uint32_t m_nSeed   = 0;
    std::uint32_t m_nState  = 0;
    std::uint32_t m_nIndexA = 0;
    std::uint32_t m_nIndexB = 0;
    std::uint32_t m_Table[kWords] = {};
};

// The program's two generators, seeded from the tick count at start: the first serves the
// world's own choices, the second the scripts'.
extern CR250Random g_FirstRandom;
extern CR250Random g_SecondRandom;
