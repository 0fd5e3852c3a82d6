/*
 * Gives each option message a type id, registered once on first use, and passes messages to the
 * game object when there is one.
 */
#include "rpg/screens/options/OptionsMessages.h"

#include "rpg/core/shell/GameBase.h"

std::uint32_t CGetConfigControlWindowPluginMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CGetConfigControlWindowPluginMessage");
    return id;
}

std::uint32_t CChangedGammaMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CChangedGammaMessage");
    return id;
}

bool HandToGame(CMessage& message)
{
    CGameBase* game = GetGame();
    return game && game->HandleMessage(message);
}
