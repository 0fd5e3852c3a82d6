/*
 * Counts the time-out down by the frame time before the base update, clearing it if the control is
 * already inactive.
 */
#include "racing/vlaudio/soundfx/TimedControl3D.h"

#include "racing/vlgame/game/Clock.h"

void vlTimedControl3D::Update()
{
    if (m_timeOut > 0.0f) {
        if (IsInactive()) {
            Stop();
            m_timeOut = 0.0f;
        } else {
            m_timeOut -= datClock::GetFrameTime();
            if (m_timeOut <= 0.0f)
                Stop();
        }
    }
    sndControl3D::Update();
}
