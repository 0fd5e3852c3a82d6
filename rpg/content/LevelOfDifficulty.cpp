/*
 * Registers the damage fraction as a float property whose default, 1.0, matches the value the
 * member starts with.
 */
#include "rpg/content/LevelOfDifficulty.h"

#include "rpg/core/properties/FloatProperty.h"

IMPLEMENT_CLASS_INFO(CLevelOfDifficulty, CObject, 1.0f)

void CLevelOfDifficulty::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Player Damage Percent", MemberOffset(&CLevelOfDifficulty::m_fPlayerDamagePercent),
                                        4, 1, 1.0f, nullptr, 0.0f, 3.0f));
}
