/*
 * Registers the fields that a slot type's text object can set and builds the shared list of slot
 * types on first use.
 */
#include "rpg/rules/character/CharacterSlotType.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

IMPLEMENT_CLASS_INFO(CCharacterSlotType, CObject, 1.0f)

void CCharacterSlotType::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterSlotType;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Name", MemberOffset(&C::m_Name), sizeof(CLocalizedText),
                                                               1, "undefined", nullptr));
    // The last two arguments are the range 0 to 99, and the default of 1 agrees with the member's
    // initialiser, so a type that gives no number has one position.
    info.AddProperty(new CIntProperty("Number Of Slots", MemberOffset(&C::m_nNumberOfSlots), 4, 1, 1, nullptr, 0, 99));
    info.AddProperty(new CBoolProperty("Items In This Slot Can Be Selected", MemberOffset(&C::m_bItemsCanBeSelected),
                                       1, 1, true, nullptr));
}

CNamedResourceList<CCharacterSlotType>& GetCharacterSlotTypeList()
{
    static CNamedResourceList<CCharacterSlotType> list("CharacterSlotType", nullptr);
    return list;
}
