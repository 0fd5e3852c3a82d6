/*
 * Binds the value, magic flag, weight, ground model and requirement list of an item or addition to
 * named properties, and works on the value and the requirements. The value is an expression,
 * evaluated against a profile when it is read and turned into a constant when it is set.
 * Requirements are appended through the array property that RegisterProperties keeps in a
 * file-level pointer, so registration has to come before the first append. Judging them is left to
 * the character profile.
 */
#include "rpg/content/inventory/InventoryItemBase.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/models/ModelList.h"
#include "rpg/script/expressions/Expression.h"

#include <cstddef>

namespace {

// Null until RegisterProperties has run; AppendRequirement needs it to grow the list of the object
// it works on.
CArrayProperty* g_pRequirementsProperty = nullptr;  // borrowed: the class's registered property

}  // namespace

IMPLEMENT_CLASS_INFO(CInventoryItemBase, CContainerForPlugInBehaviors, 1.0f)

CInventoryItemBase::CInventoryItemBase() : m_pValue(new CConstant(0.0f)) {}

void CInventoryItemBase::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemBase;
    info.AddProperty(new CObjectPointerProperty("Value", MemberOffset(&C::m_pValue), sizeof(CObject*), 1,
                                                CExpression::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Is Magic", MemberOffset(&C::m_bIsMagic), 1, 0, false, nullptr));
    auto* weight = new CIntProperty("Encumbrance", MemberOffset(&C::m_nEncumbrance), 4, 1, 2, nullptr, 0, 9999);
    weight->SetHelpText("EP's (weight x bulk)");
    info.AddProperty(weight);
    info.AddProperty(new CVirtualArrayItemProperty("Model/On the ground", MemberOffset(&C::m_nGroundModel), 4, 0,
                                                   &GetModelList(), nullptr, nullptr));
    using A = TProfileArray<CObject*>;
    // The array property gets offsets from the start of the object, so each one is the list's own
    // offset plus the field's offset inside TProfileArray.
    const std::uint32_t member = MemberOffset(&C::m_InventoryRequirementList);
    auto* requirements = new CArrayProperty(
        "Requirements/Requirements", member + offsetof(A, m_nCount), sizeof(A), member + offsetof(A, m_nCapacity),
        member + offsetof(A, m_pData), member, true,
        new CObjectPointerProperty("Requirements/Requirement", 0, sizeof(CObject*), 0,
                                   CExpression::GetStaticClassInfo(), nullptr, nullptr),
        0, nullptr);
    requirements->SetDisplayName("Expression Types");  // the older name, read as well
    info.AddProperty(requirements);
    g_pRequirementsProperty = requirements;
    info.AddIgnoredPropertyName("Rarity");
}

void CInventoryItemBase::ResetToDefaults()
{
    CContainerForPlugInBehaviors::ResetToDefaults();
    // Comes after the inherited reset, so a value that is null by then becomes a constant 0; an
    // expression that is still there is kept.
    if (!m_pValue) m_pValue = new CConstant(0.0f);
}

float CInventoryItemBase::GetValue(CAICharacterProfile* context) const
{
    float value = 0.0f;
    // A missing expression and a failed evaluation both read as 0, which callers cannot tell from
    // an item worth nothing.
    if (!m_pValue || !m_pValue->Evaluate(context, value)) return 0.0f;
    return value;
}

void CInventoryItemBase::SetValue(float value)
{
    // Writing into an existing constant keeps the object, so a pointer from GetValueExpression
    // stays valid. Any other expression is deleted below, which ends such pointers.
    if (m_pValue && m_pValue->IsKindOf(CConstant::GetStaticClassInfo())) {
        static_cast<CConstant*>(m_pValue)->SetValue(value);
        return;
    }
    delete m_pValue;
    m_pValue = new CConstant(value);
}

void CInventoryItemBase::AppendRequirement(CObject* expression)
{
    // The old count is the index of the new last slot: with 2 requirements the list grows to 3 and
    // the expression lands at index 2.
    const std::uint32_t count = m_InventoryRequirementList.GetCount();
    g_pRequirementsProperty->Resize(this, count + 1);
    m_InventoryRequirementList[count] = expression;
}

bool CInventoryItemBase::MeetsRequirements(CAICharacterProfile& profile)
{
    return profile.MeetsRequirements(m_InventoryRequirementList.m_pData, m_InventoryRequirementList.GetCount());
}
