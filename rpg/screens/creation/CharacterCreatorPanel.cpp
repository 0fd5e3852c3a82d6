/*
 * Passes each operation on a page to its panels in the order they were added, and builds the hover
 * text of an attribute.
 */
#include "rpg/screens/creation/CharacterCreatorPanel.h"

#include "rpg/rules/attributes/CharacterAttribute.h"

// The list is separate from the window's children and is not checked for duplicates: a panel added
// twice would be called twice.
void CCharacterCreatorPage::AddPanel(CCharacterCreatorPanel* panel, std::int32_t x, std::int32_t y)
{
    panel->MoveTo(x, y);
    m_panels.push_back(panel);
}

bool CCharacterCreatorPage::Validate(CStr& error)
{
    for (CCharacterCreatorPanel* panel : m_panels)
        if (!panel->Validate(error)) return false;
    return true;
}

void CCharacterCreatorPage::LoadFromProfile()
{
    for (CCharacterCreatorPanel* panel : m_panels) panel->LoadFromProfile();
}

void CCharacterCreatorPage::Refresh()
{
    for (CCharacterCreatorPanel* panel : m_panels) panel->Refresh();
}

// The page's own pointer and those of its panels change together, so none keeps the character that
// was replaced.
void CCharacterCreatorPage::SetProfile(CAICharacterProfile* profile)
{
    CCharacterCreatorPanel::SetProfile(profile);
    for (CCharacterCreatorPanel* panel : m_panels) panel->SetProfile(profile);
}

CStr AttributeHoverText(const CCharacterAttribute& attribute)
{
    CStr hover(attribute.GetLongName());
    hover.Append(": ");
    hover.Append(attribute.GetDescriptionText());
    return hover;
}
