/*
 * Measures a duration against the clock read by uiNow. A requested start becomes a running period
 * only at the next enabled Update, which records the start time and posts kTimerStarted; a later
 * Update posts kTimerExpired and either begins another period or stops. The duration is read on
 * each check, so changing it affects a running period.
 */
#include "racing/zel/src/ui/Timer.h"

#include <cstring>

#include "racing/zel/src/ui/Clock.h"

uiTimer::uiTimer(const char* name, float duration, bool repeat, bool startNow, uiMaster* parent)
    : uiWidget(name, parent, true, true), m_duration(duration), m_repeat(repeat), m_payload(new DurationEventData)
{
    AttachToParent(50000);
    if (startNow)
        Start();
}

bool uiTimer::IsA(const char* name) const { return std::strcmp(name, "uiTimer") == 0 || uiWidget::IsA(name); }

void uiTimer::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    // Runs before the enabled check, so a disabled timer restarts too.
    if (m_restartOnNotification && uiEvent::IsNotification(id))
        Start();
    if (IsEnabled()) {
        if (id == uiEvent::kStartTimer) {
            Start();
            return;
        }
        if (id == uiEvent::kSetDuration) {
            if (auto* duration = uiPayloadAs<DurationEventData>(payload))
                SetDurationPayload(*duration);
            return;
        }
    }
    uiWidget::HandleEvent(sender, id, payload);
}

void uiTimer::SetDuration(float seconds)
{
    m_payload->seconds = seconds;
    SetDurationPayload(*m_payload);
}

void uiTimer::SetDurationPayload(DurationEventData& payload)
{
    if (payload.seconds == m_duration)
        return;
    m_duration = payload.seconds;
    PostEvent(uiEvent::kDurationChanged, &payload);
}

void uiTimer::Update()
{
    uiWidget::Update();
    if (!IsEnabled())
        return;
    const float now = uiNow();
    if (m_state == kStartRequested) {
        m_start = now;
        m_state = kRunning;
        PostEvent(uiEvent::kTimerStarted);
    } else if (m_state == kRunning && m_start + m_duration < now) {
        PostEvent(uiEvent::kTimerExpired);
        if (m_repeat) {
            // The next period counts from this Update, not from the exact end: started at 10.0
            // with a duration of 1.0 and checked at 11.25, it next runs to 12.25.
            m_start = now;
            m_state = kRunning;
            PostEvent(uiEvent::kTimerStarted);
        } else {
            m_state = kStopped;
        }
    }
}
