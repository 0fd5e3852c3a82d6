#pragma once
// CCharacterCreatorWindow: the 800 x 600 window in which the player makes the character he will
// play. It takes the place of its opener (CJWindow::ReplaceWith) and offers, on page 1, a
// ready-made character, a character file to import, or "Custom", which leads to the race and
// appearance page and to the traits page. The forward button validates every page up to the
// current one and shows the first failing panel's message in the "Incomplete Character" box.
//
// On acceptance the destructor writes the character to "Characters/Last Character.RPG" (a
// failed write is ignored), hands the working character to the game session as the next
// character, and then either invokes the finish callback (the opener comes back) or starts a
// new game (the opener is deleted). On a cancel nothing is written and the opener comes back.
// While the creator is open the 3D characters are drawn at the creation scale 2.25 and every
// hover text goes to the description box.
//
// Contract: at most one creator exists (GetOpen names it); it owns the working character until
// it hands it over, and the finish callback. Main thread only.

#include "rpg/windows/frames/ReplacingWindow.h"

#include <memory>

class CAICharacterProfile;
class CCharacterCreatorPage;
class CCharacterCreatorPanel;
class CCharacterSheetPanel;
class CJButton;
class CCallback;
class CJScrollingStaticText;
class CJTabControl;

class CCharacterCreatorWindow : public CJReplacingWindow {
public:
    // parent: the temporary themed window of the opener, or null; finalText: the forward
    // button's caption on the first and last page (null: "Begin").
    CCharacterCreatorWindow(CJWindow* parent, const char* finalText);
    ~CCharacterCreatorWindow() override;

    // The open creator, or null.
    static CCharacterCreatorWindow* GetOpen();
    // Opens a creator in place of `opener` as the main menu's Start Game does: under the
    // temporary skin window "QURN Primary Skin Theme", with "Begin", starting a game on accept.
    static CCharacterCreatorWindow* OpenInPlaceOf(CJWindow& opener);

    // Takes ownership; a callback set before is deleted.
    void SetFinishCallback(CCallback* callback);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool HotKey(std::uint32_t code) override;
    std::int32_t GetTopInset() const override { return 0; }

    // ---- what the panels call ----
    CAICharacterProfile* GetWorkingCharacter() const { return m_pWorkingCharacter.get(); }
    // Replaces the working character (the old one is deleted) and gives it to every panel.
    void SetWorkingCharacter(std::unique_ptr<CAICharacterProfile> profile);
    // Resets the working character to its class defaults.
    void ResetWorkingCharacter();
    bool WasProfileLoaded() const { return m_bProfileWasLoaded; }
    void SetProfileWasLoaded(bool loaded) { m_bProfileWasLoaded = loaded; }
    // InitializeStats(false) unless the profile was loaded, then Refresh on pages and sheet.
    void RefreshAll();
    // LoadFromProfile on pages and sheet, then as RefreshAll.
    void ReloadAll();
    // The forward button: the page-1 confirmation on page 1, else Advance.
    void Forward();
    // Takes the selected ready-made or imported character and accepts it.
    void ConfirmPageOne();
    // Validates the pages up to the current one, then shows the next page or accepts ("Custom"
    // on page 1 too).
    void Advance();
    void Back();
    // Marks the character accepted and closes the creator.
    void Accept();
    void Cancel();
    std::uint32_t GetCurrentPage() const;
    CJButton*     GetBackButton() const { return m_pBackButton; }
    CJButton*     GetForwardButton() const { return m_pForwardButton; }
    CCharacterCreatorPage* GetPage(std::uint32_t index) const { return m_pPages[index]; }
    CJScrollingStaticText* GetDescriptionBox() const { return m_pDescriptionBox; }
    CCharacterSheetPanel*  GetSheet() const { return m_pSheet; }

private:
    void UpdateButtonCaptions();
    void ShowIncomplete(const char* message);
    void ForEachPanel(void (CCharacterCreatorPanel::*operation)());

    bool                   m_bProfileWasLoaded = false;
    CCharacterCreatorPage* m_pPages[3] = {};              // children of the tab control
    CCharacterSheetPanel*  m_pSheet = nullptr;            // a child: the character sheet
    CJTabControl*          m_pTabs = nullptr;             // a child
    CJScrollingStaticText* m_pDescriptionBox = nullptr;   // a child
    CJButton*              m_pBackButton = nullptr;       // a child
    CJButton*              m_pForwardButton = nullptr;    // a child
    std::unique_ptr<CAICharacterProfile> m_pWorkingCharacter;
    bool                   m_bAccepted = false;
    float                  m_fSavedModelScale = 1.0f;
    std::unique_ptr<CCallback> m_pFinishCallback;
    CStr                   m_finalText;
};
