#include "rpg/rules/DamageTypeDefinition.h"

IMPLEMENT_CLASS_INFO(CDamageTypeDefinition, CObject, 1.0f)

void CDamageTypeDefinition::RegisterProperties(CClassInfo&) {}

CNamedResourceList<CDamageTypeDefinition>& GetDamageTypeList()
{
    static CNamedResourceList<CDamageTypeDefinition> list("txt", nullptr);
    return list;
}
