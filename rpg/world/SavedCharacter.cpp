/*
 * Describes a stored character to the property system as a damage value and two owned objects, and
 * lets a caller take the profile out.
 */
#include "rpg/world/SavedCharacter.h"

#include "rpg/content/AICharacterProfile.h"
#include "rpg/content/AIInventory.h"
#include "rpg/core/properties/FloatProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"

#include <utility>

IMPLEMENT_CLASS_INFO(CSavedCharacter, CObject, 1.0f)

void CSavedCharacter::RegisterProperties(CClassInfo& info)
{
    using C = CSavedCharacter;
    info.AddProperty(new CFloatProperty("Damage", MemberOffset(&C::m_fDamage), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    // The class given here restricts the slot to profiles, which TakeProfile's cast relies on.
    info.AddProperty(new CObjectPointerProperty("Character Profile", MemberOffset(&C::m_pProfile), sizeof(CObject*), 1,
                                                CAICharacterProfile::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Inventory", MemberOffset(&C::m_pInventory), sizeof(CObject*), 1,
                                                CAIInventory::GetStaticClassInfo(), nullptr, nullptr));
}

CAICharacterProfile* CSavedCharacter::TakeProfile()
{
    // Clearing the slot hands over ownership: the record's destructor no longer reaches the
    // profile, and a second call answers null.
    return static_cast<CAICharacterProfile*>(std::exchange(m_pProfile, nullptr));
}
