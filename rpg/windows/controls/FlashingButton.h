#pragma once
// Latching picture buttons that draw attention to themselves by pulsing their hover picture
// over their normal look, for a number of seconds or until told to stop.
//
// CFlashingButton is the HUD's kind; CFlashingToggleButton, the kind of the event-log window's
// tabs, ignores clicks while it is latched down. A pulse lasts 1.5 s: it fades in
// from nothing to full strength over the first 0.75 s, swings between 0.2 and 1.0 until 3 s
// have passed and between 0.2 and 0.6 after that; in the last 0.75 s of a timed flash its
// troughs fall to 0. Times come from the tick count. Main thread only.

#include "rpg/windows/controls/LatchingPictureButton.h"

#include <cstdint>

class CFlashingButton : public CJLatchingPictureButton {
public:
    // Seconds that FlashFor gives a negative duration.
    static constexpr float kDefaultFlashSeconds = 10.5f;

    using CJLatchingPictureButton::CJLatchingPictureButton;

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    void Click() override;

    // Only a change restarts the pulse; the remaining time stays.
    void SetFlashing(bool on);
    // Flashes for `seconds` (negative: the default, 0: until SetFlashing(false), which neither
    // a click nor the time ends). A button already flashing keeps its pulse going.
    void FlashFor(float seconds);
    // FlashFor, unless the button is latched down.
    void FlashForUnlessPressed(float seconds);

    bool  IsFlashingNow() const { return m_bFlashing; }
    float GetRemainingFlashTime() const { return m_RemainingTime; }
    // The opacity the hover picture is drawn with now.
    float GetPulseOpacity() const;
    void  SetFlashStrength(float peak) { m_SettledPeak = peak; }

private:
    void StopFlashing();

    bool          m_bFlashing = false;
    float         m_RemainingTime = 0.0f;
    std::uint32_t m_nFlashClock = 0;
    float         m_SettledPeak = 0.6f;
};

class CFlashingToggleButton : public CFlashingButton {
public:
    using CFlashingButton::CFlashingButton;

    void Click() override;
    // Flashes for `seconds` (negative: 10.5 s) unless the tab is the one shown (latched down).
    void StartFlashing(float seconds) { FlashForUnlessPressed(seconds); }
};
