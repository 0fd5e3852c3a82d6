/*
 * Registers the one property a flying character adds, an acceleration in pixels per second squared
 * that starts at 0.
 */
#include "rpg/world/entities/characters/EntityFlying.h"

#include "rpg/core/properties/values/FloatProperty.h"

IMPLEMENT_CLASS_INFO(CEntityFlying, CEntityCharacter, 1.0f)

void CEntityFlying::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Max Acceleration", "Pixels/Sec/Sec", MemberOffset(&CEntityFlying::m_fMaxAcceleration),
                                        4, 1, 0.0f, nullptr, 0.0f, 0.0f));
}
