#pragma once
// vlFramePacer: ends a main-loop pass no earlier than the renderer's presentation interval
// after the previous one (that many refreshes of 1/60 s; none for 0), as the display's vertical
// sync would. It waits through the Windows layer's wait for
// input with a time-out, so an idle game sleeps instead of spinning, input ends the wait at
// once (the frame then stays due), and headless runs move their virtual clock instead of waiting. A late pass sets the
// pace from its end instead of hurrying to catch up. Main thread only.

#include <cstdint>

class vlFramePacer {
public:
    static constexpr std::int64_t kFrameMicroseconds = 16667;

    void WaitForNextFrame();

private:
    std::int64_t m_due = 0;   // microseconds on the performance counter; 0 before the first pass
};
