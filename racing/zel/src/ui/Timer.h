#pragma once
// uiTimer: posts 0xC0000FA0 when it starts and 0xC0000FAA when its duration has passed on the
// engine clock; a repeating timer starts again at once. Stopped after construction unless
// started. Main thread only.

#include <cstdint>

#include "racing/zel/src/ui/Widget.h"

class uiTimer : public uiWidget {
public:
    enum State : std::int32_t { kStartRequested = 0, kRunning = 1, kStopped = 2 };

    uiTimer(const char* name, float duration, bool repeat, bool startNow, uiMaster* parent = nullptr);

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void Update() override;
    const char* GetClassName() const override { return "uiTimer"; }
    bool        IsA(const char* name) const override;

    void  Start() { m_state = kStartRequested; }
    void  Stop() { m_state = kStopped; }
    void  SetDuration(float seconds);
    void  SetRestartOnNotification(bool on) { m_restartOnNotification = on; }
    int   GetState() const { return m_state; }
    float GetDuration() const { return m_duration; }

private:
    void SetDurationPayload(DurationEventData& payload);

    std::int32_t             m_state = kStopped;
    float                    m_duration;
    float                    m_start = 0.0f;
    std::uint8_t             m_repeat;
    std::uint8_t             m_restartOnNotification = 0;
    uiRef<DurationEventData> m_payload;
};
