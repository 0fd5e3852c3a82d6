#pragma once
// For the sound tests on the headless output: the loudness of what plays over a stretch of
// virtual time.

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include <cmath>

// RMS of the left channel over the next `ms` of virtual time.
inline double CapturedRms(int ms)
{
    HeadlessAudioClearCapture();
    Sleep(static_cast<DWORD>(ms));
    const auto capture = HeadlessAudioCapture();
    double sum = 0;
    for (std::size_t i = 0; i < capture.size(); i += 2)
        sum += double(capture[i]) * capture[i];
    return capture.empty() ? 0 : std::sqrt(sum / static_cast<double>(capture.size() / 2));
}
