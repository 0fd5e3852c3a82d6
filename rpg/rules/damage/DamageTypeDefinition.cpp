/*
 * Binds the one flag of a damage type to its name in the data, points three further names at
 * "Normal", and keeps the single list, which is built when its accessor is first called.
 */
#include "rpg/rules/damage/DamageTypeDefinition.h"

#include "rpg/core/properties/values/BoolProperty.h"

IMPLEMENT_CLASS_INFO(CDamageTypeDefinition, CObject, 1.0f)

void CDamageTypeDefinition::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Unavoidable damage", MemberOffset(&CDamageTypeDefinition::m_bUnavoidable), 1,
                                       1, false, nullptr));
}

void CDamageTypeDefinitionList::AddStandardAliases()
{
    for (const char* alias : {"Electrical", "Laser", "Physical"})
        AddAlias(alias, "Normal");
}

CDamageTypeDefinitionList& GetDamageTypeList()
{
    static CDamageTypeDefinitionList list;
    return list;
}
