#pragma once
// CQurnStatBar
//
// The HUD's stat bar, the lower left-hand panel of a game in play: the hit-point and mana gauges
// with their numbers, the equipped spell, the crest (which spins into targeting and gives way to
// the speaker's portrait in a conversation), and the HUD's push buttons and mode toggles. It is
// 400 by 198 pixels at (0, 402) of the 800 by 600 screen and draws the picture behind the whole
// lower HUD. At most one exists, from the session's HUD creation to its removal; GetInstance
// answers it (null while there is no HUD).
//
// It owns the two side windows that the HUD opens, the inventory on the left and the character
// window on the right; each reports its end to OnWindowClosed, which releases the button that
// opened it. The mode toggles (sneak, companion follow, search, pick lock, force attack, centre
// on player) send their new state to the server and show, from the next frame on, the state
// that the server replicated in the local character sheet; Quick Status is the player's own.
//
// HUD pictures that the data lacks leave their buttons without a picture and draw nothing in
// their place. Main thread only.

#include "rpg/screens/hud/HudMapFrame.h"
#include "rpg/windows/frames/FramedWindow.h"

#include <cstdint>
#include <memory>

class CFlashingButton;
class CFrame;
class CJButton;
class CJStaticText;
class CMessageBlock;
class CStatBarCrestWindow;
class CStatBarGauge;
class CFont;
class CFrameInterface;
class CCharacterWindow;
class CHudSideWindow;
class CQuickItemSlotButton;

class CQurnStatBar : public CJFramedWindow {
public:
    // The bar's top edge on the screen; HUD pictures are authored in screen coordinates.
    static constexpr std::int32_t kTop = 402;
    static constexpr std::int32_t kWidth = 400;
    static constexpr std::int32_t kHeight = 198;
    // The solid part of the lower HUD, under the decorated top edge that overlaps the map.
    static constexpr std::int32_t kSolidHeight = kHudLowerRows;

    // `parent` lends its skin theme; the caller adds the bar to the screen.
    explicit CQurnStatBar(CJWindow* parent);
    ~CQurnStatBar() override;

    // The stat bar while the HUD exists, else null.
    static CQurnStatBar* GetInstance();

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    // Space clicks Pause while it is enabled and is used up either way.
    bool Key(std::uint32_t code) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    // ---- what the rest of the game asks ----
    bool IsQuickStatusShown() const;
    void SetQuickStatusShown(bool shown);
    // Every window that the HUD opens reports its end here (nothing without a stat bar).
    static void OnWindowClosed(CJWindow* window);
    // Narrows the screen rectangle that shows the map by the bar and the open side windows.
    void AdjustVisibleArea(RECT& area) const;
    // F2: hides or shows the bar; hiding it closes the targeting windows.
    void ToggleVisibility();
    void ShowBar();
    // A full repaint of the map's back buffer, unless the program is shutting down.
    static void RefreshScreen();
    // An item given with notice: the Inventory button flashes for its default time (when there is
    // a stat bar) and "Inventory Item Recived" runs on the first player character.
    static void OnInventoryItemReceived();
    void CloseRightWindow();
    void CloseLeftWindow();
    // Opens the character window on the page (0 to 3); on the page it shows, closes it.
    void OpenCharacterWindow(std::int32_t page);
    // A conversation's speaker (frame index; 0 is ignored) and its end.
    void ShowPortrait(std::uint32_t frame);
    void HidePortrait();
    std::uint32_t GetPortrait() const { return m_nPortrait; }

    // ---- drawing ----
    // "Numbers", else the font list's first font; null without fonts.
    static CFont* NumbersFont();
    void DrawBackground(CFrameInterface& frame);
    // The whole background into the session's back buffer on the bar's place: tracked into every
    // screen buffer the first time and after a change of the portrait or a return from hiding,
    // else only where something was drawn over it last frame; into every buffer also when `whole`
    // (all of it was drawn over). The bar's own Draw paints just the decorated top edge that
    // overlaps the map's view.
    void DrawBackgroundIntoMapFrame(bool whole = false);
    void DrawEquippedSpell(CFrameInterface& frame, std::int32_t x, std::int32_t y);
    // While the bar is hidden: the minimal HUD (vitals, spell, sneak and search symbols); the
    // background goes into the map frame again, tracked, once the bar is back.
    static void DrawWithoutHud(CFrameInterface& frame);

    // ---- the buttons' handlers ----
    void OnMenuClicked();
    void OnPauseClicked();
    void OnSneakClicked();
    void OnFollowClicked();
    void OnSearchClicked();
    void OnPickLockClicked();
    void OnCenterClicked();
    void OnForceAttackClicked();
    void OnQuickStatusClicked();

    // ---- the server's halves of the mode calls (the block positioned after the header) ----
    static void Server_HandleSneakStateChangeMessageFromClient(CMessageBlock& block);
    static void Server_HandleCompanionFollowStateChangeMessageFromClient(CMessageBlock& block);
    static void Server_HandleSearchStateChangeMessageFromClient(CMessageBlock& block);
    static void Server_HandlePickLockStateChangeMessageFromClient(CMessageBlock& block);
    static void Server_HandleStopPlayerMessageFromClient(CMessageBlock& block);
    static void Server_HandleCenterOnPlayerMessageFromClient(CMessageBlock& block);
    static void Server_HandleAttackOverrideStateChangeMessageFromClient(CMessageBlock& block);
    static void Server_HandleShowHealthBarsStateChangeMessageFromClient(CMessageBlock& block);

    // ---- parts, for the HUD's other windows ----
    CFlashingButton*     GetPickLockButton() const { return m_pPickLock; }
    CFlashingButton*     GetSneakButton() const { return m_pSneak; }
    CFlashingButton*     GetSearchButton() const { return m_pSearch; }
    CFlashingButton*     GetForceAttackButton() const { return m_pForceAttack; }
    CFlashingButton*     GetTargetButton() const { return m_pTarget; }
    CFlashingButton*     GetInventoryButton() const { return m_pInventory; }
    CFlashingButton*     GetFollowButton() const { return m_pFollow; }
    CFlashingButton*     GetCentreButton() const { return m_pCentre; }
    CFlashingButton*     GetPauseButton() const { return m_pPause; }
    CStatBarGauge*       GetManaGauge() const { return m_pManaGauge; }
    CStatBarGauge*       GetHitPointGauge() const { return m_pHitPointGauge; }
    CJStaticText*        GetManaNumber() const { return m_pManaNumber; }
    CJStaticText*        GetHitPointNumber() const { return m_pHitPointNumber; }
    CStatBarCrestWindow* GetCrestWindow() const { return m_pCrest; }
    CJWindow*            GetLeftWindow() const;
    // The seven quick item slots, 0 to 6; null past them.
    CQuickItemSlotButton* GetQuickSlot(std::size_t slot) const { return slot < 7 ? m_pQuickSlots[slot] : nullptr; }
    CJWindow*            GetRightWindow() const;
    // The targeting windows while targeting is open; null otherwise.
    CJWindow*            GetBodyPartWindow() const { return m_pBodyPartWindow; }
    CJWindow*            GetAccuracyWindow() const { return m_pAccuracyWindow; }

private:
    template <typename Button>
    Button* AddHudButton(Button* button, const char* caption, const char* pictureBase, char hotKey);
    void    CreateButtons();
    void    CreateVitals();
    void    CreateQuickSlots();
    void    OnTargetClicked();
    void    OnInventoryClicked();
    void    CloseTargetingWindows();
    void    ShowVitals();
    void    ShowModes();
    // The portrait when the crest has made room for it, else 0.
    std::uint32_t GetShownPortrait() const;

    CStatBarGauge*       m_pManaGauge = nullptr;        // a child
    CJStaticText*        m_pManaNumber = nullptr;       // a child
    CStatBarGauge*       m_pHitPointGauge = nullptr;    // a child
    CJStaticText*        m_pHitPointNumber = nullptr;   // a child
    CJStaticText*        m_pSpellHover = nullptr;       // a child
    CCharacterWindow*    m_pRightWindow = nullptr;      // owned; null when closed
    CFlashingButton*     m_pForceAttack = nullptr;      // children from here on
    CFlashingButton*     m_pPause = nullptr;
    CFlashingButton*     m_pQuickStatus = nullptr;
    CFlashingButton*     m_pCentre = nullptr;
    CFlashingButton*     m_pTarget = nullptr;
    CJWindow*            m_pBodyPartWindow = nullptr;   // owned; null when closed
    CJWindow*            m_pAccuracyWindow = nullptr;   // owned; null when closed
    CFlashingButton*     m_pInventory = nullptr;
    CHudSideWindow*      m_pLeftWindow = nullptr;       // owned; null when closed
    CFlashingButton*     m_pSneak = nullptr;
    CFlashingButton*     m_pFollow = nullptr;
    CJButton*            m_pMenu = nullptr;
    CJButton*            m_pQuickSave = nullptr;
    CJButton*            m_pQuickLoad = nullptr;
    CFlashingButton*     m_pSearch = nullptr;
    CFlashingButton*     m_pPickLock = nullptr;
    std::unique_ptr<CFrame> m_pSpellIcon;               // a 39 by 39 copy of the spell's picture
    std::uint32_t        m_nSpellPicture = 0xFFFFFFFFu;  // the picture the icon was made from
    CStatBarCrestWindow* m_pCrest = nullptr;            // a child
    std::uint32_t        m_nPortrait = 0;
    std::uint32_t        m_nDrawnPortrait = 0;          // the portrait shown at the last draw into the map frame
    bool                 m_bBackgroundDrawn = false;    // false until then, and again while the bar is hidden
    CHudBackBufferPicture m_LowerRows;                  // what the bar put into the map's back buffer
    CQuickItemSlotButton* m_pQuickSlots[7] = {};        // children
};
