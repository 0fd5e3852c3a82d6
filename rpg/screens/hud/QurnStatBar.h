#pragma once
// CQurnStatBar (least form)
//
// The HUD's status bar. Its quick status (the Tab toggle) decides whether characters show their
// multiplayer team badges, their health bars and the names of hovered parts. Its inventory button
// can be made to blink for a time, to tell the player an item arrived. The HUD stage completes
// this; until then the one stat bar is the toggle, off at start, and the blink's remaining time.
// Main thread only.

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

    // Starts the inventory button's blink; a negative time asks for the default of 10.5 seconds.
    void  FlashInventoryButton(float seconds) { m_fInventoryFlashTime = seconds < 0.0f ? 10.5f : seconds; }
    float GetInventoryFlashTime() const { return m_fInventoryFlashTime; }

private:
    bool  m_bQuickStatus = false;
    float m_fInventoryFlashTime = 0.0f;
};
