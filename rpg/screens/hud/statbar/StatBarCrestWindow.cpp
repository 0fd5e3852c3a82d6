/*
 * Plays the crest as a small state machine over a position that runs from 0 to 1 through the
 * current sequence. SetState picks the sequence, its starting end and its direction; Update moves
 * the position and, when a spin runs past its end, calls SetState for the state that follows; Draw
 * turns the position into a frame. The targeting windows belong to the stat bar and are reached
 * through its GetInstance, so they are tested for null at each use.
 */
#include "rpg/screens/hud/statbar/StatBarCrestWindow.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint32_t SequenceIndex(const char* name) { return GetSequenceList().FindIndexByName(name, 0); }

}  // namespace

CStatBarCrestWindow::CStatBarCrestWindow(CJWindow* parent)
    : CJWindow(parent, ""), m_nRest(SequenceIndex("Varn")), m_nSpin(SequenceIndex("Spin")),
      m_nTarget(SequenceIndex("Target"))
{
    SetState(kAtRest);
}

void CStatBarCrestWindow::SetState(std::int32_t state)
{
    if (state == kSpinningToPortrait && m_nState == kSpinningFromPortrait) state = kPortrait;
    // Values outside the enum go to the nearest state: -1 becomes kAtRest, 9 becomes
    // kSpinningFromPortrait.
    m_nState = static_cast<EState>(std::clamp<std::int32_t>(state, kAtRest, kSpinningFromPortrait));
    m_fSpeed = 1.0f;
    m_fPosition = 0.0f;
    std::uint32_t sequence = kNoIndex;
    switch (m_nState) {
    case kAtRest: sequence = m_nRest; break;
    case kTargeting:
        sequence = m_nTarget;
        ShowTargetingWindows();
        break;
    // Keeps kNoIndex, so m_pCurrent becomes null: nothing is drawn over the portrait and the
    // position stands still.
    case kPortrait: break;
    case kSpinningToRest:
    case kSpinningFromPortrait:
        m_fSpeed = -1.0f;
        // Exactly 1 does not count as past the end in Update, so the backward spin starts with the
        // last frame.
        m_fPosition = 1.0f;
        sequence = m_nSpin;
        break;
    default: sequence = m_nSpin; break;
    }
    CSequenceList& list = GetSequenceList();
    m_pCurrent = sequence < list.GetCount() ? list.GetAt(sequence) : nullptr;
}

void CStatBarCrestWindow::ShowTargetingWindows()
{
    const CQurnStatBar* bar = CQurnStatBar::GetInstance();
    if (!bar) return;
    for (CJWindow* window : {bar->GetBodyPartWindow(), bar->GetAccuracyWindow()})
        if (window) window->Show(true, 0);
}

bool CStatBarCrestWindow::IsTargetingOpen()
{
    // Only the accuracy window has to be shown. Update itself hides the body part window outside
    // kTargeting, so asking for that one to be visible would keep it hidden for good.
    const CQurnStatBar* bar = CQurnStatBar::GetInstance();
    return bar && bar->GetAccuracyWindow() && bar->GetAccuracyWindow()->IsShown() && bar->GetBodyPartWindow();
}

void CStatBarCrestWindow::Update(float elapsed)
{
    if (IsTargetingOpen()) CQurnStatBar::GetInstance()->GetBodyPartWindow()->Show(m_nState == kTargeting, 0);
    // The position is a fraction of the whole sequence: a rate of 0.5 takes two seconds from 0 to
    // 1.
    if (m_pCurrent) m_fPosition += m_pCurrent->GetFramesPerSecond() * m_fSpeed * elapsed;
    // A frame rate from data that is not finite leaves nothing to play.
    if (!std::isfinite(m_fPosition)) m_fPosition = 0.0f;
    // A state change starts the new state at 0 or 1, so each loop below ends at once after one.
    while (m_fPosition > 1.0f) {
        if (m_nState == kSpinningToTarget)
            SetState(kTargeting);
        else if (m_nState == kSpinningToPortrait)
            SetState(kPortrait);
        else
            m_fPosition = std::fmod(m_fPosition, 1.0f);
    }
    while (m_fPosition < 0.0f) {
        if (m_nState == kSpinningToRest)
            SetState(kAtRest);
        else if (m_nState == kSpinningFromPortrait)
            SetState(IsTargetingOpen() ? kSpinningToTarget : kAtRest);
        else
            m_fPosition = 0.0f;
    }
    CJWindow::Update(elapsed);
}

void CStatBarCrestWindow::Draw(COffsetClippedProxyFrame& frame)
{
    const std::uint32_t count = m_pCurrent ? m_pCurrent->GetFrameCount() : 0;
    if (count > 0 && m_nState != kAtRest) {
        // With 8 frames, 0.5 gives frame 4; 1 would give 8 and is held to 7 below.
        const float at = std::clamp(m_fPosition, 0.0f, 1.0f) * static_cast<float>(count);
        const std::uint32_t index = std::min(count - 1, static_cast<std::uint32_t>(at));
        // Takes screen coordinates into this window: at (150, 20) in the bar the blit goes to
        // (-150, -422), so screen point (160, 430) lands on (10, 8).
        if (CFrame* picture = m_pCurrent->GetFrame(index))
            frame.BlitAt(picture, -GetRect().left, -CQurnStatBar::kTop - GetRect().top, GetNormalBlitType());
    }
    CJWindow::Draw(frame);
}
