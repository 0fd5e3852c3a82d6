#include "racing/vlgame/game/FramePacer.h"

#include "racing/zel/src/gfx/pipeline/FrameBracket.h"

#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Messages.h"

namespace {

std::int64_t NowMicroseconds()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return count.QuadPart * 1000000 / frequency.QuadPart;
}

} // namespace

std::int64_t vlFramePacer::TakeWait(std::int64_t now, int interval)
{
    if (interval <= 0)
        return 0;   // presented at once: no wait
    const std::int64_t frame = kFrameMicroseconds * interval;
    if (m_due <= now) {
        m_due = now + frame;
        return 0;
    }
    const std::int64_t wait = m_due - now;
    m_due += frame;
    return wait;
}

void vlFramePacer::WaitForNextFrame()
{
    const std::int64_t wait = TakeWait(NowMicroseconds(), gfxPresentation().interval);
    // A wait that no kind of message ends: input stays queued for the next pass.
    if (wait > 0)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>((wait + 999) / 1000), 0);
}
