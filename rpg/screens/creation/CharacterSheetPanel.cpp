/*
 * Builds four pages inside one tab control and switches between them with latching picture buttons
 * in place of the control's own tabs, which are hidden. A click runs from the button's handler
 * through SelectPage to the tab control. Refresh and SetProfile go to all four pages, including
 * those not in view, so a page is already up to date when its tab is chosen.
 */
#include "rpg/screens/creation/CharacterSheetPanel.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/creation/CharacterSheetPages.h"
#include "rpg/screens/creation/DamageReadoutPanel.h"
#include "rpg/screens/creation/OffsetPictureButton.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/LatchingPictureButton.h"
#include "rpg/windows/controls/TabControl.h"

namespace {

const CLocalizedCaption s_Character("Character");
const CLocalizedCaption s_Attributes("Attributes");
const CLocalizedCaption s_Damage("Damage");
const CLocalizedCaption s_Skills("Skills");

// Where the creator places the panel: the tab pictures are drawn in the creator's coordinates.
constexpr std::int32_t kPanelX = 536, kPanelY = 67;

}  // namespace

CCharacterSheetPanel::CCharacterSheetPanel(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    SetMargin(0);
    m_pTabs = new CJTabControl(this);
    m_pTabs->SetShowTabs(false);
    // The order here is the page number used by AddTabButton below and by GetPage, so change them
    // together.
    m_pPages[0] = new CCharacterSheetSummaryPage(m_pTabs, profile);
    m_pPages[1] = new CCharacterSheetAttributesPage(m_pTabs, profile);
    m_pPages[2] = new CDamageReadoutPanel(m_pTabs, profile);
    m_pPages[3] = new CCharacterSheetSkillsPage(m_pTabs, profile);
    for (CCharacterCreatorPanel* page : m_pPages) m_pTabs->AddPage(page);
    m_pTabs->SelectTab(0);
    m_pTabs->SetSize(236, 334);
    AddChildAtBack(m_pTabs, 0, nullptr, 0, 0, kPlacePixels);
    m_pTabs->MoveTo(8, 36);
    // Runs after MoveTo, so the control is measured at its final place.
    GrowToFit(m_pTabs, 0);

    AddTabButton(s_Character.GetCString(), "Character Tab", 0);
    AddTabButton(s_Attributes.GetCString(), "Attributes Tab", 1);
    AddTabButton(s_Damage.GetCString(), "Damage Tab", 2);
    AddTabButton(s_Skills.GetCString(), "Skills Tab", 3);
}

void CCharacterSheetPanel::AddTabButton(const char* caption, const char* pictureBase, std::uint32_t page)
{
    // For the first tab m_pLastTab is still null, which starts the group; later tabs join it
    // through their predecessor.
    auto* tab = new CJLatchingPictureButton(this, "", m_pLastTab);
    SetUpOffsetPictureButton(this, tab, caption, pictureBase, kPanelX, kPanelY);
    // Matches the SelectTab(0) in the constructor, so the pressed tab and the page shown agree
    // from the start.
    if (page == 0) tab->SetChecked(1);
    tab->SetClickHandler(
        new CJMemberClickHandlerWithArg<CCharacterSheetPanel, std::uint32_t>(*this, page, &CCharacterSheetPanel::SelectPage));
    m_pLastTab = tab;
}

void CCharacterSheetPanel::SelectPage(std::uint32_t page) { m_pTabs->SelectTab(page); }

void CCharacterSheetPanel::Refresh()
{
    for (CCharacterCreatorPanel* page : m_pPages) page->Refresh();
}

void CCharacterSheetPanel::SetProfile(CAICharacterProfile* profile)
{
    CCharacterCreatorPanel::SetProfile(profile);
    // The pages were given their own profile pointer when made, so the base call alone would leave
    // them on the old character.
    for (CCharacterCreatorPanel* page : m_pPages) page->SetProfile(profile);
}
