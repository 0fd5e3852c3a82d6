/*
 * Builds the creator panel where the player picks a race and shares out attribute points, working
 * directly on the character profile. Button clicks arrive through click handlers at ChooseRace or
 * Step, which write to the profile and then call UpdateRows to recompute the points left and set
 * the bars, buttons and header again. Validate reads what those calls leave behind: the points
 * count and the race-chosen flag. Both click paths do nothing unless a creator window is open,
 * because it is through that window that the other panels are brought up to date. Race index 0 is
 * read as "no race yet".
 */
#include "rpg/screens/creation/RaceAndAppearancePanels.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/character/Race.h"
#include "rpg/screens/creation/CharacterCreatorUiOptions.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const CLocalizedCaption s_SelectRace("Select Your Race");
// Both header captions go through Format with one 32-bit integer, so each needs exactly one %d and
// no other conversion.
const CLocalizedCaption s_PointsLeft("Attributes: %d Points Left");
const CLocalizedCaption s_PointLeft("Attributes: %d Point Left");
const CLocalizedCaption s_MustSelectRace("You must select a race before you can continue.");
const CLocalizedCaption s_MustSpendPoints("You must spend all your remaining attribute points before you can continue.");
const CLocalizedCaption s_IncompleteCharacter("Incomplete Character");

// Upper end of the bar's scale, used for the progress range as well as for the limit marks, so
// that both are measured on one scale.
constexpr float kBarMaximum = 14.0f;

// Gives null when no creator window is open, so callers test the result before they change the
// profile.
CCharacterCreatorWindow* Creator() { return CCharacterCreatorWindow::GetOpen(); }

CStr Format(const char* format, std::int32_t value)
{
    char text[128];
    // A caption longer than 127 characters is cut short here, since snprintf never writes past the
    // given size.
    std::snprintf(text, sizeof text, format, value);
    return CStr(text);
}

// Lays out the windows as one row centred in the parent, `gap` pixels apart, each keeping its top.
void CentreRow(CJWindow& parent, const std::vector<CJWindow*>& row, std::int32_t gap)
{
    std::int32_t total = 0;
    for (CJWindow* window : row) total += window->GetWidth();
    total += gap * static_cast<std::int32_t>(row.size() - 1);
    // In a parent 254 wide, two windows of 80 with a gap of 20 need 180 pixels, so they start at
    // 37 and 137. A lone window adds no gap and starts at 87.
    std::int32_t x = (parent.GetWidth() - total) / 2;
    for (CJWindow* window : row) {
        window->SetX(x);
        x += window->GetWidth() + gap;
    }
}

}  // namespace

CAttributeBar::CAttributeBar(CJWindow* parent) : CJProgressBar(parent, 0.0f, kBarMaximum) { SetLabelFormat("%d"); }

void CAttributeBar::Draw(COffsetClippedProxyFrame& frame)
{
    const std::int32_t unit = GetFontUnit();
    const std::int32_t w = GetWidth(), h = GetHeight();
    const CColor& line = GetColour(kColour1);
    // One pass marks the attribute's lower limit, the other its upper limit.
    for (float value : {m_fMinimum, m_fMaximum}) {
        const float fraction = (value - 0.0f) / (kBarMaximum - 0.0f);
        // The scale spans the width less one pixel at either side. At a width of 120, a limit of 1
        // comes to 8.43, rounded to 8, so x is 9; a limit of 10 comes to 84.29, so x is 85.
        const std::int32_t x = 1 + static_cast<std::int32_t>(std::lround(fraction * static_cast<float>(w - 2)));
        // Two short ticks, near the top and bottom edges. With a font unit of 2 and a height of 20
        // they run from y 3 to 5 and from 15 to 17.
        frame.DrawLine(x, 2 * unit - 1, x, 2 * unit + 1, &line);
        frame.DrawLine(x, h - 2 * unit - 1, x, h - 2 * unit + 1, &line);
    }
    // The base class paints last, so anything it draws at a mark's position covers the mark.
    CJProgressBar::Draw(frame);
}

CRaceAttributePanel::CRaceAttributePanel(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    SetSize(254, 412);
    SetMargin(0);
    SetSpacing(10);
    const CCharacterCreatorUiOptions& options = GetCharacterCreatorUiOptions();
    m_pRaceLabel = new CJStaticText(this, s_SelectRace.GetCString());
    m_pRaceLabel->SetHoverText(options.GetRaceHoverText().GetCString(), true, false);
    AddChildAtBack(m_pRaceLabel, 1, nullptr, 0, 0, kPlaceNoGrow);
    m_pRaceLabel->CentreHorizontally();

    // Two race buttons a row, as wide as the widest, each row centred, 20 pixels apart.
    CNamedResourceList<CRace>& races = GetRaceList();
    // The first button gets a null leader and the later ones get that first button, which ties
    // them into one radio group.
    CJRadioButton* leader = nullptr;
    std::int32_t widest = 0;
    for (std::uint32_t i = 0; i < races.GetCount(); ++i) {
        const CRace* race = races.GetAt(i);
        // Skipped races get no button, so a button's position can differ from its race's index.
        // The handler is therefore given the list index i, and m_RaceOfButton records it in step
        // with m_RaceButtons.
        if (!race || !race->CanBeSelectedByPlayer()) continue;
        auto* button = new CJRadioButton(this, race->GetDisplayName().GetText().GetCString(), leader);
        if (!leader) leader = button;
        button->SetHoverText(race->GetDescriptionText().GetCString(), true);
        button->FitToCaption();
        button->SetClickHandler(new CJMemberClickHandlerWithArg<CRaceAttributePanel, std::uint32_t>(
            *this, i, &CRaceAttributePanel::ChooseRace));
        AddChildAtBack(button, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        widest = std::max(widest, button->GetWidth());
        m_RaceButtons.push_back(button);
        m_RaceOfButton.push_back(i);
    }
    const std::int32_t unit = GetFontUnit();
    std::int32_t top = 26;
    // Placing waits for a second loop because the common width is known only after every button
    // has been fitted to its caption. An odd number of buttons leaves a last row of one.
    for (std::size_t first = 0; first < m_RaceButtons.size(); first += 2) {
        std::vector<CJWindow*> row;
        for (std::size_t i = first; i < std::min(first + 2, m_RaceButtons.size()); ++i) {
            // The x of 56 is provisional: CentreRow sets the final one. Top, width and height stay
            // as given here.
            m_RaceButtons[i]->SetRectXYWH(56, top, widest, m_RaceButtons[i]->GetHeight());
            row.push_back(m_RaceButtons[i]);
        }
        CentreRow(*this, row, 20);
        top += row.front()->GetHeight() + 7 * unit;
    }

    // The 0 is a placeholder; UpdateRows at the end of the constructor puts in the real count and
    // centres the header again.
    m_pHeader = new CJStaticText(this, Format(s_PointsLeft.GetCString(), 0).GetCString());
    m_pHeader->SetHoverText(options.GetAttributesHoverText().GetCString(), true, false);
    AddChildAtBack(m_pHeader, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pHeader->SetY(96);
    m_pHeader->CentreHorizontally();

    CNamedResourceList<CCharacterAttribute>& attributes = GetCharacterAttributeList();
    // Rows hang from one another: the first label is placed against the header, later ones against
    // the minus button of the row before. Moving one row therefore shifts those after it.
    CJWindow* above = m_pHeader;
    for (std::uint32_t index : GetCharacterAttributeDisplayOrder()) {
        const CCharacterAttribute* attribute = attributes.GetAt(index);
        if (!attribute) continue;
        const CStr hover = AttributeHoverText(*attribute);
        SRow row;
        row.attribute = index;
        row.label = new CJStaticText(this, attribute->GetLongName().GetCString());
        row.label->SetHoverText(hover.GetCString(), true, false);
        AddChildAtBack(row.label, 11, above, 0, above == m_pHeader ? -4 : 1, kPlaceNoGrow);
        row.minus = new CJButton(this, "-");
        row.minus->SetHoverText(hover.GetCString(), true);
        row.minus->FitToCaption();
        AddChildAtBack(row.minus, 7, row.label, 0, -3, kPlaceNoGrow);
        row.bar = new CAttributeBar(this);
        row.bar->SetSize(120, row.minus->GetHeight());
        AddChildAtBack(row.bar, 13, row.minus, kDefaultDistance, 0, kPlaceNoGrow);
        row.plus = new CJButton(this, "+");
        row.plus->SetHoverText(hover.GetCString(), true);
        row.plus->FitToCaption();
        AddChildAtBack(row.plus, 13, row.bar, kDefaultDistance, 0, kPlaceNoGrow);
        // Runs once all three controls have their final widths. It changes only their x, so the
        // heights set by the placement above remain.
        CentreRow(*this, {row.minus, row.bar, row.plus}, 14);
        // Taken before push_back, so it is the index this row is about to get. The handlers carry
        // this row index, not the attribute's, and Step looks the attribute up in m_Rows.
        const auto rowIndex = static_cast<std::uint32_t>(m_Rows.size());
        using Handler = CJMemberClickHandlerWithArg<CRaceAttributePanel, std::uint32_t>;
        row.plus->SetClickHandler(new Handler(*this, rowIndex, &CRaceAttributePanel::Raise));
        row.minus->SetClickHandler(new Handler(*this, rowIndex, &CRaceAttributePanel::Lower));
        m_Rows.push_back(row);
        above = row.minus;
    }
    UpdateRows();
}

void CRaceAttributePanel::ChooseRace(std::uint32_t race)
{
    CAICharacterProfile* profile = GetProfile();
    CCharacterCreatorWindow* creator = Creator();
    if (race >= GetRaceList().GetCount() || !creator) return;
    m_bRaceChosen = true;
    profile->SetRaceIndex(race);
    // Starting stats are set up only for a new character, and after the race index is in place; a
    // loaded profile keeps the attribute values it came with.
    if (!creator->WasProfileLoaded()) profile->InitializeStats(true);
    // Drops the optional traits and then the racial ones, since both were picked under the
    // previous race.
    profile->ClearTraits(false);
    profile->ClearTraits(true);
    UpdateRows();
    creator->ReloadAll();
}

void CRaceAttributePanel::Raise(std::uint32_t row) { Step(row, 1); }
void CRaceAttributePanel::Lower(std::uint32_t row) { Step(row, -1); }

void CRaceAttributePanel::Step(std::uint32_t row, std::int32_t step)
{
    CAICharacterProfile* profile = GetProfile();
    CCharacterCreatorWindow* creator = Creator();
    if (row >= m_Rows.size() || !creator) return;
    // Reached through the plus buttons, which UpdateRows leaves clickable though dimmed while
    // there is no race, so that a click can explain what is missing.
    if (profile->GetRaceIndex() == 0) {
        CJWindow::ShowMessageBox(creator, CStr(s_IncompleteCharacter.GetCString()), s_MustSelectRace.GetCString());
        return;
    }
    const std::uint32_t attribute = m_Rows[row].attribute;
    const std::int32_t value = profile->GetAttributeBaseValue(attribute) + step;
    // Only the attribute's own range is tested here. The points left matter through UpdateRows,
    // which disables plus when none remain.
    if (static_cast<float>(value) <= profile->GetAttributeMaximum(attribute) &&
        static_cast<float>(value) >= profile->GetAttributeMinimum(attribute))
        profile->SetAttributeValue(attribute, value);
    UpdateRows();
    creator->RefreshAll();
}

void CRaceAttributePanel::UpdateRows()
{
    CAICharacterProfile* profile = GetProfile();
    const CRace* race = profile->GetRaceIndex() != 0 ? profile->GetRace() : nullptr;
    std::int32_t spent = 0;
    // Sums all of the profile's attributes, not just those with a row on the panel. With a race
    // total of 40 and base values adding up to 33, 7 points are left.
    for (std::uint32_t i = 0; i < profile->GetAttributeCount(); ++i)
        spent += profile->GetAttributeBaseValue(i);
    m_nPointsLeft = (race ? race->GetAttributeMaximumTotal() : 40) - spent;
    for (SRow& row : m_Rows) {
        const std::int32_t value = profile->GetAttributeBaseValue(row.attribute);
        const float minimum = profile->GetAttributeMinimum(row.attribute);
        const float maximum = profile->GetAttributeMaximum(row.attribute);
        row.bar->SetValue(static_cast<float>(value));
        row.bar->SetLimits(minimum, maximum);
        // Plus does not depend on a race, unlike minus: before a race is chosen it is only dimmed,
        // and a click on it leads to the message in Step.
        row.plus->SetEnabled(m_nPointsLeft != 0 && maximum > static_cast<float>(value));
        row.minus->SetEnabled(race && minimum < static_cast<float>(value));
        row.plus->SetDimmed(!race);
        row.minus->SetDimmed(!race);
    }
    // Only a count of exactly 1 takes the singular caption; 0 reads "0 Points Left". The text's
    // width may change, hence the centring afterwards.
    m_pHeader->SetCaption(Format((m_nPointsLeft == 1 ? s_PointLeft : s_PointsLeft).GetCString(), m_nPointsLeft).GetCString());
    m_pHeader->CentreHorizontally();
}

bool CRaceAttributePanel::Validate(CStr& error)
{
    // The race is tested first, so its message wins when points are unspent too. Any count other
    // than zero is refused. The error text is left untouched on success.
    const char* message = !m_bRaceChosen ? s_MustSelectRace.GetCString()
                          : m_nPointsLeft != 0 ? s_MustSpendPoints.GetCString()
                                               : nullptr;
    if (!message) return true;
    error = message;
    if (!m_RaceButtons.empty()) BringChildToFront(m_RaceButtons.front());
    return false;
}

void CRaceAttributePanel::LoadFromProfile()
{
    // A profile without a race must not show a race button still checked from an earlier choice.
    if (GetProfile()->GetRaceIndex() == 0)
        for (CJRadioButton* button : m_RaceButtons) button->SetChecked(0);
    UpdateRows();
}
