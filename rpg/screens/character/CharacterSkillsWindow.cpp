/*
 * Shows the skill tree as rows of picture buttons, where each row holds the visible children of
 * one skill in the row above. FillRow rebuilds a row and clears everything below it,
 * AddSkillButton creates its buttons, and UpdateSkillButton writes the current sheet values into
 * them; Refresh repeats only that last step. Clicking a branch opens the next row locally, while
 * choosing a spell or buying an upgrade sends a request whose handler changes the sender's profile
 * on the server. Draw relies on the parentEntry that FillRow stored to connect the rows.
 */
#include "rpg/screens/character/CharacterSkillsWindow.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/attributes/SkillSpendingLevels.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/common/PictureButtonsTheme.h"
#include "rpg/screens/inventory/DragAndDropInventoryItemMessage.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"

#include <algorithm>
#include <string>

namespace {

const CFunctionBlockReader s_SelectSkill("CCharacterSkillsWindow::Server_HandleSelectSkillMessageFromClient",
                                         &CCharacterSkillsWindow::Server_HandleSelectSkillMessageFromClient);
const CFunctionBlockReader s_BuySkill("CCharacterSkillsWindow::Server_HandleBuySkillMessageFromClient",
                                      &CCharacterSkillsWindow::Server_HandleBuySkillMessageFromClient);

const CLocalizedCaption s_Skills("Skills");
const CLocalizedCaption s_Level("Character Level:");
const CLocalizedCaption s_Experience("Experience Points:");
const CLocalizedCaption s_PerLevel("Skill points gained per level:");
const CLocalizedCaption s_SkillPoints("Skill Points:");
const CLocalizedCaption s_Need("  (need %d)", "More skills points needed to advance to next level");
const CLocalizedCaption s_Mana(" - Mana:");
const CLocalizedCaption s_Upgrade("Upgrade");
const CLocalizedCaption s_UpgradeTagged("Upgrade tagged skill");
const CLocalizedCaption s_Spend("Spend %d[cost] to upgrade by %d[benefit]");
const CLocalizedCaption s_SpendTagged("Spend %d[cost] to upgrade tagged skill by %d[benefit]");

constexpr float kDragOpacity = 0.6f;
const CColor    kConnectorColour(205, 205, 205, 255);

std::string Replaced(std::string text, const char* field, const std::string& value)
{
    const std::size_t at = text.find(field);
    if (at != std::string::npos) text.replace(at, std::char_traits<char>::length(field), value);
    return text;
}

// An index without a description counts as no spell.
bool IsSpellSkill(std::uint32_t skill)
{
    CSkillDescription* description = GetSkillDescriptionList().GetAt(skill);
    return description && description->IsSpell(0);
}

bool IsTagged(std::uint32_t skill)
{
    const TProfileArray<std::uint32_t>& tagged = GetLocalCharacterClientData().GetTaggedSkills();
    for (std::uint32_t i = 0; i < tagged.GetCount(); ++i)
        if (tagged[i] == skill) return true;
    return false;
}

// Index 0 stands for no picture here, and an index past the end is treated the same way.
CFrame* FrameAt(std::uint32_t index)
{
    CFrameList& frames = GetFrameList();
    return index != 0 && index < frames.GetCount() ? frames.GetAt(index) : nullptr;
}

// The sending player's profile; null without one (or outside a session's handling).
CAICharacterProfile* SenderProfile()
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    return callbacks ? CAICharacterProfile::GetPlayerProfile(callbacks->GetCurrentSender()) : nullptr;
}

}  // namespace

// ---- the picture button -------------------------------------------------------------------------

CSkillPictureButton::CSkillPictureButton(CJWindow* parent, CJButton* group, std::uint32_t skill)
    : CJRadioButton(parent, "", group), m_nSkill(skill)
{
}

// Keeps the flag that OnMouseDrag tests in step with the window's own drag setting.
void CSkillPictureButton::SetDraggable(bool draggable)
{
    m_bDraggable = draggable;
    SetDragEnabled(draggable);
}

bool CSkillPictureButton::OnMouseDrag(POINT point, POINT, std::uint32_t, CSequence** cursor)
{
    if (!m_bDraggable) return false;
    CMousePointer::GetInstance().SetDragImage(GetPicture(), kDragOpacity);
    CDragAndDropInventoryItemMessage message(false, -1, static_cast<std::int32_t>(m_nSkill));
    // The same message goes out with false while the drag is under way and with true on release.
    // Whoever takes it may fill in m_pCursor, which is handed back only if it was set.
    OfferInventoryDrag(*GetRoot(), point.x, point.y, message);
    if (cursor && message.m_pCursor) *cursor = message.m_pCursor;
    return true;
}

void CSkillPictureButton::OnMouseRelease(POINT point, std::uint32_t)
{
    // The drag image is removed before the drop is offered, so it is gone whatever the receiver
    // does with the message.
    CMousePointer::GetInstance().SetDragImage(nullptr, 1.0f);
    CDragAndDropInventoryItemMessage message(true, -1, static_cast<std::int32_t>(m_nSkill));
    OfferInventoryDrag(*GetRoot(), point.x, point.y, message);
}

// A cancelled drag only loses its image; no drop is offered.
void CSkillPictureButton::OnCaptureCancelled(std::uint32_t) { CMousePointer::GetInstance().SetDragImage(nullptr, 1.0f); }

// ---- the page -----------------------------------------------------------------------------------

CCharacterSkillsWindow::CCharacterSkillsWindow(CJWindow* parent) : CJPanelWindow(parent, "")
{
    SetCaption(s_Skills.GetCString());
    SetSpacing(0);
    CJWindow* above = nullptr;
    // The initial texts are placeholders until Refresh writes the real values. Each call moves
    // "above" on to the new label, so the order of these calls is the order on the page.
    m_pLevel = AddValueLine(s_Level.GetCString(), "88", above);
    m_pExperience = AddValueLine(s_Experience.GetCString(), "xxxxxxxx", above);
    m_pPerLevel = AddValueLine(s_PerLevel.GetCString(), "xxxxxxxx", above);
    m_pSkillPoints = AddValueLine(s_SkillPoints.GetCString(), "xxxxxxxx", above);
    m_nLeft = GetMargin();
    // The button rows hang below the last value line, so this must be worked out after the four
    // lines exist and before the first FillRow.
    m_nFirstRowTop = m_pSkillPoints->GetRect().bottom + GetSpacing() + 10;
    for (std::int32_t i = 0; i < kRowCount; ++i) m_Rows[i].index = i;
    // The top row holds the children of skill entry 0, the root of the tree.
    FillRow(0, 0);
    // Both 0 and 0xFFFFFFFF are taken as no selection, which leaves just the top row open.
    const std::uint32_t selected = GetLocalCharacterClientData().GetSelectedSkill();
    if (selected != 0 && selected != 0xFFFFFFFFu) SelectSkillPath(selected);
}

// The first label is placed at the default distance from the page's edges, later ones under the
// label passed in "above". Returns the value text, whose caption Refresh replaces.
CJStaticText* CCharacterSkillsWindow::AddValueLine(const char* caption, const char* initial, CJWindow*& above)
{
    auto* label = new CJStaticText(this, caption);
    if (above)
        AddChildAtBack(label, 7, above, 0, -3, 0);
    else
        AddChildAtBack(label, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    auto* value = new CJStaticText(this, initial);
    AddChildAtBack(value, 14, nullptr, 0, 0, kPlacePixels);
    above = label;
    return value;
}

void CCharacterSkillsWindow::EmptyRow(CSkillButtonRow& row)
{
    // Only the picture is destroyed explicitly; the value text and the upgrade button were created
    // as its children.
    for (CSkillButtonEntry& entry : row.entries) entry.picture->Destroy();
    row.entries.clear();
    row.parentEntry = -1;
}

// Opens the tree down to the skill and returns its row. The recursion handles the parent first,
// because the skill's button exists only after the parent has filled the next row. For a skill C
// under B under top-level A, A is checked in row 0 and fills row 1, B is checked there and fills
// row 2, and C is then found in row 2. An unknown skill gives row 0 and changes nothing.
std::int32_t CCharacterSkillsWindow::SelectSkillPath(std::uint32_t skill)
{
    const CSkillDescription* description = GetSkillDescriptionList().GetAt(skill);
    if (!description) return 0;
    std::int32_t row = 0;
    // The skill list links parents before children; the depth bound also ends a ring of parents.
    if (description->GetParentSkill() != 0 && description->GetParentSkill() != skill)
        row = std::min(SelectSkillPath(description->GetParentSkill()) + 1, kRowCount - 1);
    // A skill without a button in this row, such as an invisible one, is neither checked nor
    // opened.
    for (CSkillButtonEntry& entry : m_Rows[row].entries)
        if (entry.skill == skill) {
            entry.picture->SetChecked(1);
            if (row + 1 < kRowCount) FillRow(row + 1, skill);
        }
    return row;
}

// Rebuilds one row from the children of parentSkill. The rows below go first, as their parentEntry
// values index into the rows above them and would otherwise point at replaced buttons.
void CCharacterSkillsWindow::FillRow(std::int32_t rowIndex, std::uint32_t parentSkill)
{
    CSkillButtonRow& row = m_Rows[rowIndex];
    for (std::int32_t below = rowIndex + 1; below < kRowCount; ++below) EmptyRow(m_Rows[below]);
    EmptyRow(row);
    if (rowIndex > 0 && parentSkill != 0) {
        // Remembers which button above is the parent, both for centring this row and for the
        // connectors in Draw. It stays -1 for the top row or when the parent has no button.
        const std::vector<CSkillButtonEntry>& above = m_Rows[rowIndex - 1].entries;
        for (std::size_t i = 0; i < above.size(); ++i)
            if (above[i].skill == parentSkill) row.parentEntry = static_cast<std::int32_t>(i);
    }
    CSkillDescription* parent = GetSkillDescriptionList().GetAt(parentSkill);
    const std::vector<std::uint32_t> children = parent ? parent->GetChildSkills() : std::vector<std::uint32_t>();
    const auto         count = static_cast<std::int32_t>(children.size());
    // The last button has no gap after it. For illustration, buttons 60 wide with gaps of 10 make
    // three children 70 * 3 - 10 = 200 wide, and a band of 500 would then start them at 250 - 100
    // = 150.
    const std::int32_t total = (kButtonWidth + kGap) * count - kGap;
    std::int32_t       offset = kBandWidth / 2 - total / 2;
    if (rowIndex > 0 && row.parentEntry >= 0) {
        const CSkillButtonEntry& above = m_Rows[rowIndex - 1].entries[static_cast<std::size_t>(row.parentEntry)];
        // Subtracting m_nLeft turns the parent's position into one relative to the band, and the
        // row is centred under the middle of that button. With the same sample sizes, a parent at
        // 140 has its middle at 170, so a row 200 wide starts at 70.
        offset = (above.picture->GetRect().left - m_nLeft) + kButtonWidth / 2 - total / 2;
    }
    // Keeps a row under a parent near the edge inside the band: a parent at 0 would give 30 - 100
    // = -70, which becomes 0.
    if (offset < 0)
        offset = 0;
    else if (offset > kBandWidth - total)
        offset = kBandWidth - total;
    // Must be stored before the loop below, since AddSkillButton places its buttons by it.
    row.offset = offset;
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    for (std::uint32_t child : children) {
        const CCharacterSkillClientData* entry = sheet.GetSkill(child);
        if (entry && entry->m_bVisible) AddSkillButton(rowIndex, child);
    }
}

// Appends one button to the row. The number of entries already there is the new button's slot, so
// the entry is pushed only at the end.
void CCharacterSkillsWindow::AddSkillButton(std::int32_t rowIndex, std::uint32_t skill)
{
    CSkillButtonRow& row = m_Rows[rowIndex];
    const auto       k = static_cast<std::int32_t>(row.entries.size());
    CSkillButtonEntry entry;
    entry.skill = skill;
    // The button takes the picture buttons' theme through a short-lived parent; the page adopts it
    // below.
    CPictureButtonsThemeParent themed;
    // Each button joins the radio group of its left neighbour and the first starts a new one, so
    // every row has its own checked button.
    entry.picture = new CSkillPictureButton(&themed, row.entries.empty() ? nullptr : row.entries.back().picture, skill);
    // UpdateSkillButton may disable the picture, which should still receive the mouse then;
    // OnSpellButton therefore tests the skill value itself.
    entry.picture->SetMouseWhenDisabled(true);
    entry.picture->SetSize(kButtonWidth, kButtonHeight);
    // A spell is selected by a click, whereas any other skill opens its children. The handlers
    // carry the skill index, not a row and slot.
    if (IsSpellSkill(skill))
        entry.picture->SetClickHandler(new CJMemberClickHandlerWithArg<CCharacterSkillsWindow, std::uint32_t>(
            *this, skill, &CCharacterSkillsWindow::OnSpellButton));
    else
        entry.picture->SetClickHandler(new CJMemberClickHandlerWithArg<CCharacterSkillsWindow, std::uint32_t>(
            *this, skill, &CCharacterSkillsWindow::OnBranchSkill));
    AddChildAtBack(entry.picture, 0, nullptr, 0, 0, kPlaceNoGrow);
    entry.picture->MoveTo((kButtonWidth + kGap) * k + m_nLeft + row.offset,
                          (kButtonHeight + kRowGap) * rowIndex + m_nFirstRowTop);
    entry.value = new CJStaticText(entry.picture, "999");
    entry.value->SetAlignment(2);
    entry.picture->AddChildAtBack(entry.value, 4, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    const CSkillDescription* description = GetSkillDescriptionList().GetAt(skill);
    // Only skills of value type 0 get a "+" button; for the others entry.upgrade stays as the
    // entry was created, and later code tests it before use.
    if (description && description->GetValueType() == 0) {
        entry.upgrade = new CJButton(entry.picture, "+");
        entry.upgrade->FitToCaption();
        entry.upgrade->SetSize(entry.upgrade->GetWidth() * 3 / 4, entry.upgrade->GetHeight() * 3 / 4);
        entry.upgrade->SetClickHandler(new CJMemberClickHandlerWithArg<CCharacterSkillsWindow, std::uint32_t>(
            *this, skill, &CCharacterSkillsWindow::OnUpgradeButton));
        // The value moves left by the upgrade button's width plus 5, and the button then goes
        // directly at the value's right edge, centred on its height.
        entry.value->MoveTo(entry.value->GetRect().left - entry.upgrade->GetWidth() - 5, entry.value->GetRect().top);
        entry.picture->AddChildAtBack(entry.upgrade, 0, nullptr, 0, 0, kPlaceNoGrow);
        entry.upgrade->MoveTo(entry.value->GetRect().right,
                              entry.value->GetRect().top + (entry.value->GetHeight() - entry.upgrade->GetHeight()) / 2);
    }
    // Works on the local entry, whose window pointers are then copied into the row.
    UpdateSkillButton(entry);
    row.entries.push_back(entry);
}

// Brings one existing button up to date with the sheet. It is called for a new button and again on
// each Refresh, so everything that can change must be set in both directions. Without sheet data
// or a description the button is left as it is.
void CCharacterSkillsWindow::UpdateSkillButton(CSkillButtonEntry& entry)
{
    const CCharacterClientData&      sheet = GetLocalCharacterClientData();
    const CCharacterSkillClientData* data = sheet.GetSkill(entry.skill);
    CSkillDescription*               description = GetSkillDescriptionList().GetAt(entry.skill);
    if (!data || !description) return;
    std::string value;
    // A value altered by modifiers appears in brackets: base 10 and modified 10 give "10", base 10
    // and modified 12 give "(12)", and a modified child leaf turns that into "(12)*".
    if (data->m_nSkillBase == data->m_nSkillModified) {
        value = std::to_string(data->m_nSkillBase);
    } else {
        value = "(";
        value += std::to_string(data->m_nSkillModified);
        value += ")";
    }
    if (data->m_bHasAModifiedChildLeaf) value += "*";
    entry.value->SetCaption(value.c_str());
    const std::int32_t upgradeWidth = entry.upgrade ? entry.upgrade->GetWidth() + 5 : 0;
    // The new caption can have another width, so the text is moved again to end at the same right
    // edge, just before the upgrade button if there is one.
    entry.value->MoveTo(kButtonWidth - upgradeWidth - entry.value->GetWidth(), entry.value->GetRect().top);
    // Only a spell the character has points in can be dragged.
    entry.picture->SetDraggable(IsSpellSkill(entry.skill) && data->m_nSkillModified > 0);

    if (entry.upgrade) {
        entry.upgrade->SetEnabled(sheet.GetSkillPointsSpendable() > 0);
        const bool     tagged = IsTagged(entry.skill);
        std::int32_t   cost = 0, benefit = 0;
        if (const CSkillSpendingLevels* levels = GetSkillSpendingLevels()) {
            // The cost lookup takes a list of tagged skills; a list of one, or none, is enough to
            // price this skill.
            const std::uint32_t tag = entry.skill;
            levels->GetUpgradeCostForCharacter(entry.skill, data->m_nSkillBase, tagged ? &tag : nullptr, tagged ? 1 : 0,
                                               cost, benefit);
        }
        std::string hover;
        // The short caption covers the plain rate, 1 point for 1 or, when tagged, 1 point for 2.
        // Any other rate is spelled out: cost 3 and benefit 1 give "Spend 3 to upgrade by 1" in
        // the default text.
        if (tagged)
            hover = cost == 1 && benefit == 2 ? std::string(s_UpgradeTagged.GetCString()) : s_SpendTagged.GetCString();
        else
            hover = cost == 1 && benefit == 1 ? std::string(s_Upgrade.GetCString()) : s_Spend.GetCString();
        hover = Replaced(Replaced(hover, "%d[cost]", std::to_string(cost)), "%d[benefit]", std::to_string(benefit));
        entry.upgrade->SetHoverText(hover.c_str(), true);
    }

    bool visible = data->m_bVisible != 0;
    // A skill of value type 2 without points stays hidden until its parent comes within 5 of the
    // differential. With a differential of 20, a parent at 15 still hides it (20 - 5 >= 15) and a
    // parent at 16 shows it.
    if (description->GetValueType() == 2 && data->m_nSkillModified == 0) {
        const CCharacterSkillClientData* parent = sheet.GetSkill(description->GetParentSkill());
        if (parent && description->GetValueDifferential() - 5.0f >= static_cast<float>(parent->m_nSkillModified))
            visible = false;
    }
    entry.picture->SetPicture(visible ? FrameAt(description->GetImage()) : nullptr, true, false);
    entry.picture->Show(visible, 0);
    entry.value->Show(visible, 0);
    // Set again after SetPicture so that the button keeps its grid size whatever the picture
    // measures.
    entry.picture->SetSize(kButtonWidth, kButtonHeight);
    if (description->GetValueType() == 2) entry.picture->SetEnabled(data->m_nSkillModified > 0);

    std::string hover = description->GetDisplayName().GetText().GetCString();
    if (data->m_nManaCostPerCast > 0) hover += std::string(s_Mana.GetCString()) + std::to_string(data->m_nManaCostPerCast);
    hover += "\n";
    hover += description->GetDescriptionText(CAICharacterProfile::GetPlayerProfile(0)).GetCString();
    entry.picture->SetHoverText(hover.c_str(), false);
    // The value text lies over part of the picture, so it carries the same hover text.
    entry.value->SetHoverText(hover.c_str(), false, false);
}

// Updates the value lines and the existing buttons in place. Rows are not refilled, so the branch
// the player has opened stays open.
void CCharacterSkillsWindow::Refresh()
{
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    std::string experience = std::to_string(sheet.GetExperiencePoints());
    const CCharacterLevels* levels = GetCharacterLevels();
    // The figure for the next level is added only below the top level: at level 3 of 10 it is the
    // experience for level 4, at level 10 there is none.
    if (levels && sheet.GetCharacterLevel() < levels->GetLevelCount())
        experience += Replaced(s_Need.GetCString(), "%d",
                               std::to_string(levels->GetExperienceForLevel(static_cast<std::int32_t>(sheet.GetCharacterLevel()) + 1)));
    m_pExperience->SetCaption(experience.c_str());
    static SKeptIndex   kept;
    const std::uint32_t perLevel = GetDerivedCharacterAttributeList().FindKept("Skill Points Per Level", kept);
    // Without a value for this attribute the line keeps its previous caption.
    if (const std::int32_t* value = sheet.GetDerivedAttributesModified().At(perLevel))
        m_pPerLevel->SetCaption(std::to_string(*value).c_str());
    m_pSkillPoints->SetCaption(std::to_string(sheet.GetSkillPointsSpendable()).c_str());
    m_pLevel->SetCaption(std::to_string(sheet.GetCharacterLevel()).c_str());
    for (CSkillButtonRow& row : m_Rows)
        for (CSkillButtonEntry& entry : row.entries) UpdateSkillButton(entry);
}

// The connectors are drawn between the two passes over the children, so they lie above what the
// first pass paints and below what the second does.
void CCharacterSkillsWindow::Draw(COffsetClippedProxyFrame& frame)
{
    DrawChildren(frame, 0);
    static SKeptIndex   kept;
    CFrameList&         frames = GetFrameList();
    const std::uint32_t tagIndex = frames.FindKept("Tag Skill Icon", kept);
    // An index outside the list means there is no such icon, and the tag marks are then left out.
    CFrame*             tagIcon = tagIndex < frames.GetCount() ? frames.GetAt(tagIndex) : nullptr;
    // Starts at row 1, because the top row has no parent button to connect to.
    for (std::int32_t r = 1; r < kRowCount; ++r) {
        const CSkillButtonRow& row = m_Rows[r];
        if (row.entries.empty() || row.parentEntry < 0) continue;
        const std::int32_t y = (kButtonHeight + kRowGap) * r + m_nFirstRowTop;
        // Start values beyond any position, so that the first button sets both ends.
        std::int32_t       left = 0x7FFFFFFF, right = -0x7FFFFFFF;
        for (const CSkillButtonEntry& entry : row.entries) {
            const std::int32_t cx = entry.picture->GetRect().left + entry.picture->GetWidth() / 2;
            // Each button gets a short line up to a common height 17 above the row. With button
            // centres at 100, 170 and 240, the horizontal line then runs from 100 to 240, and one
            // more line joins it to the parent.
            frame.DrawLine(cx, y - 17, cx, y, &kConnectorColour);
            if (tagIcon && IsTagged(entry.skill)) frame.BlitAt(tagIcon, cx + 1, y - 9, GetNormalBlitType());
            left = std::min(left, cx);
            right = std::max(right, cx);
        }
        frame.DrawLine(left, y - 17, right, y - 17, &kConnectorColour);
        // The index still fits the row above, because FillRow clears all lower rows, and their
        // parentEntry, whenever it rebuilds one.
        const RECT parent = m_Rows[r - 1].entries[static_cast<std::size_t>(row.parentEntry)].picture->GetRect();
        const std::int32_t px = parent.left + (parent.right - parent.left) / 2;
        frame.DrawLine(px, parent.bottom, px, y - 17, &kConnectorColour);
    }
    DrawChildren(frame, 1);
}

// Opens the path to the skill and asks for the upgrade; the shown points change only once the
// sheet does.
void CCharacterSkillsWindow::OnUpgradeButton(std::uint32_t skill)
{
    SelectSkillPath(skill);
    SendBuySkill(skill);
}

void CCharacterSkillsWindow::OnSpellButton(std::uint32_t skill)
{
    const CCharacterSkillClientData* data = GetLocalCharacterClientData().GetSkill(skill);
    // Nothing is selected or sent for a spell without points or one the sheet marks as not
    // selectable.
    if (!data || data->m_nSkillModified <= 0 || !data->m_bSelectable) return;
    SelectSkillPath(skill);
    SendSelectSkill(skill);
}

void CCharacterSkillsWindow::OnBranchSkill(std::uint32_t skill)
{
    // The click handler knows just the skill, so its position is looked up among the buttons now
    // shown.
    for (std::int32_t row = 0; row < kRowCount; ++row)
        for (std::size_t k = 0; k < m_Rows[row].entries.size(); ++k)
            if (m_Rows[row].entries[k].skill == skill) {
                OnBranchButton(row, static_cast<std::int32_t>(k));
                return;
            }
}

// The last row is refused because there is no row beneath it to fill. Only rows below the clicked
// one are emptied, so the button whose click is being handled survives.
void CCharacterSkillsWindow::OnBranchButton(std::int32_t row, std::int32_t entry)
{
    if (row < 0 || row + 1 >= kRowCount || entry < 0) return;
    const std::vector<CSkillButtonEntry>& entries = m_Rows[row].entries;
    if (static_cast<std::size_t>(entry) < entries.size()) FillRow(row + 1, entries[static_cast<std::size_t>(entry)].skill);
}

void CCharacterSkillsWindow::SendSelectSkill(std::uint32_t skill)
{
    // Nothing is written when no block to the server can be begun.
    if (CMessageBlock* block = s_SelectSkill.BeginBlockToServer()) block->WriteListIndex(skill, GetSkillDescriptionList());
}

void CCharacterSkillsWindow::SendBuySkill(std::uint32_t skill)
{
    if (CMessageBlock* block = s_BuySkill.BeginBlockToServer()) block->WriteListIndex(skill, GetSkillDescriptionList());
}

// An unreadable reference or a sender without a profile ends the call without effect. The message
// names only the skill, so the change always goes to the sender's own profile.
void CCharacterSkillsWindow::Server_HandleSelectSkillMessageFromClient(CMessageBlock& block)
{
    std::uint32_t skill = 0;
    if (!block.ReadListIndex(GetSkillDescriptionList(), skill)) return;
    if (CAICharacterProfile* profile = SenderProfile()) profile->SelectSkill(skill);
}

void CCharacterSkillsWindow::Server_HandleBuySkillMessageFromClient(CMessageBlock& block)
{
    std::uint32_t skill = 0;
    if (!block.ReadListIndex(GetSkillDescriptionList(), skill)) return;
    if (CAICharacterProfile* profile = SenderProfile()) profile->UpgradeSkill(skill);
}
