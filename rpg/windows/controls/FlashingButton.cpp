/*
 * Blends the hover picture over the latching button's look at an opacity worked out from the ticks
 * since the flash began. Update counts a timed flash down and ends it; a remaining time of 0 means
 * no limit, and Click then leaves the flash running.
 */
#include "rpg/windows/controls/FlashingButton.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include "platform/win32/system/Clock.h"

#include <cmath>

namespace {

constexpr float kPulsePeriod = 1.5f;
constexpr float kFadeInSeconds = 0.75f;     // first rise, and the last stretch of a timed flash
constexpr float kFullStrengthSeconds = 3.0f;
constexpr float kTrough = 0.2f;

} // namespace

void CFlashingButton::SetFlashing(bool on)
{
    if (m_bFlashing == on) return;
    m_bFlashing = on;
    m_nFlashClock = GetTickCount();
}

void CFlashingButton::FlashFor(float seconds)
{
    if (seconds < 0.0f) seconds = kDefaultFlashSeconds;
    if (!m_bFlashing) {
        m_bFlashing = true;
        m_nFlashClock = GetTickCount();
    }
    m_RemainingTime = seconds;
}

void CFlashingButton::FlashForUnlessPressed(float seconds)
{
    if (!IsLatched()) FlashFor(seconds);
}

void CFlashingButton::StopFlashing()
{
    m_bFlashing = false;
    m_nFlashClock = GetTickCount();
}

void CFlashingButton::Click()
{
    CJLatchingPictureButton::Click();
    if (m_RemainingTime > 0.0f && m_bFlashing) StopFlashing();
}

void CFlashingButton::Update(float elapsed)
{
    // Replaces the window's own update: the button has no children to pass it to.
    if (m_RemainingTime <= 0.0f) return;
    m_RemainingTime -= elapsed;
    if (m_RemainingTime <= 0.0f && m_bFlashing) StopFlashing();
}

float CFlashingButton::GetPulseOpacity() const
{
    const float t = static_cast<float>(GetTickCount() - m_nFlashClock) * 0.001f;
    const float phase = std::fmod(t / kPulsePeriod, 1.0f);
    // Runs from 0 at the start of a period to 1 at its middle and back. At 0.375 s the phase is
    // 0.25 and the opacity 0.5; at 3.375 s, with the default peak, the limits are 0.2 and 0.6,
    // giving 0.4.
    const float pulse = 1.0f - (TableCos(kTwoPi * phase) + 1.0f) * 0.5f;
    float low = kTrough, high = m_SettledPeak;
    if (t < kFadeInSeconds) low = 0.0f;
    if (t < kFullStrengthSeconds) high = 1.0f;
    if (m_RemainingTime > 0.0f && m_RemainingTime < kFadeInSeconds) low = 0.0f;
    return low + (high - low) * pulse;
}

void CFlashingButton::Draw(COffsetClippedProxyFrame& frame)
{
    CJLatchingPictureButton::Draw(frame);
    CFrame* hover = GetHoverPicture();
    if (!m_bFlashing || !hover) return;
    CNormalBlitType* normal = GetNormalBlitType();
    const float saved = normal->GetOpacity();
    normal->SetOpacity(GetPulseOpacity());
    frame.BlitAt(hover, GetInset(), GetInset(), normal);
    // The latching button's own hover blit uses the normal blit type too, so the opacity is put
    // back.
    normal->SetOpacity(saved);
}

void CFlashingToggleButton::Click()
{
    // A latched tab stays down: no sound, no toggle, and a running flash goes on.
    if (IsLatched()) return;
    CFlashingButton::Click();
}
