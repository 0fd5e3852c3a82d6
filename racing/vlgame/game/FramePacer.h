#pragma once
// vlFramePacer: ends a main-loop pass no earlier than the renderer's presentation interval
// after the previous one (that many refreshes of 1/60 s; none for 0), as the display's vertical
// sync would. It waits through the Windows layer's wait for input, asking for no kind of
// message, so an idle game sleeps instead of spinning and headless runs move their virtual clock
// instead of waiting. Input that arrives meanwhile waits for the next pass, as it would behind a
// synchronised present: a stream of pointer moves must not draw a frame each. A late pass sets
// the pace from its end instead of hurrying to catch up. Main thread only.

#include <cstdint>

class vlFramePacer {
public:
    static constexpr std::int64_t kFrameMicroseconds = 16667;

    void WaitForNextFrame();

    // The pacing decision alone: the microseconds to wait at `now` (on the performance counter)
    // for a pass presented every `interval` refreshes; the pace moves on as if that wait was kept.
    std::int64_t TakeWait(std::int64_t now, int interval);

private:
    std::int64_t m_due = 0;   // microseconds on the performance counter; 0 before the first pass
};
