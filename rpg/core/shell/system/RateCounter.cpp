/*
 * Keeps the latest interval lengths in a ring together with their running sum, so each tick swaps
 * one sample and derives the rate without walking the ring.
 */
#include "rpg/core/shell/system/RateCounter.h"

#include "rpg/core/shell/system/Clock.h"

#include <algorithm>
#include <iterator>

void CRateCounter::Reset()
{
    std::fill(std::begin(m_Samples), std::end(m_Samples), 0);
    m_nSum   = 0;
    m_nLast  = 0;
    m_nIndex = 0;
    m_nCount = 0;
    m_nClamp = static_cast<std::uint32_t>(std::clamp<std::int64_t>(GetCounterFrequency(), 1, 0xFFFFFFFF));
}

void CRateCounter::StartInterval() { m_nLast = static_cast<std::uint64_t>(ReadCounter()); }

float CRateCounter::Tick()
{
    const std::uint64_t now  = static_cast<std::uint64_t>(ReadCounter());
    float               rate = 0.0f;
    if (m_nLast != 0) {
        m_nCount = std::min(m_nCount + 1, kSamples);
        // The low 32 bits are enough for an interval of at most a second, and wrap correctly.
        const std::uint32_t interval = std::min(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(m_nLast), m_nClamp);
        // The slot to be replaced holds the oldest interval, or 0 while the ring fills, so the sum
        // stays exact. With a clamp of 1000000 and thirty intervals of 20000, the rate is 1000000
        // × 30 / 600000 = 50.
        m_nSum = m_nSum + interval - m_Samples[m_nIndex];
        m_Samples[m_nIndex] = interval;
        m_nIndex = (m_nIndex + 1) % kSamples;
        if (m_nSum != 0 && m_nCount == kSamples)
            rate = static_cast<float>(static_cast<double>(m_nClamp) * m_nCount / static_cast<double>(m_nSum));
    }
    m_nLast = now;
    return rate;
}
