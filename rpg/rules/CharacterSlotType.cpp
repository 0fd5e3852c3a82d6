/*
 * Holds the one shared list of slot types, built on first call; the class registers no properties.
 */
#include "rpg/rules/CharacterSlotType.h"

IMPLEMENT_CLASS_INFO(CCharacterSlotType, CObject, 1.0f)

void CCharacterSlotType::RegisterProperties(CClassInfo&) {}

CNamedResourceList<CCharacterSlotType>& GetCharacterSlotTypeList()
{
    static CNamedResourceList<CCharacterSlotType> list("CharacterSlotType", nullptr);
    return list;
}
