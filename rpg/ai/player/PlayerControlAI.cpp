/*
 * Registers the abstract class with the player number as its property; the facing direction is not
 * registered here.
 */
#include "rpg/ai/player/PlayerControlAI.h"

#include "rpg/core/properties/values/EnumProperty.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CPlayerControlAI, CLayerPartAI, 5.0f)

void CPlayerControlAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(
        new CEnumProperty("Player Num", MemberOffset(&CPlayerControlAI::m_nPlayerNum), 4, 1, 0, nullptr, 0, 0));
}
