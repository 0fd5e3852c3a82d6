/*
 * Lets expressions inside an addition use its strength without holding on to the addition.
 * SetInventoryAddition copies a number out of the addition, and Evaluate returns that copy
 * whatever profile it is given. Before the first binding both classes return 0, and after the
 * amount changes they return the old number until they are bound again.
 */
#include "rpg/rules/items/InventoryAdditionExpressions.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/items/InventoryAddition.h"

IMPLEMENT_CLASS_INFO(CInventoryAdditionAmmountExpression, CExpression, 1.0f)

void CInventoryAdditionAmmountExpression::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
    info.AddProperty(new CFloatProperty("Debug/Addition Ammount",
                                        MemberOffset(&CInventoryAdditionAmmountExpression::m_fAmount), 4, 0, 0.0f,
                                        nullptr, 0.0f, 0.0f));
}

void CInventoryAdditionAmmountExpression::SetInventoryAddition(const CInventoryAddition& addition)
{
    // Copies the amount and keeps no pointer, so the expression stays usable after the addition it
    // was bound to is deleted.
    m_fAmount = addition.GetAdditionAmount();
}

bool CInventoryAdditionAmmountExpression::Evaluate(CAICharacterProfile*, float& result)
{
    result = m_fAmount;
    return true;
}

void CInventoryAdditionAmmountExpression::Explain(CStr& text, const char*, unsigned) const
{
    text.Append("InventoryAdditionAmmount");
}

IMPLEMENT_CLASS_INFO(CInventoryAdditionsNamedExpressionExpression, CExpression, 1.0f)

void CInventoryAdditionsNamedExpressionExpression::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryAdditionsNamedExpressionExpression;
    info.AppendCategory("RPG Variable");
    // Used only by Explain: binding searches the addition it is handed, not the one this index
    // names.
    info.AddProperty(new CVirtualArrayItemProperty("InventoryAddition", MemberOffset(&C::m_nAddition), 4, 1,
                                                   &GetInventoryAdditionList(), nullptr, nullptr));
    info.AddProperty(new CStringProperty("Expression Name", MemberOffset(&C::m_ExpressionName), sizeof(CStr), 1, "",
                                         nullptr));
    info.AddProperty(new CFloatProperty("Debug/Value", MemberOffset(&C::m_fValue), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
}

// Evaluates into a local first, so a failed evaluation cannot overwrite m_fValue. The named
// expression gets a null profile and may read amount expressions, which is why those must be bound
// before this runs.
void CInventoryAdditionsNamedExpressionExpression::SetInventoryAddition(const CInventoryAddition& addition)
{
    CExpression* expression = addition.GetExpressions().FindExpressionByName(m_ExpressionName.GetCString());
    float value = 0.0f;
    if (expression && expression->Evaluate(nullptr, value)) m_fValue = value;
}

bool CInventoryAdditionsNamedExpressionExpression::Evaluate(CAICharacterProfile*, float& result)
{
    result = m_fValue;
    return true;
}

void CInventoryAdditionsNamedExpressionExpression::Explain(CStr& text, const char*, unsigned) const
{
    CNamedResourceList<CInventoryAddition>& additions = GetInventoryAdditionList();
    // The index is checked against the list before GetAt, and an entry that yields no addition
    // falls back to the generic word below. Otherwise an addition "Flame" with the expression
    // "Burn" reads "Flame's Burn".
    const CInventoryAddition* addition = m_nAddition < additions.GetCount() ? additions.GetAt(m_nAddition) : nullptr;
    if (!addition) {
        text.Append("InventoryAdditionsNamedExpression");
        return;
    }
    text.Append(addition->GetName()).Append("'s ").Append(m_ExpressionName);
}
