/*
 * Registers each message type by name on its first TypeId call and keeps the id.
 */
#include "rpg/content/inventory/InventoryMessages.h"

std::uint32_t CPickUpMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CPickUpMessage");
    return id;
}

std::uint32_t CPutDownMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CPutDownMessage");
    return id;
}
