// The screen fade: a level from 0 (black) to 1 that fades out, holds black for a while and
// comes back by itself, or fades in. The game's update advances it; 16-bit "Normal" blits onto
// the screen show it, and the back-buffer frame repaints a buffer whenever it changed.

#include "rpg/graphics2d/screen/ScreenFrame.h"

#include "platform/win32/system/Clock.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"

namespace {

// Holds the screen while a waiting fade repaints it; made once, kept to the end.
CFrame* FadeSnapshotFrame = nullptr;

constexpr float kBlackLevel = 0.001f;
constexpr float kDefaultHold = 5.0f;

}  // namespace

void CScreenFrame::FadeOut(float duration, float hold, std::int32_t wait)
{
    m_FadeMode = FadingOut;
    m_FadeDuration = m_FadeRemaining = duration;
    m_FadeHold = hold;
    if (wait == 1)
        RunFadeLoop();
}

void CScreenFrame::FadeIn(float duration, std::int32_t wait)
{
    m_FadeMode = FadingIn;
    m_FadeDuration = m_FadeRemaining = duration;
    m_FadeHold = kDefaultHold;
    if (wait == 1)
        RunFadeLoop();
}

void CScreenFrame::UpdateFade(float seconds)
{
    if (!(m_FadeLevel > kBlackLevel)) {
        m_FadeHold -= seconds;
        if (m_FadeHold < 0.0f) {
            m_FadeMode = FadingIn;
            m_FadeDuration = m_FadeRemaining = 1.0f;
            m_FadeHold = kDefaultHold;
        }
    }
    if (m_FadeMode == FadeIdle)
        return;
    m_FadeRemaining -= seconds;
    if (m_FadeRemaining < 0.0f)
        m_FadeRemaining = 0.0f;
    m_FadeLevel = m_FadeMode == FadingIn ? 1.0f - m_FadeRemaining / m_FadeDuration : m_FadeRemaining / m_FadeDuration;
    if (m_FadeRemaining == 0.0f) {
        m_FadeLevel = m_FadeMode == FadingIn ? 1.0f : 0.0f;
        m_FadeMode = FadeIdle;
    }
}

// Runs the fade to its end on a snapshot of the screen, presenting every step.
void CScreenFrame::RunFadeLoop()
{
    if (!FadeSnapshotFrame)
        FadeSnapshotFrame = new CFrame;
    LockSurface();
    FadeSnapshotFrame->CopyFrom(this);
    UnlockSurface();
    DWORD t0 = GetTickCount();
    while (m_FadeMode != FadeIdle) {
        const DWORD t1 = GetTickCount();
        UpdateFade(static_cast<float>(static_cast<int>(t1 - t0)) * 0.001f);
        t0 = t1;
        BlitAt(FadeSnapshotFrame, 0, 0, GetNormalBlitType());
        Flip();
    }
}
