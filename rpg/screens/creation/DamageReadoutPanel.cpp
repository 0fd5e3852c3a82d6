/*
 * Lays out the damage table once and then only rewrites its numbers. The constructor sorts the
 * damage types and adds a row for each, and each cell remembers the derived attribute behind its
 * number; Refresh looks that attribute up again through CellValue. Cells lie in one flat list,
 * three to a row, and the column heads, the grid lines and the accessors all rely on that order.
 */
#include "rpg/screens/creation/DamageReadoutPanel.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/RuleExpressionVariables.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/views/SequenceImageWindow.h"

#include <algorithm>

namespace {

const CLocalizedCaption s_OffensiveDamage("Offensive Damage Amount");
const CLocalizedCaption s_DefensiveThreshold("Defensive Threshold");
const CLocalizedCaption s_DefensiveResistance("Defensive Resistance");

// The derived attribute an expression reads when it is a derived-attribute variable, else 0.
std::uint32_t AttributeOf(CExpression* expression)
{
    // The cast also gives null for a null expression, so a type without one gets attribute 0.
    const auto* variable = dynamic_cast<const CVariableDerivedCharacterAttribute*>(expression);
    return variable ? variable->GetAttribute() : 0;
}


// Where a type names no icon (index 0) its row keeps an empty place of this size.
constexpr std::int32_t kEmptyIconSize = 16;

CWindowedBrowsableImage* MakeTypeIcon(CJWindow* parent, const CQURNDamageType& type)
{
    const char* hoverText = type.GetShortDescription().GetText().GetCString();
    if (type.GetIconUsedInAttributesWindow() != 0)
        return new CSequenceImageWindow(parent, GetFrameList(), CFrameList::GetPreviewFactory(),
                                        type.GetIconUsedInAttributesWindow(), hoverText);
    // The empty image still carries the hover text, and gives the row's first cell and the next
    // row's icon something to be placed against.
    auto* empty = new CWindowedBrowsableImage(parent);
    empty->SetSize(kEmptyIconSize, kEmptyIconSize);
    empty->SetHoverText(hoverText, true);
    return empty;
}

}  // namespace

std::int32_t CompareDamageTypesBySortPriority(const CQURNDamageType& a, const CQURNDamageType& b)
{
    const std::int32_t pa = a.GetDisplaySortPriority(), pb = b.GetDisplaySortPriority();
    // Compared rather than subtracted, so priorities far apart cannot overflow: 3 against 7 gives
    // -1, equal ones give 0.
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

CDamageReadoutPanel::CDamageReadoutPanel(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    CNamedResourceList<CQURNDamageType>& list = GetQURNDamageTypeList();
    std::vector<const CQURNDamageType*> types;
    for (std::uint32_t i = 1; i < list.GetCount(); ++i)
        if (const CQURNDamageType* type = list.GetAt(i)) types.push_back(type);
    // Stable, so types of equal priority keep their list order.
    std::stable_sort(types.begin(), types.end(), [](const CQURNDamageType* a, const CQURNDamageType* b) {
        return CompareDamageTypesBySortPriority(*a, *b) < 0;
    });
    CJWindow* previousIcon = nullptr;
    for (const CQURNDamageType* type : types) AddRow(*type, previousIcon);
    // The heads are placed against cells 0 to 2, so a row has to exist first.
    if (!m_Cells.empty()) AddColumnHeads();
    // Replaces the probe text in the cells with the real numbers.
    Refresh();
}

void CDamageReadoutPanel::AddRow(const CQURNDamageType& type, CJWindow*& previousIcon)
{
    // The first icon gets a fixed place and each later one is placed against the icon before it,
    // which is why previousIcon is passed by reference and updated here. The cells then chain from
    // the icon, each placed against the one before it.
    CWindowedBrowsableImage* icon = MakeTypeIcon(this, type);
    if (previousIcon) {
        AddChildAtBack(icon, 7, previousIcon, 0, 3, 0);
    } else {
        AddChildAtBack(icon, 0, nullptr, 0, 0, kPlacePixels);
        icon->MoveTo(5, 38);
        GrowToFit(icon, kDefaultDistance);
    }
    previousIcon = icon;
    CJWindow* left = icon;
    // This order fixes the columns and must match the heads in AddColumnHeads. The cell of row r
    // and column c is at r * 3 + c, so the threshold of row 2 is cell 7.
    for (CExpression* expression : {type.GetOffensiveDamagePercent(), type.GetThreshold(), type.GetResistance()}) {
        auto* cell = new CJStaticText(this, "999%");
        cell->SetAlignment(2);
        AddChildAtBack(cell, 15, left, kDefaultDistance, 0, 0);
        m_Cells.push_back(cell);
        // Pushed together with the cell, so that both lists share one index.
        m_CellAttributes.push_back(AttributeOf(expression));
        left = cell;
    }
}

void CDamageReadoutPanel::AddColumnHeads()
{
    const struct {
        const char*              picture;
        const CLocalizedCaption& hover;
    } heads[] = {{"Damage Icon", s_OffensiveDamage}, {"Threshold Icon", s_DefensiveThreshold},
                 {"Resist Icon", s_DefensiveResistance}};
    for (std::uint32_t column = 0; column < 3; ++column) {
        auto* head = new CSequenceImageWindow(this, GetFrameList(), CFrameList::GetPreviewFactory(), heads[column].picture,
                                              heads[column].hover.GetCString());
        // The first three cells are the first row, so each head is placed against the top cell of
        // its column.
        AddChildAtBack(head, 24, m_Cells[column], 0, kDefaultDistance, 0);
        head->SetX(head->GetRect().left + 4);
    }
}

std::int32_t CDamageReadoutPanel::CellValue(std::uint32_t attribute) const
{
    // A profile works its values out as floats, which are rounded here, and an attribute it cannot
    // supply shows as 0. Without a profile the number comes from the local player's client data,
    // where a missing entry is also 0.
    if (CAICharacterProfile* profile = GetProfile()) {
        float value = 0.0f;
        return profile->GetDerivedAttributeValue(attribute, value) ? RoundHalfAwayToInt32(value) : 0;
    }
    const std::int32_t* value = GetLocalCharacterClientData().GetDerivedAttributesModified().At(attribute);
    return value ? *value : 0;
}

void CDamageReadoutPanel::Refresh()
{
    for (std::size_t i = 0; i < m_Cells.size(); ++i) {
        CJStaticText* cell = m_Cells[i];
        // The width is read before the new text is set and put back afterwards, so that the
        // columns do not shift with the length of the number.
        const std::int32_t width = cell->GetWidth();
        cell->SetCaptionInt(CellValue(m_CellAttributes[i]));
        cell->SetHoverText("", true, false);
        cell->SetWidth(width);
    }
}

void CDamageReadoutPanel::Draw(COffsetClippedProxyFrame& frame)
{
    const CColor grey(100, 100, 100, 255);
    const std::int32_t width = GetWidth(), height = GetHeight();
    if (!m_Cells.empty())
        for (std::uint32_t column = 0; column < 3; ++column) {
            // Column lines follow the left edges of the first row's cells and end at height - 5,
            // the bottom of the inner frame.
            const std::int32_t x = m_Cells[column]->GetRect().left;
            frame.DrawLine(x, 0, x, height - 5, &grey);
        }
    // Steps by three to visit the first cell of each row; a cell whose top is 38 gets its line at
    // y 35.
    for (std::size_t first = 0; first < m_Cells.size(); first += 3) {
        const std::int32_t y = m_Cells[first]->GetRect().top - 3;
        frame.DrawLine(0, y, width, y, &grey);
    }
    // Two nested rectangles form the border: at 200 x 150 they run from (0, 0) to (200, 146) and
    // from (1, 1) to (199, 145).
    frame.DrawRectXY(0, 0, width, height - 4, &grey);
    frame.DrawRectXY(1, 1, width - 1, height - 5, &grey);
    // Called last, so that what the base class draws comes over the grid lines.
    CJWindow::Draw(frame);
}
