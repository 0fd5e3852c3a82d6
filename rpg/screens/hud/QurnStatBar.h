#pragma once
// CQurnStatBar (least form)
//
// The HUD's stat bar, the first of the HUD windows that the session opens when a game starts
// and closes when it ends; at most one exists, and GetInstance answers it (null while there is
// no HUD). Its quick status (the Tab toggle) decides whether characters in a network game show
// their team badges, health bars and hovered names, and whether the multiplayer player list is
// drawn. Its inventory button can be made to blink for a time, to tell the player an item
// arrived. Its portrait display shows the speaker of a conversation (a frame list index, 0 for
// none). The HUD screens complete it (its gauges, buttons and layout); until then it is an
// empty window that keeps the toggle, off at start, the blink's remaining time and the portrait.
// Main thread only.

#include "rpg/windows/base/Window.h"

#include <cstdint>

class CQurnStatBar : public CJWindow {
public:
    // `parent` lends its skin theme; the caller adds the bar to the screen.
    explicit CQurnStatBar(CJWindow* parent);
    ~CQurnStatBar() override;

    // The stat bar while the HUD exists, else null.
    static CQurnStatBar* GetInstance();

    bool IsQuickStatusShown() const { return m_bQuickStatus; }
    void SetQuickStatusShown(bool shown) { m_bQuickStatus = shown; }
    void ToggleQuickStatus() { m_bQuickStatus = !m_bQuickStatus; }

    // Starts the inventory button's blink; a negative time asks for the default of 10.5 seconds.
    void  FlashInventoryButton(float seconds) { m_fInventoryFlashTime = seconds < 0.0f ? 10.5f : seconds; }
    float GetInventoryFlashTime() const { return m_fInventoryFlashTime; }

    // The side windows beside the HUD: the character window (on a page, 0 to 3; on the page it
    // shows, it closes) on the right, the inventory on the left. The least form has neither
    // yet: the quest log page toggles the session's quest log window, the other pages open
    // nothing, and closing finds nothing open.
    void OpenCharacterWindow(std::int32_t page);
    void CloseRightWindow() {}
    void CloseLeftWindow() {}

    void          SetPortrait(std::uint32_t frame) { m_nPortrait = frame; }
    void          ClearPortrait() { m_nPortrait = 0; }
    std::uint32_t GetPortrait() const { return m_nPortrait; }

private:
    bool  m_bQuickStatus = false;
    float m_fInventoryFlashTime = 0.0f;
    std::uint32_t m_nPortrait = 0;
};
