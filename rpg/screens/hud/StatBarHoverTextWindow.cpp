/*
 * Creates the log window as its child, takes over that window's size and publishes itself through
 * a file-level pointer.
 */
#include "rpg/screens/hud/StatBarHoverTextWindow.h"

#include "rpg/screens/hud/EventLogWindow.h"

namespace {

CStatBarHoverTextWindow* g_pButtonBar = nullptr;

}  // namespace

CStatBarHoverTextWindow::CStatBarHoverTextWindow(CJWindow* parent) : CJPanelWindow(parent)
{
    g_pButtonBar = this;
    m_pEventLog = new CEventLogWindow(this);
    AddChildAtBack(m_pEventLog, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pEventLog->MoveTo(0, 0);
    // Read only after the log window is built and placed, as this window has no size of its own to
    // offer.
    SetSize(m_pEventLog->GetWidth(), m_pEventLog->GetHeight());
}

CStatBarHoverTextWindow::~CStatBarHoverTextWindow()
{
    if (g_pButtonBar == this) g_pButtonBar = nullptr;
}

CStatBarHoverTextWindow* CStatBarHoverTextWindow::GetInstance() { return g_pButtonBar; }
