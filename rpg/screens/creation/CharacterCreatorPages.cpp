/*
 * Builds each creator page from its panels at fixed places. The order of the Add calls is also the
 * order in which a page validates, loads and refreshes its panels.
 */
#include "rpg/screens/creation/CharacterCreatorPages.h"

#include "rpg/screens/creation/RaceAndAppearancePanels.h"
#include "rpg/screens/creation/TraitSpiritTagPanels.h"

namespace {

// Each panel is made under the page, which gives it the page's skin.
template <typename Panel>
void Add(CCharacterCreatorPage& page, CAICharacterProfile* profile, std::int32_t x, std::int32_t y)
{
    // The panel must be a child of the page before AddPanel, which only moves it and puts it in
    // the call list.
    auto* panel = new Panel(&page, profile);
    page.AddChildAtBack(panel, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    page.AddPanel(panel, x, y);
}

}  // namespace

CCharacterCreatorPage* MakeCharacterCreatorPage(std::uint32_t index, CJWindow* parent, CAICharacterProfile* profile)
{
    auto* page = new CCharacterCreatorPage(parent, profile);
    page->SetSize(533, 454);
    switch (index) {
    case 0:
        Add<CPregeneratedCharacterPanel>(*page, profile, 10, 67);
        Add<CCreationPreviewPanel>(*page, profile, 271, 67);
        break;
    case 1:
        Add<CRaceAttributePanel>(*page, profile, 13, 67);
        Add<CAppearancePanel>(*page, profile, 271, 67);
        // The appearance panel above starts at 67 and is 318 high, so this one begins right below
        // it at 385.
        Add<CRacialTraitPanel>(*page, profile, 271, 385);
        break;
    case 2:
        Add<CTraitPanel>(*page, profile, 10, 67);
        Add<CSpiritPanel>(*page, profile, 207, 67);
        Add<CTagSkillPanel>(*page, profile, 337, 67);
        break;
    default: break;
    }
    return page;
}

// Looks at the page's direct children only. The pages made for index 1 and 2 have no such panel
// and give null.
CPregeneratedCharacterPanel* FindCharacterPanel(CCharacterCreatorPage& page)
{
    for (CJWindow* child = page.GetFirstChild(); child; child = child->GetNextSibling())
        if (auto* panel = dynamic_cast<CPregeneratedCharacterPanel*>(child)) return panel;
    return nullptr;
}
