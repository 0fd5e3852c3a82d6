/*
 * Registers the message type on first use and returns that id afterwards.
 */
#include "rpg/ai/movement/chase/FailedTargetMessage.h"

std::uint32_t CFailedTargetMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CFailedTargetMessage");
    return id;
}
