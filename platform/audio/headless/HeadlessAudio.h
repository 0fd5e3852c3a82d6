#pragma once
// The headless sound output: the mixer's output is captured in memory instead of played. It
// is mixed up to the virtual clock of platform/win32 (system/Clock.h) each time a sound
// interface reaches the output, and when the capture is read, so what a test finds there
// depends only on the clock: 44100 frames per virtual second from the moment the output was
// opened. Thread-safe.

#include <cstdint>
#include <vector>

// The last seconds of output kept in the capture; older frames are dropped.
constexpr int kHeadlessAudioKeptSeconds = 60;

// The frames mixed since the capture was last cleared, up to now on the virtual clock:
// interleaved 16-bit stereo at 44100 frames per second. Opens the output if needed.
std::vector<std::int16_t> HeadlessAudioCapture();
// Forgets what was captured so far (after mixing up to now).
void HeadlessAudioClearCapture();
