#include "rpg/core/maths/R250Random.h"

#include "platform/win32/system/Clock.h"

#include <cmath>

CR250Random g_FirstRandom;
CR250Random g_SecondRandom;

namespace {

constexpr std::uint32_t kSecondIndexStart = 103;  // the R250 tap: word i XOR word i + 103

std::uint32_t Successor(std::uint32_t i) { return i + 1 == 250 ? 0 : i + 1; }

// High 32 bits of a 32 × 32-bit product: a word scaled into [0, n).
std::uint32_t ScaleWord(std::uint32_t n, std::uint32_t word)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * word) >> 32);
}

}  // namespace

CR250Random::CR250Random(std::uint32_t seed) { Seed(seed); }

void CR250Random::Seed(std::uint32_t seed)
{
    m_bSeeded = 1;
    m_nCalls  = 0;
    m_nSeed   = seed;
    m_nState  = seed;
    m_nIndexA = 0;
    m_nIndexB = kSecondIndexStart;
    for (int i = kWords - 1; i >= 0; --i) {
        std::uint64_t next = static_cast<std::uint64_t>(m_nState) * 1103515245u + 12345u;
        m_Table[i] = static_cast<std::uint32_t>(next >> 16);
        m_nState   = static_cast<std::uint32_t>(next);
    }
    // One word per bit position gets that bit as its highest, so the 32 rows of the shift
    // register are linearly independent and the sequence reaches its full period.
    for (int j = 0; j < 32; ++j) {
        std::uint32_t bit = 1u << (31 - j);
        std::uint32_t& word = m_Table[3 + 7 * j];
        word = (word & (bit - 1)) | bit;
    }
}

void CR250Random::EnsureSeeded()
{
    if (!m_bSeeded)
        Seed(GetTickCount());
}

void CR250Random::CopyFrom(CR250Random& other)
{
    other.EnsureSeeded();
    m_bSeeded = 1;
    m_nCalls  = 0;
    m_nSeed   = other.m_nSeed;
    m_nState  = other.m_nState;
    m_nIndexA = other.m_nIndexA;
    m_nIndexB = other.m_nIndexB;
    for (int i = 0; i < kWords; ++i)
        m_Table[i] = other.m_Table[i];
}

std::uint32_t CR250Random::Next()
{
    EnsureSeeded();
    ++m_nCalls;
    std::uint32_t a = m_nIndexA;
    std::uint32_t b = m_nIndexB;
    m_nIndexA = Successor(a);
    m_nIndexB = Successor(b);
    m_Table[a] ^= m_Table[b];
    return m_Table[a];
}

std::uint32_t CR250Random::Random(std::uint32_t n)
{
    if (n == 0)
        return 0;
    return ScaleWord(n, Next());
}

std::int32_t CR250Random::RandomRange(std::int32_t low, std::int32_t high)
{
    std::uint32_t span = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low);
    std::uint32_t word = Next();
    std::uint32_t offset = span == 0xFFFFFFFFu ? word : ScaleWord(span + 1, word);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + offset);
}

float CR250Random::RandomFloat(float low, float high)
{
    constexpr double kWordScale = 1.0 / 4294967296.0;
    return low + (high - low) * static_cast<float>(Next() * kWordScale);
}

bool CR250Random::Chance(float p)
{
    // The threshold is p in 1/65535 steps, truncated; out-of-range and NaN chances saturate
    // (a word is drawn either way, so the sequence stays in step).
    std::uint32_t threshold = !(p > 0.0f) ? 0u : p >= 1.0f ? 65535u : static_cast<std::uint32_t>(p * 65535.0f);
    return ScaleWord(65535, Next()) < threshold;
}

bool CR250Random::ChanceOver(float p, float units)
{
    return Chance(1.0f - std::pow(1.0f - p, units));
}
