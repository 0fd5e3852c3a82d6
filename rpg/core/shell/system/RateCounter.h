#pragma once
// CRateCounter: events per second over the last 30 intervals, for the frame-rate display.
//
// `Tick` measures the interval since the previous tick (or since `StartInterval`) on the
// high-resolution counter; no interval counts for more than one second. The rate stays 0 until
// 30 intervals have been seen. A tick costs one subtraction and one division; nothing allocates.
// Main thread only.

#include <cstdint>

class CRateCounter {
public:
    static constexpr std::uint32_t kSamples = 30;

    CRateCounter() { Reset(); }

    void  Reset();          // forgets everything; the clamp becomes the counter frequency
    void  StartInterval();  // the next interval starts now
    float Tick();           // the rate after this tick

private:
    std::uint64_t m_Samples[kSamples];
    std::uint64_t m_nSum;
    std::uint64_t m_nLast;   // counter at the previous tick; 0: none yet
    std::uint32_t m_nIndex;  // next sample to replace
    std::uint32_t m_nCount;  // samples gathered, at most 30
    std::uint32_t m_nClamp;  // ticks per second
};
