/*
 * Registers the message type on first use and keeps its id.
 */
#include "rpg/content/profile/CompanionFollowMessage.h"

std::uint32_t CCompanionFollowMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CCompanionFollowMessage");
    return id;
}
