#pragma once
// CQurnStatBar (least form)
//
// The HUD's status bar. Its quick status (the Tab toggle) decides whether characters show their
// multiplayer team badges, their health bars and the names of hovered parts. The HUD stage
// completes this; until then the one stat bar is only that toggle, off at start. Main thread only.

class CQurnStatBar {
public:
    // The one stat bar.
    static CQurnStatBar* GetInstance()
    {
        static CQurnStatBar bar;
        return &bar;
    }
    bool IsQuickStatusShown() const { return m_bQuickStatus; }
    void SetQuickStatusShown(bool shown) { m_bQuickStatus = shown; }
    void ToggleQuickStatus() { m_bQuickStatus = !m_bQuickStatus; }

private:
    bool m_bQuickStatus = false;
};
