#pragma once
// CStatBarHoverTextWindow: the HUD's button bar, the lower right-hand panel beside the stat bar
//
// It carries six picture buttons: Attributes, Quest Log, Perks and Skills (one toggle group) open
// the character window on its page through the stat bar; AutoMap and Help toggle the automap
// and the help window, each closing the other and the stat bar's side windows first. It hosts
// the hover-text label that the screen window writes the hover text of what lies under the mouse
// into; while the label is empty the event log shows in its place. While a conversation runs it
// hosts the dialogue window and grows upward to fit it (content height + 32, within 164..600);
// outside a conversation a taller bar shrinks back at 100 pixels a second. Skills flashes while
// the local character has skill points to spend, Perks while it may choose a perk, Quest Log
// when the server says the quest log changed. During a cut scene the buttons are disabled.
//
// Layout: screen pixels of the 800 by 600 game; the bar stands at x 400 with its top at
// 600 - height (436 at rest), 400 wide; the button pictures carry their own screen positions.
// With the HUD hidden, hover texts are drawn as a box at the screen's lower right instead
// (DrawHoverTextOverlay).
//
// At most one exists, from the session's HUD creation to its removal; GetInstance answers it.
// A missing button picture is the frame list's fatal not-found error. Main thread only.

#include "rpg/screens/hud/HudMapFrame.h"
#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>

class CEventLogWindow;
class CFlashingButton;
class CFrameInterface;
class CJScrollingStaticText;

class CStatBarHoverTextWindow : public CJPanelWindow {
public:
    static constexpr float        kRestHeight = 164.0f;
    static constexpr std::int32_t kScreenHeight = 600;
    static constexpr std::int32_t kLeft = 400;
    static constexpr float        kShrinkSpeed = 100.0f;  // pixels a second
    // The dialogue window's place in the bar and the room around it.
    static constexpr std::int32_t kDialogueX = 8;
    static constexpr std::int32_t kDialogueY = 24;
    static constexpr std::int32_t kDialogueMargin = 32;

    // `parent` lends its skin theme; the caller adds the bar to the screen.
    explicit CStatBarHoverTextWindow(CJWindow* parent);
    ~CStatBarHoverTextWindow() override;

    static CStatBarHoverTextWindow* GetInstance();

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;

    // ---- the buttons ----
    // Sets the button up: caption (its hover text), pictures "<base> Pressed" and "<base> Hover",
    // hot key from the caption's letter (0: none); the pictures' screen places decide its place.
    void AddHudButton(CFlashingButton* button, const char* caption, const char* pictureBase, char hotKey);
    void OnCharacterPageButton(std::int32_t page);
    void OnAutoMapButton();
    void OnHelpButton();

    // ---- the panels ----
    // A cut scene begins: help, automap and both of the stat bar's side windows close.
    void CloseAllPanels();
    void ClosePanelsForCharacterWindow();
    void ClosePanelsForInventory();
    void ReleaseCharacterPageButtons();
    // A window of the HUD closed: the bar forgets it when it was its automap or help window.
    void OnPanelClosed(CJWindow* window);
    // The part of the screen no HUD window covers: the help window leaves the map from y 198.
    void AdjustFreeArea(RECT& area) const;
    CJWindow* GetAutoMapWindow() const { return m_pAutoMap; }
    CJWindow* GetHelpWindow() const { return m_pHelp; }

    // ---- visibility and the dialogue ----
    void ToggleShown();
    void ShowBar();
    // On: the label hides and the bar grows to the content height + 32 (164..600); off: the bar
    // is back at 164 at once.
    void SetDialogueMode(bool on, std::int32_t contentHeight);
    bool IsInDialogueMode() const { return m_bDialogueMode; }
    float GetBarHeight() const { return m_fHeight; }

    // ---- the map's back buffer ----
    // The bar's background into the session's back buffer on the bar's place: tracked into every
    // screen buffer when the bar's top or the event log's visibility changed since the last call,
    // else only where something was drawn over it last frame; into every buffer also when `whole`
    // (all of it was drawn over). The bar's own Draw paints just the part above the lower HUD's
    // solid 164 rows.
    void DrawIntoMapFrame(bool whole = false);

    // ---- hover text while the bar is hidden ----
    static void DrawHoverTextOverlay(CFrameInterface& frame);

    // ---- quest log ----
    // The server said the quest log changed: the Quest Log button flashes for its default time.
    void FlashQuestLogIcon();
    void StopQuestLogFlash();
    bool IsQuestLogIconFlashing() const;

    // ---- parts, for the HUD's other windows ----
    CJScrollingStaticText* GetHoverLabel() const { return m_pHoverLabel; }
    CEventLogWindow*       GetEventLogWindow() const { return m_pEventLog; }
    CFlashingButton*       GetAttributesButton() const { return m_pAttributes; }
    CFlashingButton*       GetJournalButton() const { return m_pJournal; }
    CFlashingButton*       GetPerksButton() const { return m_pPerks; }
    CFlashingButton*       GetSkillsButton() const { return m_pSkills; }
    CFlashingButton*       GetAutoMapButton() const { return m_pAutoMapButton; }
    CFlashingButton*       GetHelpButton() const { return m_pHelpButton; }

private:
    bool IsEventLogShown() const;
    void ShowEventLogWhenDue();
    void SetBarHeight(float height);
    // Opens or closes the automap or help window as its button now stands.
    void TogglePanel(CFlashingButton& button, CJWindow*& window, bool closesInventory, CJWindow* (*make)(CJWindow*));
    void ClosePanel(CJWindow*& window);

    CJWindow*              m_pAutoMap = nullptr;        // owned; null when closed
    CJWindow*              m_pHelp = nullptr;           // owned; null when closed
    CJScrollingStaticText* m_pHoverLabel = nullptr;     // a child
    CEventLogWindow*       m_pEventLog = nullptr;       // a child
    bool                   m_bDialogueMode = false;
    float                  m_fHeight = kRestHeight;
    bool                   m_bShrinking = false;
    CFlashingButton*       m_pAttributes = nullptr;     // children from here on
    CFlashingButton*       m_pJournal = nullptr;
    CFlashingButton*       m_pPerks = nullptr;
    CFlashingButton*       m_pSkills = nullptr;
    CFlashingButton*       m_pAutoMapButton = nullptr;
    CFlashingButton*       m_pHelpButton = nullptr;
    std::int32_t           m_nDrawnTop = -1;            // the top at the last draw into the map frame
    bool                   m_bDrawnLog = false;         // the event log's visibility then
    CHudBackBufferPicture  m_LowerRows;                 // what the bar put into the map's back buffer
};
