/*
 * Lays out the attributes page once, in the constructor, and fills its values from the local
 * character sheet in Refresh. The layout uses fixed pixel positions for the frame of the page,
 * while attribute rows and trait labels are chained, each placed against the one before. Values
 * are matched to the sheet by their index in the rule lists, which the rows and the derived
 * vectors keep for that purpose. Most labels start with placeholder text that Refresh replaces, so
 * the constructor ends by calling it.
 */
#include "rpg/screens/character/CharacterAttributesPage.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/StringList.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/character/CharacterFaction.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/character/GenderNames.h"
#include "rpg/rules/character/Race.h"
#include "rpg/rules/character/Spirit.h"
#include "rpg/screens/character/BorderPicture.h"
#include "rpg/screens/character/CharacterExportWindow.h"
#include "rpg/screens/creation/DamageReadoutPanel.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"

#include <string>

namespace {

const CLocalizedCaption s_Export("Export", "button text");
const CLocalizedCaption s_ExportHover("Export Character");
const CLocalizedCaption s_Traits("Traits:");
const CLocalizedCaption s_Racial("- Racial -");
const CLocalizedCaption s_Trait("- Trait %d -");
const CLocalizedCaption s_Rank("Rank:");
const CLocalizedCaption s_Spirit("Spirit:");

constexpr const char* kSmallHorizontal = "Interface/Character Window/Borders/Small Horizontal";
constexpr const char* kSmallVertical = "Interface/Character Window/Borders/Small Vertical";
constexpr std::int32_t kPageWidth = 385, kPageHeight = 388;
constexpr std::int32_t kLeftColumn = 99;    // the width of the column left of the vertical border
constexpr std::int32_t kFactionRight = 375;
constexpr std::int32_t kCentred = 1;        // the labels' centred alignment

// "12", or "12 (14)" when the modified value differs.
std::string BaseAndModified(const TProfileArray<std::int32_t>& base, const TProfileArray<std::int32_t>& modified,
                            std::uint32_t index)
{
    // At gives null for an index the array does not hold. A missing base counts as 0 and a missing
    // modified value adds no brackets. Base 12 with modified 12 gives "12"; no base with modified
    // 0 gives "0 (0)", because without a base there is nothing to equal.
    const std::int32_t* b = base.At(index);
    const std::int32_t* m = modified.At(index);
    std::string         text = std::to_string(b ? *b : 0);
    if (m && (!b || *m != *b)) text += " (" + std::to_string(*m) + ")";
    return text;
}

// The separator is ": " for attributes and traits, and a line break for the faction and the
// spirit.
std::string NameAndDescription(const CStr& name, const CStr& description, const char* separator)
{
    return std::string(name.GetCString()) + separator + description.GetCString();
}

}  // namespace

CCharacterAttributesPage::CCharacterAttributesPage(CJWindow* parent) : CJPanelWindow(parent, "")
{
    SetCaption(CLocalizedCaption("Attributes").GetCString());
    SetSize(kPageWidth, kPageHeight);
    SetMargin(0);
    SetSpacing(0);
    AddBorder(kSmallHorizontal, 0, 52, kPageWidth, 2);
    AddBorder(kSmallHorizontal, 0, 85, kPageWidth, 2);
    // Starts inside the second horizontal border, which covers 85 to 87, and runs 302 pixels down
    // to the page's bottom at 388.
    AddBorder(kSmallVertical, kLeftColumn, 86, 2, kPageHeight - 86);
    AddAttributeRows();
    AddDerivedLabels();

    m_pExport = new CJButton(this, s_Export.GetCString());
    // Has to come before the MoveTo below, which centres the button by its width: a button 59 wide
    // lands at (99 - 59) / 2 = 20.
    m_pExport->FitToCaption();
    m_pExport->SetHoverText(s_ExportHover.GetCString(), true);
    m_pExport->SetClickHandler(
        new CJMemberClickHandler<CCharacterAttributesPage>(*this, &CCharacterAttributesPage::OnExportButton));
    AddChildAtBack(m_pExport, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pExport->MoveTo((kLeftColumn - m_pExport->GetWidth()) / 2, 360);

    // The texts of these four labels are placeholders. The spirit label is first placed by the
    // width of the race placeholder, and Refresh moves it once the real race is known.
    m_pName = AddLabel("xxxxxxxx", 10, 8);
    m_pRace = AddLabel("xxxxxxxx", 10, 28);
    m_pSpirit = AddLabel("88", m_pRace->GetRect().right, 28);
    m_pFaction = AddLabel("xxxxxxxx", 8, 8);
    m_pFaction->SetAlignment(2);
    // One pixel narrower than the column, so it ends just before the vertical border at 99.
    AddBorder(kSmallHorizontal, 0, 273, kLeftColumn - 1, 2);
    // This heading is also the anchor of the first trait label, so it must exist before
    // AddTraitLabels runs. Auto-sizing is turned off to let the label keep the full column width,
    // across which its text is centred.
    m_pTraits = AddLabel(s_Traits.GetCString(), 0, 276);
    m_pTraits->SetAutoSize(false);
    m_pTraits->SetWidth(kLeftColumn);
    m_pTraits->SetAlignment(kCentred);
    AddTraitLabels();
    AddBorder(kSmallHorizontal, 0, 347, kLeftColumn - 1, 2);

    m_pReadout = new CDamageReadoutPanel(this, nullptr);
    AddChildAtBack(m_pReadout, 0, nullptr, 0, 0, kPlaceNoGrow);
    // Centres the readout in the 300 by 282 area that begins at (100, 110). A readout of 200 by
    // 182 would land at (150, 160).
    m_pReadout->MoveTo(100 + (300 - m_pReadout->GetWidth()) / 2, 110 + (282 - m_pReadout->GetHeight()) / 2);
    // Must stay last: Refresh uses the readout and the name, race, spirit and faction labels
    // without checking for null.
    Refresh();
}

void CCharacterAttributesPage::AddBorder(const char* name, std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height)
{
    auto* border = new CBorderPicture(this, name);
    AddChildAtBack(border, 0, nullptr, 0, 0, kPlaceNoGrow);
    // Set after the child is added, so this rectangle is the one that stays. Its longer side
    // decides which way CBorderPicture repeats the picture.
    border->SetRectXYWH(x, y, width, height);
}

CJStaticText* CCharacterAttributesPage::AddLabel(const char* text, std::int32_t x, std::int32_t y)
{
    auto* label = new CJStaticText(this, text);
    AddChildAtBack(label, 0, nullptr, 0, 0, kPlaceNoGrow);
    label->MoveTo(x, y);
    return label;
}

// Makes one label and value pair per attribute, in display order. An index without an attribute is
// skipped and leaves no gap, because the next row is placed against the last one actually made.
void CCharacterAttributesPage::AddAttributeRows()
{
    CNamedResourceList<CCharacterAttribute>& attributes = GetCharacterAttributeList();
    CJWindow* above = nullptr;
    for (std::uint32_t index : GetCharacterAttributeDisplayOrder()) {
        const CCharacterAttribute* attribute = attributes.GetAt(index);
        if (!attribute) continue;
        SAttributeRow row;
        // Keeps the index in the attribute list, not the row's place on the page. The two differ
        // as soon as the display order does, and Refresh reads the sheet by this index.
        row.attribute = index;
        row.label = new CJStaticText(this, (std::string(attribute->GetShortName().GetCString()) + ":").c_str());
        row.label->SetHoverText(
            NameAndDescription(attribute->GetLongName(), attribute->GetDescriptionText(), ": ").c_str(), true, false);
        if (above)
            AddChildAtBack(row.label, 7, above, 0, -2, kPlaceNoGrow);
        else
            AddChildAtBack(row.label, 0, nullptr, 0, 0, kPlaceNoGrow);
        // Only the first row gets a fixed position. It is moved before the second is added, since
        // that one is placed against it.
        if (!above) row.label->MoveTo(10, 95);
        row.value = new CJStaticText(this, "888");
        AddChildAtBack(row.value, 13, row.label, 0, 0, kPlaceNoGrow | kPlacePixels);
        above = row.label;
        m_AttributeRows.push_back(row);
    }
}

void CCharacterAttributesPage::AddDerivedLabels()
{
    CDerivedCharacterAttributeList& derived = GetDerivedCharacterAttributeList();
    // Both vectors get a slot for every derived attribute, shown or not, so that one index serves
    // the list, the vectors and the sheet. With three attributes of which only the last is shown,
    // they hold null, null and a label.
    m_DerivedLabels.assign(derived.GetCount(), nullptr);
    m_DerivedValues.assign(derived.GetCount(), nullptr);
    for (std::uint32_t i = 0; i < derived.GetCount(); ++i) {
        const CDerivedCharacterAttribute* attribute = derived.GetAt(i);
        if (!attribute || !attribute->IsShownInAttributesWindow()) continue;
        // The position comes from the attribute's own data, so hidden attributes do not shift the
        // others.
        auto* label = AddLabel((std::string(attribute->GetShortName().GetText().GetCString()) + ":").c_str(),
                               attribute->GetPosition().first, attribute->GetPosition().second);
        label->SetHoverText(
            NameAndDescription(attribute->GetLongName().GetText(), attribute->GetDescriptionText(), ": ").c_str(), true,
            false);
        auto* value = new CJStaticText(this, "888");
        AddChildAtBack(value, 13, label, 0, 0, kPlaceNoGrow | kPlacePixels);
        m_DerivedLabels[i] = label;
        m_DerivedValues[i] = value;
    }
}

// Reads the traits the sheet holds while the page is being built. Refresh leaves these labels
// alone, so traits that arrive later do not appear on a page that already exists.
void CCharacterAttributesPage::AddTraitLabels()
{
    const CCharacterClientData&              sheet = GetLocalCharacterClientData();
    CNamedResourceList<CCharacterTrait>&     traits = GetCharacterTraitList();
    CJWindow*                                above = m_pTraits;
    // Adds one centred label and makes it the anchor for the next, so racial traits and traits
    // form a single column under the heading.
    const auto add = [&](const std::string& text, std::uint32_t trait) {
        auto* label = new CJStaticText(this, text.c_str());
        label->SetAutoSize(false);
        AddChildAtBack(label, 7, above, 0, -2, kPlaceNoGrow);
        label->SetWidth(kLeftColumn);
        label->SetAlignment(kCentred);
        // A trait index that the list does not hold still gets its label, only without a hover
        // text.
        if (const CCharacterTrait* entry = traits.GetAt(trait))
            label->SetHoverText(
                NameAndDescription(entry->GetDisplayName(), entry->GetDescriptionText(), ": ").c_str(), true, false);
        m_TraitLabels.push_back(label);
        above = label;
    };
    // Racial traits share one caption and differ only in their hover texts.
    for (std::uint32_t i = 0; i < sheet.GetRacialTraits().GetCount(); ++i) add(s_Racial.GetCString(), sheet.GetRacialTraits()[i]);
    for (std::uint32_t i = 0; i < sheet.GetTraits().GetCount(); ++i) {
        std::string text = s_Trait.GetCString();
        // The number is put in by hand, so a translation is never used as a format string. The
        // third trait, with i = 2, reads "- Trait 3 -"; a translation without "%d" is shown
        // unchanged.
        const std::size_t field = text.find("%d");
        if (field != std::string::npos) text.replace(field, 2, std::to_string(i + 1));
        add(text, sheet.GetTraits()[i]);
    }
}

void CCharacterAttributesPage::OnExportButton() { OpenCharacterExportWindow(); }

// Can be called again whenever the sheet has changed: it sets captions, hover texts and positions
// on existing labels and creates none.
void CCharacterAttributesPage::Refresh()
{
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    m_pReadout->Refresh();
    for (const SAttributeRow& row : m_AttributeRows)
        row.value->SetCaption(BaseAndModified(sheet.GetAttributesBase(), sheet.GetAttributesModified(), row.attribute).c_str());
    for (std::uint32_t i = 0; i < m_DerivedValues.size(); ++i)
        if (m_DerivedValues[i])
            m_DerivedValues[i]->SetCaption(
                BaseAndModified(sheet.GetDerivedAttributesBase(), sheet.GetDerivedAttributesModified(), i).c_str());

    if (const CCharacterFaction* faction = GetCharacterFactionList().GetAt(sheet.GetFaction())) {
        m_pFaction->SetCaption(faction->GetDisplayName().GetText().GetCString());
        // Uses the width after the new caption is set, to keep the right edge at 375: a label 60
        // wide starts at 315. The top is left as it was.
        m_pFaction->MoveTo(kFactionRight - m_pFaction->GetWidth(), m_pFaction->GetRect().top);
        m_pFaction->SetHoverText((std::string(s_Rank.GetCString()) + " " +
                                  NameAndDescription(faction->GetDisplayName().GetText(), faction->GetDescriptionText(), "\n"))
                                     .c_str(),
                                 true, false);
    } else {
        m_pFaction->SetCaption("");
    }
    if (const CRace* race = GetRaceList().GetAt(sheet.GetRace())) {
        const CStringList& genders = GetGenderNames();
        // A gender outside the list gives an empty string, so the race name is still shown.
        const char*        gender = sheet.GetGender() < genders.GetCount() ? genders.GetText(sheet.GetGender()) : "";
        m_pRace->SetCaption((std::string(race->GetDisplayName().GetText().GetCString()) + " " + gender).c_str());
        m_pRace->SetHoverText(race->GetDescriptionText().GetCString(), true, false);
    }
    if (const CSpirit* spirit = GetSpiritList().GetAt(sheet.GetSpirit())) {
        m_pSpirit->SetCaption(spirit->GetDisplayName().GetText().GetCString());
        m_pSpirit->SetHoverText((std::string(s_Spirit.GetCString()) + " " +
                                 NameAndDescription(spirit->GetDisplayName().GetText(), spirit->GetDescriptionText(), "\n"))
                                    .c_str(),
                                true, false);
    } else {
        m_pSpirit->SetCaption("");
    }
    // Runs after the race caption is set and in every case, because the spirit follows 2 pixels
    // behind the race label's right edge.
    m_pSpirit->MoveTo(m_pRace->GetRect().right + 2, m_pRace->GetRect().top);
    m_pName->SetCaption(sheet.GetName().GetCString());
}
