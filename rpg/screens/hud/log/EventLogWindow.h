#pragma once
// CEventLogWindow: the HUD's log window
//
// A row of tabs above the event log's text area. The combat tab (shown first) shows the combat and
// game events. A single-player game has one dialogue tab for the conversation lines; a network game
// has a chat tab and one dialogue tab per player of the session, captioned "Dialog: <name>" from
// the player list of the local character sheet (tabs of absent players are hidden). A conversation
// line for a player whose tab is not the one shown makes that tab flash (FlashDialogTab). The HUD's
// button window makes the log window with the HUD, which fixes whether it is a network window.
//
// Each tab's three pictures are the frames "<image> Normal", "<image> Pressed" and "<image> Hover";
// a missing one is the frame list's fatal not-found error.
//
// Contract: at most one exists (GetInstance); main thread only; the window owns its controls.

#include "rpg/windows/base/Window.h"

#include <cstdint>

class CEventLogTextWindow;
class CFlashingToggleButton;

class CEventLogWindow : public CJWindow {
public:
    static constexpr std::uint32_t kPlayerTabs = 4;

    explicit CEventLogWindow(CJWindow* parent);
    ~CEventLogWindow() override;

    static CEventLogWindow* GetInstance();

    void Draw(COffsetClippedProxyFrame& frame) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    // Makes the dialogue tab of player 0..3 flash for 10.5 s unless it is the tab shown; a
    // single-player window has no player tabs.
    void FlashDialogTab(std::uint32_t player);
    // Captions and shows the player tabs from the local sheet's player list.
    void UpdatePlayerTabs();

    CEventLogTextWindow*   GetTextArea() const { return m_pText; }
    CFlashingToggleButton* GetCombatTab() const { return m_pCombat; }
    CFlashingToggleButton* GetChatTab() const { return m_pChat; }
    CFlashingToggleButton* GetDialogTab() const { return m_pDialog; }
    CFlashingToggleButton* GetPlayerTab(std::uint32_t player) const
    {
        return player < kPlayerTabs ? m_pPlayers[player] : nullptr;
    }

private:
    CFlashingToggleButton* AddTab(const char* caption, const char* image);

    CFlashingToggleButton* m_pChat = nullptr;    // children, or null
    CFlashingToggleButton* m_pDialog = nullptr;
    CFlashingToggleButton* m_pCombat = nullptr;
    CFlashingToggleButton* m_pPlayers[kPlayerTabs] = {};
    CEventLogTextWindow*   m_pText = nullptr;    // a child
    std::int32_t           m_nNextTabX = 0;
};
