/*
 * Builds the window around a single child, the credits control, which the constructor creates and
 * adds at the back.
 */
#include "rpg/session/EndGameCreditsWindow.h"

#include "rpg/windows/credits/CreditsControl.h"

CEndGameCreditsWindow::CEndGameCreditsWindow(CJWindow* parent) : CJReplacingWindow(parent, "EndGameCreditsWindow")
{
    m_pCredits = new CJCreditsControl(this, false, "Credits.txt");
    AddChildAtBack(m_pCredits, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
}
