#pragma once
// CCharacterSheetPanel: the character creator's right-hand panel, which shows the working
// character as it grows, on four pages behind picture tabs: a summary (race, racial traits,
// level, experience, spirit, tag skills, traits, perks), the attribute values, the damage
// readout and the skills. Its Refresh refreshes every page; it validates and loads nothing of
// its own. The tab pictures are drawn in the creator's coordinates, where the panel stands at
// (536, 67). Main thread only.

#include "rpg/screens/creation/CharacterCreatorPanel.h"

#include <cstdint>

class CJLatchingPictureButton;
class CJTabControl;

class CCharacterSheetPanel : public CCharacterCreatorPanel {
public:
    CCharacterSheetPanel(CJWindow* parent, CAICharacterProfile* profile);

    void Refresh() override;
    void SetProfile(CAICharacterProfile* profile) override;

    // A tab of the picture pair "<pictureBase> Pressed"/" Hover", in the group of the tabs made
    // before, that shows the page.
    void AddTabButton(const char* caption, const char* pictureBase, std::uint32_t page);

    CJTabControl*          GetTabs() const { return m_pTabs; }
    CCharacterCreatorPanel* GetPage(std::uint32_t index) const { return index < 4 ? m_pPages[index] : nullptr; }

private:
    void SelectPage(std::uint32_t page);

    CJTabControl*            m_pTabs = nullptr;          // a child
    CJLatchingPictureButton* m_pLastTab = nullptr;       // a child: the group of the next tab
    CCharacterCreatorPanel*  m_pPages[4] = {};           // children of the tab control
};
