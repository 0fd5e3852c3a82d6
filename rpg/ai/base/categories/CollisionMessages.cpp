/*
 * Gives each collision message class a type id, registered under the class name at the first
 * request and kept in a static, so later calls return the same id without registering again.
 */
#include "rpg/ai/base/categories/CollisionMessages.h"

std::uint32_t CCheckIfShouldCalculateCollision_Message::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CCheckIfShouldCalculateCollision_Message");
    return id;
}

std::uint32_t CWasCollision_CheckIfShouldPassThrough_Message::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CWasCollision_CheckIfShouldPassThrough_Message");
    return id;
}

std::uint32_t CDoProcessCollision_Message::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CDoProcessCollision_Message");
    return id;
}
