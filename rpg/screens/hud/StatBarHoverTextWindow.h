#pragma once
// CStatBarHoverTextWindow (least form)
//
// The HUD's button bar beside the stat bar, which shows the hover text of what lies under the
// mouse, opened with the HUD after the status icons and closed with it; at most one exists, and
// GetInstance answers it (null while there is no HUD). It makes the log window, its child, and
// takes that window's size. The HUD screens give it its buttons, its label and its place; until
// then it holds the log window and keeps whether its quest-log icon is to flash (the icon itself
// comes with the buttons). Main thread only.

#include "rpg/windows/base/PanelWindow.h"

class CEventLogWindow;

class CStatBarHoverTextWindow : public CJPanelWindow {
public:
    // `parent` lends its skin theme; the caller adds the bar to the screen.
    explicit CStatBarHoverTextWindow(CJWindow* parent);
    ~CStatBarHoverTextWindow() override;

    static CStatBarHoverTextWindow* GetInstance();

    CEventLogWindow* GetEventLogWindow() const { return m_pEventLog; }

    // The quest log changed: the quest-log icon flashes until the quest log is opened.
    void FlashQuestLogIcon() { m_bQuestLogIconFlashing = true; }
    void StopQuestLogFlash() { m_bQuestLogIconFlashing = false; }
    bool IsQuestLogIconFlashing() const { return m_bQuestLogIconFlashing; }

private:
    CEventLogWindow* m_pEventLog = nullptr;  // a child
    bool             m_bQuestLogIconFlashing = false;
};
