#include "rpg/screens/hud/StatBarHoverTextWindow.h"

namespace {

CStatBarHoverTextWindow* g_pButtonBar = nullptr;

}  // namespace

CStatBarHoverTextWindow::CStatBarHoverTextWindow(CJWindow* parent) : CJPanelWindow(parent) { g_pButtonBar = this; }

CStatBarHoverTextWindow::~CStatBarHoverTextWindow()
{
    if (g_pButtonBar == this) g_pButtonBar = nullptr;
}

CStatBarHoverTextWindow* CStatBarHoverTextWindow::GetInstance() { return g_pButtonBar; }
