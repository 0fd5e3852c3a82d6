/*
 * Sizes and pins the window on construction; its destructor reports to the stat bar, whatever
 * caused the destruction.
 */
#include "rpg/screens/hud/HudSideWindow.h"

#include "rpg/screens/hud/statbar/QurnStatBar.h"

CHudSideWindow::CHudSideWindow(CJWindow* parent, const char* name) : CJFramedWindow(parent, name)
{
    SetSize(kWidth, kHeight);
    SetMovable(false);
}

CHudSideWindow::~CHudSideWindow() { CQurnStatBar::OnWindowClosed(this); }
