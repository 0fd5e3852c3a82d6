/*
 * Ties the text keys of the two damage kinds to their members, so that a damage is plain data: a
 * type index and unevaluated expressions that other rules code evaluates.
 */
#include "rpg/rules/damage/QURNDamage.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/script/expressions/Expression.h"

IMPLEMENT_CLASS_INFO(CQURNDamage, CObject, 1.0f)

void CQURNDamage::RegisterProperties(CClassInfo& info)
{
    using C = CQURNDamage;
    // The member holds a 4-byte index into the damage-type list, not a name, so it means something
    // only together with that list.
    info.AddProperty(new CVirtualArrayItemProperty("Damage Type", MemberOffset(&C::m_nDamageType), 4, 1,
                                                   &GetQURNDamageTypeList(), nullptr, nullptr));
    info.AddProperty(NewOperandProperty("Damage Amount", MemberOffset(&C::m_pAmount)));
}

IMPLEMENT_CLASS_INFO(CQURNDamageOverTime, CQURNDamage, 1.0f)

void CQURNDamageOverTime::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Duration", MemberOffset(&CQURNDamageOverTime::m_pDuration),
                                        CConstant::GetStaticClassInfo()));
}
