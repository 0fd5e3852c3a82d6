/*
 * Offers the racial traits of the profile's race in a drop-down and keeps the profile's choice in
 * line with it. A change in the drop-down goes through NotifyParent to SelectRow, which updates
 * the profile and asks the creator window to refresh. Refresh then rebuilds the rows, drops a
 * choice that no longer fits and works out which row to show. The profile holds only valid picks,
 * while m_nChosenRow also remembers an incompatible row, which Validate needs to choose its
 * message.
 */
#include "rpg/screens/creation/RaceAndAppearancePanels.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/character/Race.h"
#include "rpg/screens/creation/CharacterCreatorUiOptions.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/lists/DropDownList.h"
#include "rpg/windows/lists/ListBox.h"

namespace {

const CLocalizedCaption s_SelectRacialTrait("Select Your Racial Trait:");
const CLocalizedCaption s_SelectRacialTraitRow("-Select Your Racial Trait-");
const CLocalizedCaption s_NoRacialTrait("No Racial Trait");
const CLocalizedCaption s_MustSelectRacialTrait("You must select a racial trait before you can continue.");
const CLocalizedCaption s_MustSelectCompatible("You must select a compatible racial trait before you can continue.");

// The race's number of racial traits; 0 without a race.
std::int32_t RacialTraitCount(const CAICharacterProfile& profile)
{
    const CRace* race = profile.GetRaceIndex() != 0 ? profile.GetRace() : nullptr;
    return race ? race->GetNumberOfRacialTraits() : 0;
}

}  // namespace

CStr JoinTraitHoverText(const CStr& description, const CStr& restrictions)
{
    CStr text(description);
    // The two spaces go in only between two non-empty parts: "A" and "B" give "A  B", while an
    // empty description gives just "B". CTraitPanel uses this function for its rows too.
    if (!description.IsEmpty() && !restrictions.IsEmpty()) text.Append("  ");
    text.Append(restrictions);
    return text;
}

CRacialTraitPanel::CRacialTraitPanel(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    SetSize(260, 66);
    SetMargin(0);
    m_pHeader = new CJStaticText(this, s_SelectRacialTrait.GetCString());
    m_pHeader->SetAlignment(1);
    m_pHeader->SetHoverText(GetCharacterCreatorUiOptions().GetRacialTraitHoverText().GetCString(), true, false);
    AddChildAtBack(m_pHeader, 1, nullptr, 0, 0, kPlaceNoGrow);
    m_pHeader->CentreHorizontally();
    // Gives the drop-down a row 0 to start on; Fill replaces it later.
    m_Offered.Add(s_NoRacialTrait.GetCString(), 0);
    // The drop-down works from m_Offered by pointer, so a change to the array has to be followed
    // by Reload, as Fill does.
    m_pDropDown = new CJDropDownList(this, &m_Offered, 0, nullptr);
    AddChildAtBack(m_pDropDown, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pDropDown->SetRectXYWH(11, 35, 236, m_pDropDown->GetHeight());
}

void CRacialTraitPanel::Fill()
{
    CAICharacterProfile* profile = GetProfile();
    const std::int32_t count = RacialTraitCount(*profile);
    m_pHeader->SetCaption(count > 0 ? s_SelectRacialTrait.GetCString() : s_NoRacialTrait.GetCString());
    m_pHeader->CentreHorizontally();
    m_Offered.UnloadAll();
    if (count > 0) {
        // The prompt takes row 0, so real traits start at row 1. Its value of 0 is no trait index,
        // which is why other methods test the row number and not the value.
        m_Offered.Add(s_SelectRacialTraitRow.GetCString(), 0);
        CNamedResourceList<CCharacterTrait>& traits = GetCharacterTraitList();
        for (std::uint32_t i = 0; i < traits.GetCount(); ++i) {
            const CCharacterTrait* trait = traits.GetAt(i);
            if (!trait || trait->GetRace() != profile->GetRaceIndex()) continue;
            // The row's value is the trait's index in the full trait list, which is what the
            // profile stores.
            const std::uint32_t row = m_Offered.Add(trait->GetDisplayName(), i);
            m_Offered.SetItemDescription(row, JoinTraitHoverText(trait->GetDescriptionText(), trait->GetRestrictions()));
            // Traits whose requirements are not met are greyed, not left out, so their hover text
            // can still show the restrictions.
            m_Offered.SetItemEnabled(row, profile->MeetsRequirements(trait->GetRequirements(), trait->GetRequirementCount()));
        }
    }
    // True only when the race grants no racial trait, or there is no race; otherwise the prompt
    // row is already there.
    if (m_Offered.GetCount() == 0) m_Offered.Add(s_NoRacialTrait.GetCString(), 0);
    m_pDropDown->Reload();
}

void CRacialTraitPanel::Refresh()
{
    CAICharacterProfile* profile = GetProfile();
    Fill();
    const TProfileArray<std::uint32_t>& chosen = profile->GetSelectedRacialTraits();
    if (chosen.GetCount() != 0) {
        const CCharacterTrait* trait = GetCharacterTraitList().GetAt(chosen[0]);
        if (!trait || trait->GetRace() != profile->GetRaceIndex() ||
            !profile->MeetsRequirements(trait->GetRequirements(), trait->GetRequirementCount())) {
            // Clearing comes before the refresh: if that leads back into this method, no choice is
            // left and this branch is not taken again. A new race or a changed attribute can bring
            // it about.
            profile->ClearTraits(true);
            if (CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen()) creator->RefreshAll();
            return;
        }
    }
    // The chosen trait's row; a greyed row the player picked stays shown, so that "Next" can say
    // why it is refused.
    const bool keepGreyed = m_nChosenRow > 0 && static_cast<std::uint32_t>(m_nChosenRow) < m_Offered.GetCount() &&
                            !IsRowEnabled(static_cast<std::uint32_t>(m_nChosenRow));
    // If the player picks greyed row 3, it stays shown while it is greyed. Once its requirements
    // are met the selection falls back to the prompt, because the trait was never added to the
    // profile.
    if (!keepGreyed) m_nChosenRow = 0;
    // A trait held by the profile overrides a remembered row. The search starts at 1 to pass over
    // the prompt.
    if (chosen.GetCount() != 0)
        for (std::uint32_t i = 1; i < m_Offered.GetCount(); ++i)
            if (m_Offered.GetValue(i) == chosen[0]) m_nChosenRow = static_cast<std::int32_t>(i);
    m_pDropDown->SelectId(m_nChosenRow, true);
}

void CRacialTraitPanel::SelectRow(std::int32_t row)
{
    CAICharacterProfile* profile = GetProfile();
    // The old trait goes first, so picking the prompt or a greyed row leaves the profile with no
    // racial trait.
    profile->ClearTraits(true);
    if (row > 0 && IsRowEnabled(static_cast<std::uint32_t>(row)))
        profile->AddTrait(m_Offered.GetValue(static_cast<std::uint32_t>(row)), true);
    // Must be stored before RefreshAll, because Refresh reads it to decide whether a greyed row
    // stays shown.
    m_nChosenRow = row;
    if (CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen()) creator->RefreshAll();
}

void CRacialTraitPanel::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender != m_pDropDown) {
        CCharacterCreatorPanel::NotifyParent(sender, code);
        return;
    }
    if (code == kNotifyChanged) SelectRow(m_pDropDown->GetSelectedId());
}

bool CRacialTraitPanel::Validate(CStr& error)
{
    // A race without racial traits has nothing to choose, so the page may be left.
    if (RacialTraitCount(*GetProfile()) == 0) return true;
    const std::int32_t row = m_nChosenRow;
    if (row <= 0) {
        error = s_MustSelectRacialTrait.GetCString();
        return false;
    }
    // The row is above 0 here, so the cast is sound. A greyed row was never added to the profile
    // and gets its own message.
    if (!IsRowEnabled(static_cast<std::uint32_t>(row))) {
        error = s_MustSelectCompatible.GetCString();
        return false;
    }
    return true;
}
