/*
 * Moves a level between 0 and 1 over time for showing, hiding and blinking. The start methods only
 * set a mode, a length and a start time; the level itself changes in Update, which also ends the
 * mode. A start is backdated by the part already covered, so a reversal goes on from the current
 * level.
 */
#include "racing/vlgame/frontend/widgets/ShowHideAnim.h"

#include <algorithm>
#include <cstdio>

#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Clock.h"

void vlFeShowHideAnimParams::AddFields(datParser& parser, const char* prefix)
{
    char name[datParser::kNameSize];
    std::snprintf(name, sizeof name, "%s.InitalAnimDelay", prefix);
    parser.AddField(parFloat, name, &InitalAnimDelay);
    std::snprintf(name, sizeof name, "%s.ShowOrHideAnimLength", prefix);
    parser.AddField(parFloat, name, &ShowOrHideAnimLength);
}

float vlFeShowHideAnim::AnimLength() const { return m_params ? m_params->ShowOrHideAnimLength : 1.0f; }

float vlFeShowHideAnim::Progress(float now) const
{
    // A zero length counts as finished, which also avoids the division.
    if (!(m_length > 0.0f))
        return 1.0f;
    return std::clamp((now - m_start) / m_length, 0.0f, 1.0f);
}

void vlFeShowHideAnim::Show(bool instantly)
{
    m_mode = kShowing;
    m_length = AnimLength();
    // With length 2 and level 0.25 the start lies 0.5 back, so Progress continues at 0.25.
    m_start = uiNow() - (instantly ? m_length : m_length * m_level);
}

void vlFeShowHideAnim::ShowAfterDelay()
{
    m_mode = kShowing;
    m_length = AnimLength();
    // While the start is still ahead, Progress is clamped to 0 and Update holds the level there.
    m_start = uiNow() + (m_params ? m_params->InitalAnimDelay : 1.0f);
}

void vlFeShowHideAnim::Hide(bool instantly)
{
    m_mode = kHiding;
    m_length = AnimLength();
    m_start = uiNow() - (instantly ? m_length : (1.0f - m_level) * m_length);
}

void vlFeShowHideAnim::BlinkIn()
{
    m_mode = kBlinkingIn;
    m_length = AnimLength() * 0.5f;
    m_start = uiNow() - m_length * m_level;
}

void vlFeShowHideAnim::BlinkOut()
{
    m_mode = kBlinkingOut;
    m_length = AnimLength() * 0.5f;
    m_start = uiNow() - (1.0f - m_level) * m_length;
}

void vlFeShowHideAnim::Update()
{
    m_blinkTurned = false;
    const float now = uiNow();
    if (m_mode == kShowing || m_mode == kHiding) {
        const float t = Progress(now);
        m_level = m_mode == kShowing ? t : 1.0f - t;
        if (m_start + m_length < now)
            m_mode = kNone;
    }
    if (m_mode == kBlinkingOut) {
        m_level = 1.0f - Progress(now);
        if (m_start + m_length < now) {
            // The level is 0 here, so the blink-in starts from the bottom, and the next block
            // already runs it in this same Update.
            BlinkIn();
            m_blinkTurned = true;
        }
    }
    if (m_mode == kBlinkingIn) {
        m_level = Progress(now);
        if (m_start + m_length < now)
            m_mode = kNone;
    }
}

float FadeFraction(float end, float duration)
{
    if (duration == 0.0f)
        return 1.0f;
    // With end 10 and duration 2 this gives 0 up to 8, 0.5 at 9 and 1 from 10 on.
    return std::clamp((uiNow() - (end - duration)) / duration, 0.0f, 1.0f);
}
