#pragma once
// The high-resolution clock of the game: a signed 64-bit counter and its ticks per second.
//
// Reads the platform's performance counter. Tests that drive time-dependent code (the frame
// loop, rate counters) install a counter of their own with `SetCounterSource`; null puts the
// platform's back. Main thread only.

#include <cstdint>

std::int64_t ReadCounter();
std::int64_t GetCounterFrequency();

class CCounterSource {
public:
    virtual ~CCounterSource() = default;
    virtual std::int64_t Read() const = 0;
    virtual std::int64_t Frequency() const = 0;
};

void SetCounterSource(const CCounterSource* source);
