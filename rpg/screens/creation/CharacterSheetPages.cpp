/*
 * Fills the three pages of the character sheet from the working profile: a summary, the attributes
 * and the skills. The summary and skills pages destroy their controls and build them anew on each
 * Refresh, while the attributes page creates its rows once and afterwards only changes their
 * captions. Text rows are chained, each label being placed relative to the one above it, so the
 * order of creation is the order on the page. Skill icons are placed by pixel instead, with a
 * running row position that AddSkillIcon moves down.
 */
#include "rpg/screens/creation/CharacterSheetPages.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/lists/FramePreview.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/character/Race.h"
#include "rpg/rules/character/Spirit.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/common/PictureScaling.h"
#include "rpg/screens/creation/CharacterCreatorUiOptions.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/views/BrowsableImageView.h"

#include <algorithm>
#include <cstdio>

namespace {

const CLocalizedCaption s_Race("Race:");
const CLocalizedCaption s_RacialTrait("Racial Trait:");
const CLocalizedCaption s_Level("Level:");
const CLocalizedCaption s_LevelHover("Level: Gained through earning experience points, this is a direct representation of "
                                     "how powerful the character has become.");
const CLocalizedCaption s_Experience("XP:");
const CLocalizedCaption s_ExperienceHover("Experience Points:  Experience points are gained by completing quests and "
                                          "defeating enemies; enough of them raise the character's level.");
const CLocalizedCaption s_Spirit("Spirit:");
const CLocalizedCaption s_TagSkills("-- Tag Skills --");
const CLocalizedCaption s_Traits("-- Traits --");
const CLocalizedCaption s_Perks("-- Perks --");

constexpr std::int32_t kPageWidth = 236, kPageHeight = 334;
// The step is the icon plus a gap of 3 pixels.
constexpr std::int32_t kIconSize = 40, kIconStep = 43;

CStr NameAndText(const CStr& name, const CStr& text)
{
    CStr joined(name);
    joined.Append("\n");
    joined.Append(text.GetCString());
    return joined;
}

CStr Number(std::int32_t value)
{
    // Sixteen characters hold the longest result, "-2147483648", with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return CStr(text);
}

// The value, followed by " (current)" when the current value rounds to another number.
CStr ValueWithCurrent(std::int32_t base, float current)
{
    CStr text = Number(base);
    // The comparison is made after rounding, so small fractions stay hidden: base 5 with current
    // 5.3 gives "5", with current 6.6 it gives "5 (7)".
    const std::int32_t rounded = RoundHalfAwayToInt32(current);
    if (rounded != base) {
        text.Append(" (");
        text.Append(Number(rounded).GetCString());
        text.Append(")");
    }
    return text;
}

// A fresh page: every child and the scroll bars gone, back at the start.
void ClearPage(CJWindow& page)
{
    page.SetScrollable(false);
    // The loop below relies on Destroy taking the child off the page, so that GetFirstChild moves
    // on and finally answers null.
    page.SetScrollPosition(0, 0);
    while (CJWindow* child = page.GetFirstChild()) child->Destroy();
}

// Scroll bars on, the content reaching the bottom of the last child plus the margin.
void FinishPage(CJWindow& page, std::int32_t emptyHeight)
{
    const CJWindow* last = page.GetLastChild();
    // The last child stands for the lowest one, so callers must add their controls from top to
    // bottom. With a bottom of 300 and a margin of 4 the content is 304 high; emptyHeight is used
    // when there are no children.
    page.SetVirtualSize(0, last ? last->GetRect().bottom + page.GetMargin() : emptyHeight);
    page.SetScrollable(true);
}

// Looks up an index held in a profile or a skill tree, which need not match the loaded list. Past
// the end it gives null, as it does for an empty slot, and callers leave that entry out.
template <class T>
const T* Entry(CNamedResourceList<T>& list, std::uint32_t index)
{
    return index < list.GetCount() ? list.GetAt(index) : nullptr;
}

}  // namespace

// ---- summary ----------------------------------------------------------------------------------

CCharacterSheetSummaryPage::CCharacterSheetSummaryPage(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    // A call from a constructor reaches this class's own Refresh, so the page has its content as
    // soon as it exists.
    Refresh();
}

// Adds one text row and returns it, so that the caller can hang the next row on it. A null `above`
// starts the chain at the page's default distance and ignores dy; a negative dy draws the row
// closer to the one above. A null hoverText sets no hover text.
CJStaticText* CCharacterSheetSummaryPage::AddLine(const char* text, const char* hoverText, CJWindow* above, std::int32_t dy)
{
    auto* line = new CJStaticText(this, text);
    if (hoverText) line->SetHoverText(hoverText, true, false);
    if (above)
        AddChildAtBack(line, 7, above, 0, dy, kPlaceNoGrow);
    else
        AddChildAtBack(line, 1, nullptr, kDefaultDistance, kDefaultDistance, kPlaceNoGrow);
    return line;
}

// Places the value relative to its caption and returns nothing: the next row hangs on the caption,
// which keeps the captions in one column however long the values are.
void CCharacterSheetSummaryPage::AddValue(const char* text, const char* hoverText, CJWindow* caption)
{
    auto* value = new CJStaticText(this, text);
    value->SetHoverText(hoverText, true, false);
    AddChildAtBack(value, 13, caption, kDefaultDistance, 0, kPlaceNoGrow);
}

void CCharacterSheetSummaryPage::Refresh()
{
    SetSize(kPageWidth, kPageHeight);
    ClearPage(*this);
    SetSpacing(0);
    CAICharacterProfile* profile = GetProfile();
    // The return comes after ClearPage, so a page that has lost its profile shows nothing of the
    // former one.
    if (!profile) return;
    const CCharacterCreatorUiOptions& options = GetCharacterCreatorUiOptions();

    CJWindow* caption = AddLine(s_Race.GetCString(), options.GetRaceHoverText().GetCString(), nullptr, 0);
    // Index 0 counts as no race: the caption stands without a value. The spirit below is handled
    // the same way.
    if (profile->GetRaceIndex() != 0)
        if (const CRace* race = Entry(GetRaceList(), profile->GetRaceIndex()))
            AddValue(race->GetDisplayName().GetText().GetCString(), race->GetDescriptionText().GetCString(), caption);

    CNamedResourceList<CCharacterTrait>& traits = GetCharacterTraitList();
    const TProfileArray<std::uint32_t>& racialTraits = profile->GetSelectedRacialTraits();
    for (std::uint32_t i = 0; i < racialTraits.GetCount(); ++i) {
        const CCharacterTrait* trait = Entry(traits, racialTraits[i]);
        // An unknown trait is skipped before a caption is made, so it leaves no gap; the next row
        // still hangs on the last caption created.
        if (!trait) continue;
        caption = AddLine(s_RacialTrait.GetCString(), options.GetRacialTraitHoverText().GetCString(), caption, 0);
        AddValue(trait->GetDisplayName().GetCString(),
                 NameAndText(trait->GetDisplayName(), trait->GetDescriptionText()).GetCString(), caption);
    }

    caption = AddLine(s_Level.GetCString(), s_LevelHover.GetCString(), caption, 0);
    AddValue(Number(profile->GetCharacterLevel()).GetCString(), "", caption);
    caption = AddLine(s_Experience.GetCString(), s_ExperienceHover.GetCString(), caption, 0);
    AddValue(Number(profile->GetExperiencePoints()).GetCString(), "", caption);
    caption = AddLine(s_Spirit.GetCString(), options.GetSpiritHoverText().GetCString(), caption, 0);
    if (const std::uint32_t spiritIndex = GetCharacterSpirit(*profile))
        if (const CSpirit* spirit = Entry(GetSpiritList(), spiritIndex))
            AddValue(spirit->GetDisplayName().GetText().GetCString(), spirit->GetDescriptionText().GetCString(), caption);

    // From here on `line` carries the chain, because names stand in rows of their own under a
    // heading instead of beside a caption. This heading appears even when there are no tag skills,
    // while those for traits and perks need at least one entry.
    CJWindow* line = AddLine(s_TagSkills.GetCString(), options.GetTagSkillHoverText().GetCString(), caption, 0);
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    const TProfileArray<std::uint32_t>& tags = profile->GetTagSkills();
    for (std::uint32_t i = 0; i < tags.GetCount(); ++i)
        if (const CSkillDescription* skill = Entry(skills, tags[i])) {
            const CStr& name = skill->GetDisplayName().GetText();
            // The offset of -3 packs the names closer together than the captioned rows above,
            // which use 0.
            line = AddLine(name.GetCString(), NameAndText(name, skill->GetCreationDescription()).GetCString(), line, -3);
        }

    const TProfileArray<std::uint32_t>& chosen = profile->GetSelectedTraits();
    if (chosen.GetCount() != 0) {
        line = AddLine(s_Traits.GetCString(), nullptr, line, 0);
        for (std::uint32_t i = 0; i < chosen.GetCount(); ++i)
            if (const CCharacterTrait* trait = Entry(traits, chosen[i]))
                line = AddLine(trait->GetDisplayName().GetCString(),
                               NameAndText(trait->GetDisplayName(), trait->GetDescriptionText()).GetCString(), line, -3);
    }

    const TProfileArray<std::uint32_t>& perks = profile->GetSelectedPerks();
    if (perks.GetCount() != 0) {
        line = AddLine(s_Perks.GetCString(), nullptr, line, 0);
        for (std::uint32_t i = 0; i < perks.GetCount(); ++i)
            if (const CCharacterPerk* perk = Entry(GetCharacterPerkList(), perks[i]))
                line = AddLine(perk->GetDisplayName().GetCString(),
                               NameAndText(perk->GetDisplayName(), perk->GetDescriptionText()).GetCString(), line, -3);
    }
    FinishPage(*this, 10);
}

// ---- attributes -------------------------------------------------------------------------------

std::int32_t CompareDerivedRowsBySummaryOrder(const CDerivedCharacterAttribute& a, const CDerivedCharacterAttribute& b)
{
    const std::int32_t oa = a.GetCreationSummarySortOrder(), ob = b.GetCreationSummarySortOrder();
    // Comparing instead of subtracting keeps the result right for extreme sort orders, where a
    // difference could overflow. Orders 10 and 20 give -1, equal orders give 0.
    return oa < ob ? -1 : oa > ob ? 1 : 0;
}

// Builds the rows once, the attributes first and the derived ones below them in the same chain.
// Refresh later writes through the stored label and value pointers, so these controls must live as
// long as the page's rows; clearing the page as the summary does would leave them dangling.
CCharacterSheetAttributesPage::CCharacterSheetAttributesPage(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    SetSize(kPageWidth, kPageHeight);
    SetSpacing(0);
    CNamedResourceList<CCharacterAttribute>& attributes = GetCharacterAttributeList();
    CJWindow* above = nullptr;
    for (std::uint32_t index : GetCharacterAttributeDisplayOrder()) {
        const CCharacterAttribute* attribute = attributes.GetAt(index);
        if (!attribute) continue;
        // The row keeps the attribute's index in its list, not its position on the page, because
        // Refresh asks the profile by that index.
        m_AttributeRows.push_back(
            AddRow(index, attribute->GetShortName().GetCString(), AttributeHoverText(*attribute), above, -2));
        above = m_AttributeRows.back().label;
    }

    CDerivedCharacterAttributeList& derived = GetDerivedCharacterAttributeList();
    // Only indices with a non-null entry are collected, which lets the sort below dereference them
    // unchecked.
    std::vector<std::uint32_t> shown;
    for (std::uint32_t i = 0; i < derived.GetCount(); ++i)
        if (const CDerivedCharacterAttribute* attribute = derived.GetAt(i))
            if (attribute->IsShownInCreationSummary()) shown.push_back(i);
    // The sort is stable, so attributes with the same sort order stay in list order.
    std::stable_sort(shown.begin(), shown.end(), [&derived](std::uint32_t a, std::uint32_t b) {
        return CompareDerivedRowsBySummaryOrder(*derived.GetAt(a), *derived.GetAt(b)) < 0;
    });
    bool first = true;
    for (std::uint32_t index : shown) {
        const CDerivedCharacterAttribute* attribute = derived.GetAt(index);
        CStr hover(attribute->GetLongName().GetText());
        hover.Append(": ");
        hover.Append(attribute->GetDescriptionText().GetCString());
        // The first derived row is set off by 10 pixels to part the two groups; the others close
        // up by -2 like the attribute rows.
        m_DerivedRows.push_back(
            AddRow(index, attribute->GetShortName().GetText().GetCString(), hover, above, first ? 10 : -2));
        above = m_DerivedRows.back().label;
        first = false;
    }
    Refresh();
}

// Creates the label and the value beside it. The "888" is only a starting caption, replaced by the
// first Refresh that has a profile.
CCharacterSheetAttributesPage::SRow CCharacterSheetAttributesPage::AddRow(std::uint32_t attribute, const char* shortName,
                                                                          const CStr& hoverText, CJWindow* above,
                                                                          std::int32_t dy)
{
    SRow row;
    row.attribute = attribute;
    CStr caption(shortName);
    caption.Append(":");
    row.label = new CJStaticText(this, caption);
    row.label->SetHoverText(hoverText.GetCString(), true, false);
    if (above)
        AddChildAtBack(row.label, 7, above, 0, dy, kPlaceNoGrow);
    else
        AddChildAtBack(row.label, 1, nullptr, kDefaultDistance, kDefaultDistance, kPlaceNoGrow);
    row.value = new CJStaticText(this, "888");
    AddChildAtBack(row.value, 13, row.label, kDefaultDistance, 0, kPlaceNoGrow);
    return row;
}

// Updates captions only, so it is cheap to call after each change and leaves the layout alone.
// Without a profile the captions keep their last text.
void CCharacterSheetAttributesPage::Refresh()
{
    CAICharacterProfile* profile = GetProfile();
    if (!profile) return;
    for (const SRow& row : m_AttributeRows)
        row.value->SetCaption(
            ValueWithCurrent(profile->GetAttributeBaseValue(row.attribute), profile->GetAttributeValue(row.attribute))
                .GetCString());
    for (const SRow& row : m_DerivedRows) {
        // Both start at 0, which is what the row shows if a getter leaves its output untouched.
        float base = 0.0f, current = 0.0f;
        profile->GetDerivedAttributeBaseValue(row.attribute, base);
        profile->GetDerivedAttributeValue(row.attribute, current);
        // The base is rounded by the same rule as the current value, so equal values never show a
        // bracket: base 12.5 and current 14.2 give "13 (14)".
        row.value->SetCaption(ValueWithCurrent(RoundHalfAwayToInt32(base), current).GetCString());
    }
}

// ---- skills -----------------------------------------------------------------------------------

CCharacterSheetSkillsPage::CCharacterSheetSkillsPage(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    Refresh();
}

// Places a skill's icon at (x, y) with its value beneath, and records both windows for the next
// Refresh to destroy. Icons of one row share y, so `advance` is set just for the last of them;
// otherwise m_nNextRowTop would move down once per icon. Without a profile or a known skill it
// does nothing.
void CCharacterSheetSkillsPage::AddSkillIcon(std::uint32_t skill, std::int32_t x, std::int32_t y, bool advance)
{
    const CSkillDescription* description = Entry(GetSkillDescriptionList(), skill);
    CAICharacterProfile* profile = GetProfile();
    if (!description || !profile) return;
    // The scaled picture is kept in the skill description, so rebuilding the page does not scale
    // it again. The cache goes on owning it; the preview gets a plain pointer, null if there was
    // no source picture.
    std::unique_ptr<CFrame>& icon = description->SheetIconCache();
    if (!icon)
        if (const CFrame* source = GetFrameList().GetAt(description->GetImage()))
            ScaleFrameToFit(*source, kIconSize, kIconSize, icon);
    auto* image = new CWindowedBrowsableImage(this);
    image->SetImage(new CFramePreview(icon.get()));
    image->SetSize(kIconSize, kIconSize);
    const CStr& name = description->GetDisplayName().GetText();
    image->SetHoverText(NameAndText(name, description->GetCreationDescription()).GetCString(), true);
    AddChildAtBack(image, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    image->MoveTo(x, y);
    m_Windows.push_back(image);
    if (advance) m_nNextRowTop += kIconStep;
    // A skill that sums up its children shows no number of its own, so its row takes only the icon
    // step.
    if (description->GetValueType() == CSkillDescription::kSumOfChildren) return;
    auto* value = new CJStaticText(this, Number(profile->GetSkillValue(skill)));
    value->SetAlignment(1);
    // With automatic sizing off, the text keeps the full icon width given below instead of
    // shrinking to its digits.
    value->SetAutoSize(false);
    AddChildAtBack(value, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    // The number starts 35 pixels down and so overlaps the lowest 5 of the 40-pixel icon.
    value->SetRectXYWH(x, y + 35, kIconSize, value->GetHeight());
    m_Windows.push_back(value);
    // With a value 14 pixels high, a row starting at 4 puts the next one at 4 + 43 + 14 = 61.
    if (advance) m_nNextRowTop += value->GetHeight();
}

// Rebuilds the page as groups: a top skill centred, its child skills in a row beneath. It destroys
// only the windows recorded in m_Windows, not all children as ClearPage does.
void CCharacterSheetSkillsPage::Refresh()
{
    SetSize(kPageWidth, kPageHeight);
    SetScrollable(false);
    SetScrollPosition(0, 0);
    for (CJWindow* window : m_Windows) window->Destroy();
    // The pointers are dead after Destroy, so the list must be emptied before new windows are
    // recorded.
    m_Windows.clear();
    m_nNextRowTop = 4;
    CAICharacterProfile* profile = GetProfile();
    // Entry 0 is the root of the skill tree; its children are the top skills.
    const CSkillDescription* root = Entry(GetSkillDescriptionList(), 0);
    if (profile && root)
        for (std::uint32_t top : root->GetChildSkills()) {
            // A top skill at 0 hides its whole group, whatever its children hold.
            if (profile->GetSkillValue(top) == 0) continue;
            // This gives x = 181 / 2 = 90.
            AddSkillIcon(top, (kPageWidth - 55) / 2, m_nNextRowTop, true);
            const CSkillDescription* parent = Entry(GetSkillDescriptionList(), top);
            const std::vector<std::uint32_t> children = parent ? parent->GetChildSkills() : std::vector<std::uint32_t>{};
            const auto count = static_cast<std::int32_t>(children.size());
            // The row top is read after the parent's icon has moved it down. Three children start
            // at (236 - 129 - 12) / 2 = 47 and stand at 47, 90 and 133, the middle one right under
            // its parent; five start at 4.
            const std::int32_t rowTop = m_nNextRowTop, left = (kPageWidth - kIconStep * count - 12) / 2;
            for (std::int32_t j = 0; j < count; ++j)
                AddSkillIcon(children[static_cast<std::size_t>(j)], left + kIconStep * j, rowTop, j + 1 == count);
        }
    // This is reached without a profile too: the page is then empty and 10 pixels high.
    FinishPage(*this, 10);
}
