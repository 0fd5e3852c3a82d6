/*
 * Lifts a character's damage and profile out of its entity into a record that stands alone.
 * Capture reads the damage and looks up the profile, then SetCharacterProfile stores a stripped
 * clone of it. GetProfile and GetName look at that clone while the record holds it, and
 * TakeProfile hands it over.
 */
#include "rpg/world/saves/SavedCharacter.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/parts/LayerPart.h"

#include <utility>

IMPLEMENT_CLASS_INFO(CSavedCharacter, CObject, 1.0f)

void CSavedCharacter::RegisterProperties(CClassInfo& info)
{
    using C = CSavedCharacter;
    info.AddProperty(new CFloatProperty("Damage", MemberOffset(&C::m_fDamage), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    // GetProfile, TakeProfile and GetName cast m_pProfile without a check, so it must hold either
    // null or an object of the class named here.
    info.AddProperty(new CObjectPointerProperty("Character Profile", MemberOffset(&C::m_pProfile), sizeof(CObject*), 1,
                                                CAICharacterProfile::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Inventory", MemberOffset(&C::m_pInventory), sizeof(CObject*), 1,
                                                CAIInventory::GetStaticClassInfo(), nullptr, nullptr));
}

const CAICharacterProfile* CSavedCharacter::GetProfile() const
{
    return static_cast<const CAICharacterProfile*>(m_pProfile);
}

CAICharacterProfile* CSavedCharacter::TakeProfile()
{
    // Clearing the member in the same step leaves a single owner; a second call returns null.
    return static_cast<CAICharacterProfile*>(std::exchange(m_pProfile, nullptr));
}

CStr CSavedCharacter::GetName() const
{
    const auto* profile = static_cast<const CAICharacterProfile*>(m_pProfile);
    return profile ? profile->GetUserAssignedName() : CStr();
}

void CSavedCharacter::Capture(CLayerPart* part)
{
    if (!part) return;
    if (part->IsKindOf(CEntityDestructable::GetStaticClassInfo()))
        m_fDamage = static_cast<CEntityDestructable*>(part)->GetCurDamage();
    SetCharacterProfile(static_cast<CAICharacterProfile*>(part->FindAI(CAICharacterProfile::GetStaticClassInfo(), false)));
}

void CSavedCharacter::SetCharacterProfile(const CAICharacterProfile* profile)
{
    // The old profile is deleted before the new one is cloned, so the argument must not be the
    // profile this record holds.
    delete std::exchange(m_pProfile, nullptr);
    if (!profile) return;
    auto* copy = static_cast<CAICharacterProfile*>(profile->Clone(0, 0));
    CGameCharacterEventLog::RemoveFromProfile(*copy);
    m_pProfile = copy;
}
