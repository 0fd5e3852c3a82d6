/*
 * Registers the attribute class without any properties and builds its one shared list on first
 * call.
 */
#include "rpg/rules/CharacterAttribute.h"

IMPLEMENT_CLASS_INFO(CCharacterAttribute, CObject, 1.0f)

void CCharacterAttribute::RegisterProperties(CClassInfo&) {}

CNamedResourceList<CCharacterAttribute>& GetCharacterAttributeList()
{
    static CNamedResourceList<CCharacterAttribute> list("CharacterAttribute", nullptr);
    return list;
}
