#pragma once
// CCharacterWindow: the HUD's right-hand side window, the character sheet of the local player in
// four pages that the button bar's page buttons switch (the tab row is hidden): the attributes,
// the quest log, the perks and the skills. The window keeps the page last shown for its next
// opening in the same run, refreshes the attributes, perks and skills pages twice a second from
// the local sheet, and draws the shown page's caption as its title. Its close button and Escape
// close it; its end tells the stat bar (CHudSideWindow).
//
// Pictures the data lacks leave the close button showing its caption and draw nothing in their
// place. Main thread only.

#include "rpg/screens/hud/HudSideWindow.h"

#include <cstdint>

class CCharacterAttributesPage;
class CCharacterPerksWindow;
class CCharacterSkillsWindow;
class CJButton;
class CJTabControl;
class CQuestLogWindow;

class CCharacterWindow : public CHudSideWindow {
public:
    static constexpr std::int32_t kAttributesPage = 0;
    static constexpr std::int32_t kQuestLogPage = 1;
    static constexpr std::int32_t kPerksPage = 2;
    static constexpr std::int32_t kSkillsPage = 3;
    static constexpr float        kRefreshSeconds = 0.5f;

    explicit CCharacterWindow(CJWindow* parent);
    ~CCharacterWindow() override;

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool Key(std::uint32_t code) override;

    std::int32_t GetSelectedPage() const;
    // Pages past the four are ignored.
    void         SelectPage(std::int32_t page);

    CCharacterAttributesPage* GetAttributesPage() const { return m_pAttributes; }
    CQuestLogWindow*          GetQuestLog() const { return m_pQuestLog; }
    CCharacterPerksWindow*    GetPerksPage() const { return m_pPerks; }
    CCharacterSkillsWindow*   GetSkillsPage() const { return m_pSkills; }

private:
    void SetupImageButton();
    void RefreshPages();

    CJButton*                 m_pClose = nullptr;  // children from here on
    CJTabControl*             m_pTabs = nullptr;
    CCharacterAttributesPage* m_pAttributes = nullptr;  // pages of the tab control
    CQuestLogWindow*          m_pQuestLog = nullptr;
    CCharacterPerksWindow*    m_pPerks = nullptr;
    CCharacterSkillsWindow*   m_pSkills = nullptr;
    float                     m_fRefreshCountdown = kRefreshSeconds;
};
