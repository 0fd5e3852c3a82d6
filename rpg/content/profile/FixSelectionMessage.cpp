/*
 * Registers the message type once, when its id is first asked for.
 */
#include "rpg/content/profile/FixSelectionMessage.h"

std::uint32_t CFixSelectionMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CFixSelectionMessage");
    return id;
}
