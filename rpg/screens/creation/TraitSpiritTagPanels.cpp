/*
 * Runs three choice panels of the character creator: optional traits, a spirit and tag skills. The
 * trait and tag panels share a base class that owns two lists with the buttons between them, and
 * supply the limit and what adding and removing do to the profile. A click changes the profile and
 * then asks the creator window to refresh; the lists are rebuilt from the profile, not edited in
 * place. The spirit panel uses latching buttons instead and writes its choice straight to the
 * profile. List rows carry indices into the full trait or skill list, so a selected row leads
 * directly to its entry.
 */
#include "rpg/screens/creation/TraitSpiritTagPanels.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/character/Race.h"
#include "rpg/rules/character/Spirit.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/creation/CharacterCreatorUiOptions.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/screens/creation/OffsetPictureButton.h"
#include "rpg/screens/creation/RaceAndAppearancePanels.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/LatchingPictureButton.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/windows/views/SequenceImageWindow.h"

#include <algorithm>
#include <cstdio>

namespace {

const CLocalizedCaption s_SelectTraits("Select Your Traits:\n(optional, up to 2)");
const CLocalizedCaption s_Add("\\/ Add");
const CLocalizedCaption s_Remove("Remove /\\");
const CLocalizedCaption s_SelectSpirit("Select Spirit");
const CLocalizedCaption s_MustSelectSpirit("You must select a spirit before you can continue.");
const CLocalizedCaption s_SelectTagSkills("Select Your Tag Skills:\n(choose three)");
// Filled in by CTagSkillPanel::Validate with one 32-bit integer, so it needs exactly one %d.
const CLocalizedCaption s_MustSelectTags("You must select %d tag skills before you can continue.");

constexpr std::int32_t kSpiritPanelX = 207, kSpiritPanelY = 67;
// Indexed by spirit - 1, so it needs a name for each spirit button; the cap of 4 in the
// CSpiritPanel constructor keeps the index at 2 or below.
const char* const kSpiritSlots[3] = {"Top Slot", "Mid Slot", "Bot Slot"};

void RefreshCreator()
{
    if (CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen()) creator->RefreshAll();
}

// A tag skill's row: "<parent's name>: <name>".
CStr TagSkillRowText(const CSkillDescription& skill)
{
    const CSkillDescription* parent = GetSkillDescriptionList().GetAt(skill.GetParentSkill());
    // Without a parent skill the text starts with the colon, as in ": name".
    CStr text(parent ? parent->GetDisplayName().GetText() : CStr());
    text.Append(": ");
    text.Append(skill.GetDisplayName().GetText());
    return text;
}

// A tag skill's row, its hover text the skill's text for this screen.
void AddTagSkillRow(CNamedValueArray& rows, const CSkillDescription& skill, std::uint32_t index)
{
    // Add returns the new row's number, which the description call needs. The row's value is the
    // skill's index, later handed to AddValue or RemoveValue.
    rows.SetItemDescription(rows.Add(TagSkillRowText(skill), index), skill.GetCreationDescription());
}

}  // namespace

// ---- the two lists ------------------------------------------------------------------------------

CChoiceListsPanel::CChoiceListsPanel(CJWindow* parent, CAICharacterProfile* profile, const char* header,
                                     const CStr& headerHover, std::int32_t width, std::int32_t listWidth)
    : CCharacterCreatorPanel(parent, profile)
{
    // Builds the controls only. UpdateButtons must not be called from here, because CanAdd is
    // still pure virtual while the base class is being constructed; the derived panels call it
    // when they fill their lists.
    SetSize(width, 384);
    m_pHeader = new CJStaticText(this, header);
    m_pHeader->SetAlignment(1);
    m_pHeader->SetHoverText(headerHover.GetCString(), true, false);
    AddChildAtBack(m_pHeader, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pHeader->SetY(-3);
    m_pHeader->CentreHorizontally();

    // Both list boxes work from this panel's own arrays by pointer, so Reload has to follow a
    // change to m_Available or m_Chosen.
    m_pAvailableList = new CJListBox(this, &m_Available, nullptr, 0, 0);
    m_pAvailableList->SetBevel(false);
    AddChildAtBack(m_pAvailableList, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pAvailableList->SetRectXYWH((width - listWidth) / 2, 39, listWidth, 213);

    m_pAdd = new CJButton(this, s_Add.GetCString());
    m_pRemove = new CJButton(this, s_Remove.GetCString());
    m_pAdd->SetClickHandler(new CJMemberClickHandler<CChoiceListsPanel>(*this, &CChoiceListsPanel::Add));
    m_pRemove->SetClickHandler(new CJMemberClickHandler<CChoiceListsPanel>(*this, &CChoiceListsPanel::Remove));
    m_pAdd->FitToCaption();
    m_pRemove->FitToCaption();
    AddChildAtBack(m_pAdd, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    AddChildAtBack(m_pRemove, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    // Both buttons take the wider one's width, measured after FitToCaption. In a panel 193 wide
    // with a wider button of 60, the pair needs 140 pixels, so they start at 26 and 106.
    const std::int32_t wider = std::max(m_pAdd->GetWidth(), m_pRemove->GetWidth());
    const std::int32_t left = (width - (2 * wider + 20)) / 2;
    m_pAdd->SetRectXYWH(left, 275, wider, m_pAdd->GetHeight());
    m_pRemove->SetRectXYWH(left + wider + 20, 275, wider, m_pRemove->GetHeight());

    m_pChosenList = new CJListBox(this, &m_Chosen, nullptr, 0, 0);
    m_pChosenList->SetBevel(false);
    AddChildAtBack(m_pChosenList, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pChosenList->SetRectXYWH((width - 171) / 2, 316, 171, 56);
}

std::int32_t CChoiceListsPanel::SelectedValue(const CJListBox& list, const CNamedValueArray& values) const
{
    // Gives -1 when nothing is selected, and also when the selected row lies past the end of the
    // array. Otherwise the result is a trait or skill index, not a row number.
    const std::int32_t row = list.GetSelectedId();
    return row >= 0 && static_cast<std::uint32_t>(row) < values.GetCount()
               ? static_cast<std::int32_t>(values.GetValue(static_cast<std::uint32_t>(row)))
               : -1;
}

void CChoiceListsPanel::UpdateButtons()
{
    const std::int32_t row = m_pAvailableList->GetSelectedId();
    // The row test comes first because the cast would turn -1 into a huge row number. Add needs a
    // selected row that is not greyed and room for one more choice.
    m_pAdd->SetEnabled(row >= 0 && CanAdd() && m_Available.IsItemEnabled(static_cast<std::uint32_t>(row)));
    m_pRemove->SetEnabled(m_pChosenList->GetSelectedId() >= 0);
}

void CChoiceListsPanel::Add()
{
    const std::int32_t row = m_pAvailableList->GetSelectedId();
    const std::int32_t value = SelectedValue(*m_pAvailableList, m_Available);
    // Repeats the conditions behind the Add button, because a click in the list gets here without
    // passing the button. A negative value is ruled out first, so the row is valid by the time it
    // is cast.
    if (value < 0 || !CanAdd() || !m_Available.IsItemEnabled(static_cast<std::uint32_t>(row))) return;
    AddValue(static_cast<std::uint32_t>(value));
    // The value is not moved between the lists here; the panel's refresh rebuilds both from the
    // changed profile.
    RefreshCreator();
}

void CChoiceListsPanel::Remove()
{
    const std::int32_t value = SelectedValue(*m_pChosenList, m_Chosen);
    if (value < 0) return;
    RemoveValue(static_cast<std::uint32_t>(value));
    RefreshCreator();
}

void CChoiceListsPanel::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // Notifications from other children belong to the base class.
    if (sender != m_pAvailableList && sender != m_pChosenList) {
        CCharacterCreatorPanel::NotifyParent(sender, code);
        return;
    }
    // A kNotifyClicked from a list acts like the button next to it: the upper list adds, the lower
    // one removes. A mere change of selection only updates the buttons.
    if (code == kNotifyClicked)
        (sender == m_pAvailableList) ? Add() : Remove();
    else if (code == kNotifyChanged)
        UpdateButtons();
}

// ---- traits -------------------------------------------------------------------------------------

CTraitPanel::CTraitPanel(CJWindow* parent, CAICharacterProfile* profile)
    : CChoiceListsPanel(parent, profile, s_SelectTraits.GetCString(), GetCharacterCreatorUiOptions().GetTraitHoverText(),
                        193, 171)
{
}

bool CTraitPanel::CanAdd() const
{
    // With a maximum of 2, a trait can be added while 0 or 1 are chosen; at 2 the player must
    // first remove one.
    return static_cast<std::int32_t>(GetProfile()->GetSelectedTraits().GetCount()) <
           GetCharacterCreatorUiOptions().GetMaximumTraits();
}

// The false flag selects the optional traits; CRacialTraitPanel passes true for the racial ones.
void CTraitPanel::AddValue(std::uint32_t trait) { GetProfile()->AddTrait(trait, false); }
void CTraitPanel::RemoveValue(std::uint32_t trait) { GetProfile()->RemoveTrait(trait, false); }

void CTraitPanel::Refresh()
{
    CAICharacterProfile* profile = GetProfile();
    CNamedResourceList<CCharacterTrait>& traits = GetCharacterTraitList();
    const TProfileArray<std::uint32_t>& chosen = profile->GetSelectedTraits();
    m_Available.UnloadAll();
    for (std::uint32_t i = 0; i < traits.GetCount(); ++i) {
        CCharacterTrait* trait = traits.GetAt(i);
        // A trait tied to a race is a racial one and belongs to the other panel. Traits already
        // chosen are left out as well, so that none appears in both lists.
        if (!trait || trait->GetRace() != 0 || std::find(chosen.begin(), chosen.end(), i) != chosen.end()) continue;
        const std::uint32_t row = m_Available.Add(trait->GetDisplayName(), i);
        m_Available.SetItemDescription(row, JoinTraitHoverText(trait->GetDescriptionText(), trait->GetRestrictions()));
        m_Available.SetItemEnabled(row, profile->MeetsRequirements(trait->GetRequirements(), trait->GetRequirementCount()));
    }
    // The latest choice first; the first that no longer meets its requirements is dropped, and
    // the refresh that follows rebuilds this list again.
    m_Chosen.UnloadAll();
    // The test reads i before the decrement, so the unsigned counter runs down to 0 and stops
    // there. Choices 4 and 9, added in that order, are listed as 9, 4.
    for (std::uint32_t i = chosen.GetCount(); i-- > 0;) {
        const std::uint32_t index = chosen[i];
        CCharacterTrait* trait = traits.GetAt(index);
        if (trait && profile->MeetsRequirements(trait->GetRequirements(), trait->GetRequirementCount())) {
            const std::uint32_t row = m_Chosen.Add(trait->GetDisplayName(), index);
            m_Chosen.SetItemDescription(row, JoinTraitHoverText(trait->GetDescriptionText(), trait->GetRestrictions()));
            continue;
        }
        // The removed trait was left out of m_Available above, so that list is out of date as well
        // and a full refresh is needed.
        profile->RemoveTrait(index, false);
        RefreshCreator();
        // The loop must end here: the removal has changed the chosen traits it walks through. One
        // pass drops at most one trait, and a second invalid one is found by the next refresh.
        return;
    }
    GetAvailableList()->Reload();
    GetChosenList()->Reload();
    UpdateButtons();
}

// ---- spirit -------------------------------------------------------------------------------------

CSpiritPanel::CSpiritPanel(CJWindow* parent, CAICharacterProfile* profile) : CCharacterCreatorPanel(parent, profile)
{
    SetSize(126, 384);
    m_pHeader = new CJStaticText(this, s_SelectSpirit.GetCString());
    m_pHeader->SetHoverText(GetCharacterCreatorUiOptions().GetSpiritHoverText().GetCString(), true, false);
    AddChildAtBack(m_pHeader, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pHeader->SetY(-3);
    m_pHeader->CentreHorizontally();

    CNamedResourceList<CSpirit>& spirits = GetSpiritList();
    // Spirits start at entry 1, since 0 means that none is chosen. With the cap of 4, the loop
    // covers entries 1 to 3 at most; a list of two entries gives one button.
    const std::uint32_t count = std::min<std::uint32_t>(spirits.GetCount(), 4);
    for (std::uint32_t spirit = 1; spirit < count; ++spirit) {
        const CSpirit* entry = spirits.GetAt(spirit);
        auto* button = new CJLatchingPictureButton(this, "", m_Buttons.empty() ? nullptr : m_Buttons.front());
        // An empty entry loses only its hover text. It still gets a button, because
        // LoadFromProfile relies on button k standing for spirit k + 1.
        if (entry) button->SetHoverText(entry->GetDescriptionText().GetCString(), true);
        SetUpOffsetPictureButton(this, button, "", kSpiritSlots[spirit - 1], kSpiritPanelX, kSpiritPanelY);
        button->SetClickHandler(
            new CJMemberClickHandlerWithArg<CSpiritPanel, std::uint32_t>(*this, spirit, &CSpiritPanel::ChooseSpirit));
        m_Buttons.push_back(button);

        CStr sequence("Interface/Character Creation Screens/Spirit images/");
        sequence.Append(GetFileNamePart(spirits.GetItemName(spirit)));
        auto* image = new CSequenceImageWindow(this, GetSequenceList(), CSequenceList::GetPreviewFactory(),
                                               sequence.GetCString(), nullptr);
        AddChildAtBack(image, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        const RECT& slot = button->GetRect();
        // Centres the image on its button, so the button must have its final place first. For a
        // button from x 10 to 110 and an image 60 wide, the left edge is (120 - 60) / 2 = 30.
        image->MoveTo((slot.left + slot.right - image->GetWidth()) / 2, (slot.top + slot.bottom - image->GetHeight()) / 2);
    }
}

void CSpiritPanel::ChooseSpirit(std::uint32_t spirit)
{
    // The choice is stored even when no creator window is open; only the steps below depend on the
    // window.
    SetCharacterSpirit(*GetProfile(), spirit);
    CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen();
    // Stats are set up again only for a new character, after the spirit is stored. A loaded
    // profile keeps its stats, and no refresh is requested for it.
    if (creator && !creator->WasProfileLoaded()) {
        GetProfile()->InitializeStats(false);
        creator->RefreshAll();
    }
}

void CSpiritPanel::LoadFromProfile()
{
    const std::uint32_t spirit = GetCharacterSpirit(*GetProfile());
    // Spirit 2 checks button 1 and unchecks the rest; spirit 0 leaves them all unchecked.
    for (std::uint32_t k = 0; k < m_Buttons.size(); ++k) m_Buttons[k]->SetChecked(spirit == k + 1 ? 1 : 0);
}

bool CSpiritPanel::Validate(CStr& error)
{
    if (GetCharacterSpirit(*GetProfile()) != 0) return true;
    error = s_MustSelectSpirit.GetCString();
    if (!m_Buttons.empty()) BringChildToFront(m_Buttons.front());
    return false;
}

// ---- tag skills ---------------------------------------------------------------------------------

CTagSkillPanel::CTagSkillPanel(CJWindow* parent, CAICharacterProfile* profile)
    : CChoiceListsPanel(parent, profile, s_SelectTagSkills.GetCString(),
                        GetCharacterCreatorUiOptions().GetTagSkillHoverText(), 194, 174)
{
}

std::int32_t CTagSkillPanel::WantedTags() const
{
    const CRace* race = GetProfile()->GetRaceIndex() != 0 ? GetProfile()->GetRace() : nullptr;
    return race ? race->GetNumberOfTaggedSkills() : 2;
}

bool CTagSkillPanel::CanAdd() const
{
    // Also serves Validate, where room for another skill means that the choice is incomplete.
    return static_cast<std::int32_t>(GetProfile()->GetTagSkills().GetCount()) < WantedTags();
}

void CTagSkillPanel::AddValue(std::uint32_t skill) { GetProfile()->AddTagSkill(skill); }
void CTagSkillPanel::RemoveValue(std::uint32_t skill) { GetProfile()->RemoveTagSkill(skill); }

void CTagSkillPanel::LoadFromProfile()
{
    CAICharacterProfile* profile = GetProfile();
    // Too many tags, as after a change to a race that grants fewer, drop the whole choice and not
    // just the surplus: 4 chosen with 3 wanted leaves none. This must come before the lists are
    // filled from the profile.
    if (static_cast<std::int32_t>(profile->GetTagSkills().GetCount()) > WantedTags()) profile->ClearTagSkills();
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    m_Available.UnloadAll();
    for (std::uint32_t i = 0; i < skills.GetCount(); ++i) {
        const CSkillDescription* skill = skills.GetAt(i);
        if (skill && skill->CanBeTagSkill() && !profile->IsTagSkill(i)) AddTagSkillRow(m_Available, *skill, i);
    }
    m_Chosen.UnloadAll();
    // Chosen skills keep the profile's order. An index without a skill gets no row, though it
    // still counts in CanAdd.
    for (std::uint32_t index : profile->GetTagSkills())
        if (const CSkillDescription* skill = skills.GetAt(index)) AddTagSkillRow(m_Chosen, *skill, index);
    GetAvailableList()->Reload();
    GetChosenList()->Reload();
    UpdateButtons();
    // The lower list is sized to the number of tags wanted, but to one row at least, even when the
    // race grants none.
    GetChosenList()->SetVisibleRows(static_cast<std::uint32_t>(std::max(WantedTags(), 1)));
}

bool CTagSkillPanel::Validate(CStr& error)
{
    if (!CanAdd()) return true;
    char text[160];
    // The message gives the full number wanted, not the number still missing: with 1 of 3 chosen
    // it says 3.
    std::snprintf(text, sizeof text, s_MustSelectTags.GetCString(), WantedTags());
    error = text;
    return false;
}
