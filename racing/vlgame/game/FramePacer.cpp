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

void vlFramePacer::WaitForNextFrame()
{
    const int interval = gfxPresentation().interval;
    if (interval <= 0)
        return;   // presented at once: no wait
    const std::int64_t frame = kFrameMicroseconds * interval;
    std::int64_t       now = NowMicroseconds();
    if (m_due > now) {
        const auto milliseconds = static_cast<DWORD>((m_due - now + 999) / 1000);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
        now = NowMicroseconds();
        if (now < m_due)
            return;   // input ended the wait: the frame stays due, the input is taken first
    }
    m_due = m_due + frame > now ? m_due + frame : now + frame;
}
