#include "rpg/screens/hud/HudSideWindow.h"

#include "rpg/screens/hud/QurnStatBar.h"

CHudSideWindow::CHudSideWindow(CJWindow* parent, const char* name, std::int32_t page)
    : CJFramedWindow(parent, name), m_nPage(page)
{
    SetSize(kWidth, kHeight);
    SetMovable(false);
}

CHudSideWindow::~CHudSideWindow() { CQurnStatBar::OnWindowClosed(this); }
