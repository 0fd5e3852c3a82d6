#pragma once
// CEndGameCreditsWindow: the window the game ends with, named "EndGameCreditsWindow", as large as
// the screen (at (80, 60) on a 640-pixel-wide screen, else at (0, 0)), scrolling the game's
// credits from "Credits.txt" in an unframed credits control over the closing picture, the frame
// "Final End Screen" when the frame list holds it (drawn with the normal blit type, 80 pixels to
// the left on a 640-pixel-wide screen, centred on the screen's height; the credits then stand
// 400 pixels high and centred on the screen). For its first 5 seconds it lets the toolkit have
// clicks and keys; after that a mouse button or a key returns to the main menu, which takes the
// window's place, closes the network session and ends the game. It takes its theme from the
// window it is made under, like every window. Main thread only.

#include "rpg/windows/frames/ReplacingWindow.h"

class CFrame;
class CJCreditsControl;

class CEndGameCreditsWindow : public CJReplacingWindow {
public:
    static constexpr float kSecondsBeforeLeaving = 5.0f;

    explicit CEndGameCreditsWindow(CJWindow* parent);

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool MouseDown(std::int32_t button, POINT point) override;
    bool Key(std::uint32_t code) override;

    CJCreditsControl* GetCredits() const { return m_pCredits; }
    float             GetElapsed() const { return m_fElapsed; }

private:
    // True when the window has been shown long enough and now leaves for the main menu.
    bool LeaveForMainMenu();
    void ReturnToMainMenu();

    CJCreditsControl* m_pCredits = nullptr;  // owned: a child
    CFrame*           m_pFinalScreen = nullptr;  // the frame list's, or null
    float             m_fElapsed = 0.0f;
};
