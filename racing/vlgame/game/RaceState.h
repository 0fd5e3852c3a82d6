#pragma once
// vlRaceState: the base of a running race's state machine. It keeps the race state number and
// the countdown timings, whose defaults a race file may override; the derived state machine
// implements the states. Main thread only.

#include "racing/zel/src/dat/Base.h"

#include <cstdint>

class vlRaceState : public datBase {
public:
    static constexpr float kBeforeCountdownLength = 0.5f;
    static constexpr float kCountdownLength = 3.0f;
    static constexpr float kFinishedLength = 1.5f;

    vlRaceState() { ResetTimings(); }

    // Forwards to SetState.
    virtual void RequestState(int state) { SetState(state); }
    virtual void Hook() {}
    virtual void SetState(int state) { m_state = state; }

    // The default timings, for races that run with the default countdown.
    void ResetTimings();

    int   GetState() const { return m_state; }
    float TimeInState() const { return m_timeInState; }
    // Seconds from the start signal: negative during the countdown.
    float RaceClock() const { return m_raceClock; }
    float FrameTime() const { return m_frameTime; }
    float BeforeCountdownLength() const { return m_beforeCountdownLength; }
    float CountdownLength() const { return m_countdownLength; }
    float FinishedLength() const { return m_finishedLength; }
    bool  ShowsCountdown() const { return m_showCountdown != 0; }
    bool  DelaysCountdownForAudio() const { return m_audioDelayedCountdown != 0; }

    // Race-file keys: "BeforeCountDownLength", "CountDownLength", "FinishedLength" (seconds),
    // "DontShowCountdown" and "AudioDelayCountdown" (flags).
    void SetTiming(const char* key, float seconds);
    void SetFlag(const char* key);

protected:
    std::int32_t m_state = 0;
    float        m_timeInState = 0.0f;
    float        m_raceClock = 0.0f;
    float        m_frameTime = 0.0f;
    std::int32_t m_saving = 0;   // the first byte flags a running save
    std::int32_t m_spare = 0;
    float        m_beforeCountdownLength = 0.0f;
    float        m_countdownLength = 0.0f;
    float        m_finishedLength = 0.0f;
    std::uint8_t m_showCountdown = 0;
    std::uint8_t m_audioDelayedCountdown = 0;
};
