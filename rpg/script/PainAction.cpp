/*
 * Registers the amount, damage type and target of a pain action as properties, and overrides
 * neither of the run methods.
 */
#include "rpg/script/PainAction.h"

#include "rpg/core/properties/FloatProperty.h"
#include "rpg/core/properties/ListItemRefProperty.h"
#include "rpg/core/properties/StringProperty.h"
#include "rpg/rules/DamageTypeDefinition.h"

IMPLEMENT_CLASS_INFO(CPainAction, CAction, 1.0f)

void CPainAction::RegisterProperties(CClassInfo& info)
{
    using C = CPainAction;
    // The range is symmetric about zero, so a negative amount is accepted as well.
    info.AddProperty(new CFloatProperty("Hit Points", MemberOffset(&C::m_fHitPoints), 4, 1, 0.0f, nullptr, -9999999.0f,
                                        9999999.0f));
    // The field stores a list index, but the default is given by the entry's name.
    info.AddProperty(new CVirtualArrayItemProperty("Damage Type", MemberOffset(&C::m_nDamageType), 4, 1,
                                                   &GetDamageTypeList(), "Unavoidable", nullptr));
    info.AddProperty(new CStringProperty("Target", MemberOffset(&C::m_target), sizeof(CStr), 1, "$Instigator", nullptr));
}
