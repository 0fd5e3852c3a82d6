#pragma once
// Shared by the tests that read tones out of the headless mixer's capture (interleaved 16-bit
// stereo at 44100 frames a second): the amplitude of one frequency in a stretch of it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kCaptureRate = 44100;

// Amplitude of the left channel's component at `hz` over capture frames [from, to).
inline double ToneAmplitude(const std::vector<std::int16_t>& capture, std::size_t from, std::size_t to, double hz)
{
    if (to <= from)
        return 0.0;
    const double step = 2.0 * M_PI * hz / kCaptureRate;
    double       re = 0.0, im = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        re += capture[2 * i] * std::cos(step * static_cast<double>(i));
        im += capture[2 * i] * std::sin(step * static_cast<double>(i));
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(to - from);
}
