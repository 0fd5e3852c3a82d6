/*
 * Converts money into the strength of a magic addition and keeps the addition's expressions in
 * step with it. SetMoney and SetSampleValue run the money through the price curve, store the
 * resulting amount and then call BindExpressions, which pushes it into the expressions that the
 * description is filled from. The shopper instead calls the const GetAmountForMoney, which prices
 * a template without changing it. Separately, the addition list gives a freshly loaded addition a
 * group taken from its folder name.
 */
#include "rpg/rules/items/InventoryAddition.h"

#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/core/maths/Interpolation.h"
#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/items/InventoryAdditionExpressions.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"

#include <cmath>
#include <cstddef>
#include <string>

namespace {

// Binds the expressions of one kind met in a visit to the addition.
template <typename Expression>
class CBindVisitor : public CObjectVisitor {
public:
    explicit CBindVisitor(const CInventoryAddition& addition) : m_Addition(addition) {}
    // The kind check makes the cast valid and lets one visit pass over objects of other classes
    // untouched.
    void VisitObject(CObject& object) override
    {
        if (object.IsKindOf(Expression::GetStaticClassInfo()))
            static_cast<Expression&>(object).SetInventoryAddition(m_Addition);
    }

private:
    // Held by reference, so the visitor must not outlive the addition; BindExpressions keeps its
    // visitors on the stack.
    const CInventoryAddition& m_Addition;
};

// The folder holding the entry's file, lower case, without one trailing "s": "Weapons" gives
// "weapon".
std::string FolderWord(const char* entryName)
{
    std::string path = entryName ? entryName : "";
    for (char& c : path) if (c == '\\') c = '/';
    const std::size_t file = path.rfind('/');
    if (file == std::string::npos) return {};
    // Cuts off the file name, then keeps the last folder: "Inventory\Rings\Gold" becomes
    // "Inventory/Rings", then "Rings", and ends as "ring". With a single folder there is no second
    // slash and the word starts at 0.
    path.resize(file);
    std::string word = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII letters.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!word.empty() && word.back() == 's') word.pop_back();
    return word;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CInventoryAddition, CInventoryItemBase, 1.0f)

void CInventoryAddition::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryAddition;
    auto* name = CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                           sizeof(CLocalizedText), 1, "", nullptr);
    name->SetDisplayName("Identified Name");  // the older name, read as well
    info.AddProperty(name);
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description/Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    auto* grade = new CEnumProperty("Item Grade", MemberOffset(&C::m_nItemGrade), 4, 1, CInventoryItem::kBasic,
                                    nullptr, 0, 0);
    AddItemGradeNames(*grade);
    grade->SetHelpText("This value will be used to change the grade of the item this addition is added to.");
    info.AddProperty(grade);
    info.AddProperty(new CVirtualArrayItemProperty("Model/Inventory Window", MemberOffset(&C::m_nInventoryWindowModel),
                                                   4, 0, &GetModelList(), nullptr, nullptr));
    const struct {
        const char* name;
        float C::*  member;
    } curve[] = {{"Value/Minimum Value", &C::m_fMinimumValue},
                 {"Value/Minimum Addition Ammount", &C::m_fMinimumAmount},
                 {"Value/Inbetween Value", &C::m_fInbetweenValue},
                 {"Value/Inbetween Addition Ammount", &C::m_fInbetweenAmount},
                 {"Value/Maximum Value", &C::m_fMaximumValue},
                 {"Value/Maximum Addition Ammount", &C::m_fMaximumAmount}};
    for (const auto& point : curve)
        info.AddProperty(new CFloatProperty(point.name, MemberOffset(point.member), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    // Goes through the setter, so that a new sample value also updates the amount and the
    // expressions; the curve properties above have no setter and recalculate nothing.
    info.AddProperty(new CFloatProperty("Value/Sample Value", MemberOffset(&C::m_fSampleValue), 4, 1, 0.0f,
                                        &SetterOf<&C::SetSampleValue>, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Value/Addition Ammount", MemberOffset(&C::m_fAdditionAmount), 4, 0, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CEmbeddedObjectProperty("Description/Expressions", MemberOffset(&C::m_Expressions),
                                                 sizeof(CNamedExpressionsArray), 1,
                                                 CNamedExpressionsArray::GetStaticClassInfo()));
    // "!Unknown" must stay the same name that AssignGroupFromEntry looks up, since that group
    // marks an addition as still open to assignment by folder.
    info.AddProperty(new CVirtualArrayItemProperty("Inventory Addition Group", MemberOffset(&C::m_nGroup), 4, 1,
                                                   &GetInventoryAdditionGroupList(), "!Unknown", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Addition Rarity", MemberOffset(&C::m_nRarity), 4, 1,
                                                   &GetInventoryItemRarityList(), "3 Rare", nullptr));
    info.AddProperty(new CBoolProperty("Replaces matching plugins", MemberOffset(&C::m_bReplacesMatchingPlugIns), 1, 1,
                                       false, nullptr));
    using A = TProfileArray<std::uint32_t>;
    // The property is told where the count, capacity and data pointer lie within the object, so
    // each offset is the array's own offset plus that of its field in TProfileArray. The elements
    // are indices into the addition list itself.
    const std::uint32_t exclusions = MemberOffset(&C::m_AdditionsCannotBeCombinedWith);
    info.AddProperty(new CArrayProperty(
        "Additions Cannot Be Combined With", exclusions + offsetof(A, m_nCount), sizeof(A),
        exclusions + offsetof(A, m_nCapacity), exclusions + offsetof(A, m_pData), exclusions, true,
        new CVirtualArrayItemProperty("Addition Cannot Be Combined With", 0, 4, 0, &GetInventoryAdditionList(),
                                      nullptr, nullptr),
        1, nullptr));
    for (const char* ignored : {"Grouping Catagory", "Unique Select ID", "Cost", "Slot Used In", "Origonal Item",
                                "Number Hands Needed"})
        info.AddIgnoredPropertyName(ignored);
}

CInventoryAddition::CInventoryAddition() { m_bIsMagic = 1; }

void CInventoryAddition::ResetToDefaults()
{
    CInventoryItemBase::ResetToDefaults();
    // Set again after the base reset, so that the flag holds whatever the base class resets it to.
    m_bIsMagic = 1;
}

// Clamps first, so money outside the curve buys the amount of the nearest end point: with a
// maximum point of (1000, 5), spending 5000 still gives 5. Under the default rounding mode,
// nearbyint turns 2.5 into 2 and 3.5 into 4.
float CInventoryAddition::AmountAt(float money) const
{
    if (money < m_fMinimumValue) money = m_fMinimumValue;
    else if (money > m_fMaximumValue) money = m_fMaximumValue;
    return std::nearbyint(InterpolateThroughThreePoints(money, m_fMinimumValue, m_fMinimumAmount, m_fInbetweenValue,
                                                        m_fInbetweenAmount, m_fMaximumValue, m_fMaximumAmount));
}

float CInventoryAddition::GetAmountForMoney(float money, float* cost) const
{
    const float amount = AmountAt(money);
    // Runs the curve backwards, with amounts and values swapped, to find what the rounded amount
    // is worth. On a straight curve through (100, 1), (300, 3) and (500, 5), money of 240 gives
    // 2.4, rounded to 2, and the cost is 200. The cost can therefore differ from the money passed
    // in, in either direction.
    if (cost)
        *cost = InterpolateThroughThreePoints(amount, m_fMinimumAmount, m_fMinimumValue, m_fInbetweenAmount,
                                              m_fInbetweenValue, m_fMaximumAmount, m_fMaximumValue);
    return amount;
}

float CInventoryAddition::SetMoney(float money)
{
    float cost = 0.0f;
    // The amount has to be stored before BindExpressions runs, because the expressions read it
    // back through GetAdditionAmount.
    m_fAdditionAmount = GetAmountForMoney(money, &cost);
    SetValue(cost);
    BindExpressions();
    return cost;
}

void CInventoryAddition::SetSampleValue(float value)
{
    m_fSampleValue = value;
    m_fAdditionAmount = AmountAt(value);
    BindExpressions();
}

// The expressions keep copies, so this must follow every change to m_fAdditionAmount; otherwise
// they go on returning the values of the previous pricing.
void CInventoryAddition::BindExpressions()
{
    // Amounts first, so that named expressions reading the amount see the new one.
    CBindVisitor<CInventoryAdditionAmmountExpression> amounts(*this);
    Visit(amounts);
    CBindVisitor<CInventoryAdditionsNamedExpressionExpression> named(*this);
    Visit(named);
}

// Reads the expressions as last bound, so the text reflects the latest SetMoney or SetSampleValue.
CStr CInventoryAddition::GetFilledDescription() const
{
    return m_Expressions.FillPlaceholders(m_Description.GetText().GetCString(), nullptr);
}

// Looks only at this addition's own list; whether the other addition names this one has to be
// asked of that addition.
bool CInventoryAddition::CannotBeCombinedWith(std::uint32_t addition) const
{
    for (std::uint32_t other : m_AdditionsCannotBeCombinedWith)
        if (other == addition) return true;
    return false;
}

void CInventoryAddition::AssignGroupFromEntry(const char* entryName)
{
    static std::uint32_t unknown = 0;
    unknown = GetInventoryAdditionGroupList().FindIndexByName("!Unknown", unknown);
    // A group set to anything other than "!Unknown" is kept, whatever folder the file is in. A
    // folder word that matches no group gives a negative index below and also changes nothing.
    if (m_nGroup != unknown) return;
    const std::int32_t group = FindInventoryAdditionGroupByWord(FolderWord(entryName).c_str());
    if (group >= 0) m_nGroup = static_cast<std::uint32_t>(group);
}

CObject* CInventoryAdditionList::GetItem(std::uint32_t index)
{
    // Has to be read before the base call, which may load the item. Thus the group is assigned
    // only on the call that loads the addition, and later calls leave it alone.
    const bool loaded = IsItemLoaded(index);
    CObject* object = CNamedResourceList<CInventoryAddition>::GetItem(index);
    if (!loaded && object && object->IsKindOf(CInventoryAddition::GetStaticClassInfo()))
        static_cast<CInventoryAddition*>(object)->AssignGroupFromEntry(GetItemName(index));
    return object;
}

CInventoryAdditionList& GetInventoryAdditionList()
{
    static CInventoryAdditionList list("InventoryAddition", nullptr);
    // The comma expression runs both calls once, as part of initializing a static, so later calls
    // just return the list.
    static const bool registered =
        (list.SetFolder("Inventory Additional Magic", "Resources|Inventory/Inventory Additions", 0),
         list.RegisterInIndex("Inventory Additional Magic", "Resources|Inventory/Inventory Additions"), true);
    (void)registered;
    return list;
}
