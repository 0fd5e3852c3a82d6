#pragma once
// CTargetAccuracyWindow: the player character's trade of attack speed against combat accuracy,
// a five-notch slider from "Hectic" (0) to "Calculated" (1) with the notch's name under it and
// its explanation as the name's tool tip. It opens on the notch nearest the local sheet's
// "Attack Accuracy"; a move sends notch x 0.25 to the server, which stores it in the sender's
// profile. It stands at (0, 359) on the screen, 199 by 76, over the picture "Target Window Slider
// Background" (drawn when the data has it).
//
//   "CTargetAccuracyWindow::Server_HandleAttackAccuracyChangeFromClient": the accuracy (32-bit float)
//
// Bad input: a call from a player without a character profile, a payload shorter than the float,
// or a value that is no number or lies outside [0, 1] changes nothing.
//
// Contract: main thread only.

#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>

class CJSlider;
class CJStaticText;
class CMessageBlock;

class CTargetAccuracyWindow : public CJPanelWindow {
public:
    static constexpr std::int32_t kNotches = 5;
    static constexpr std::int32_t kScreenY = 359;

    explicit CTargetAccuracyWindow(CJWindow* parent);
    // Tells the stat bar, which owns the targeting windows.
    ~CTargetAccuracyWindow() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    CJSlider*     GetSlider() const { return m_pSlider; }
    CJStaticText* GetNotchLabel() const { return m_pLabel; }

    static void Server_HandleAttackAccuracyChangeFromClient(CMessageBlock& block);

private:
    void ShowNotch();

    CJStaticText* m_pLabel = nullptr;   // a child
    CJSlider*     m_pSlider = nullptr;  // a child
};
