/*
 * Does the behaviours' whole work in Begin, which ends each one through PopSelfFromStack as soon
 * as it starts. The angle property is registered on the shared base, so the two derived classes
 * add none.
 */
#include "rpg/session/behaviors/EntityBehaviorFireWeapon.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/characters/EntityCharacter.h"

IMPLEMENT_CLASS_INFO(CEntityBehaviorFireWeapon, CEntityBehavior, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorFirePrimary, CEntityBehaviorFireWeapon, 2.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorFireSecondary, CEntityBehaviorFireWeapon, 1.0f)

void CEntityBehaviorFireWeapon::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Angle To Fire", MemberOffset(&CEntityBehaviorFireWeapon::m_fAngleToFire), 4, 0,
                                        -1.0f, nullptr, 0.0f, 0.0f));
}

void CEntityBehaviorFirePrimary::RegisterProperties(CClassInfo&) {}
void CEntityBehaviorFireSecondary::RegisterProperties(CClassInfo&) {}

bool CEntityBehaviorFirePrimary::Begin(CEntityAnimated* entity)
{
    PopSelfFromStack(entity);
    return true;
}

bool CEntityBehaviorFireSecondary::Begin(CEntityAnimated* entity)
{
    // Tested before the pop, so a refused entity, null included or not a character, keeps its
    // stack unchanged.
    if (!AsCharacter(entity)) return false;
    PopSelfFromStack(entity);
    return true;
}
