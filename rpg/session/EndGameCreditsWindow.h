#pragma once
// CEndGameCreditsWindow (least form): the window the game ends with, named
// "EndGameCreditsWindow", scrolling the game's credits from "Credits.txt" in an unframed credits
// control. It takes its theme from the window it is made under, like every window. The closing
// picture, its timing and the return to the main menu complete it later. Main thread only.

#include "rpg/windows/frames/ReplacingWindow.h"

class CJCreditsControl;

class CEndGameCreditsWindow : public CJReplacingWindow {
public:
    explicit CEndGameCreditsWindow(CJWindow* parent);

    CJCreditsControl* GetCredits() const { return m_pCredits; }

private:
    CJCreditsControl* m_pCredits = nullptr;  // owned: a child
};
