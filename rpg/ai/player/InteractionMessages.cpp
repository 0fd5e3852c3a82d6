/*
 * Gives each message class its type number: the first TypeId call registers the class name and a
 * function-local static keeps the result for later calls.
 */
#include "rpg/ai/player/InteractionMessages.h"

std::uint32_t CAreYouTryingToInteractWithLayerPartMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CAreYouTryingToInteractWithLayerPartMessage");
    return id;
}

std::uint32_t CStopToTalkMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CStopToTalkMessage");
    return id;
}

std::uint32_t CDoneTalkingMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CDoneTalkingMessage");
    return id;
}
