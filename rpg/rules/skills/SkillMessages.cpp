/*
 * Gives each of the two messages a type id that is registered at the first call and reused
 * afterwards.
 */
#include "rpg/rules/skills/SkillMessages.h"

std::uint32_t CGetManaUseMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CGetManaUseMessage");
    return id;
}

std::uint32_t CGetSpellDurationMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CGetSpellDurationMessage");
    return id;
}
