/*
 * Puts the default countdown timings in place and lets race-file keys replace them one by one.
 * Keys match in any letter case, and an unknown key changes nothing.
 */
#include "racing/vlgame/game/RaceState.h"

#include <strings.h>

void vlRaceState::ResetTimings()
{
    m_beforeCountdownLength = kBeforeCountdownLength;
    m_countdownLength = kCountdownLength;
    m_finishedLength = kFinishedLength;
    m_showCountdown = 1;
    m_audioDelayedCountdown = 0;
}

void vlRaceState::SetTiming(const char* key, float seconds)
{
    if (strcasecmp(key, "BeforeCountDownLength") == 0)
        m_beforeCountdownLength = seconds;
    else if (strcasecmp(key, "CountDownLength") == 0)
        m_countdownLength = seconds;
    else if (strcasecmp(key, "FinishedLength") == 0)
        m_finishedLength = seconds;
}

// Both flags only move away from their defaults here; ResetTimings brings them back.
void vlRaceState::SetFlag(const char* key)
{
    if (strcasecmp(key, "DontShowCountdown") == 0)
        m_showCountdown = 0;
    else if (strcasecmp(key, "AudioDelayCountdown") == 0)
        m_audioDelayedCountdown = 1;
}
